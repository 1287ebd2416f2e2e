#include "ui/ovpaintpanel.h"

#include <QPainter>
#include <qdrawutil.h>

TOVPaintPanel::TOVPaintPanel(QWidget *Parent)
    : QWidget(Parent) {
    // Every paint covers the whole panel: nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(DefaultSize, DefaultSize);
}

void TOVPaintPanel::SetCustomDraw(bool Value) {
    if (Value == FCustomDraw)
        return;
    FCustomDraw = Value;
    update();
}

QColor TOVPaintPanel::Color() const {
    return FColor.isValid() ? FColor : palette().color(QPalette::Button);
}

void TOVPaintPanel::SetColor(const QColor &Value) {
    FColor = Value;
    update();
}

void TOVPaintPanel::SetBevelOuter(TOVBevel Value) {
    FBevelOuter = Value;
    update();
}

void TOVPaintPanel::SetCaption(const QString &Value) {
    FCaption = Value;
    update();
}

void TOVPaintPanel::SetAlignment(Qt::Alignment Value) {
    FAlignment = Value;
    update();
}

void TOVPaintPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Color());
    if (FCustomDraw) {
        if (OnPaint)
            OnPaint(this, p, rect());
        return;
    }
    QRect inside = rect();
    if (FBevelOuter != TOVBevel::bvNone) {
        qDrawShadePanel(&p, inside, palette(), FBevelOuter == TOVBevel::bvLowered, 1);
        inside.adjust(1, 1, -1, -1);
    }
    if (!FCaption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inside,
                   int(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                       Qt::TextSingleLine | Qt::TextShowMnemonic,
                   FCaption);
    }
}
