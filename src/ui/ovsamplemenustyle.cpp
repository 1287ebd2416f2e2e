#include "ui/ovsamplemenustyle.h"

#include "ui/themecolors.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// The history's colours: designed for a light palette, the palette's on a dark one.
struct TSampleColors {
    QColor Background, Highlight, Text, HighlightedText, DisabledCommand, PartingLine,
        SeparatorLine;
};

TSampleColors SampleColors(const QPalette &Palette) {
    if (!OVIsDarkPalette(Palette))
        // The separator as in the common look.
        return {QColor(255, 255, 255), QColor(128, 128, 128),    QColor(0, 0, 0),
                QColor(255, 255, 255), QColor(0x80, 0x80, 0x80), QColor(0xE0, 0xE0, 0xE0),
                QColor(200, 200, 200)};
    const TOVMenuStyle::TColors common = TOVMenuStyle::Colors(Palette);
    const QColor ground = Palette.color(QPalette::Base);
    const QColor text = Palette.color(QPalette::Text);
    return {ground,
            common.HighlightBackground,
            text,
            common.HighlightText,
            OVMix(text, ground, 50),
            OVMix(text, ground, 15),
            common.SeparatorLine};
}

constexpr char EntryProperty[] = "ovSampleEntry";
constexpr char CommandProperty[] = "ovSampleCommand";

bool IsEntry(const QAction *Item) {
    return Item && Item->property(EntryProperty).isValid();
}

bool IsCommand(const QAction *Item) {
    return Item && Item->property(CommandProperty).toBool();
}

// QMenu measures an item from a style option that names no action, only its caption;
// entries are told apart by their captions, which keep their texts' line feeds (the
// history holds no two texts alike), and come before the command.
const QAction *ItemCaptioned(const QMenu *Menu, const QString &Caption) {
    for (const QAction *item : Menu->actions())
        if (item->isVisible() && !item->isSeparator() && item->text() == Caption)
            return item;
    return nullptr;
}

// The last entry has no line under it: the next visible item is none of the entries.
bool IsLastEntry(const QMenu *Menu, const QAction *Entry) {
    const QList<QAction *> items = Menu->actions();
    for (qsizetype i = items.indexOf(const_cast<QAction *>(Entry)) + 1; i < items.size(); ++i)
        if (items[i]->isVisible())
            return !IsEntry(items[i]);
    return true;
}

// A sample of 255 characters on one line would make the menu wider than the screen: it
// is held to the screen's width and its lines are cut with an ellipsis.
int WidestItem(const QMenu *Menu) {
    const QScreen *screen = Menu->screen();
    return screen ? std::max(100, screen->availableGeometry().width() - 8) : 1000;
}

} // namespace

TOVSampleMenuStyle *TOVSampleMenuStyle::Instance() {
    static QPointer<TOVSampleMenuStyle> shared;
    if (!shared) {
        shared = new TOVSampleMenuStyle;
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

QSize TOVSampleMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption *Option,
                                           const QSize &ContentsSize, const QWidget *Widget) const {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    const auto *menu = qobject_cast<const QMenu *>(Widget);
    if (Type != CT_MenuItem || !item || !menu)
        return TOVMenuStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
    // The common look would size it by the captions, each entry's lines on one.
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {1, SeparatorHeight};
    const QAction *action = ItemCaptioned(menu, item->text);
    const QFontMetrics &metrics = item->fontMetrics;
    if (IsEntry(action)) {
        const QStringList lines = action->property(EntryProperty).toString().split(u'\n');
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The menu's minimum width (the sample box's) widens the column further.
        return {std::min(widest + EntryExtraWidth, WidestItem(menu)),
                int(lines.size()) * metrics.height() + EntryExtraHeight};
    }
    if (IsCommand(action))
        return {metrics.horizontalAdvance(QString(action->text()).remove(u'&')) + 2 * CommandInset,
                metrics.height() + 2 * CommandInset};
    return TOVMenuStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
}

void TOVSampleMenuStyle::drawControl(ControlElement Element, const QStyleOption *Option,
                                     QPainter *Painter, const QWidget *Widget) const {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    const auto *menu = qobject_cast<const QMenu *>(Widget);
    const TSampleColors colors = SampleColors(Option->palette);
    if (Element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator) {
        // On the entries' ground, as the entries around it.
        const QRect &r = item->rect;
        Painter->fillRect(r, colors.Background);
        Painter->fillRect(QStyle::visualRect(item->direction, r,
                                             QRect(r.left() + 8, r.top() + 4, r.width() - 12, 1)),
                          colors.SeparatorLine);
        return;
    }
    const QAction *action =
        Element == CE_MenuItem && item && menu ? menu->actionAt(Option->rect.center()) : nullptr;
    if (!IsEntry(action) && !IsCommand(action)) {
        TOVMenuStyle::drawControl(Element, Option, Painter, Widget);
        return;
    }
    const QRect &r = item->rect;
    const bool enabled = item->state & State_Enabled;
    const bool highlighted = (item->state & State_Selected) && enabled;
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setFont(item->font);
    Painter->setLayoutDirection(item->direction);
    Painter->fillRect(r, colors.Background);
    const QFontMetrics &metrics = item->fontMetrics;
    // Right to left the texts start at the right (the painter's alignment follows by itself).
    const auto visual = [&](const QRect &Logical) {
        return QStyle::visualRect(item->direction, r, Logical);
    };
    if (IsEntry(action)) {
        if (highlighted)
            Painter->fillRect(r.adjusted(0, 0, 0, -HighlightBottomGap), colors.Highlight);
        Painter->setPen(highlighted ? colors.HighlightedText : colors.Text);
        const int room = r.width() - EntryExtraWidth;
        int y = r.top() + 1;
        // Line by line, each as tall as the item was measured for; "&" is a character.
        for (const QString &line : action->property(EntryProperty).toString().split(u'\n')) {
            Painter->drawText(visual(QRect(r.left() + TextLeft, y, room, metrics.height())),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              metrics.elidedText(line, Qt::ElideRight, room));
            y += metrics.height();
        }
        if (!IsLastEntry(menu, action))
            Painter->fillRect(r.left(), r.top() + r.height() - PartingLineGap, r.width(), 1,
                              colors.PartingLine);
    } else {
        if (highlighted)
            Painter->fillRect(r, colors.Highlight);
        Painter->setPen(highlighted ? colors.HighlightedText
                        : enabled   ? colors.Text
                                    : colors.DisabledCommand);
        QString caption = item->text;
        caption.truncate(caption.indexOf(u'\t') < 0 ? caption.size() : caption.indexOf(u'\t'));
        Painter->drawText(visual(r.adjusted(CommandInset, CommandInset, 0, 0)),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                          caption);
    }
    Painter->restore();
}

void OVSetSampleEntry(QAction *Item, const QString &Text) {
    if (!Item)
        return;
    Item->setProperty(EntryProperty, Text);
    // A tab would make QMenu take a key text from the caption.
    const QString caption = QString(Text).replace(u'&', u"&&"_qs).replace(u'\t', u'\u00a0');
    if (Item->text() != caption) {
        Item->setText(caption);
        return;
    }
    // The same caption for another text (a tab where a no-break space was): the menu
    // measures again.
    for (QObject *owner : Item->associatedObjects()) {
        QActionEvent changed(QEvent::ActionChanged, Item);
        QCoreApplication::sendEvent(owner, &changed);
    }
}

void OVSetSampleCommand(QAction *Item) {
    if (Item)
        Item->setProperty(CommandProperty, true);
}
