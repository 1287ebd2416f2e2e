#include "platform/linux/colorpaint_linux.h"

#include "platform/linux/glyphoutline_linux.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// The most pixels a composite's layers take: beyond it they are drawn coarser.
constexpr double MaxLayerPixels = 4.0 * 1024 * 1024;
// Sweep gradients: the most stops one turn is made of (a colour line repeated thousands
// of times round a circle shows as noise anyway).
constexpr int MaxSweepStops = 4096;

// A colour line's extend modes.
constexpr int ExtendPad = 0;
constexpr int ExtendRepeat = 1;
constexpr int ExtendReflect = 2;

QGradient::Spread SpreadOf(int Extend) {
    switch (Extend) {
    case ExtendRepeat:
        return QGradient::RepeatSpread;
    case ExtendReflect:
        return QGradient::ReflectSpread;
    default:
        return QGradient::PadSpread;
    }
}

std::optional<QPainter::CompositionMode> ModeOf(int Mode) {
    using M = QPainter::CompositionMode;
    switch (Mode) {
    case 0: // clear
        return M::CompositionMode_Clear;
    case 1: // src
        return M::CompositionMode_Source;
    case 2: // dest
        return M::CompositionMode_Destination;
    case 3: // src over
        return M::CompositionMode_SourceOver;
    case 4: // dest over
        return M::CompositionMode_DestinationOver;
    case 5: // src in
        return M::CompositionMode_SourceIn;
    case 6: // dest in
        return M::CompositionMode_DestinationIn;
    case 7: // src out
        return M::CompositionMode_SourceOut;
    case 8: // dest out
        return M::CompositionMode_DestinationOut;
    case 9: // src atop
        return M::CompositionMode_SourceAtop;
    case 10: // dest atop
        return M::CompositionMode_DestinationAtop;
    case 11: // xor
        return M::CompositionMode_Xor;
    case 12: // plus
        return M::CompositionMode_Plus;
    case 13: // screen
        return M::CompositionMode_Screen;
    case 14: // overlay
        return M::CompositionMode_Overlay;
    case 15: // darken
        return M::CompositionMode_Darken;
    case 16: // lighten
        return M::CompositionMode_Lighten;
    case 17: // color dodge
        return M::CompositionMode_ColorDodge;
    case 18: // color burn
        return M::CompositionMode_ColorBurn;
    case 19: // hard light
        return M::CompositionMode_HardLight;
    case 20: // soft light
        return M::CompositionMode_SoftLight;
    case 21: // difference
        return M::CompositionMode_Difference;
    case 22: // exclusion
        return M::CompositionMode_Exclusion;
    case 23: // multiply
        return M::CompositionMode_Multiply;
    case 24: // hsl hue
    case 25: // hsl saturation
    case 26: // hsl color
    case 27: // hsl luminosity
        // The painter has no hue, saturation or luminosity blending: the source is laid
        // over the backdrop, which keeps both in their own colours.
        return M::CompositionMode_SourceOver;
    default:
        return std::nullopt;
    }
}

// Stop offsets spread over 0..1 (what Qt's gradients take); Min and Max are where the
// first and last stop lay on the gradient's own line.
void Normalise(std::vector<QGradientStop> &Stops, double &Min, double &Max) {
    Min = Stops.front().first;
    Max = Stops.back().first;
    if (Max - Min < 1e-9) {
        Min = 0;
        Max = 1;
        return;
    }
    for (QGradientStop &s : Stops)
        s.first = (s.first - Min) / (Max - Min);
}

// Qt takes stops strictly in order; stops on one offset make a hard edge, drawn as two
// stops a hair apart.
QGradientStops Ordered(const std::vector<QGradientStop> &Stops) {
    QGradientStops out;
    out.reserve(qsizetype(Stops.size()));
    for (QGradientStop s : Stops) {
        s.first = std::clamp(s.first, 0.0, 1.0);
        if (!out.isEmpty() && s.first <= out.last().first)
            s.first = std::min(1.0, out.last().first + 1e-6);
        if (!out.isEmpty() && s.first <= out.last().first)
            out.last().second = s.second; // at the very end: the later stop wins
        else
            out << s;
    }
    return out;
}

QColor Mix(const QColor &A, const QColor &B, double T) {
    return QColor::fromRgbF(float(A.redF() + (B.redF() - A.redF()) * T),
                            float(A.greenF() + (B.greenF() - A.greenF()) * T),
                            float(A.blueF() + (B.blueF() - A.blueF()) * T),
                            float(A.alphaF() + (B.alphaF() - A.alphaF()) * T));
}

// The colour of a colour line at T (stops sorted, Offsets in line units) after its
// extend mode has folded T into the line.
QColor LineColorAt(const std::vector<QGradientStop> &Stops, double T) {
    if (T <= Stops.front().first)
        return Stops.front().second;
    for (size_t i = 1; i < Stops.size(); ++i) {
        if (T <= Stops[i].first) {
            const double span = Stops[i].first - Stops[i - 1].first;
            return span <= 0
                       ? Stops[i].second
                       : Mix(Stops[i - 1].second, Stops[i].second, (T - Stops[i - 1].first) / span);
        }
    }
    return Stops.back().second;
}

double Fold(double T, double Min, double Max, int Extend) {
    const double span = Max - Min;
    if (Extend == ExtendPad || span <= 0)
        return std::clamp(T, Min, Max);
    double u = std::fmod(T - Min, 2 * span);
    if (u < 0)
        u += 2 * span;
    if (Extend == ExtendRepeat)
        return Min + std::fmod(u, span);
    return Min + (u <= span ? u : 2 * span - u);
}

} // namespace

TColorGlyphPainter::TColorGlyphPainter(TFace &Face, QColor Foreground)
    : F(Face)
    , FTable(Face.Colr.get())
    , FForeground(Foreground) {
    FT_Palette_Data data{};
    FT_Color *palette = nullptr;
    if (FT_Palette_Data_Get(F.Face, &data) == 0 && FT_Palette_Select(F.Face, 0, &palette) == 0 &&
        palette) {
        FPalette = palette;
        FPaletteSize = data.num_palette_entries;
    }
}

bool TColorGlyphPainter::HasLayers(quint32 Glyph) const {
    if (FTable && FTable->GlyphPaint(Glyph))
        return true;
    FT_LayerIterator it{};
    FT_UInt layer = 0, color = 0;
    return FT_Get_Color_Glyph_Layer(F.Face, Glyph, &layer, &color, &it);
}

std::optional<QRectF> TColorGlyphPainter::Measure(quint32 Glyph) {
    FPainter = nullptr;
    FBounds = QRectF();
    FPaints = 0;
    FGlyphStack.clear();
    FClips.clear();
    FClipBounds.clear();
    bool ok = false;
    // Version 1's graph, where the glyph has one, stands before its version 0 layers.
    if (FTable && FTable->GlyphPaint(Glyph))
        ok = ColrGlyph(Glyph, QTransform(), 0);
    else if (HasLayers(Glyph))
        ok = WalkV0(Glyph);
    if (!ok)
        return std::nullopt;
    return FBounds;
}

void TColorGlyphPainter::Paint(QPainter &Painter, const QTransform &FontToDevice, quint32 Glyph) {
    FPainter = &Painter;
    FToDevice = FontToDevice;
    FPaints = 0;
    FGlyphStack.clear();
    FClips.clear();
    FClipBounds.clear();
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    if (FTable && FTable->GlyphPaint(Glyph))
        ColrGlyph(Glyph, QTransform(), 0);
    else
        WalkV0(Glyph);
    Painter.restore();
    FPainter = nullptr;
}

bool TColorGlyphPainter::WalkV0(quint32 Glyph) {
    FT_LayerIterator it{};
    FT_UInt layer = 0, color = 0;
    while (FT_Get_Color_Glyph_Layer(F.Face, Glyph, &layer, &color, &it)) {
        if (++FPaints > MaxPaints)
            return false;
        const auto outline = Outline(layer);
        if (!outline)
            continue; // a layer without contours paints nothing
        const TShape shape{*outline, QTransform()};
        if (!Fill(QBrush(ColorOf(quint16(color), 1)), QTransform(), &shape))
            return false;
    }
    return true;
}

bool TColorGlyphPainter::ColrGlyph(quint32 Glyph, const QTransform &T, int Depth) {
    if (std::find(FGlyphStack.begin(), FGlyphStack.end(), Glyph) != FGlyphStack.end())
        return false; // a glyph that paints itself, through however many others
    const quint32 paint = FTable ? FTable->GlyphPaint(Glyph) : 0;
    if (!paint)
        return false;
    FGlyphStack.push_back(Glyph);
    const auto box = FTable->ClipBox(Glyph);
    if (box) {
        QPainterPath rect;
        rect.addRect(*box);
        PushClip({rect, T});
    }
    const bool ok = Walk(paint, T, Depth + 1, nullptr);
    if (box)
        PopClip();
    FGlyphStack.pop_back();
    return ok;
}

bool TColorGlyphPainter::Walk(quint32 Paint, const QTransform &T, int Depth,
                              const TShape *Pending) {
    if (Depth > MaxDepth || ++FPaints > MaxPaints)
        return false;
    const auto read = FTable->Paint(Paint);
    if (!read)
        return false; // past the table, or a paint we do not read (variable paints)
    const TColrPaintRecord &p = *read;
    switch (p.Format) {
    case 12: // every transform
        return Walk(p.Child, p.Transform * T, Depth + 1, Pending);
    case 2:
    case 4:
    case 6:
    case 8: {
        const auto brush = BrushOf(p);
        return brush && Fill(*brush, T, Pending);
    }
    default:
        break;
    }

    // Everything else paints under the pending outline as a clip.
    if (Pending)
        PushClip(*Pending);
    bool ok = false;
    switch (p.Format) {
    case 1: // layers
        ok = true;
        for (int i = 0; ok && i < p.LayerCount; ++i)
            ok = Walk(FTable->Layer(p.FirstLayer + quint32(i)), T, Depth + 1, nullptr);
        break;
    case 10: { // a glyph's outline
        const auto outline = Outline(p.Glyph);
        if (!outline) {
            ok = true; // no contours: nothing shows through them
            break;
        }
        const TShape shape{*outline, T};
        ok = Walk(p.Child, T, Depth + 1, &shape);
        break;
    }
    case 11: // another colour glyph
        ok = ColrGlyph(p.Glyph, T, Depth);
        break;
    case 32:
        ok = Composite(p, T, Depth);
        break;
    default:
        break;
    }
    if (Pending)
        PopClip();
    return ok;
}
bool TColorGlyphPainter::Fill(const QBrush &Brush, const QTransform &T, const TShape *Pending) {
    const QRectF area =
        Pending ? WithinClips(Pending->T.mapRect(Pending->Path.boundingRect())) : ClipBounds();
    if (!FPainter) {
        if (!area.isEmpty())
            FBounds |= area;
        return true;
    }
    if (area.isEmpty() || Brush.style() == Qt::NoBrush)
        return true;
    const QTransform shapeT = Pending ? Pending->T : T;
    bool invertible = false;
    const QTransform toShape = shapeT.inverted(&invertible);
    if (!invertible)
        return true; // everything collapsed onto a line: nothing shows
    const auto paint = [&] {
        Prepare(shapeT);
        QBrush brush = Brush;
        brush.setTransform(Brush.transform() * T * toShape);
        if (Pending) {
            FPainter->fillPath(Pending->Path, brush);
        } else {
            QPainterPath all;
            all.addRect(toShape.mapRect(area));
            FPainter->fillPath(all, brush);
        }
        return true;
    };
    // Vector targets hold linear and radial gradients, not sweeps.
    const bool raster =
        FPainter->paintEngine() && FPainter->paintEngine()->type() == QPaintEngine::Raster;
    if (Brush.style() == Qt::ConicalGradientPattern && !raster) {
        QImage image;
        QRect device;
        if (DrawLayer(area, paint, image, device) && !image.isNull())
            PutLayer(image, device);
        return true;
    }
    FPainter->save();
    paint();
    FPainter->restore();
    return true;
}

bool TColorGlyphPainter::Composite(const TColrPaintRecord &Paint, const QTransform &T, int Depth) {
    const auto mode = ModeOf(Paint.Mode);
    if (!mode)
        return false;
    if (!FPainter)
        return Walk(Paint.Backdrop, T, Depth + 1, nullptr) &&
               Walk(Paint.Child, T, Depth + 1, nullptr);
    // The backdrop and the source in layers of their own, blended, then laid over what
    // is painted already.
    const QRectF area = WithinClips(FBounds);
    QImage backdrop, source;
    QRect device;
    const auto layer = [&](quint32 Child, QImage &Image) {
        return DrawLayer(
            area, [&] { return Walk(Child, T, Depth + 1, nullptr); }, Image, device);
    };
    if (!layer(Paint.Backdrop, backdrop) || !layer(Paint.Child, source))
        return false;
    if (backdrop.isNull())
        return true;
    {
        QPainter blend(&backdrop);
        blend.setCompositionMode(*mode);
        blend.drawImage(0, 0, source);
    }
    PutLayer(backdrop, device);
    return true;
}

bool TColorGlyphPainter::DrawLayer(const QRectF &Area, const std::function<bool()> &Draw,
                                   QImage &Image, QRect &Device) {
    Device = FToDevice.mapRect(Area).toAlignedRect();
    const QPaintDevice *target = FPainter->device();
    if (target && FPainter->paintEngine() &&
        FPainter->paintEngine()->type() == QPaintEngine::Raster)
        Device &= QRect(0, 0, target->width(), target->height());
    Image = QImage();
    if (Device.isEmpty())
        return true;
    const double pixels = double(Device.width()) * Device.height();
    const double scale = pixels > MaxLayerPixels ? std::sqrt(MaxLayerPixels / pixels) : 1.0;
    Image = QImage(std::max(1, int(std::ceil(Device.width() * scale))),
                   std::max(1, int(std::ceil(Device.height() * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter *outer = FPainter;
    const QTransform outerToDevice = FToDevice;
    bool ok = false;
    {
        QPainter layer(&Image);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setPen(Qt::NoPen);
        FPainter = &layer;
        FToDevice = outerToDevice * QTransform::fromTranslate(-Device.x(), -Device.y()) *
                    QTransform::fromScale(scale, scale);
        ok = Draw();
    }
    FPainter = outer;
    FToDevice = outerToDevice;
    return ok;
}

void TColorGlyphPainter::PutLayer(const QImage &Image, const QRect &Device) {
    FPainter->save();
    FPainter->resetTransform();
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    FPainter->drawImage(QRectF(Device), Image);
    FPainter->restore();
}

void TColorGlyphPainter::PushClip(const TShape &Shape) {
    FClipBounds.push_back(WithinClips(Shape.T.mapRect(Shape.Path.boundingRect())));
    FClips.push_back(Shape);
}

void TColorGlyphPainter::PopClip() {
    FClips.pop_back();
    FClipBounds.pop_back();
}

QRectF TColorGlyphPainter::WithinClips(const QRectF &Area) const {
    return FClipBounds.empty() ? Area : Area & FClipBounds.back();
}

QRectF TColorGlyphPainter::ClipBounds() const {
    if (!FClipBounds.empty())
        return FClipBounds.back();
    // Unclipped paint covers the face's box (and an em at least).
    const FT_BBox &b = F.Face->bbox;
    const double em = F.UnitsPerEm();
    return QRectF(QPointF(std::min<double>(b.xMin, 0), std::min<double>(b.yMin, -em / 4)),
                  QPointF(std::max<double>(b.xMax, em), std::max<double>(b.yMax, em)));
}

void TColorGlyphPainter::Prepare(const QTransform &T) const {
    for (const TShape &clip : FClips) {
        FPainter->setTransform(clip.T * FToDevice);
        FPainter->setClipPath(clip.Path, Qt::IntersectClip);
    }
    FPainter->setTransform(T * FToDevice);
}

std::optional<QPainterPath> TColorGlyphPainter::Outline(quint32 Glyph) {
    if (const auto it = FOutlines.constFind(Glyph); it != FOutlines.constEnd())
        return *it;
    std::optional<QPainterPath> path;
    if (FT_Load_Glyph(F.Face, Glyph, FT_LOAD_NO_SCALE) == 0 &&
        F.Face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && F.Face->glyph->outline.n_contours > 0) {
        QPainterPath p;
        p.setFillRule(Qt::WindingFill);
        AddOutline(p, F.Face->glyph->outline, QTransform());
        path = p;
    }
    FOutlines.insert(Glyph, path);
    return path;
}

QColor TColorGlyphPainter::ColorOf(quint16 PaletteIndex, double Alpha) const {
    // The text's colour where the font asks for it, and for an index past the palette.
    QColor c = FForeground;
    if (PaletteIndex != 0xFFFF && PaletteIndex < FPaletteSize) {
        const FT_Color &p = FPalette[PaletteIndex];
        c = QColor(p.red, p.green, p.blue, p.alpha);
    }
    c.setAlphaF(float(c.alphaF() * std::clamp(Alpha, 0.0, 1.0)));
    return c;
}

bool TColorGlyphPainter::ReadStops(quint32 Line, int &Extend, std::vector<QGradientStop> &Stops) {
    std::vector<TColrStopRecord> read;
    if (!FTable->Stops(Line, Extend, read) || read.empty())
        return false;
    FPaints += int(std::min<size_t>(read.size(), MaxPaints));
    if (FPaints > MaxPaints)
        return false;
    for (const TColrStopRecord &s : read)
        Stops.push_back({s.Offset, ColorOf(s.PaletteIndex, s.Alpha)});
    std::stable_sort(
        Stops.begin(), Stops.end(),
        [](const QGradientStop &A, const QGradientStop &B) { return A.first < B.first; });
    return true;
}

std::optional<QBrush> TColorGlyphPainter::BrushOf(const TColrPaintRecord &P) {
    if (P.Format == 2)
        return QBrush(ColorOf(P.PaletteIndex, P.Alpha));
    int extend = ExtendPad;
    std::vector<QGradientStop> stops;
    if (!ReadStops(P.Line, extend, stops))
        return std::nullopt;
    if (P.Format == 8)
        return SweepBrush(P, stops, extend);
    double min = 0, max = 1;
    Normalise(stops, min, max);
    const auto at = [&](QPointF A, QPointF B, double T) {
        return A + (B - A) * T;
    };

    if (P.Format == 4) {
        const QPointF p0 = P.P0, p2 = P.P2;
        QPointF p1 = P.P1;
        // The colour runs along p0-p1 but its lines of equal colour lie parallel to
        // p0-p2: the gradient is the projection of p1 onto p0-p2's normal.
        const QPointF q2 = p2 - p0;
        const double len2 = QPointF::dotProduct(q2, q2);
        if (len2 > 1e-9)
            p1 -= q2 * (QPointF::dotProduct(p1 - p0, q2) / len2);
        if (QPointF::dotProduct(p1 - p0, p1 - p0) < 1e-12)
            return QBrush(Qt::NoBrush); // no direction: nothing to draw
        QLinearGradient gradient(at(p0, p1, min), at(p0, p1, max));
        gradient.setSpread(SpreadOf(extend));
        gradient.setStops(Ordered(stops));
        return QBrush(gradient);
    }
    const auto radius = [&](double T) {
        return std::max(0.0, P.R0 + (P.R1 - P.R0) * T);
    };
    // Qt's two-circle gradient runs from its focal circle (0) to its centre circle (1).
    QRadialGradient gradient(at(P.P0, P.P1, max), radius(max), at(P.P0, P.P1, min), radius(min));
    gradient.setSpread(SpreadOf(extend));
    gradient.setStops(Ordered(stops));
    return QBrush(gradient);
}
std::optional<QBrush> TColorGlyphPainter::SweepBrush(const TColrPaintRecord &Sweep,
                                                     const std::vector<QGradientStop> &Line,
                                                     int Extend) {
    const double start = Sweep.StartAngle, end = Sweep.EndAngle;
    const double min = Line.front().first, max = Line.back().first;

    // One turn from 0 to 360 degrees: the colour at every angle where the line has a
    // stop, or folds, and the turn's own ends, each with the colours on either side.
    const auto lineAt = [&](double Angle) {
        if (std::abs(end - start) < 1e-9)
            return Angle < start ? Line.front().second : Line.back().second;
        const double t = min + (Angle - start) / (end - start) * (max - min);
        return LineColorAt(Line, Fold(t, min, max, Extend));
    };
    std::vector<double> angles{0, 360};
    if (std::abs(end - start) >= 1e-9 && max - min > 1e-9) {
        const auto angleOf = [&](double T) {
            return start + (T - min) / (max - min) * (end - start);
        };
        if (Extend == ExtendPad) {
            for (const QGradientStop &s : Line)
                angles.push_back(angleOf(s.first));
        } else {
            // Each period of the line (its mirror image every other one when reflected)
            // repeats every stop; only the periods that meet the turn count.
            const double span = std::abs(end - start);
            const double first = std::floor((0 - std::max(start, end)) / span) - 1;
            const double last = std::ceil((360 - std::min(start, end)) / span) + 1;
            if ((last - first) * double(Line.size()) > MaxSweepStops)
                return QBrush(QColor(LineColorAt(Line, (min + max) / 2)));
            for (double k = first; k <= last; ++k)
                for (const QGradientStop &s : Line) {
                    const double a = angleOf(s.first) + k * span;
                    const double mirrored = angleOf(max - (s.first - min)) + k * span;
                    angles.push_back(a);
                    if (Extend == ExtendReflect)
                        angles.push_back(mirrored);
                }
        }
    } else {
        angles.push_back(start);
    }
    std::sort(angles.begin(), angles.end());
    QGradientStops stops;
    for (double a : angles) {
        if (a < 0 || a > 360)
            continue;
        // Just before and at the angle: a repeat's seam and a degenerate sweep's edge
        // change colour at once.
        const QColor before = lineAt(a - 1e-7), after = lineAt(a + 1e-7);
        const double pos = a / 360;
        if (!stops.isEmpty() && pos <= stops.last().first + 1e-9) {
            stops.last().second = after;
            continue;
        }
        if (before != after && pos - 1e-6 > (stops.isEmpty() ? 0.0 : stops.last().first))
            stops << QGradientStop(pos - 1e-6, before);
        stops << QGradientStop(pos, after);
    }
    const QPointF centre = Sweep.P0;
    QConicalGradient gradient(centre, 0);
    gradient.setStops(stops);
    QBrush brush(gradient);
    // Qt turns its sweeps the other way round in the font's y-up space.
    brush.setTransform(QTransform::fromTranslate(-centre.x(), -centre.y()) *
                       QTransform::fromScale(1, -1) *
                       QTransform::fromTranslate(centre.x(), centre.y()));
    return brush;
}
