#include "platform/linux/colrtable_linux.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>

namespace {

// More than any colour font holds (the largest emoji fonts' tables are a few megabytes);
// a table claiming more is not read.
constexpr FT_ULong MaxTableBytes = FT_ULong(32) << 20;

double F2Dot14(qint16 V) {
    return V / 16384.0;
}
double Fixed(quint32 V) {
    return qint32(V) / 65536.0;
}

QTransform About(double Cx, double Cy, const QTransform &M) {
    return QTransform::fromTranslate(-Cx, -Cy) * M * QTransform::fromTranslate(Cx, Cy);
}

// Counter-clockwise in the font's y-up space, 180 degrees per 1.0.
QTransform Rotation(double Turn) {
    const double a = Turn * M_PI;
    return QTransform(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
}

// A positive x angle leans the y axis to the left, a positive y angle the x axis up.
QTransform Skew(double X, double Y) {
    return QTransform(1, std::tan(Y * M_PI), -std::tan(X * M_PI), 1, 0, 0);
}

} // namespace

bool TColrTable::Load(FT_Face Face) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(Face, TTAG_COLR, 0, nullptr, &length) != 0 || length < 34 ||
        length > MaxTableBytes)
        return false;
    FData.resize(qsizetype(length));
    if (FT_Load_Sfnt_Table(Face, TTAG_COLR, 0, reinterpret_cast<FT_Byte *>(FData.data()),
                           &length) != 0 ||
        U16(0) < 1)
        return false;
    const quint32 size = quint32(FData.size());
    FBaseGlyphs = U32(14);
    if (FBaseGlyphs == 0 || !Has(FBaseGlyphs, 4))
        return false;
    FBaseCount = std::min(U32(FBaseGlyphs), (size - FBaseGlyphs - 4) / 6);
    FLayers = U32(18);
    if (FLayers != 0 && Has(FLayers, 4))
        FLayerCount = std::min(U32(FLayers), (size - FLayers - 4) / 4);
    else
        FLayers = 0;
    FClips = U32(22);
    if (!Has(FClips, 5))
        FClips = 0;
    return true;
}

quint32 TColrTable::Target(quint32 Base, quint32 Offset) const {
    if (Offset == 0 || Base >= quint32(FData.size()) || quint32(FData.size()) - Base <= Offset)
        return 0;
    return Base + Offset;
}

quint32 TColrTable::GlyphPaint(quint32 Glyph) const {
    // Records are sorted by glyph.
    quint32 low = 0, high = FBaseCount;
    while (low < high) {
        const quint32 mid = low + (high - low) / 2;
        const quint32 at = FBaseGlyphs + 4 + 6 * mid;
        const quint16 glyph = U16(at);
        if (glyph == Glyph)
            return Target(FBaseGlyphs, U32(at + 2));
        if (glyph < Glyph)
            low = mid + 1;
        else
            high = mid;
    }
    return 0;
}

quint32 TColrTable::Layer(quint32 Index) const {
    if (Index >= FLayerCount)
        return 0;
    return Target(FLayers, U32(FLayers + 4 + 4 * Index));
}

std::optional<QRectF> TColrTable::ClipBox(quint32 Glyph) const {
    if (FClips == 0 || U8(FClips) != 1)
        return std::nullopt;
    const quint32 count = U32(FClips + 1);
    for (quint32 i = 0; i < count && Has(FClips + 5 + 7 * i, 7); ++i) {
        const quint32 at = FClips + 5 + 7 * i;
        if (Glyph < U16(at) || Glyph > U16(at + 2))
            continue;
        const quint32 box = Target(FClips, U24(at + 4));
        if (box == 0 || !Has(box, 9) || U8(box) < 1 || U8(box) > 2)
            return std::nullopt;
        return QRectF(QPointF(S16(box + 1), S16(box + 3)), QPointF(S16(box + 5), S16(box + 7)));
    }
    return std::nullopt;
}

bool TColrTable::Stops(quint32 At, int &Extend, std::vector<TColrStopRecord> &Stops) const {
    if (!Has(At, 3))
        return false;
    Extend = U8(At);
    const quint32 count = U16(At + 1);
    if (Extend > 2 || !Has(At + 3, 6 * count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 s = At + 3 + 6 * i;
        Stops.push_back({F2Dot14(S16(s)), U16(s + 2), F2Dot14(S16(s + 4))});
    }
    return true;
}

std::optional<TColrPaintRecord> TColrTable::Paint(quint32 At) const {
    if (At == 0 || !Has(At, 1))
        return std::nullopt;
    TColrPaintRecord p;
    p.Format = U8(At);
    // Fields after the format and a first child offset, the child found.
    const auto child = [&](quint32 Size) {
        if (!Has(At, Size))
            return false;
        p.Child = Target(At, U24(At + 1));
        return p.Child != 0;
    };
    const auto transform = [&](const QTransform &T) {
        p.Format = 12;
        p.Transform = T;
        return p;
    };
    switch (p.Format) {
    case 1:
        if (!Has(At, 6))
            return std::nullopt;
        p.LayerCount = U8(At + 1);
        p.FirstLayer = U32(At + 2);
        if (quint32(p.LayerCount) > FLayerCount || p.FirstLayer > FLayerCount - p.LayerCount)
            return std::nullopt;
        return p;
    case 2:
        if (!Has(At, 5))
            return std::nullopt;
        p.PaletteIndex = U16(At + 1);
        p.Alpha = F2Dot14(S16(At + 3));
        return p;
    case 4:
    case 6:
        if (!child(16))
            return std::nullopt;
        p.Line = p.Child;
        p.Child = 0;
        if (p.Format == 4) {
            p.P0 = QPointF(S16(At + 4), S16(At + 6));
            p.P1 = QPointF(S16(At + 8), S16(At + 10));
            p.P2 = QPointF(S16(At + 12), S16(At + 14));
        } else {
            p.P0 = QPointF(S16(At + 4), S16(At + 6));
            p.R0 = U16(At + 8);
            p.P1 = QPointF(S16(At + 10), S16(At + 12));
            p.R1 = U16(At + 14);
        }
        return p;
    case 8:
        if (!child(12))
            return std::nullopt;
        p.Line = p.Child;
        p.Child = 0;
        p.P0 = QPointF(S16(At + 4), S16(At + 6));
        // Stored less 180 degrees, so that a whole turn fits the field's range.
        p.StartAngle = (F2Dot14(S16(At + 8)) + 1) * 180;
        p.EndAngle = (F2Dot14(S16(At + 10)) + 1) * 180;
        return p;
    case 10:
        if (!child(6))
            return std::nullopt;
        p.Glyph = U16(At + 4);
        return p;
    case 11:
        if (!Has(At, 3))
            return std::nullopt;
        p.Glyph = U16(At + 1);
        return p;
    case 12: {
        if (!child(7))
            return std::nullopt;
        const quint32 m = Target(At, U24(At + 4));
        if (m == 0 || !Has(m, 24))
            return std::nullopt;
        return transform(QTransform(Fixed(U32(m)), Fixed(U32(m + 4)), Fixed(U32(m + 8)),
                                    Fixed(U32(m + 12)), Fixed(U32(m + 16)), Fixed(U32(m + 20))));
    }
    case 14:
        if (!child(8))
            return std::nullopt;
        return transform(QTransform::fromTranslate(S16(At + 4), S16(At + 6)));
    case 16:
        if (!child(8))
            return std::nullopt;
        return transform(QTransform::fromScale(F2Dot14(S16(At + 4)), F2Dot14(S16(At + 6))));
    case 18:
        if (!child(12))
            return std::nullopt;
        return transform(About(S16(At + 8), S16(At + 10),
                               QTransform::fromScale(F2Dot14(S16(At + 4)), F2Dot14(S16(At + 6)))));
    case 20:
        if (!child(6))
            return std::nullopt;
        return transform(QTransform::fromScale(F2Dot14(S16(At + 4)), F2Dot14(S16(At + 4))));
    case 22:
        if (!child(10))
            return std::nullopt;
        return transform(About(S16(At + 6), S16(At + 8),
                               QTransform::fromScale(F2Dot14(S16(At + 4)), F2Dot14(S16(At + 4)))));
    case 24:
        if (!child(6))
            return std::nullopt;
        return transform(Rotation(F2Dot14(S16(At + 4))));
    case 26:
        if (!child(10))
            return std::nullopt;
        return transform(About(S16(At + 6), S16(At + 8), Rotation(F2Dot14(S16(At + 4)))));
    case 28:
        if (!child(8))
            return std::nullopt;
        return transform(Skew(F2Dot14(S16(At + 4)), F2Dot14(S16(At + 6))));
    case 30:
        if (!child(12))
            return std::nullopt;
        return transform(
            About(S16(At + 8), S16(At + 10), Skew(F2Dot14(S16(At + 4)), F2Dot14(S16(At + 6)))));
    case 32:
        if (!child(8))
            return std::nullopt;
        p.Mode = U8(At + 4);
        p.Backdrop = Target(At, U24(At + 5));
        if (p.Backdrop == 0)
            return std::nullopt;
        return p;
    default:
        // Variable paints (the odd formats) and formats yet to come.
        return std::nullopt;
    }
}
