#pragma once
// TOVFontListView: the preview list. One row per font: a check column, a title band
// with the font's name, format icon, optional file name and tags, and below it a sample
// text drawn in the row's own face. Keeps a current row and marked rows, scrolls with
// its own scroll bar and finds fonts by typing (with input-method composition).
//
// Right to left (layoutDirection) the rows are mirrored, the check column at their right
// and the scroll bar at the left (TOVListGeometry holds the arithmetic). The rows'
// colours are the user's (FontColor, BackColor); the check column keeps its designed
// greys on a light palette and takes shades of the palette's on a dark one. While the
// list has the keyboard focus, the current row is framed in the palette's highlight.

#include "fontlib/fontstyle.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/typography.h"
#include "fontview/listgeometry.h"
#include "platform/facerenderer.h"
#include "ui/ovscrollbar.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPainter;

// The form border styles of the class library; the view draws a border for bsSingle only.
enum class TFormBorderStyle : quint8 {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin,
};

// The row icons the skin provides, in the skin's order.
enum class TOVListIcon : quint8 {
    liTrueType,
    liTrueTypeCollection,
    liOpenType,
    liType1,
    liCheck,
    liUncheck,
    liTags,
    liInstalled,
};

// One marked font: its face and the row it is in, in marking order. A face is the file,
// the collection member (by its header offset) and the variable font's named instance:
// the rows of one file are marked, and found again, each on its own.
struct TOVMarkedFont {
    QString FileName;
    int Index = -1;
    quint32 Offset = 0;
    int InstanceIndex = 0;

    static TOVMarkedFont Of(const TOVFontInfo &Record, int Index) {
        return {Record.FileName(), Index, Record.Offset(), Record.InstanceIndex()};
    }
    // Record is this face (its file compared as OVSameFileName compares them).
    bool IsFace(const TOVFontInfo &Record) const;
    bool operator==(const TOVMarkedFont &) const = default;
};
using TOVSelectionList = QList<TOVMarkedFont>;

class TOVFontListView : public QFrame {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TOVFontListView *Sender)>;
    using TFaceFailedEvent = std::function<void(TOVFontListView *Sender, const QString &FileName)>;

    static constexpr int CheckAreaWidth = TOVListGeometry::CheckAreaWidth;
    static constexpr int MinFontSize = 5;
    static constexpr int MaxFontSize = 599;
    static constexpr int AntiAliasFactor = 2;
    // Share of the selection colour in the tint of a marked row.
    static constexpr int MarkTintPercent = 25;
    static const QString DefaultText;

    explicit TOVFontListView(QWidget *Parent = nullptr);
    ~TOVFontListView() override;

    // The view's own list of copies; every change of it runs ItemsChanged.
    TOVFontList &Fonts() { return FFonts; }
    const TOVFontList &Fonts() const { return FFonts; }
    const TOVSelectionList &Selection() const { return FSelection; }

    int FontSize() const { return FFontSize; }
    void SetFontSize(int Value);
    const QString &Text() const { return FText; }
    void SetText(const QString &Value);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &Value);
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor &Value);
    bool ShowFileName() const { return FShowFileName; }
    void SetShowFileName(bool Value);
    bool ShowFullPath() const { return FShowFullPath; }
    void SetShowFullPath(bool Value);
    bool ShowEngName() const { return FShowEngName; }
    void SetShowEngName(bool Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    // The three-dimensional look: a single border becomes a sunken edge.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(bool Value);
    TFontStyles FontStyle() const { return FFontStyle; }
    void SetFontStyle(TFontStyles Value);
    // The axis values and feature switches the samples are drawn with: each row takes the
    // axes and features its font has (fontlib/typography.h). A change draws the rows in
    // view again, no others.
    const TOVTypography &Typography() const { return FTypography; }
    void SetTypography(const TOVTypography &Value);

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);

    int TitleHeight() const { return FTitleHeight; }
    int SampleHeight() const { return FSampleHeight; }
    int ItemHeight() const { return FItemHeight; }
    int ItemWidth() const { return FItemWidth; }
    int VisibleRows() const { return Geometry().VisibleRows(); }
    int LineCount() const { return FLineCount; }
    int MouseDownX() const { return FMouseDownX; }
    int MouseDownY() const { return FMouseDownY; }
    const QString &SearchText() const { return FSearchText; }
    bool Composing() const { return FComposing; }
    const QImage &SelectionBitmap() const { return FSelectionBitmap; }
    TOVScrollBar *ScrollBar() const { return FScrollBar; }

    // An empty image is simply not drawn.
    void SetIcon(TOVListIcon Icon, const QImage &Image);
    const QImage &Icon(TOVListIcon Icon) const { return FIcons[size_t(Icon)]; }

    // Files whose face could not be opened when their row was drawn, in that order.
    const QStringList &FailedFiles() const { return FFailedFiles; }

    // The row and scroll arithmetic of the list as it stands.
    TOVListGeometry Geometry() const;
    // Points are in client coordinates (inside the border).
    int ItemAtPos(int X, int Y) const;
    // The rectangle of a row in widget coordinates, clipped to the client area; empty when
    // the row is not on screen.
    QRect RowRect(int Index) const;
    // What a row's title shows: the font's name (in English when ShowEngName), with a Type 1
    // font's style; and the file name in brackets when ShowFileName (else empty).
    QString ItemTitle(int Index) const;
    QString ItemFileText(int Index) const;
    bool IsItemCheckArea(int Index, int X, int Y) const;
    // Whether a point in the widget's coordinates lies over the check column.
    bool IsCheckColumn(const QPoint &Point) const;
    // Raises EOVRangeError for an index outside the list.
    void Select(int Index, bool Mark, bool Notify);
    void SelectAll();
    void ClearSelection();
    int CopySelection(TOVSelectionList &Target) const;
    // The first row that shows Face's face, or -1.
    int RowOf(const TOVMarkedFont &Face) const;
    void ClearSearchText();
    void QuickSearch(const QString &Typed);
    void ResetDrawParams();
    void ResetScrollBar();
    void ItemsChanged();
    void ScrollBarScroll(TOVScrollBar *Sender, TScrollCode ScrollCode, int &ScrollPos);

    // The client area as the screen shows it (rows, background), for pictures of the list.
    QImage RenderClient();

    TNotifyEvent OnSelectChange;
    TNotifyEvent OnChange;
    TNotifyEvent OnQuickSearchChange;
    // A row's face could not be opened; the record's Loaded is cleared before.
    TFaceFailedEvent OnFaceFailed;

protected:
    virtual void DrawItem(QImage &Canvas, int Index, bool EraseBackground, int Y);
    virtual void DoSelectChange();
    void DoQuickSearchChange(const QString &Value);

    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void inputMethodEvent(QInputMethodEvent *Event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    QRect ClientRect() const { return contentsRect(); }
    int ClientWidth() const { return contentsRect().width(); }
    int ClientHeight() const { return contentsRect().height(); }
    QPoint ToClient(const QPointF &Point) const;
    int DpiY() const;
    int PointsToPixels(int Points) const;
    void UpdateItemWidth();
    void PlaceScrollBar();
    void UpdateFrame();
    void Redraw();
    // Asks for the repaint of one row only (its mark or current state changed).
    void InvalidateRow(int Index);
    // The background of a marked row: the selection colour mixed into BackColor.
    QColor MarkTint() const;
    // The check column's ground for a row.
    QColor CheckColumnColor(bool Current, bool Marked) const;
    // A check mark in the selection's text colour, about 11 x 8 pixels around Centre.
    void DrawCheckMark(QPainter &P, const QPoint &Centre) const;
    // Draws the rows Region (client coordinates) touches into Canvas.
    void PaintRows(QImage &Canvas, const QRegion &Region);
    // After a change of the row height: layout, scroll bar, and the current row kept in view
    // when it was.
    void RowHeightChanged();
    // Scrolls so that the current row is fully shown.
    void ScrollToCurrent();
    void KeyChar(char16_t Char);
    void Composition(std::optional<QChar> Char, bool Result);
    int SearchFromCurrent(const QString &Text, bool After) const;
    void MoveDown();
    TOVFaceFont SampleFont(TOVFontInfo &Record) const;
    void FaceFailed(TOVFontInfo &Record);

    TOVFontList FFonts;
    TOVSelectionList FSelection;
    int FFontSize = 16;
    QString FText;
    QColor FFontColor = Qt::black;
    QColor FBackColor = Qt::white;
    bool FShowFileName = false;
    bool FShowFullPath = false;
    bool FShowEngName = false;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSingle;
    bool FCtl3D = true;
    bool FAntiAlias = false;
    TFontStyles FFontStyle;
    TOVTypography FTypography;
    int FItemIndex = -1;
    int FTopIndex = -1;

    int FTitleHeight = 24;
    int FSampleHeight = 0;
    int FItemHeight = 0;
    int FItemWidth = 200;
    int FLineCount = 1;
    int FMouseDownX = 0;
    int FMouseDownY = 0;
    QString FSearchText;
    bool FComposing = false;
    bool FDestroying = false;
    QImage FSelectionBitmap;
    QImage FPaintBitmap;
    std::array<QImage, 8> FIcons;
    QFont FTitleFont;
    TOVScrollBar *FScrollBar = nullptr;
    QStringList FFailedFiles;
    QSet<QString> FFailedSet;
};
