#include "ui/ovfocuspicture.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

TOVFocusPicture::TOVFocusPicture(QWidget *Edit, QLabel *Picture, const QImage &Normal,
                                 const QImage &Focused)
    : QObject(Edit)
    , FPicture(Picture)
    , FNormal(Normal)
    , FFocused(Focused) {
    Edit->installEventFilter(this);
    Show(Edit->hasFocus() ? FFocused : FNormal);
}

void TOVFocusPicture::Show(const QImage &Image) {
    if (FPicture && !Image.isNull())
        FPicture->setPixmap(QPixmap::fromImage(Image));
}

bool TOVFocusPicture::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::FocusIn)
        Show(FFocused);
    else if (Event->type() == QEvent::FocusOut)
        Show(FNormal);
    return QObject::eventFilter(Watched, Event);
}
