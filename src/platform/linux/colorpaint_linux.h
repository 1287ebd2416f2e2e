#pragma once
// Colour layers of a glyph painted with QPainter: COLR version 0 (glyph outlines filled
// with CPAL colours, read by the engine) and version 1 (a graph of paints: solid colours,
// linear, radial and sweep gradients, transforms, glyph clips, nested colour glyphs and
// composites, read by TColrTable).
//
// A font is outside input: its graph may loop through colour glyphs, nest without end or
// fan out into millions of paints. A walk stops at a cycle, past MaxDepth nested paints
// or past MaxPaints paints, and a glyph whose walk stops, or that holds a paint the
// engine cannot read, is not drawn in colour at all: its monochrome outline stands in.
// Every glyph is walked once without painting first, so that nothing half painted shows.

#include "platform/linux/colrtable_linux.h"

#include FT_COLOR_H

#include <QBrush>
#include <QColor>
#include <QGradient>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

class TColorGlyphPainter {
public:
    static constexpr int MaxDepth = 32;
    static constexpr int MaxPaints = 10000;

    // Palette index 0xFFFF (and one past the palette) paints in Foreground.
    TColorGlyphPainter(TFace &F, QColor Foreground);

    // Whether Glyph has colour layers at all (COLR version 1 or 0).
    bool HasLayers(quint32 Glyph) const;
    // Walks the glyph's layers without painting: their bounds in font units (y up), or
    // nothing when the glyph has none or cannot be drawn in colour. A glyph whose layers
    // paint nothing gives an empty rectangle.
    std::optional<QRectF> Measure(quint32 Glyph);
    // Paints the glyph (after Measure said it can be drawn) onto Painter, FontToDevice
    // mapping font units to the painter's coordinates with the world transform unset.
    void Paint(QPainter &Painter, const QTransform &FontToDevice, quint32 Glyph);

private:
    // A glyph outline on the way down: a clip in the coordinates of the node that set
    // it (T maps them to font units). The nearest one is not clipped to yet: a colour or
    // gradient under it fills the outline itself, smoothly.
    struct TShape {
        QPainterPath Path;
        QTransform T;
    };

    bool Walk(quint32 Paint, const QTransform &T, int Depth, const TShape *Pending);
    bool WalkV0(quint32 Glyph);
    bool Fill(const QBrush &Brush, const QTransform &T, const TShape *Pending);
    bool Composite(const TColrPaintRecord &Paint, const QTransform &T, int Depth);
    bool ColrGlyph(quint32 Glyph, const QTransform &T, int Depth);
    // Makes the pending outline a clip of everything below; PopClip undoes it.
    void PushClip(const TShape &Shape);
    void PopClip();
    std::optional<QBrush> BrushOf(const TColrPaintRecord &Paint);
    std::optional<QBrush> SweepBrush(const TColrPaintRecord &Sweep,
                                     const std::vector<QGradientStop> &Line, int Extend);
    bool ReadStops(quint32 Line, int &Extend, std::vector<QGradientStop> &Stops);
    QColor ColorOf(quint16 PaletteIndex, double Alpha) const;
    // The glyph's outline in font units; nothing when it has none.
    std::optional<QPainterPath> Outline(quint32 Glyph);
    // The area paint can reach under the clips, in font units: unclipped, the face's box.
    QRectF ClipBounds() const;
    // Area within the clips.
    QRectF WithinClips(const QRectF &Area) const;
    // Sets the painter's transform and clips for a node whose transform is T.
    void Prepare(const QTransform &T) const;
    // Runs Draw on a transparent image over Area (font units), painting into it: the
    // layers of a composite, and gradients a vector target cannot hold. Device is where
    // the image goes on the painter; a null image when nothing of Area shows.
    bool DrawLayer(const QRectF &Area, const std::function<bool()> &Draw, QImage &Image,
                   QRect &Device);
    void PutLayer(const QImage &Image, const QRect &Device);

    TFace &F;
    const TColrTable *FTable = nullptr; // null without version 1
    QColor FForeground;
    const FT_Color *FPalette = nullptr;
    int FPaletteSize = 0;
    int FPaints = 0;
    std::vector<quint32> FGlyphStack; // colour glyphs being walked, for cycles
    std::vector<TShape> FClips;
    std::vector<QRectF> FClipBounds; // font units, innermost last
    QHash<quint32, std::optional<QPainterPath>> FOutlines;

    // Set while painting, null while measuring.
    QPainter *FPainter = nullptr;
    QTransform FToDevice;
    QRectF FBounds; // what Measure found, font units
};
