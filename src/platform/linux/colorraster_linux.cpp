#include "platform/linux/colorraster_linux.h"

#include "platform/linux/colorpaint_linux.h"
#include "platform/linux/glyphraster_linux.h"

#include FT_SIZES_H

#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// A colour glyph that paints nothing: drawn as nothing, not as its outline.
QImage Nothing() {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

qint64 TColorRasteriser::MaxWholeGlyph(int PixelSize) const {
    // Colour glyphs are few and large (an emoji row at 200 pixels): a larger share.
    return std::min<qint64>(FGlyphs.Limit() / 16, 4 * 16 * qint64(PixelSize) * PixelSize);
}

const TColorGlyph *TColorRasteriser::Glyph(TFace &F, quint32 Index, int PixelSize, QRgb Foreground,
                                           QPoint Pen, const QRect &Clip) {
    if (!F.Color.Drawn)
        return nullptr;
    const TKey key{quint64(Index) | (quint64(PixelSize & 0xFFFF) << 32), Foreground | 0xFF000000u};
    if (const TColorGlyph *cached = FGlyphs.Find(F.Serial, key))
        return cached->Pixels.isNull() ? nullptr : cached;

    F.ApplySize(PixelSize, F.CurrentMono);
    bool whole = true;
    const QRect visible = Clip.translated(-Pen);
    std::optional<TColorGlyph> g;
    if (F.Color.Drawn & (TOVColorFormat::cfColrV0 | TOVColorFormat::cfColrV1))
        g = Layers(F, Index, PixelSize, key.Foreground, visible, whole);
    if (!g && F.Color.Drawn & (TOVColorFormat::cfCbdt | TOVColorFormat::cfSbix))
        g = Bitmap(F, Index, PixelSize, visible, whole);
    TColorGlyph result = g.value_or(TColorGlyph{});
    if (!result.Pixels.isNull() && result.Pixels.format() != QImage::Format_ARGB32_Premultiplied)
        result.Pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (whole) {
        const qint64 cost =
            qint64(sizeof(TColorGlyph) + sizeof(TKey)) + result.Pixels.sizeInBytes();
        if (TColorGlyph *kept = FGlyphs.Insert(F.Serial, key, std::move(result), cost))
            return kept->Pixels.isNull() ? nullptr : kept;
    }
    FScratch = std::move(result);
    return FScratch.Pixels.isNull() ? nullptr : &FScratch;
}

std::optional<TColorGlyph> TColorRasteriser::Layers(TFace &F, quint32 Index, int PixelSize,
                                                    QRgb Foreground, const QRect &Visible,
                                                    bool &Whole) {
    TColorGlyphPainter painter(F, QColor::fromRgb(Foreground));
    if (!painter.HasLayers(Index))
        return std::nullopt;
    const auto bounds = painter.Measure(Index);
    if (!bounds)
        return std::nullopt;
    const double k = double(PixelSize) / F.UnitsPerEm();
    const QTransform toPixels(k, 0, 0, -k, 0, 0);
    // Whatever a font claims, the box stays where pixel positions can be added to it.
    const double far = double(MaxPixelPosition);
    QRect box = (toPixels.mapRect(*bounds) & QRectF(QPointF(-far, -far), QPointF(far, far)))
                    .toAlignedRect();
    if (qint64(box.width()) * box.height() * 4 > MaxWholeGlyph(PixelSize)) {
        Whole = false;
        box &= Visible;
    }
    TColorGlyph g;
    if (box.isEmpty()) {
        g.Pixels = Nothing();
        return g;
    }
    g.Pixels = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    g.Pixels.fill(Qt::transparent);
    {
        QPainter p(&g.Pixels);
        painter.Paint(p, toPixels * QTransform::fromTranslate(-box.x(), -box.y()), Index);
    }
    g.Left = box.x();
    g.Top = -box.y();
    return g;
}

std::optional<TStrikeImage> TColorRasteriser::Strike(TFace &F, quint32 Index, int PixelSize) {
    const int strike = F.StrikeFor(PixelSize);
    if (strike < 0)
        return std::nullopt;
    FT_Size outlines = F.Face->size;
    if (F.StrikeSize) {
        // Outlines keep their size; the strike is selected in a size of its own.
        FT_Activate_Size(F.StrikeSize);
        if (FT_Select_Size(F.Face, strike) != 0) {
            FT_Activate_Size(outlines);
            return std::nullopt;
        }
    } else if (!F.ScaledStrikes) {
        return std::nullopt;
    }
    std::optional<TStrikeImage> image;
    const FT_GlyphSlot slot = F.Face->glyph;
    if (FT_Load_Glyph(F.Face, Index, FT_LOAD_COLOR) == 0 &&
        slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA &&
        slot->bitmap.width > 0 && slot->bitmap.rows > 0 && slot->bitmap.pitch > 0) {
        const FT_Bitmap &bm = slot->bitmap;
        // The engine's colour bitmaps are premultiplied BGRA, which is what a 32-bit image
        // holds in memory on this byte order.
        QImage pixels(int(bm.width), int(bm.rows), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < int(bm.rows); ++y)
            std::memcpy(pixels.scanLine(y), bm.buffer + qptrdiff(y) * bm.pitch,
                        size_t(bm.width) * 4);
        const double ppem = F.Face->available_sizes[strike].y_ppem / 64.0;
        const double s = ppem > 0 ? PixelSize / ppem : 1.0;
        image = TStrikeImage{pixels, QRectF(slot->bitmap_left * s, -slot->bitmap_top * s,
                                            bm.width * s, bm.rows * s)};
    }
    if (F.StrikeSize)
        FT_Activate_Size(outlines);
    return image;
}

std::optional<TColorGlyph> TColorRasteriser::Bitmap(TFace &F, quint32 Index, int PixelSize,
                                                    const QRect &Visible, bool &Whole) {
    const auto strike = Strike(F, Index, PixelSize);
    if (!strike)
        return std::nullopt;
    const QRectF target = strike->Target;
    QRect at = target.toAlignedRect();
    QImage source = strike->Pixels;
    if (qint64(at.width()) * at.height() * 4 > MaxWholeGlyph(PixelSize)) {
        // Scaled beyond reason: only the part that shows, from its part of the strike.
        Whole = false;
        at &= Visible;
        if (at.isEmpty())
            return TColorGlyph{0, 0, Nothing()};
        const double sx = source.width() / target.width(), sy = source.height() / target.height();
        const QRect from = QRectF((at.left() - target.left()) * sx, (at.top() - target.top()) * sy,
                                  at.width() * sx, at.height() * sy)
                               .toAlignedRect() &
                           source.rect();
        source = source.copy(from);
    }
    TColorGlyph g;
    g.Left = at.left();
    g.Top = -at.top();
    g.Pixels = source.scaled(std::max(1, at.width()), std::max(1, at.height()),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return g;
}
