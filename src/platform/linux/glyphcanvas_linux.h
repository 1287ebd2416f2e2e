#pragma once
// Puts glyph images and rules onto an image in one colour, and colour glyphs in their own
// colours, within a clip: straight into the pixels of a 32-bit image (what the preview
// list draws into), through a painter for any other format.

#include "platform/linux/colorraster_linux.h"
#include "platform/linux/glyphraster_linux.h"

#include <QImage>
#include <QPainter>

#include <memory>

class TGlyphCanvas {
public:
    // Clip must lie within Target.
    TGlyphCanvas(QImage &Target, const QRect &Clip, QRgb Color);
    ~TGlyphCanvas();
    TGlyphCanvas(const TGlyphCanvas &) = delete;
    TGlyphCanvas &operator=(const TGlyphCanvas &) = delete;

    // The glyph whose pen position is Pen.
    void Draw(const TGlyph &G, QPoint Pen);
    void Draw(const TColorGlyph &G, QPoint Pen);
    void FillRect(QRect R);

private:
    // Coverage Alpha (all 255 when null) of the colour over what is there, per channel.
    void BlendSpan(int Y, int X0, int X1, const uchar *Alpha);

    QRect FClip;
    QRgb FColor;
    QRgb FOpaque;
    uchar *FBits = nullptr; // null: drawn through FPainter
    qsizetype FStride = 0;
    std::unique_ptr<QPainter> FPainter;
};
