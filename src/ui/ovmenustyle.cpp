#include "ui/ovmenustyle.h"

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

namespace {

const QColor ItemBackground(240, 240, 240);
const QColor HighlightBackground(100, 100, 100);
const QColor ItemText(30, 30, 30);
const QColor HighlightText(255, 255, 255);
const QColor DisabledText(200, 200, 200);
const QColor SeparatorLine(200, 200, 200);
const QColor KeyText(100, 100, 100);
// The frame around the whole menu, a shade darker than its separators.
const QColor MenuFrame(160, 160, 160);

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

template <std::size_t N>
void DrawMark(QPainter *Painter, const std::array<const char *, N> &Mark, int Left, int Top,
              const QColor &Color) {
    for (std::size_t y = 0; y < N; ++y)
        for (int x = 0; Mark[y][x]; ++x)
            if (Mark[y][x] == '#')
                Painter->fillRect(Left + x, Top + int(y), 1, 1, Color);
}

// What an item shows: its text, the key text at the right, and whether the text is a
// path drawn as it stands (no access key).
struct TItemTexts {
    QString Text;
    QString Key;
    bool Literal = false;
};

QString Shortcut(const QAction *Item) {
    return Item->shortcut().toString(QKeySequence::NativeText);
}

TItemTexts SplitCaption(const QString &Caption, const QString &OwnKey) {
    const qsizetype Tab = Caption.indexOf(u'\t');
    if (Tab >= 0)
        return {Caption.left(Tab), Caption.mid(Tab + 1)};
    return {Caption, OwnKey};
}

TItemTexts ItemTexts(const QAction *Item) {
    const QVariant Destination = Item->property(DestinationProperty);
    if (Destination.isValid())
        return {Destination.toString(), QString(), true};
    return SplitCaption(Item->text(), Shortcut(Item));
}

// An item's width: its texts plus the room around them. The whole caption counts, its key
// text too and the two characters "\t" that captions once used to set it off, as does the
// item's own shortcut, drawn or not.
int ItemWidth(const QAction *Item, const QFontMetrics &Metrics) {
    const QVariant Destination = Item->property(DestinationProperty);
    if (Destination.isValid())
        return Metrics.horizontalAdvance(Destination.toString()) + TOVMenuStyle::ItemExtraWidth;
    const QString Caption = QString(Item->text()).replace(u'\t', u"\\t"_qs);
    return Metrics.horizontalAdvance(Shortcut(Item)) + Metrics.horizontalAdvance(Caption) +
           TOVMenuStyle::ItemExtraWidth;
}

// The width QMenu itself adds to its column for the key texts: the widest text after a
// tab, or shortcut shown, in the menu's font. QMenu also counts shortcuts of menus opened
// from a menu bar when the desktop hides them elsewhere; leaving those out can only make
// the menu wider, never clip an item.
int QtKeyColumn(const QAction *Item, const QFontMetrics &MenuMetrics) {
    const QString Caption = Item->text();
    const qsizetype Tab = Caption.indexOf(u'\t');
    if (Tab >= 0)
        return MenuMetrics.horizontalAdvance(Caption.mid(Tab + 1));
    if (Item->isShortcutVisibleInContextMenu() && !Item->shortcut().isEmpty())
        return MenuMetrics.horizontalAdvance(Shortcut(Item));
    return 0;
}

// The action a menu draws in Rect: menus pass the item's own rectangle.
const QAction *ActionIn(const QWidget *Widget, const QRect &Rect) {
    const auto *Menu = qobject_cast<const QMenu *>(Widget);
    return Menu ? Menu->actionAt(Rect.center()) : nullptr;
}

} // namespace

TOVMenuStyle *TOVMenuStyle::Instance() {
    static QPointer<TOVMenuStyle> Shared;
    if (!Shared) {
        Shared = new TOVMenuStyle;
        Shared->setParent(QCoreApplication::instance());
    }
    return Shared;
}

void TOVMenuStyle::Apply(QMenu *Menu) {
    if (!Menu || FColumnWidths.contains(Menu))
        return;
    FColumnWidths.insert(Menu, -1);
    connect(Menu, &QObject::destroyed, this, [this, Menu] { FColumnWidths.remove(Menu); });
    Menu->installEventFilter(this);
    Menu->setStyle(this);
    for (QAction *Item : Menu->actions())
        if (QMenu *Sub = Item->menu())
            Apply(Sub);
}

bool TOVMenuStyle::eventFilter(QObject *Watched, QEvent *Event) {
    switch (Event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
        if (QMenu *Sub = static_cast<QActionEvent *>(Event)->action()->menu())
            Apply(Sub);
        [[fallthrough]];
    case QEvent::ActionRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (auto It = FColumnWidths.find(static_cast<QMenu *>(Watched)); It != FColumnWidths.end())
            *It = -1;
        break;
    default:
        break;
    }
    return QProxyStyle::eventFilter(Watched, Event);
}

int TOVMenuStyle::ColumnWidth(const QMenu *Menu) const {
    auto It = FColumnWidths.find(Menu);
    if (It != FColumnWidths.end() && *It >= 0)
        return *It;
    // QMenu makes every item as wide as the widest one it is told of and then adds its
    // widest key text: each item reports the widest width less that, so that the column
    // comes out as wide as the widest item.
    const QFontMetrics MenuMetrics = Menu->fontMetrics();
    int Widest = 0;
    int KeyColumn = 0;
    for (const QAction *Item : Menu->actions()) {
        if (!Item->isVisible() || Item->isSeparator() || qobject_cast<const QWidgetAction *>(Item))
            continue;
        Widest =
            std::max(Widest, ItemWidth(Item, QFontMetrics(Item->font().resolve(Menu->font()))));
        KeyColumn = std::max(KeyColumn, QtKeyColumn(Item, MenuMetrics));
    }
    const int Width = std::max(1, Widest + 2 * HighlightOverhang - KeyColumn);
    if (It != FColumnWidths.end())
        *It = Width;
    return Width;
}

QSize TOVMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption *Option,
                                     const QSize &ContentsSize, const QWidget *Widget) const {
    const auto *Item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    if (Type == CT_Menu)
        return ContentsSize;
    if (Type != CT_MenuItem || !Item)
        return QProxyStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
    const auto *Menu = qobject_cast<const QMenu *>(Widget);
    if (!Menu)
        return QProxyStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
    const int Width = ColumnWidth(Menu);
    if (Item->menuItemType == QStyleOptionMenuItem::Separator)
        return {Width, SeparatorHeight};
    return {Width, Item->fontMetrics.size(Qt::TextSingleLine, u"Ag"_qs).height() + ItemExtraHeight};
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
    const auto *Item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    if (Element == CE_MenuItem && Item)
        DrawItem(*Item, Painter, Widget);
    else if (Element == CE_MenuEmptyArea)
        DrawPanel(*Option, Painter, true);
    else
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
}

void TOVMenuStyle::DrawPanel(const QStyleOption &Option, QPainter *Painter, bool Fill) const {
    if (Fill)
        Painter->fillRect(Option.rect, ItemBackground);
    const QRect &R = Option.rect;
    for (int i = 0; i < FrameWidth; ++i) {
        Painter->fillRect(R.left() + i, R.top() + i, R.width() - 2 * i, 1, MenuFrame);
        Painter->fillRect(R.left() + i, R.bottom() - i, R.width() - 2 * i, 1, MenuFrame);
        Painter->fillRect(R.left() + i, R.top() + i, 1, R.height() - 2 * i, MenuFrame);
        Painter->fillRect(R.right() - i, R.top() + i, 1, R.height() - 2 * i, MenuFrame);
    }
}

void TOVMenuStyle::DrawItem(const QStyleOptionMenuItem &Option, QPainter *Painter,
                            const QWidget *Widget) const {
    // R is the item proper; the menu's item rectangle holds the highlight's overhang too.
    const QRect R = Option.rect.adjusted(HighlightOverhang, 0, -HighlightOverhang, 0);
    const int Right = R.left() + R.width(); // first column past R
    const bool Highlighted = Option.state & State_Selected;
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->fillRect(Option.rect, ItemBackground);
    QColor TextColor = ItemText;
    if (Highlighted) {
        Painter->fillRect(R.adjusted(-HighlightOverhang, 0, HighlightOverhang, 0),
                          HighlightBackground);
        TextColor = HighlightText;
    }
    if (Option.checkType != QStyleOptionMenuItem::NotCheckable && Option.checked)
        DrawMark(Painter,
                 Option.checkType == QStyleOptionMenuItem::Exclusive ? RadioMark : TickMark,
                 R.left(), R.top() + (R.height() - CheckAreaWidth) / 2, TextColor);
    if (Option.menuItemType == QStyleOptionMenuItem::Separator) {
        Painter->fillRect(R.left() + 8, R.top() + 4, Right - 4 - (R.left() + 8), 1, SeparatorLine);
        Painter->restore();
        return;
    }

    const QAction *Action = ActionIn(Widget, Option.rect);
    const TItemTexts Texts = Action ? ItemTexts(Action) : SplitCaption(Option.text, QString());
    const QRect TextRect = R.adjusted(CheckAreaWidth, 0, 0, 0);
    if (!(Option.state & State_Enabled))
        TextColor = DisabledText;
    Painter->setFont(Option.font);
    Painter->setPen(TextColor);
    const int Line = Qt::AlignVCenter | Qt::TextSingleLine;
    Painter->drawText(TextRect, Line | Qt::AlignLeft | (Texts.Literal ? 0 : Qt::TextShowMnemonic),
                      Texts.Text);
    if (!Texts.Key.isEmpty()) {
        Painter->setPen(Highlighted ? HighlightText : KeyText);
        Painter->drawText(TextRect.adjusted(0, 0, -KeyRightMargin, 0), Line | Qt::AlignRight,
                          Texts.Key);
    }
    if (Option.menuItemType == QStyleOptionMenuItem::SubMenu)
        DrawMark(Painter, ArrowMark, Right - 7, R.top() + (R.height() - int(ArrowMark.size())) / 2,
                 TextColor);
    Painter->restore();
}

void OVApplyMenuStyle(QWidget *Owner) {
    if (!Owner)
        return;
    TOVMenuStyle *Style = TOVMenuStyle::Instance();
    if (auto *Menu = qobject_cast<QMenu *>(Owner))
        Style->Apply(Menu);
    for (QMenu *Menu : Owner->findChildren<QMenu *>())
        Style->Apply(Menu);
}

void OVSetMenuDestination(QAction *Item, const QString &Path) {
    if (!Item)
        return;
    Item->setProperty(DestinationProperty, Path);
    // A tab would make QMenu take key text from the caption.
    const QString Caption = QString(Path).replace(u'&', u"&&"_qs).replace(u'\t', u' ');
    if (Item->text() != Caption) {
        Item->setText(Caption); // the menus holding it measure again
        return;
    }
    for (QObject *Owner : Item->associatedObjects()) {
        QActionEvent Changed(QEvent::ActionChanged, Item);
        QCoreApplication::sendEvent(Owner, &Changed);
    }
}
