#pragma once
// The paint graphs of a COLR version 1 table, read by us: the engine on this platform
// ships with its paint interface switched off (Debian's FreeType 2.12), so the table is
// read here, every offset and count checked against the table before it is followed.
// Version 0 layers are the engine's to read. Variable paints are not read: a glyph that
// holds one is not drawn in colour.

#include "platform/linux/facecache_linux.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>
#include <vector>

// One paint, its offsets turned into positions in the table (0: none).
struct TColrPaintRecord {
    // The format as the table numbers it, the around-a-centre and uniform variants of
    // scale, rotate and skew folded into 12 (a transform): Transform holds what they do.
    int Format = 0;
    quint32 Child = 0;    // the paint below; a composite's source
    quint32 Backdrop = 0; // a composite's backdrop
    quint32 Line = 0;     // a gradient's colour line
    QTransform Transform; // child coordinates to this paint's (format 12)
    quint16 Glyph = 0;    // formats 10 and 11
    quint16 PaletteIndex = 0;
    double Alpha = 1;
    quint32 FirstLayer = 0; // format 1
    int LayerCount = 0;
    QPointF P0, P1, P2; // linear: the three points; radial: the centres in P0, P1
    double R0 = 0, R1 = 0;
    double StartAngle = 0, EndAngle = 0; // sweep: degrees, counter-clockwise from x
    int Mode = 0;                        // composite
};

struct TColrStopRecord {
    double Offset = 0;
    quint16 PaletteIndex = 0;
    double Alpha = 1;
};

class TColrTable {
public:
    // The face's COLR table when it is of version 1; false without one.
    bool Load(FT_Face Face);

    // The root paint of a base glyph; 0 when it has none.
    quint32 GlyphPaint(quint32 Glyph) const;
    // The clip box of a base glyph in font units.
    std::optional<QRectF> ClipBox(quint32 Glyph) const;
    std::optional<TColrPaintRecord> Paint(quint32 At) const;
    // Entry Index of the layer list; 0 past its end.
    quint32 Layer(quint32 Index) const;
    // A colour line's extend mode (0 pad, 1 repeat, 2 reflect) and stops.
    bool Stops(quint32 At, int &Extend, std::vector<TColrStopRecord> &Stops) const;

private:
    bool Has(quint32 At, quint32 Size) const {
        return At <= quint32(FData.size()) && quint32(FData.size()) - At >= Size;
    }
    quint8 U8(quint32 At) const { return quint8(FData[qsizetype(At)]); }
    quint16 U16(quint32 At) const { return quint16(U8(At) << 8 | U8(At + 1)); }
    qint16 S16(quint32 At) const { return qint16(U16(At)); }
    quint32 U24(quint32 At) const { return quint32(U8(At)) << 16 | quint32(U16(At + 1)); }
    quint32 U32(quint32 At) const { return quint32(U16(At)) << 16 | U16(At + 2); }
    // Base + Offset when it lands inside the table; 0 otherwise, and for offset 0.
    quint32 Target(quint32 Base, quint32 Offset) const;

    QByteArray FData;
    quint32 FBaseGlyphs = 0, FBaseCount = 0;
    quint32 FLayers = 0, FLayerCount = 0;
    quint32 FClips = 0;
};
