#pragma once
// Glyph images of a face at a size and style, kept per face in a cache bounded by bytes.
// A glyph far larger than its em (a tiny em claimed for outlines drawn on a large one,
// or a hostile outline) is rasterised only where it shows, and not kept.

#include "platform/linux/bytecache_linux.h"
#include "platform/linux/facecache_linux.h"

#include <QPoint>
#include <QRect>

#include <vector>

// Pixel positions are kept within this, so that adding a glyph's own offsets to them
// cannot overflow whatever a font or a text claims.
constexpr qint64 MaxPixelPosition = 1 << 29;

// The image of one glyph, placed relative to its pen position.
struct TGlyph {
    int Left = 0; // from the pen position to the first column
    int Top = 0;  // from the baseline up to the first row
    int Width = 0;
    int Height = 0;
    std::vector<uchar> Alpha; // Width x Height coverage, 0..255
};

class TGlyphRasteriser {
public:
    explicit TGlyphRasteriser(FT_Library Library)
        : FLibrary(Library) {}

    // The image of glyph Index whose pen position is Pen (baseline at Pen.y), for drawing
    // within Clip: a cached whole image, or one rasterised only where it shows (valid
    // until the next call). An empty image when the glyph cannot be drawn.
    const TGlyph *Glyph(TFace &F, quint32 Index, const TOVFaceFont &Font, QPoint Pen,
                        const QRect &Clip);
    // How far left or right of its pen position a glyph of the face may reach.
    static int Reach(const TFace &F, int PixelSize);

    void Drop(const TFace &F) { FGlyphs.Drop(F.Serial); }
    void Clear() { FGlyphs.Clear(); }
    qint64 Bytes() const { return FGlyphs.Bytes(); }
    qint64 Limit() const { return FGlyphs.Limit(); }
    void SetLimit(qint64 Bytes) { FGlyphs.SetLimit(Bytes); }
    // Bytes of the largest glyph image rasterised since ResetLargest.
    qint64 Largest() const { return FLargest; }
    void ResetLargest() { FLargest = 0; }

private:
    // A glyph image larger than this is not kept whole: a 4-em square, and at most a
    // small share of the cache so that one glyph never pushes out all the others.
    qint64 MaxWholeGlyph(int PixelSize) const;
    // The part of the outline in the glyph slot that shows within Clip.
    const TGlyph &ClippedOutline(FT_GlyphSlot Slot, bool Smooth, QPoint Pen, const QRect &Clip);

    FT_Library FLibrary = nullptr;
    // Glyph index, pixel size and style in one number.
    TByteCache<quint64, TGlyph> FGlyphs;
    // What a call draws but cannot keep: a glyph clipped to where it shows.
    TGlyph FScratch;
    qint64 FLargest = 0;
};
