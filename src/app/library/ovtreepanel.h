#pragma once
// TOVTreePanel: the library pane. It draws titled sections of items with one level of
// children, moves a highlighted "focused" item with mouse and arrow keys, folds and
// unfolds items, and reports a change of the focused item only once the user has stopped
// moving for ChangeDelay milliseconds, so that arrowing through the pane does not load
// every group on the way.
//
// Right to left (layoutDirection) the pane is mirrored: items indent from the right, the
// scroll bar stands at the left, counts sit at the left end of their rows, and Left and
// Right fold and unfold the other way round. While it has the keyboard focus, a bar in the
// palette's highlight colour marks the focused item at its row's start (a frame marks the
// pane, with no item focused).

#include "app/library/ovtreepanelsections.h"
#include "ui/ovpngimagelist.h"

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;
class TOVScrollBar;

// How the expand glyph is drawn: from a symbol font when one is installed, else a shape.
enum class TOVExpandGlyph : quint8 { egWingdings3, egWebdings, egTriangle };

class TOVTreePanel : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TOVTreePanel *Sender)>;
    using TMouseEvent = std::function<void(TOVTreePanel *Sender, QMouseEvent *Event)>;
    using TDragEvent = std::function<void(TOVTreePanel *Sender, QDropEvent *Event)>;

    static constexpr int DefaultRowHeight = 20;
    static constexpr int DefaultChangeDelay = 400;
    static constexpr int GlyphWidth = 16;
    // The bar that marks the focused item while the pane has the keyboard focus.
    static constexpr int FocusBarWidth = 3;

    explicit TOVTreePanel(QWidget *Parent = nullptr);
    ~TOVTreePanel() override;

    // --- Sections ---------------------------------------------------------------------
    int AddSection(const QString &Caption);
    int InsertSection(int Index, const QString &Caption);
    void DeleteSection(int Index);
    void ClearSections();
    TOVTreePanelSection *GetSections(int Index) const { return FSections.Items(Index); }
    TOVTreePanelSections &Sections() { return FSections; }
    const TOVTreePanelSections &Sections() const { return FSections; }
    TOVPngImageList &Images() { return FImages; }
    TOVScrollBar *ScrollBar() const { return FScrollBar; }

    // --- Look ---------------------------------------------------------------------------
    // The pane's designed colour, which it keeps on a light palette while no colour is
    // set; on a dark palette it takes the palette's window colour.
    static constexpr QRgb DesignedColor = 0xF4F4F4;
    QColor Color() const;
    // An invalid colour goes back to the designed one.
    void SetColor(const QColor &Value);
    QMargins Padding() const { return FPadding; }
    void SetPadding(const QMargins &Value);
    int RowHeight() const { return FRowHeight; }
    int SectionGap() const { return FSectionGap; }
    int Indent() const { return FIndent; }
    int ScrollOffset() const { return FScrollOffset; }
    // Decided at creation from the installed fonts.
    bool NoWingdings3() const { return FNoWingdings3; }
    TOVExpandGlyph ExpandGlyph() const { return FExpandGlyph; }
    static TOVExpandGlyph ChooseExpandGlyph(const QStringList &Families);

    // --- Items ---------------------------------------------------------------------------
    TOVTreePanelItem *FocusedItem() const { return FFocusedItem; }
    void SetFocusedItem(TOVTreePanelItem *Item);
    TOVTreePanelItem *PressedItem() const { return FPressedItem; }
    TOVTreePanelItem *HotItem() const { return FHotItem; }
    // The item under the last right click (none in empty space): the pane menu acts on it.
    TOVTreePanelItem *PopupItem() const { return FPopupItem; }
    TOVTreePanelItem *DragOverItem() const { return FDragOverItem; }
    void SetDragOverItem(TOVTreePanelItem *Item);
    // The section an item belongs to, or null.
    TOVTreePanelSection *SectionOf(const TOVTreePanelItem *Item) const;

    TOVTreePanelItem *GetItemAt(int X, int Y) const;
    // Where the item's caption begins to the row's far end, in widget coordinates (mirrored
    // right to left); empty when hidden.
    QRect GetItemRect(const TOVTreePanelItem *Item) const;
    // The row of a section's title, from the left edge; empty for no section of the pane.
    QRect GetSectionTitleRect(const TOVTreePanelSection *Section) const;
    bool IsExpandArea(const TOVTreePanelItem *Item, int X, int Y) const;
    void MakeFocusedVisible();
    void UpdateScrollBar();

    int ChangeDelay() const { return FChangeDelay; }
    void SetChangeDelay(int Milliseconds);
    // Runs ChangeDelay after the last focus change; ChangeTimerTimer is what its timeout
    // runs (tests call it instead of waiting).
    const QTimer &ChangeTimer() const { return FChangeTimer; }
    void ChangeTimerTimer();
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *Menu) { FPopupMenu = Menu; }

    // Runs ChangeDelay ms after the last change of the focused item.
    TNotifyEvent OnChange;
    TMouseEvent OnMouseMove;
    TNotifyEvent OnMouseLeave;
    // Drag and drop from other programs (the main window accepts folders); each handler
    // accepts or ignores the event itself.
    TDragEvent OnDragMove;
    TNotifyEvent OnDragLeave;
    TDragEvent OnDrop;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dragLeaveEvent(QDragLeaveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    // Draws one item row whose top lies at Top (widget coordinates).
    virtual void PaintItem(QPainter &P, const TOVTreePanelItem &Item, int Top);

private:
    // One row of the pane as laid out: a section title (Item null) or a visible item, with
    // its top in unscrolled pixels.
    struct TRow {
        const TOVTreePanelSection *Section;
        TOVTreePanelItem *Item;
        int Top;
    };
    // The rows in display order, built again when any section or item list changed since
    // (also inside an update), so lookups and painting need not walk the items.
    struct TLayout {
        quint64 Stamp = 0;
        std::vector<TRow> Rows;
        int VisibleItems = 0;
    };
    const TLayout &Layout() const;
    bool LayoutIsCurrent() const;
    // Rows are laid out left to right from 0 to ClientRight; these turn such a rectangle,
    // or a point's X, into the widget's own coordinates (and back), mirrored right to left.
    QRect Visual(const QRect &Logical) const;
    int LogicalX(int X) const;
    // The colours of the pane's texts and marks on its palette.
    struct TLook;
    TLook Look() const;
    // The first row whose bottom lies below Y (unscrolled pixels); Rows' size when none.
    size_t FirstRowBelow(int Y) const;
    int ClientRight() const;
    // Asks for the repaint of an item's row only; nothing for none or a hidden item.
    void UpdateItem(const TOVTreePanelItem *Item);
    void SectionsChanged();
    void ItemDeleting(TOVTreePanelItem *Item);
    void FontChanged();
    void PlaceScrollBar();
    // Repaints what shows the keyboard focus.
    void RepaintFocus();
    void MoveFocus(bool Down);
    void PaintTitle(QPainter &P, const TOVTreePanelSection &Section, int Top);
    void PaintGlyph(QPainter &P, const TOVTreePanelItem &Item, const QRect &Row);

    TOVTreePanelSections FSections;
    mutable TLayout FLayout;
    TOVPngImageList FImages;
    TOVScrollBar *FScrollBar;
    QColor FColor;
    QMargins FPadding{6, 0, 0, 0};
    int FSectionGap = 4;
    int FRowHeight = DefaultRowHeight;
    int FIndent = 20;
    int FScrollOffset = 0;
    int FWheelRemainder = 0;
    TOVTreePanelItem *FFocusedItem = nullptr;
    TOVTreePanelItem *FPressedItem = nullptr;
    TOVTreePanelItem *FHotItem = nullptr;
    TOVTreePanelItem *FPopupItem = nullptr;
    TOVTreePanelItem *FDragOverItem = nullptr;
    QPoint FMousePoint;
    QMenu *FPopupMenu = nullptr;
    int FChangeDelay = DefaultChangeDelay;
    QTimer FChangeTimer;
    bool FNoWingdings3 = true;
    TOVExpandGlyph FExpandGlyph = TOVExpandGlyph::egTriangle;
};
