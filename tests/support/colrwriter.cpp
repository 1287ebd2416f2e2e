#include "support/colrwriter.h"

#include "fontlib/sfntbytes.h"
#include "support/sfntedit.h"
#include "support/sfntwriter.h"

#include <QBuffer>

#include <cmath>

namespace {

void Set16(QByteArray &B, qsizetype At, quint16 V) {
    B[At] = char(V >> 8);
    B[At + 1] = char(V & 0xFF);
}
void Set24(QByteArray &B, qsizetype At, quint32 V) {
    B[At] = char(V >> 16);
    B[At + 1] = char((V >> 8) & 0xFF);
    B[At + 2] = char(V & 0xFF);
}
void Set32(QByteArray &B, qsizetype At, quint32 V) {
    Set16(B, At, quint16(V >> 16));
    Set16(B, At + 2, quint16(V & 0xFFFF));
}
quint16 F2Dot14(double V) {
    return quint16(qint16(std::lround(V * 16384)));
}
quint32 Fixed(double V) {
    return quint32(qint32(std::lround(V * 65536)));
}

TColrPaintPtr Node(QByteArray Bytes,
                   QList<std::pair<int, std::shared_ptr<const TColrPaint>>> Children = {}) {
    auto p = std::make_shared<TColrPaint>();
    p->Bytes = std::move(Bytes);
    p->Children = std::move(Children);
    return p;
}

// Format, then a 24-bit offset to Child at byte 1.
QByteArray WithChild(quint8 Format) {
    QByteArray b;
    b.append(char(Format));
    b.append(3, '\0');
    return b;
}

TColrPaintPtr ColorLine(const QList<TColrStop> &Stops, TColrExtend Extend) {
    QByteArray b;
    b.append(char(quint8(Extend)));
    OVPut16(b, quint16(Stops.size()));
    for (const TColrStop &s : Stops) {
        OVPut16(b, F2Dot14(s.Offset));
        OVPut16(b, s.PaletteIndex);
        OVPut16(b, F2Dot14(s.Alpha));
    }
    return Node(b);
}

// Writes the paint and then its children, each child's offset counted from its parent.
qsizetype Write(QByteArray &Out, const TColrPaint &P) {
    const qsizetype at = Out.size();
    Out += P.Bytes;
    for (const auto &[offset, child] : P.Children) {
        const qsizetype childAt = Write(Out, *child);
        Set24(Out, at + offset, quint32(childAt - at));
    }
    return at;
}

} // namespace

TColrPaintPtr ColrLayers(quint32 FirstLayer, quint8 Count) {
    QByteArray b;
    b.append(char(1));
    b.append(char(Count));
    OVPut32(b, FirstLayer);
    return Node(b);
}

TColrPaintPtr ColrSolid(quint16 PaletteIndex, double Alpha) {
    QByteArray b;
    b.append(char(2));
    OVPut16(b, PaletteIndex);
    OVPut16(b, F2Dot14(Alpha));
    return Node(b);
}

TColrPaintPtr ColrLinear(const QList<TColrStop> &Stops, QPoint P0, QPoint P1, QPoint P2,
                         TColrExtend Extend) {
    QByteArray b = WithChild(4);
    for (const QPoint &p : {P0, P1, P2}) {
        OVPut16(b, quint16(p.x()));
        OVPut16(b, quint16(p.y()));
    }
    return Node(b, {{1, ColorLine(Stops, Extend)}});
}

TColrPaintPtr ColrRadial(const QList<TColrStop> &Stops, QPoint C0, quint16 R0, QPoint C1,
                         quint16 R1, TColrExtend Extend) {
    QByteArray b = WithChild(6);
    OVPut16(b, quint16(C0.x()));
    OVPut16(b, quint16(C0.y()));
    OVPut16(b, R0);
    OVPut16(b, quint16(C1.x()));
    OVPut16(b, quint16(C1.y()));
    OVPut16(b, R1);
    return Node(b, {{1, ColorLine(Stops, Extend)}});
}

TColrPaintPtr ColrSweep(const QList<TColrStop> &Stops, QPoint Centre, double Start, double End,
                        TColrExtend Extend) {
    QByteArray b = WithChild(8);
    OVPut16(b, quint16(Centre.x()));
    OVPut16(b, quint16(Centre.y()));
    // Stored as 180 degrees per 1.0, less 180 degrees.
    OVPut16(b, F2Dot14(Start / 180 - 1));
    OVPut16(b, F2Dot14(End / 180 - 1));
    return Node(b, {{1, ColorLine(Stops, Extend)}});
}

TColrPaintPtr ColrGlyph(quint16 Glyph, TColrPaintPtr Fill) {
    QByteArray b = WithChild(10);
    OVPut16(b, Glyph);
    return Node(b, {{1, std::move(Fill)}});
}

TColrPaintPtr ColrColrGlyph(quint16 Glyph) {
    QByteArray b;
    b.append(char(11));
    OVPut16(b, Glyph);
    return Node(b);
}

TColrPaintPtr ColrTransform(TColrPaintPtr Child, double Xx, double Yx, double Xy, double Yy,
                            double Dx, double Dy) {
    QByteArray b = WithChild(12);
    b.append(3, '\0');
    QByteArray affine;
    for (double v : {Xx, Yx, Xy, Yy, Dx, Dy})
        OVPut32(affine, Fixed(v));
    return Node(b, {{1, std::move(Child)}, {4, Node(affine)}});
}

TColrPaintPtr ColrTranslate(TColrPaintPtr Child, qint16 Dx, qint16 Dy) {
    QByteArray b = WithChild(14);
    OVPut16(b, quint16(Dx));
    OVPut16(b, quint16(Dy));
    return Node(b, {{1, std::move(Child)}});
}

TColrPaintPtr ColrScale(TColrPaintPtr Child, double Sx, double Sy) {
    QByteArray b = WithChild(16);
    OVPut16(b, F2Dot14(Sx));
    OVPut16(b, F2Dot14(Sy));
    return Node(b, {{1, std::move(Child)}});
}

TColrPaintPtr ColrRotate(TColrPaintPtr Child, double Degrees, QPoint Centre) {
    QByteArray b = WithChild(26); // around a centre
    OVPut16(b, F2Dot14(Degrees / 180));
    OVPut16(b, quint16(Centre.x()));
    OVPut16(b, quint16(Centre.y()));
    return Node(b, {{1, std::move(Child)}});
}

TColrPaintPtr ColrSkew(TColrPaintPtr Child, double XDegrees, double YDegrees) {
    QByteArray b = WithChild(28);
    OVPut16(b, F2Dot14(XDegrees / 180));
    OVPut16(b, F2Dot14(YDegrees / 180));
    return Node(b, {{1, std::move(Child)}});
}

TColrPaintPtr ColrComposite(TColrPaintPtr Source, quint8 Mode, TColrPaintPtr Backdrop) {
    QByteArray b = WithChild(32);
    b.append(char(Mode));
    b.append(3, '\0');
    return Node(b, {{1, std::move(Source)}, {5, std::move(Backdrop)}});
}

TColrPaintPtr ColrRaw(const QByteArray &Bytes) {
    return Node(Bytes);
}

QByteArray TTestColrTable::Build() const {
    const bool v1 = !Paints.isEmpty() || !LayerList.isEmpty() || !Clips.isEmpty();
    QByteArray t;
    OVPut16(t, v1 ? 1 : 0);
    OVPut16(t, quint16(Layers.size()));
    OVPut32(t, 0); // base glyph records
    OVPut32(t, 0); // layer records
    int layerCount = 0;
    for (const auto &base : Layers)
        layerCount += int(base.second.size());
    OVPut16(t, quint16(layerCount));
    if (v1)
        t.append(20, '\0'); // base glyph list, layer list, clip list, two variation offsets

    if (!Layers.isEmpty()) {
        Set32(t, 4, quint32(t.size()));
        int first = 0;
        for (const auto &[glyph, layers] : Layers) {
            OVPut16(t, glyph);
            OVPut16(t, quint16(first));
            OVPut16(t, quint16(layers.size()));
            first += int(layers.size());
        }
        Set32(t, 8, quint32(t.size()));
        for (const auto &base : Layers)
            for (const TColrLayer &l : base.second) {
                OVPut16(t, l.Glyph);
                OVPut16(t, l.PaletteIndex);
            }
    }
    if (!v1)
        return t;

    const qsizetype baseList = t.size();
    Set32(t, 14, quint32(baseList));
    OVPut32(t, quint32(Paints.size()));
    for (const auto &paint : Paints) {
        OVPut16(t, paint.first);
        OVPut32(t, 0);
    }
    qsizetype layerList = 0;
    if (!LayerList.isEmpty()) {
        layerList = t.size();
        Set32(t, 18, quint32(layerList));
        OVPut32(t, quint32(LayerList.size()));
        t.append(4 * LayerList.size(), '\0');
    }
    if (!Clips.isEmpty()) {
        const qsizetype clipList = t.size();
        Set32(t, 22, quint32(clipList));
        t.append(char(1));
        OVPut32(t, quint32(Clips.size()));
        const qsizetype records = t.size();
        t.append(7 * Clips.size(), '\0');
        for (int i = 0; i < Clips.size(); ++i) {
            const qsizetype box = t.size();
            const auto &[glyph, r] = Clips[i];
            Set16(t, records + 7 * i, glyph);
            Set16(t, records + 7 * i + 2, glyph);
            Set24(t, records + 7 * i + 4, quint32(box - clipList));
            t.append(char(1));
            for (int v : {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()})
                OVPut16(t, quint16(v)); // xMin, yMin, xMax, yMax
        }
    }
    for (int i = 0; i < Paints.size(); ++i) {
        const qsizetype at = Write(t, *Paints[i].second);
        Set32(t, baseList + 4 + 6 * i + 2, quint32(at - baseList));
    }
    for (int i = 0; i < LayerList.size(); ++i) {
        const qsizetype at = Write(t, *LayerList[i]);
        Set32(t, layerList + 4 + 4 * i, quint32(at - layerList));
    }
    return t;
}

QByteArray BuildCpal(const QList<QColor> &Colors) {
    QByteArray t;
    OVPut16(t, 0);
    OVPut16(t, quint16(Colors.size())); // entries in a palette
    OVPut16(t, 1);                      // palettes
    OVPut16(t, quint16(Colors.size())); // colour records
    OVPut32(t, 14);
    OVPut16(t, 0); // the palette's first record
    for (const QColor &c : Colors) {
        t.append(char(quint8(c.blue())));
        t.append(char(quint8(c.green())));
        t.append(char(quint8(c.red())));
        t.append(char(quint8(c.alpha())));
    }
    return t;
}

QByteArray BuildSbix(quint16 Ppem, quint16 GlyphCount, quint16 Glyph, const QImage &Image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");

    QByteArray t;
    OVPut16(t, 1); // version
    OVPut16(t, 1); // flags: draw the strike's bitmaps only
    OVPut32(t, 1); // strikes
    OVPut32(t, 12);
    QByteArray strike;
    OVPut16(strike, Ppem);
    OVPut16(strike, 72);
    const quint32 data = 4 + 4 * (quint32(GlyphCount) + 1);
    QByteArray glyph;
    OVPut16(glyph, 0); // origin offsets
    OVPut16(glyph, 0);
    glyph += "png ";
    glyph += png;
    for (quint32 g = 0; g <= GlyphCount; ++g)
        OVPut32(strike, data + (g > Glyph ? quint32(glyph.size()) : 0));
    return t + strike + glyph;
}

QByteArray ColorTestFont(const QMap<QByteArray, QByteArray> &Tables) {
    TSfntBuilder f = TSfntBuilder::Simple(QStringLiteral("Colour Test"));
    f.Outlines = TTestOutlines{};
    return ReplaceSfntTables(f.Build(), Tables);
}

QByteArray ColrTestFont(const TTestColrTable &Colr, const QList<QColor> &Palette) {
    return ColorTestFont({{"COLR", Colr.Build()}, {"CPAL", BuildCpal(Palette)}});
}
