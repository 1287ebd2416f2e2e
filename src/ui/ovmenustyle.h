#pragma once
// TOVMenuStyle: the flat light look of the main window's pop-up menus, drawn by the program
// instead of the desktop's menu look: light grey items, a dark grey highlight, tick and
// radio marks of our own, the key text right-aligned and a thin separator line. On a dark
// palette the same look takes the palette's colours (its window colour for the items, its
// highlight for the item under the mouse), and right to left it is mirrored. It works
// through Qt's style machinery and is set on menus only, one shared instance for all:
//
//     OVApplyMenuStyle(this); // once the window's menus exist: every QMenu below it
//
// Submenus added to a styled menu later (addMenu, a run-time built language or set list)
// take the look when they are added.
//
// Item text and key text: an item's caption is split at its first tab character, the part
// after it being the key text (language files write captions so); without one the key
// text is the item's shortcut written out, when it has one. OVMenuItemTexts does the split
// for the look and for screen readers alike.
//
// Recent-destination items (the copy-to and move-to lists) are shown by their folder:
//
//     OVSetMenuDestination(FavDestItems[i], S.FavDests[Entry]);
//
// Such an item draws the path as it stands ("&" is no access key, no key text) and is
// measured by it, whatever caption a language file gives the item.

#include <QHash>
#include <QProxyStyle>

class QAction;
class QMenu;
class QStyleOptionMenuItem;

class TOVMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Room for the check mark at the left of an item's text.
    static constexpr int CheckAreaWidth = 16;
    // The key text ends this far before the item's right edge.
    static constexpr int KeyRightMargin = 8;
    // Width added to an item's texts: the check area, the right margin and a gap.
    static constexpr int ItemExtraWidth = 24;
    // Added to a text line's height for an item's height.
    static constexpr int ItemExtraHeight = 6;
    // The highlight reaches this far past the item on the left and on the right.
    static constexpr int HighlightOverhang = 2;
    // Height of a separator item; its line runs 4 pixels below the top.
    static constexpr int SeparatorHeight = 9;
    // The menu's frame line and the blank rows above the first and below the last item.
    static constexpr int FrameWidth = 1;
    static constexpr int VerticalMargin = 2;

    // The colours of the look on Palette: the designed ones on a light palette.
    struct TColors {
        QColor ItemBackground, HighlightBackground, ItemText, HighlightText, DisabledText,
            SeparatorLine, KeyText, MenuFrame;
    };
    static TColors Colors(const QPalette &Palette);

    // The instance every menu shares; the application object owns it.
    static TOVMenuStyle *Instance();

    // Gives Menu this look, and every submenu it holds now or gets later.
    void Apply(QMenu *Menu);

    void drawPrimitive(PrimitiveElement Element, const QStyleOption *Option, QPainter *Painter,
                       const QWidget *Widget = nullptr) const override;
    void drawControl(ControlElement Element, const QStyleOption *Option, QPainter *Painter,
                     const QWidget *Widget = nullptr) const override;
    QSize sizeFromContents(ContentsType Type, const QStyleOption *Option, const QSize &ContentsSize,
                           const QWidget *Widget = nullptr) const override;
    int pixelMetric(PixelMetric Metric, const QStyleOption *Option = nullptr,
                    const QWidget *Widget = nullptr) const override;
    int styleHint(StyleHint Hint, const QStyleOption *Option = nullptr,
                  const QWidget *Widget = nullptr,
                  QStyleHintReturn *ReturnData = nullptr) const override;
    void polish(QWidget *Widget) override;
    void unpolish(QWidget *Widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void DrawItem(const QStyleOptionMenuItem &Option, QPainter *Painter,
                  const QWidget *Widget) const;
    void DrawPanel(const QStyleOption &Option, QPainter *Painter, bool Fill) const;
    int ColumnWidth(const QMenu *Menu) const;

    // Column width of each menu this style was applied to, -1 until measured; dropped
    // whenever the menu's items or font change.
    mutable QHash<const QMenu *, int> FColumnWidths;
};

// What an item shows: its text, the key text at the right, and whether the text is a path
// shown as it stands (no access key).
struct TOVMenuItemTexts {
    QString Text;
    QString Key;
    bool Literal = false;
};

// Caption split at the two characters "\t" (a backslash and t), as the language files write
// it, or at a tab, as code may, whichever comes first; OwnKey is the key text without either.
TOVMenuItemTexts OVSplitMenuCaption(const QString &Caption, const QString &OwnKey);
// The texts of Item: a recent destination's path, else its caption split, the key text
// being the item's shortcut written out when the caption holds none.
TOVMenuItemTexts OVMenuItemTexts(const QAction *Item);

// Applies the menu look to every QMenu that is Owner or lies below it, and to the
// submenus they get later. Nothing else under Owner changes.
void OVApplyMenuStyle(QWidget *Owner);

// Marks Item as a recent-destination entry shown by Path. Its caption becomes Path too
// (with "&" doubled), for keyboard search and screen readers.
void OVSetMenuDestination(QAction *Item, const QString &Path);
