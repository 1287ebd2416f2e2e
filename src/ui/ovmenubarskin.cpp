#include "ui/ovmenubarskin.h"

#include "ui/skinpaint.h"
#include "ui/themecolors.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QPainter>

TOVMenuBarSkin::TOVMenuBarSkin(QWidget *Bar)
    : QObject(Bar)
    , FBar(Bar) {
    Bar->installEventFilter(this);
}

void TOVMenuBarSkin::AddButton(QAbstractButton *Button, QMenu *Menu) {
    const int index = int(FButtons.size());
    FButtons << Button;
    Button->installEventFilter(this);
    if (!Menu)
        return;
    connect(Menu, &QMenu::aboutToShow, this, [this, index] { MenuOpened(index); });
    // A command chosen from the menu closes it too: one notice covers both.
    connect(Menu, &QMenu::aboutToHide, this, &TOVMenuBarSkin::MenuClosed);
}

void TOVMenuBarSkin::SetPicture(const QImage &Picture) {
    FPicture = Picture;
    FBar->update();
}

void TOVMenuBarSkin::SetTextColor(const QColor &Color) {
    FTextColor = Color;
    FBar->update();
}

void TOVMenuBarSkin::SetButtonHeight(int Height) {
    for (const QPointer<QAbstractButton> &button : FButtons)
        if (button)
            button->setFixedHeight(Height);
    FBar->setFixedHeight(Height);
}

bool TOVMenuBarSkin::Highlighted(int Index) const {
    if (Index < 0 || Index >= FButtons.size() || !FButtons[Index])
        return false;
    if (Index == FOpenIndex)
        return true;
    const QAbstractButton *button = FButtons[Index];
    return !FJustClosed && ((FOpenIndex < 0 && button->underMouse()) || button->isDown());
}

void TOVMenuBarSkin::MenuOpened(int Index) {
    const int previous = FOpenIndex;
    FOpenIndex = Index;
    Redraw(previous);
    Redraw(Index);
}

void TOVMenuBarSkin::MenuClosed() {
    if (FOpenIndex < 0)
        return;
    const int closed = FOpenIndex;
    FOpenIndex = -1;
    FJustClosed = true;
    Redraw(closed);
}

void TOVMenuBarSkin::Redraw(int Index) {
    if (Index >= 0 && Index < FButtons.size() && FButtons[Index])
        FButtons[Index]->update();
}

void TOVMenuBarSkin::PaintButton(int Index) {
    QAbstractButton *button = FButtons[Index];
    QPainter p(button);
    const bool lit = Highlighted(Index);
    const QPalette &palette = button->palette();
    if (lit) {
        p.fillRect(button->rect(), OVToneColor(palette, Qt::black, QPalette::Highlight));
        p.setPen(OVToneColor(palette, Qt::white, QPalette::HighlightedText));
    } else {
        FJustClosed = false;
        const QColor text = FTextColor.isValid() ? FTextColor
                                                 : OVToneColor(palette, QColor(DefaultTextColor),
                                                               QPalette::WindowText, 100);
        p.setPen(button->isEnabled()
                     ? text
                     : button->palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
    p.setFont(button->font());
    p.drawText(button->rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
               button->text());
}

bool TOVMenuBarSkin::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() != QEvent::Paint)
        return QObject::eventFilter(Watched, Event);
    if (Watched == FBar) {
        // Under the buttons; the bar's own painting goes on after.
        QPainter p(FBar);
        OVTileBar(p, FBar->rect(), FPicture);
        return false;
    }
    for (int i = 0; i < FButtons.size(); ++i)
        if (FButtons[i] == Watched) {
            PaintButton(i);
            return true; // no drawing by the style
        }
    return QObject::eventFilter(Watched, Event);
}
