#pragma once
// Whether a grabbed picture of a window shows a skin picture at a place.

#include <QImage>
#include <QPoint>
#include <QRect>

// Whether Shot shows Picture with its top-left corner at At: every fully opaque pixel of
// the picture is there in its own colour (edges blended into the background are not
// compared).
inline bool ShowsAt(const QImage &Shot, const QImage &Picture, QPoint At) {
    const QImage p = Picture.convertToFormat(QImage::Format_ARGB32);
    if (!Shot.rect().contains(QRect(At, p.size())))
        return false;
    int compared = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int xp = 0; xp < p.width(); ++xp) {
            const QRgb pixel = p.pixel(xp, y);
            if (qAlpha(pixel) != 255)
                continue;
            if ((Shot.pixel(At.x() + xp, At.y() + y) & 0xFFFFFF) != (pixel & 0xFFFFFF))
                return false;
            ++compared;
        }
    return compared > 0;
}
