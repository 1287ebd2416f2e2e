#pragma once
// The two windows drawn with their own transparency (the notice panel and the about
// picture) on a screen that cannot show it (platform/translucency.h): there the window
// is cut to the shape of its picture and painted over an opaque backdrop, the colours
// of the picture as they would look over its owner, never black boxes.

#include <QColor>
#include <QImage>
#include <QRegion>

class QPainter;
class QWidget;

class TOVWindowShape {
public:
    // Asks the screen again (a compositor may have started or stopped) and shapes Window
    // to Picture (its device-independent size is the window's) when it must be opaque;
    // Owner's window gives the backdrop colour.
    void Apply(QWidget &Window, const QImage &Picture, const QWidget *Owner);
    // True when the last Apply found a screen without transparency.
    bool Opaque() const { return FOpaque; }
    // Paints what lies under the picture: nothing on a screen with transparency (the
    // window's pixels are cleared), else the backdrop.
    void PaintBackdrop(QPainter &Painter, const QRect &Area) const;

    // The pixels of Picture at least half opaque, in device-independent coordinates.
    static QRegion Shape(const QImage &Picture);

private:
    bool FOpaque = false;
    QColor FBackdrop;
};
