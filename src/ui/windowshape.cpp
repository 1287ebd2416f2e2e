#include "ui/windowshape.h"

#include "platform/translucency.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

QRegion TOVWindowShape::Shape(const QImage &Picture) {
    if (Picture.isNull())
        return {};
    const QSize size = Picture.deviceIndependentSize().toSize();
    QImage alpha = Picture.convertToFormat(QImage::Format_ARGB32);
    if (alpha.size() != size)
        alpha = alpha.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    alpha.setDevicePixelRatio(1.0);
    return QRegion(QBitmap::fromImage(alpha.createAlphaMask(Qt::ThresholdAlphaDither)));
}

void TOVWindowShape::Apply(QWidget &Window, const QImage &Picture, const QWidget *Owner) {
    FOpaque = !OVScreenShowsTranslucency();
    const QWidget *backdrop = Owner ? Owner->window() : &Window;
    FBackdrop = backdrop->palette().color(QPalette::Window);
    if (FOpaque)
        Window.setMask(Shape(Picture));
    else
        Window.clearMask();
}

void TOVWindowShape::PaintBackdrop(QPainter &Painter, const QRect &Area) const {
    const QPainter::CompositionMode mode = Painter.compositionMode();
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(Area, FOpaque ? FBackdrop : QColor(Qt::transparent));
    Painter.setCompositionMode(mode);
}
