#pragma once
// Colour glyph images of a face at a size: COLR layers painted, colour bitmaps (CBDT,
// sbix) of the nearest strike scaled smoothly to the size. Kept per face in a cache
// bounded by bytes of its own, beside the monochrome glyphs' one.

#include "platform/linux/bytecache_linux.h"
#include "platform/linux/facecache_linux.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <optional>

struct TColorGlyph {
    int Left = 0;  // from the pen position to the first column
    int Top = 0;   // from the baseline up to the first row
    QImage Pixels; // premultiplied; null when the glyph is drawn in monochrome
};

// A colour bitmap as a vector target takes it: the strike's own pixels, and where they
// go in pixels at the size, relative to the pen position (y down).
struct TStrikeImage {
    QImage Pixels;
    QRectF Target;
};

class TColorRasteriser {
public:
    // The colour image of glyph Index with its pen position at Pen, for drawing within
    // Clip, in Foreground where the font asks for the text's colour; null when the glyph
    // has no colour form or its colour form cannot be drawn (its outline stands in).
    // Valid until the next call.
    const TColorGlyph *Glyph(TFace &F, quint32 Index, int PixelSize, QRgb Foreground, QPoint Pen,
                             const QRect &Clip);
    // The glyph's colour bitmap at its strike's resolution; nothing when it has none.
    static std::optional<TStrikeImage> Strike(TFace &F, quint32 Index, int PixelSize);

    void Drop(const TFace &F) { FGlyphs.Drop(F.Serial); }
    void Clear() { FGlyphs.Clear(); }
    qint64 Bytes() const { return FGlyphs.Bytes(); }
    qint64 Limit() const { return FGlyphs.Limit(); }
    void SetLimit(qint64 Bytes) { FGlyphs.SetLimit(Bytes); }

private:
    struct TKey {
        quint64 GlyphSize = 0; // glyph index and pixel size
        QRgb Foreground = 0;
        bool operator==(const TKey &) const = default;
        friend size_t qHash(const TKey &Key, size_t Seed = 0) {
            return qHashMulti(Seed, Key.GlyphSize, Key.Foreground);
        }
    };
    // Larger images are made only where they show, and not kept (as for monochrome
    // glyphs: a 4-em square, and a share of the cache).
    qint64 MaxWholeGlyph(int PixelSize) const;
    std::optional<TColorGlyph> Layers(TFace &F, quint32 Index, int PixelSize, QRgb Foreground,
                                      const QRect &Visible, bool &Whole);
    std::optional<TColorGlyph> Bitmap(TFace &F, quint32 Index, int PixelSize, const QRect &Visible,
                                      bool &Whole);

    TByteCache<TKey, TColorGlyph> FGlyphs;
    TColorGlyph FScratch;
};
