#pragma once
// Builds colour tables for test fonts: COLR (version 0 layers, version 1 paint graphs),
// CPAL palettes and sbix strikes, to be added to a drawable TSfntBuilder font with
// ReplaceSfntTables. Paints are written as the format lays them out, so a fixture can
// also hold what no font tool would write: a graph that loops, nests without end or
// points past its table.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRect>

#include <memory>

// A glyph of TSfntBuilder's drawable fonts: U+0020 is glyph 1, U+0021 glyph 2, and so on.
constexpr quint16 TestGlyphOf(char16_t Char) {
    return quint16(Char - 0x1F);
}

// One paint table (or colour line) and the tables its 24-bit offsets point to, which are
// written after it.
struct TColrPaint {
    QByteArray Bytes; // format and fields, zeros where the offsets go
    QList<std::pair<int, std::shared_ptr<const TColrPaint>>> Children; // offset position
};
using TColrPaintPtr = std::shared_ptr<const TColrPaint>;

struct TColrStop {
    double Offset = 0;
    quint16 PaletteIndex = 0;
    double Alpha = 1;
};
enum class TColrExtend : quint8 { Pad = 0, Repeat = 1, Reflect = 2 };

TColrPaintPtr ColrLayers(quint32 FirstLayer, quint8 Count);
TColrPaintPtr ColrSolid(quint16 PaletteIndex, double Alpha = 1);
TColrPaintPtr ColrLinear(const QList<TColrStop> &Stops, QPoint P0, QPoint P1, QPoint P2,
                         TColrExtend Extend = TColrExtend::Pad);
TColrPaintPtr ColrRadial(const QList<TColrStop> &Stops, QPoint C0, quint16 R0, QPoint C1,
                         quint16 R1, TColrExtend Extend = TColrExtend::Pad);
// Angles in degrees, counter-clockwise from the x axis.
TColrPaintPtr ColrSweep(const QList<TColrStop> &Stops, QPoint Centre, double Start, double End,
                        TColrExtend Extend = TColrExtend::Pad);
TColrPaintPtr ColrGlyph(quint16 Glyph, TColrPaintPtr Fill);
TColrPaintPtr ColrColrGlyph(quint16 Glyph);
// xx, yx, xy, yy, dx, dy as the format orders them.
TColrPaintPtr ColrTransform(TColrPaintPtr Child, double Xx, double Yx, double Xy, double Yy,
                            double Dx, double Dy);
TColrPaintPtr ColrTranslate(TColrPaintPtr Child, qint16 Dx, qint16 Dy);
TColrPaintPtr ColrScale(TColrPaintPtr Child, double Sx, double Sy);
// Around a centre, in degrees counter-clockwise.
TColrPaintPtr ColrRotate(TColrPaintPtr Child, double Degrees, QPoint Centre);
TColrPaintPtr ColrSkew(TColrPaintPtr Child, double XDegrees, double YDegrees);
TColrPaintPtr ColrComposite(TColrPaintPtr Source, quint8 Mode, TColrPaintPtr Backdrop);
// Any bytes as a paint, e.g. a format the engine does not know.
TColrPaintPtr ColrRaw(const QByteArray &Bytes);

struct TColrLayer {
    quint16 Glyph = 0;
    quint16 PaletteIndex = 0;
};

struct TTestColrTable {
    // Version 0: the layers of each base glyph, bottom first.
    QList<std::pair<quint16, QList<TColrLayer>>> Layers;
    // Version 1 (written when any of these is set): the paint of each base glyph, the
    // layer list PaintColrLayers draws from, and clip boxes in font units.
    QList<std::pair<quint16, TColrPaintPtr>> Paints;
    QList<TColrPaintPtr> LayerList;
    QList<std::pair<quint16, QRect>> Clips;

    QByteArray Build() const;
};

// One palette.
QByteArray BuildCpal(const QList<QColor> &Colors);

// An sbix table of one strike at Ppem holding Image (as PNG) for Glyph, its bottom-left
// corner at the glyph origin; GlyphCount is the font's.
QByteArray BuildSbix(quint16 Ppem, quint16 GlyphCount, quint16 Glyph, const QImage &Image);

// A drawable test font (TSfntBuilder's rectangles) with the tables added.
QByteArray ColorTestFont(const QMap<QByteArray, QByteArray> &Tables);
// The same with a COLR table and a one-palette CPAL.
QByteArray ColrTestFont(const TTestColrTable &Colr, const QList<QColor> &Palette);
