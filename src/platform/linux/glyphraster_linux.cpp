#include "platform/linux/glyphraster_linux.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>

namespace {

// Coverage 0..255 of the W x H pixels from (X, Y) of a rendered bitmap, row by row.
void CopyCoverage(const FT_Bitmap &Bitmap, int X, int Y, int W, int H, uchar *Dst) {
    for (int y = 0; y < H; ++y) {
        const uchar *src = Bitmap.buffer + qptrdiff(Y + y) * Bitmap.pitch;
        uchar *dst = Dst + size_t(y) * size_t(W);
        switch (Bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            for (int x = 0; x < W; ++x) {
                const int sx = X + x;
                dst[x] = (src[sx >> 3] & (0x80 >> (sx & 7))) ? 255 : 0;
            }
            break;
        case FT_PIXEL_MODE_GRAY: {
            const int grays = std::max(2, int(Bitmap.num_grays));
            for (int x = 0; x < W; ++x)
                dst[x] = grays == 256 ? src[X + x] : uchar(src[X + x] * 255 / (grays - 1));
            break;
        }
        case FT_PIXEL_MODE_BGRA:
            for (int x = 0; x < W; ++x)
                dst[x] = src[4 * (X + x) + 3];
            break;
        default:
            std::fill(dst, dst + W, uchar(0));
            break;
        }
    }
}

// The pixels of a glyph of box (Left, Top, Width, Height) from Pen that lie in Clip.
QRect Visible(QPoint Pen, qint64 Left, qint64 Top, qint64 Width, qint64 Height, const QRect &Clip) {
    const qint64 x0 = std::max<qint64>(Pen.x() + Left, Clip.left());
    const qint64 y0 = std::max<qint64>(Pen.y() - Top, Clip.top());
    const qint64 x1 = std::min<qint64>(Pen.x() + Left + Width, qint64(Clip.right()) + 1);
    const qint64 y1 = std::min<qint64>(Pen.y() - Top + Height, qint64(Clip.bottom()) + 1);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

} // namespace

qint64 TGlyphRasteriser::MaxWholeGlyph(int PixelSize) const {
    return std::min<qint64>(FGlyphs.Limit() / 64, 16 * qint64(PixelSize) * PixelSize);
}

const TGlyph &TGlyphRasteriser::ClippedOutline(FT_GlyphSlot Slot, bool Smooth, QPoint Pen,
                                               const QRect &Clip) {
    TGlyph &g = FScratch;
    g = {};
    FT_BBox box;
    FT_Outline_Get_CBox(&Slot->outline, &box);
    const qint64 left = box.xMin >> 6, top = (box.yMax + 63) >> 6;
    const QRect vis =
        Visible(Pen, left, top, ((box.xMax + 63) >> 6) - left, top - (box.yMin >> 6), Clip);
    if (vis.isEmpty())
        return g;
    // Render only the visible part: move the outline so that it lies on the bitmap of
    // that part (the bitmap's bottom row at y = 0, FreeType's orientation).
    FT_Outline_Translate(&Slot->outline, FT_Pos(Pen.x() - vis.left()) * 64,
                         FT_Pos(vis.top() + vis.height() - Pen.y()) * 64);
    FT_Bitmap bitmap{};
    bitmap.width = unsigned(vis.width());
    bitmap.rows = unsigned(vis.height());
    bitmap.pitch = Smooth ? vis.width() : (vis.width() + 7) / 8;
    bitmap.pixel_mode = Smooth ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 256;
    std::vector<uchar> pixels(size_t(bitmap.pitch) * bitmap.rows, 0);
    bitmap.buffer = pixels.data();
    FLargest = std::max<qint64>(FLargest, qint64(pixels.size()));
    if (FT_Outline_Get_Bitmap(FLibrary, &Slot->outline, &bitmap) != 0)
        return g;
    g.Left = vis.left() - Pen.x();
    g.Top = Pen.y() - vis.top();
    g.Width = vis.width();
    g.Height = vis.height();
    g.Alpha.resize(size_t(g.Width) * size_t(g.Height));
    CopyCoverage(bitmap, 0, 0, g.Width, g.Height, g.Alpha.data());
    return g;
}

int TGlyphRasteriser::Reach(const TFace &F, int PixelSize) {
    // The face's bounding box as the font states it, and at least an em either way.
    const int em = F.UnitsPerEm();
    const qint64 widest = std::max<qint64>({qAbs(F.Face->bbox.xMin), qAbs(F.Face->bbox.xMax), em});
    return int(std::min<qint64>(widest * PixelSize / em + 1, MaxPixelPosition));
}

const TGlyph *TGlyphRasteriser::Glyph(TFace &F, quint32 Index, const TOVFaceFont &Font, QPoint Pen,
                                      const QRect &Clip) {
    const bool bold = F.SyntheticBold(Font);
    const bool italic = F.SyntheticItalic(Font);
    const quint64 key = quint64(Index) | (quint64(Font.PixelSize & 0xFFFF) << 32) |
                        (quint64(bold) << 48) | (quint64(italic) << 49) |
                        (quint64(!Font.Smooth) << 50);
    if (const TGlyph *cached = FGlyphs.Find(F.Serial, key))
        return cached;

    F.ApplySize(Font.PixelSize, !Font.Smooth);
    FT_Int32 flags = Font.Smooth ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)
                                 : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (bold || italic)
        flags |= FT_LOAD_NO_BITMAP; // only outlines can be slanted or emboldened
    FT_Face face = F.Face;
    TGlyph g;
    if (FT_Load_Glyph(face, Index, flags) != 0)
        return &(FScratch = {});
    FT_GlyphSlot slot = face->glyph;
    const qint64 whole = MaxWholeGlyph(Font.PixelSize);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italic)
            FT_GlyphSlot_Oblique(slot);
        if (bold)
            FT_GlyphSlot_Embolden(slot);
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const qint64 w = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
        const qint64 h = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
        if (w * h > whole)
            return &ClippedOutline(slot, Font.Smooth, Pen, Clip);
    }
    if (FT_Render_Glyph(slot, Font.Smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return &(FScratch = {});
    const FT_Bitmap &bm = slot->bitmap;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = int(bm.width);
    g.Height = int(bm.rows);
    if (qint64(g.Width) * g.Height > whole) {
        // A bitmap strike this large was the font's to decode; only its visible part is
        // copied, and it is not kept.
        const QRect vis = Visible(Pen, g.Left, g.Top, g.Width, g.Height, Clip);
        TGlyph &part = FScratch;
        part = {};
        if (vis.isEmpty())
            return &part;
        part.Left = vis.left() - Pen.x();
        part.Top = Pen.y() - vis.top();
        part.Width = vis.width();
        part.Height = vis.height();
        part.Alpha.resize(size_t(part.Width) * size_t(part.Height));
        CopyCoverage(bm, part.Left - g.Left, g.Top - part.Top, part.Width, part.Height,
                     part.Alpha.data());
        return &part;
    }
    g.Alpha.resize(size_t(g.Width) * size_t(g.Height));
    FLargest = std::max<qint64>(FLargest, qint64(g.Alpha.size()));
    CopyCoverage(bm, 0, 0, g.Width, g.Height, g.Alpha.data());
    const qint64 cost = qint64(sizeof(TGlyph) + sizeof(quint64) + g.Alpha.size());
    if (TGlyph *kept = FGlyphs.Insert(F.Serial, key, std::move(g), cost))
        return kept;
    return &(FScratch = std::move(g));
}
