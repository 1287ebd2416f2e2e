#include "ui/ovmenubarskin.h"

#include "ui/skinpaint.h"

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
    const int Index = int(FButtons.size());
    FButtons << Button;
    Button->installEventFilter(this);
    if (!Menu)
        return;
    connect(Menu, &QMenu::aboutToShow, this, [this, Index] { MenuOpened(Index); });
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
    for (const QPointer<QAbstractButton> &Button : FButtons)
        if (Button)
            Button->setFixedHeight(Height);
    FBar->setFixedHeight(Height);
}

bool TOVMenuBarSkin::Highlighted(int Index) const {
    if (Index < 0 || Index >= FButtons.size() || !FButtons[Index])
        return false;
    if (Index == FOpenIndex)
        return true;
    const QAbstractButton *Button = FButtons[Index];
    return !FJustClosed && ((FOpenIndex < 0 && Button->underMouse()) || Button->isDown());
}

void TOVMenuBarSkin::MenuOpened(int Index) {
    const int Previous = FOpenIndex;
    FOpenIndex = Index;
    Redraw(Previous);
    Redraw(Index);
}

void TOVMenuBarSkin::MenuClosed() {
    if (FOpenIndex < 0)
        return;
    const int Closed = FOpenIndex;
    FOpenIndex = -1;
    FJustClosed = true;
    Redraw(Closed);
}

void TOVMenuBarSkin::Redraw(int Index) {
    if (Index >= 0 && Index < FButtons.size() && FButtons[Index])
        FButtons[Index]->update();
}

void TOVMenuBarSkin::PaintButton(int Index) {
    QAbstractButton *Button = FButtons[Index];
    QPainter P(Button);
    const bool Lit = Highlighted(Index);
    if (Lit) {
        P.fillRect(Button->rect(), Qt::black);
        P.setPen(Qt::white);
    } else {
        FJustClosed = false;
        const QColor Text = FTextColor.isValid() ? FTextColor : QColor(DefaultTextColor);
        P.setPen(Button->isEnabled()
                     ? Text
                     : Button->palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
    P.setFont(Button->font());
    P.drawText(Button->rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
               Button->text());
}

bool TOVMenuBarSkin::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() != QEvent::Paint)
        return QObject::eventFilter(Watched, Event);
    if (Watched == FBar) {
        // Under the buttons; the bar's own painting goes on after.
        QPainter P(FBar);
        OVTileBar(P, FBar->rect(), FPicture);
        return false;
    }
    for (int I = 0; I < FButtons.size(); ++I)
        if (FButtons[I] == Watched) {
            PaintButton(I);
            return true; // no drawing by the style
        }
    return QObject::eventFilter(Watched, Event);
}
