#include "ui/ovsamplemenustyle.h"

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

const QColor Background(255, 255, 255);
const QColor Highlight(128, 128, 128);
const QColor Text(0, 0, 0);
const QColor HighlightedText(255, 255, 255);
const QColor DisabledCommand(0x80, 0x80, 0x80);
const QColor PartingLine(0xE0, 0xE0, 0xE0);
const QColor SeparatorLine(200, 200, 200); // as in the common look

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
    for (const QAction *Item : Menu->actions())
        if (Item->isVisible() && !Item->isSeparator() && Item->text() == Caption)
            return Item;
    return nullptr;
}

// The last entry has no line under it: the next visible item is none of the entries.
bool IsLastEntry(const QMenu *Menu, const QAction *Entry) {
    const QList<QAction *> Items = Menu->actions();
    for (qsizetype i = Items.indexOf(const_cast<QAction *>(Entry)) + 1; i < Items.size(); ++i)
        if (Items[i]->isVisible())
            return !IsEntry(Items[i]);
    return true;
}

// A sample of 255 characters on one line would make the menu wider than the screen: it
// is held to the screen's width and its lines are cut with an ellipsis.
int WidestItem(const QMenu *Menu) {
    const QScreen *Screen = Menu->screen();
    return Screen ? std::max(100, Screen->availableGeometry().width() - 8) : 1000;
}

} // namespace

TOVSampleMenuStyle *TOVSampleMenuStyle::Instance() {
    static QPointer<TOVSampleMenuStyle> Shared;
    if (!Shared) {
        Shared = new TOVSampleMenuStyle;
        Shared->setParent(QCoreApplication::instance());
    }
    return Shared;
}

QSize TOVSampleMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption *Option,
                                           const QSize &ContentsSize, const QWidget *Widget) const {
    const auto *Item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    const auto *Menu = qobject_cast<const QMenu *>(Widget);
    if (Type != CT_MenuItem || !Item || !Menu)
        return TOVMenuStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
    // The common look would size it by the captions, each entry's lines on one.
    if (Item->menuItemType == QStyleOptionMenuItem::Separator)
        return {1, SeparatorHeight};
    const QAction *Action = ItemCaptioned(Menu, Item->text);
    const QFontMetrics &Metrics = Item->fontMetrics;
    if (IsEntry(Action)) {
        const QStringList Lines = Action->property(EntryProperty).toString().split(u'\n');
        int Widest = 0;
        for (const QString &Line : Lines)
            Widest = std::max(Widest, Metrics.horizontalAdvance(Line));
        // The menu's minimum width (the sample box's) widens the column further.
        return {std::min(Widest + EntryExtraWidth, WidestItem(Menu)),
                int(Lines.size()) * Metrics.height() + EntryExtraHeight};
    }
    if (IsCommand(Action))
        return {Metrics.horizontalAdvance(QString(Action->text()).remove(u'&')) + 2 * CommandInset,
                Metrics.height() + 2 * CommandInset};
    return TOVMenuStyle::sizeFromContents(Type, Option, ContentsSize, Widget);
}

void TOVSampleMenuStyle::drawControl(ControlElement Element, const QStyleOption *Option,
                                     QPainter *Painter, const QWidget *Widget) const {
    const auto *Item = qstyleoption_cast<const QStyleOptionMenuItem *>(Option);
    const auto *Menu = qobject_cast<const QMenu *>(Widget);
    if (Element == CE_MenuItem && Item && Item->menuItemType == QStyleOptionMenuItem::Separator) {
        // On white, as the entries around it.
        const QRect &R = Item->rect;
        Painter->fillRect(R, Background);
        Painter->fillRect(R.left() + 8, R.top() + 4, R.width() - 12, 1, SeparatorLine);
        return;
    }
    const QAction *Action =
        Element == CE_MenuItem && Item && Menu ? Menu->actionAt(Option->rect.center()) : nullptr;
    if (!IsEntry(Action) && !IsCommand(Action)) {
        TOVMenuStyle::drawControl(Element, Option, Painter, Widget);
        return;
    }
    const QRect &R = Item->rect;
    const bool Enabled = Item->state & State_Enabled;
    const bool Highlighted = (Item->state & State_Selected) && Enabled;
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setFont(Item->font);
    Painter->fillRect(R, Background);
    const QFontMetrics &Metrics = Item->fontMetrics;
    if (IsEntry(Action)) {
        if (Highlighted)
            Painter->fillRect(R.adjusted(0, 0, 0, -HighlightBottomGap), Highlight);
        Painter->setPen(Highlighted ? HighlightedText : Text);
        const int Room = R.width() - EntryExtraWidth;
        int Y = R.top() + 1;
        // Line by line, each as tall as the item was measured for; "&" is a character.
        for (const QString &Line : Action->property(EntryProperty).toString().split(u'\n')) {
            Painter->drawText(QRect(R.left() + TextLeft, Y, Room, Metrics.height()),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              Metrics.elidedText(Line, Qt::ElideRight, Room));
            Y += Metrics.height();
        }
        if (!IsLastEntry(Menu, Action))
            Painter->fillRect(R.left(), R.top() + R.height() - PartingLineGap, R.width(), 1,
                              PartingLine);
    } else {
        if (Highlighted)
            Painter->fillRect(R, Highlight);
        Painter->setPen(Highlighted ? HighlightedText : Enabled ? Text : DisabledCommand);
        QString Caption = Item->text;
        Caption.truncate(Caption.indexOf(u'\t') < 0 ? Caption.size() : Caption.indexOf(u'\t'));
        Painter->drawText(R.adjusted(CommandInset, CommandInset, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                          Caption);
    }
    Painter->restore();
}

void OVSetSampleEntry(QAction *Item, const QString &Text) {
    if (!Item)
        return;
    Item->setProperty(EntryProperty, Text);
    // A tab would make QMenu take a key text from the caption.
    const QString Caption = QString(Text).replace(u'&', u"&&"_qs).replace(u'\t', u'\u00a0');
    if (Item->text() != Caption) {
        Item->setText(Caption);
        return;
    }
    // The same caption for another text (a tab where a no-break space was): the menu
    // measures again.
    for (QObject *Owner : Item->associatedObjects()) {
        QActionEvent Changed(QEvent::ActionChanged, Item);
        QCoreApplication::sendEvent(Owner, &Changed);
    }
}

void OVSetSampleCommand(QAction *Item) {
    if (Item)
        Item->setProperty(CommandProperty, true);
}
