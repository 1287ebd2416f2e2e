#include "ui/ovmenustyle.h"

#include "ui/themecolors.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The property that marks a recent-destination item; it holds the folder shown.
constexpr char DestinationProperty[] = "ovMenuDestination";

// The marks as pictures: "#" is painted in the item's text colour, "." stays as it is.
// Both sit in the middle of a 16 x 16 square at the item's left edge.
using TMark = std::array<const char *, 16>;
constexpr TMark TickMark = {
    "................", "................", "................", "................",
    "..........#.....", ".........##.....", "....#...###.....", "....##.###......",
    "....#####.......", ".....###........", "......#.........", "................",
    "................", "................", "................", "................",
};
constexpr TMark RadioMark = {
    "................", "................", "................", "................",
    "................", "......####......", ".....######.....", ".....######.....",
    ".....######.....", ".....######.....", "......####......", "................",
    "................", "................", "................", "................",
};
// A submenu's arrow, in the item's right margin.
constexpr std::array<const char *, 7> ArrowMark = {
    "#...", "##..", "###.", "####", "###.", "##..", "#...",
};

// Mirrored: the mark's columns from right to left (an arrow then points the other way).
template <std::size_t N>
void DrawMark(QPainter *Painter, const std::array<const char *, N> &Mark, int Left, int Top,
              const QColor &Color, bool Mirrored = false) {
    for (std::size_t y = 0; y < N; ++y) {
        const int width = int(std::strlen(Mark[y]));
        for (int x = 0; x < width; ++x)
            if (Mark[y][x] == '#')
                Painter->fillRect(Left + (Mirrored ? width - 1 - x : x), Top + int(y), 1, 1, Color);
    }
}

QString Shortcut(const QAction *Item) {
    return Item->shortcut().toString(QKeySequence::NativeText);
}

// An item's width: its texts plus the room around them. The whole caption counts, its key
// text too and the two characters "\t" that set it off (a tab counts as those two), as
// does the item's own shortcut, drawn or not.
int ItemWidth(const QAction *Item, const QFontMetrics &Metrics) {
    const QVariant destination = Item->property(DestinationProperty);
    if (destination.isValid())
        return Metrics.horizontalAdvance(destination.toString()) + TOVMenuStyle::ItemExtraWidth;
    const QString caption = QString(Item->text()).replace(u'\t', u"\\t"_qs);
    return Metrics.horizontalAdvance(Shortcut(Item)) + Metrics.horizontalAdvance(caption) +
           TOVMenuStyle::ItemExtraWidth;
}

// The width QMenu itself adds to its column for the key texts: the widest text after a
// tab, or shortcut shown, in the menu's font. QMenu also counts shortcuts of menus opened
// from a menu bar when the desktop hides them elsewhere; leaving those out can only make
// the menu wider, never clip an item.
int QtKeyColumn(const QAction *Item, const QFontMetrics &MenuMetrics) {
    const QString caption = Item->text();
    const qsizetype tab = caption.indexOf(u'\t');
    if (tab >= 0)
        return MenuMetrics.horizontalAdvance(caption.mid(tab + 1));
    if (Item->isShortcutVisibleInContextMenu() && !Item->shortcut().isEmpty())
        return MenuMetrics.horizontalAdvance(Shortcut(Item));
    return 0;
}

// The action a menu draws in Rect: menus pass the item's own rectangle.
const QAction *ActionIn(const QWidget *Widget, const QRect &Rect) {
    const auto *menu = qobject_cast<const QMenu *>(Widget);
    return menu ? menu->actionAt(Rect.center()) : nullptr;
}

} // namespace

TOVMenuStyle::TColors TOVMenuStyle::Colors(const QPalette &Palette) {
    if (!OVIsDarkPalette(Palette))
        // The frame around the whole menu is a shade darker than its separators.
        return {QColor(240, 240, 240), QColor(100, 100, 100), QColor(30, 30, 30),
                QColor(255, 255, 255), QColor(200, 200, 200), QColor(200, 200, 200),
                QColor(100, 100, 100), QColor(160, 160, 160)};
    const QColor ground = Palette.color(QPalette::Window);
    const QColor text = Palette.color(QPalette::WindowText);
    return {ground,
            Palette.color(QPalette::Highlight),
            text,
            Palette.color(QPalette::HighlightedText),
            OVMix(text, ground, 40),
            OVMix(text, ground, 20),
            OVMix(text, ground, 60),
            OVMix(text, ground, 35)};
}

TOVMenuStyle *TOVMenuStyle::Instance() {
    static QPointer<TOVMenuStyle> shared;
    if (!shared) {
        shared = new TOVMenuStyle;
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

void TOVMenuStyle::Apply(QMenu *Menu) {
    if (!Menu || FColumnWidths.contains(Menu))
        return;
    FColumnWidths.insert(Menu, -1);
    connect(Menu, &QObject::destroyed, this, [this, Menu] { FColumnWidths.remove(Menu); });
    Menu->installEventFilter(this);
    Menu->setStyle(this);
    for (QAction *item : Menu->actions())
        if (QMenu *sub = item->menu())
            Apply(sub);
}

bool TOVMenuStyle::eventFilter(QObject *Watched, QEvent *Event) {
    switch (Event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
        if (QMenu *sub = static_cast<QActionEvent *>(Event)->action()->menu())
            Apply(sub);
        [[fallthrough]];
    case QEvent::ActionRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (auto it = FColumnWidths.find(static_cast<QMenu *>(Watched)); it != FColumnWidths.end())
            *it = -1;
        break;
    default:
        break;
    }
    return QProxyStyle::eventFilter(Watched, Event);
}

int TOVMenuStyle::ColumnWidth(const QMenu *Menu) const {
    auto it = FColumnWidths.find(Menu);
    if (it != FColumnWidths.end() && *it >= 0)
        return *it;
    // QMenu makes every item as wide as the widest one it is told of and then adds its
    // widest key text: each item reports the widest width less that, so that the column
    // comes out as wide as the widest item.
    const QFontMetrics menuMetrics = Menu->fontMetrics();
    int widest = 0;
    int keyColumn = 0;
    for (const QAction *item : Menu->actions()) {
        if (!item->isVisible() || item->isSeparator() || qobject_cast<const QWidgetAction *>(item))
            continue;
        widest =
            std::max(widest, ItemWidth(item, QFontMetrics(item->font().resolve(Menu->font()))));
        keyColumn = std::max(keyColumn, QtKeyColumn(item, menuMetrics));
    }
    const int width = std::max(1, widest + 2 * HighlightOverhang - keyColumn);
    if (it != FColumnWidths.end())
        *it = width;
    return width;
}

QSize TOVMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption *Option,
                                     const QSize &ContentsSize, const QWidget *Widget) const {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    if (Type == CT_Menu)
        return ContentsSize;
    if (Type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
    const auto *menu = qobject_cast<const QMenu *>(Widget);
    if (!menu)
        return QProxyStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
    const int width = ColumnWidth(menu);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {width, SeparatorHeight};
    return {width, item->fontMetrics.size(Qt::TextSingleLine, u"Ag"_qs).height() + ItemExtraHeight};
}

int TOVMenuStyle::pixelMetric(PixelMetric Metric, const QStyleOption *Option,
                              const QWidget *Widget) const {
    switch (Metric) {
    case PM_MenuPanelWidth:
        return FrameWidth;
    case PM_MenuHMargin:
        return 0; // the highlight's overhang is part of each item
    case PM_MenuVMargin:
        return VerticalMargin;
    default:
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
}

int TOVMenuStyle::styleHint(StyleHint Hint, const QStyleOption *Option, const QWidget *Widget,
                            QStyleHintReturn *ReturnData) const {
    switch (Hint) {
    case SH_Menu_AllowActiveAndDisabled:
        return 1; // a disabled item highlights under the mouse like any other
    case SH_Menu_SupportsSections:
        return 0; // a titled separator is a plain line
    case SH_Menu_Mask:
        return 0; // square corners, whatever the desktop style does
    default:
        return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
    }
}

void TOVMenuStyle::polish(QWidget *Widget) {
    // The desktop style's menu polish (translucent, rounded) would fight the flat look.
    if (qobject_cast<QMenu *>(Widget))
        QCommonStyle::polish(Widget);
    else
        QProxyStyle::polish(Widget);
}

void TOVMenuStyle::unpolish(QWidget *Widget) {
    if (qobject_cast<QMenu *>(Widget))
        QCommonStyle::unpolish(Widget);
    else
        QProxyStyle::unpolish(Widget);
}

void TOVMenuStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption *Option,
                                 QPainter *Painter, const QWidget *Widget) const {
    if (Element == PE_PanelMenu || Element == PE_FrameMenu)
        DrawPanel(*Option, Painter, Element == PE_PanelMenu);
    else
        QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
}

void TOVMenuStyle::drawControl(ControlElement Element, const QStyleOption *Option,
                               QPainter *Painter, const QWidget *Widget) const {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    if (Element == CE_MenuItem && item)
        DrawItem(*item, Painter, Widget);
    else if (Element == CE_MenuEmptyArea)
        DrawPanel(*Option, Painter, true);
    else
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
}

void TOVMenuStyle::DrawPanel(const QStyleOption &Option, QPainter *Painter, bool Fill) const {
    const TColors colors = Colors(Option.palette);
    if (Fill)
        Painter->fillRect(Option.rect, colors.ItemBackground);
    const QColor &MenuFrame = colors.MenuFrame;
    const QRect &r = Option.rect;
    for (int i = 0; i < FrameWidth; ++i) {
        Painter->fillRect(r.left() + i, r.top() + i, r.width() - 2 * i, 1, MenuFrame);
        Painter->fillRect(r.left() + i, r.bottom() - i, r.width() - 2 * i, 1, MenuFrame);
        Painter->fillRect(r.left() + i, r.top() + i, 1, r.height() - 2 * i, MenuFrame);
        Painter->fillRect(r.right() - i, r.top() + i, 1, r.height() - 2 * i, MenuFrame);
    }
}

void TOVMenuStyle::DrawItem(const QStyleOptionMenuItem &Option, QPainter *Painter,
                            const QWidget *Widget) const {
    // R is the item proper; the menu's item rectangle holds the highlight's overhang too.
    // Right to left, every place is mirrored within the item (the texts' alignment follows
    // the painter's direction by itself).
    const QRect r = Option.rect.adjusted(HighlightOverhang, 0, -HighlightOverhang, 0);
    const int right = r.left() + r.width(); // first column past R
    const bool mirrored = Option.direction == Qt::RightToLeft;
    const auto visual = [&](const QRect &Logical) {
        return QStyle::visualRect(Option.direction, Option.rect, Logical);
    };
    const bool highlighted = Option.state & State_Selected;
    const TColors colors = Colors(Option.palette);
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setLayoutDirection(Option.direction);
    Painter->fillRect(Option.rect, colors.ItemBackground);
    QColor textColor = colors.ItemText;
    if (highlighted) {
        Painter->fillRect(r.adjusted(-HighlightOverhang, 0, HighlightOverhang, 0),
                          colors.HighlightBackground);
        textColor = colors.HighlightText;
    }
    if (Option.checkType != QStyleOptionMenuItem::NotCheckable && Option.checked) {
        const QRect box = visual(QRect(r.left(), r.top() + (r.height() - CheckAreaWidth) / 2,
                                       CheckAreaWidth, CheckAreaWidth));
        DrawMark(Painter,
                 Option.checkType == QStyleOptionMenuItem::Exclusive ? RadioMark : TickMark,
                 box.left(), box.top(), textColor, mirrored);
    }
    if (Option.menuItemType == QStyleOptionMenuItem::Separator) {
        Painter->fillRect(visual(QRect(r.left() + 8, r.top() + 4, right - 4 - (r.left() + 8), 1)),
                          colors.SeparatorLine);
        Painter->restore();
        return;
    }

    const QAction *action = ActionIn(Widget, Option.rect);
    const TOVMenuItemTexts texts =
        action ? OVMenuItemTexts(action) : OVSplitMenuCaption(Option.text, QString());
    const QRect textRect = visual(r.adjusted(CheckAreaWidth, 0, 0, 0));
    if (!(Option.state & State_Enabled))
        textColor = colors.DisabledText;
    Painter->setFont(Option.font);
    Painter->setPen(textColor);
    const int line = Qt::AlignVCenter | Qt::TextSingleLine;
    Painter->drawText(textRect, line | Qt::AlignLeft | (texts.Literal ? 0 : Qt::TextShowMnemonic),
                      texts.Text);
    if (!texts.Key.isEmpty()) {
        Painter->setPen(highlighted ? colors.HighlightText : colors.KeyText);
        Painter->drawText(visual(r.adjusted(CheckAreaWidth, 0, -KeyRightMargin, 0)),
                          line | Qt::AlignRight, texts.Key);
    }
    if (Option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int arrowWidth = int(std::strlen(ArrowMark[0]));
        const QRect arrow =
            visual(QRect(right - 7, r.top() + (r.height() - int(ArrowMark.size())) / 2, arrowWidth,
                         int(ArrowMark.size())));
        DrawMark(Painter, ArrowMark, arrow.left(), arrow.top(), textColor, mirrored);
    }
    Painter->restore();
}

TOVMenuItemTexts OVSplitMenuCaption(const QString &Caption, const QString &OwnKey) {
    const qsizetype escape = Caption.indexOf(u"\\t");
    const qsizetype tab = Caption.indexOf(u'\t');
    if (escape >= 0 && (tab < 0 || escape < tab))
        return {Caption.left(escape), Caption.mid(escape + 2)};
    if (tab >= 0)
        return {Caption.left(tab), Caption.mid(tab + 1)};
    return {Caption, OwnKey};
}

TOVMenuItemTexts OVMenuItemTexts(const QAction *Item) {
    const QVariant destination = Item->property(DestinationProperty);
    if (destination.isValid())
        return {destination.toString(), QString(), true};
    return OVSplitMenuCaption(Item->text(), Shortcut(Item));
}

void OVApplyMenuStyle(QWidget *Owner) {
    if (!Owner)
        return;
    TOVMenuStyle *style = TOVMenuStyle::Instance();
    if (auto *menu = qobject_cast<QMenu *>(Owner))
        style->Apply(menu);
    for (QMenu *menu : Owner->findChildren<QMenu *>())
        style->Apply(menu);
}

void OVSetMenuDestination(QAction *Item, const QString &Path) {
    if (!Item)
        return;
    Item->setProperty(DestinationProperty, Path);
    // A tab would make QMenu take key text from the caption.
    const QString caption = QString(Path).replace(u'&', u"&&"_qs).replace(u'\t', u' ');
    if (Item->text() != caption) {
        Item->setText(caption); // the menus holding it measure again
        return;
    }
    for (QObject *owner : Item->associatedObjects()) {
        QActionEvent changed(QEvent::ActionChanged, Item);
        QCoreApplication::sendEvent(owner, &changed);
    }
}
