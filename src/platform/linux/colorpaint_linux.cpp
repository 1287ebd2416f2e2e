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

double Fixed(FT_Fixed V) {
    return V / 65536.0;
}

QGradient::Spread SpreadOf(FT_PaintExtend Extend) {
    switch (Extend) {
    case FT_COLR_PAINT_EXTEND_REPEAT:
        return QGradient::RepeatSpread;
    case FT_COLR_PAINT_EXTEND_REFLECT:
        return QGradient::ReflectSpread;
    default:
        return QGradient::PadSpread;
    }
}

std::optional<QPainter::CompositionMode> ModeOf(FT_Composite_Mode Mode) {
    using M = QPainter::CompositionMode;
    switch (Mode) {
    case FT_COLR_COMPOSITE_CLEAR:
        return M::CompositionMode_Clear;
    case FT_COLR_COMPOSITE_SRC:
        return M::CompositionMode_Source;
    case FT_COLR_COMPOSITE_DEST:
        return M::CompositionMode_Destination;
    case FT_COLR_COMPOSITE_SRC_OVER:
        return M::CompositionMode_SourceOver;
    case FT_COLR_COMPOSITE_DEST_OVER:
        return M::CompositionMode_DestinationOver;
    case FT_COLR_COMPOSITE_SRC_IN:
        return M::CompositionMode_SourceIn;
    case FT_COLR_COMPOSITE_DEST_IN:
        return M::CompositionMode_DestinationIn;
    case FT_COLR_COMPOSITE_SRC_OUT:
        return M::CompositionMode_SourceOut;
    case FT_COLR_COMPOSITE_DEST_OUT:
        return M::CompositionMode_DestinationOut;
    case FT_COLR_COMPOSITE_SRC_ATOP:
        return M::CompositionMode_SourceAtop;
    case FT_COLR_COMPOSITE_DEST_ATOP:
        return M::CompositionMode_DestinationAtop;
    case FT_COLR_COMPOSITE_XOR:
        return M::CompositionMode_Xor;
    case FT_COLR_COMPOSITE_PLUS:
        return M::CompositionMode_Plus;
    case FT_COLR_COMPOSITE_SCREEN:
        return M::CompositionMode_Screen;
    case FT_COLR_COMPOSITE_OVERLAY:
        return M::CompositionMode_Overlay;
    case FT_COLR_COMPOSITE_DARKEN:
        return M::CompositionMode_Darken;
    case FT_COLR_COMPOSITE_LIGHTEN:
        return M::CompositionMode_Lighten;
    case FT_COLR_COMPOSITE_COLOR_DODGE:
        return M::CompositionMode_ColorDodge;
    case FT_COLR_COMPOSITE_COLOR_BURN:
        return M::CompositionMode_ColorBurn;
    case FT_COLR_COMPOSITE_HARD_LIGHT:
        return M::CompositionMode_HardLight;
    case FT_COLR_COMPOSITE_SOFT_LIGHT:
        return M::CompositionMode_SoftLight;
    case FT_COLR_COMPOSITE_DIFFERENCE:
        return M::CompositionMode_Difference;
    case FT_COLR_COMPOSITE_EXCLUSION:
        return M::CompositionMode_Exclusion;
    case FT_COLR_COMPOSITE_MULTIPLY:
        return M::CompositionMode_Multiply;
    case FT_COLR_COMPOSITE_HSL_HUE:
    case FT_COLR_COMPOSITE_HSL_SATURATION:
    case FT_COLR_COMPOSITE_HSL_COLOR:
    case FT_COLR_COMPOSITE_HSL_LUMINOSITY:
        // The painter has no hue, saturation or luminosity blending: the source is laid
        // over the backdrop, which keeps both in their own colours.
        return M::CompositionMode_SourceOver;
    default:
        return std::nullopt;
    }
}

bool IsTransform(FT_PaintFormat Format) {
    return Format == FT_COLR_PAINTFORMAT_TRANSFORM || Format == FT_COLR_PAINTFORMAT_TRANSLATE ||
           Format == FT_COLR_PAINTFORMAT_SCALE || Format == FT_COLR_PAINTFORMAT_ROTATE ||
           Format == FT_COLR_PAINTFORMAT_SKEW;
}

// The transform of a transform paint (child coordinates to the parent's), and its child.
QTransform LocalTransform(const FT_COLR_Paint &P, FT_OpaquePaint &Child) {
    const auto about = [](double Cx, double Cy, const QTransform &M) {
        return QTransform::fromTranslate(-Cx, -Cy) * M * QTransform::fromTranslate(Cx, Cy);
    };
    switch (P.format) {
    case FT_COLR_PAINTFORMAT_TRANSFORM: {
        const FT_Affine23 &a = P.u.transform.affine;
        Child = P.u.transform.paint;
        return QTransform(Fixed(a.xx), Fixed(a.yx), Fixed(a.xy), Fixed(a.yy), Fixed(a.dx),
                          Fixed(a.dy));
    }
    case FT_COLR_PAINTFORMAT_TRANSLATE:
        Child = P.u.translate.paint;
        return QTransform::fromTranslate(Fixed(P.u.translate.dx), Fixed(P.u.translate.dy));
    case FT_COLR_PAINTFORMAT_SCALE:
        Child = P.u.scale.paint;
        return about(Fixed(P.u.scale.center_x), Fixed(P.u.scale.center_y),
                     QTransform::fromScale(Fixed(P.u.scale.scale_x), Fixed(P.u.scale.scale_y)));
    case FT_COLR_PAINTFORMAT_ROTATE: {
        Child = P.u.rotate.paint;
        // Counter-clockwise in the font's y-up space, 180 degrees per 1.0.
        const double a = Fixed(P.u.rotate.angle) * M_PI;
        const QTransform r(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
        return about(Fixed(P.u.rotate.center_x), Fixed(P.u.rotate.center_y), r);
    }
    case FT_COLR_PAINTFORMAT_SKEW: {
        Child = P.u.skew.paint;
        const double x = std::tan(Fixed(P.u.skew.x_skew_angle) * M_PI);
        const double y = std::tan(Fixed(P.u.skew.y_skew_angle) * M_PI);
        // A positive x angle leans the y axis to the left, as the format defines it.
        return about(Fixed(P.u.skew.center_x), Fixed(P.u.skew.center_y),
                     QTransform(1, y, -x, 1, 0, 0));
    }
    default:
        return {};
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

double Fold(double T, double Min, double Max, FT_PaintExtend Extend) {
    const double span = Max - Min;
    if (Extend == FT_COLR_PAINT_EXTEND_PAD || span <= 0)
        return std::clamp(T, Min, Max);
    double u = std::fmod(T - Min, 2 * span);
    if (u < 0)
        u += 2 * span;
    if (Extend == FT_COLR_PAINT_EXTEND_REPEAT)
        return Min + std::fmod(u, span);
    return Min + (u <= span ? u : 2 * span - u);
}

} // namespace

TColorGlyphPainter::TColorGlyphPainter(TFace &Face, QColor Foreground)
    : F(Face)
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
    FT_OpaquePaint root{nullptr, 0};
    if (FT_Get_Color_Glyph_Paint(F.Face, Glyph, FT_COLOR_NO_ROOT_TRANSFORM, &root))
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
    FT_OpaquePaint root{nullptr, 0};
    bool ok = false;
    if (FT_Get_Color_Glyph_Paint(F.Face, Glyph, FT_COLOR_NO_ROOT_TRANSFORM, &root))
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
    FT_OpaquePaint root{nullptr, 0};
    if (FT_Get_Color_Glyph_Paint(F.Face, Glyph, FT_COLOR_NO_ROOT_TRANSFORM, &root))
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
        if (!Fill(QBrush(ColorOf({FT_UInt16(color), FT_F2Dot14(1 << 14)})), QTransform(), &shape))
            return false;
    }
    return true;
}

bool TColorGlyphPainter::ColrGlyph(quint32 Glyph, const QTransform &T, int Depth) {
    if (std::find(FGlyphStack.begin(), FGlyphStack.end(), Glyph) != FGlyphStack.end())
        return false; // a glyph that paints itself, through however many others
    FT_OpaquePaint paint{nullptr, 0};
    if (!FT_Get_Color_Glyph_Paint(F.Face, Glyph, FT_COLOR_NO_ROOT_TRANSFORM, &paint))
        return false;
    FGlyphStack.push_back(Glyph);
    const auto box = ClipBox(Glyph);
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

bool TColorGlyphPainter::Walk(const FT_OpaquePaint &Paint, const QTransform &T, int Depth,
                              const TShape *Pending) {
    if (Depth > MaxDepth || ++FPaints > MaxPaints)
        return false;
    FT_COLR_Paint p{};
    if (!FT_Get_Paint(F.Face, Paint, &p))
        return false;
    if (IsTransform(p.format)) {
        FT_OpaquePaint child{nullptr, 0};
        const QTransform local = LocalTransform(p, child);
        return Walk(child, local * T, Depth + 1, Pending);
    }
    switch (p.format) {
    case FT_COLR_PAINTFORMAT_SOLID:
    case FT_COLR_PAINTFORMAT_LINEAR_GRADIENT:
    case FT_COLR_PAINTFORMAT_RADIAL_GRADIENT:
    case FT_COLR_PAINTFORMAT_SWEEP_GRADIENT: {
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
    switch (p.format) {
    case FT_COLR_PAINTFORMAT_COLR_LAYERS: {
        FT_LayerIterator it = p.u.colr_layers.layer_iterator;
        FT_OpaquePaint layer{nullptr, 0};
        ok = true;
        while (ok && FT_Get_Paint_Layers(F.Face, &it, &layer))
            ok = Walk(layer, T, Depth + 1, nullptr);
        break;
    }
    case FT_COLR_PAINTFORMAT_GLYPH: {
        const auto outline = Outline(p.u.glyph.glyphID);
        if (!outline) {
            ok = true; // no contours: nothing shows through them
            break;
        }
        const TShape shape{*outline, T};
        ok = Walk(p.u.glyph.paint, T, Depth + 1, &shape);
        break;
    }
    case FT_COLR_PAINTFORMAT_COLR_GLYPH:
        ok = ColrGlyph(p.u.colr_glyph.glyphID, T, Depth);
        break;
    case FT_COLR_PAINTFORMAT_COMPOSITE:
        ok = Composite(p.u.composite, T, Depth);
        break;
    default:
        ok = false; // a paint the engine cannot read (variable paints among them)
        break;
    }
    if (Pending)
        PopClip();
    return ok;
}

bool TColorGlyphPainter::Fill(const QBrush &Brush, const QTransform &T, const TShape *Pending) {
    QRectF area = ClipBounds();
    if (Pending)
        area &= Pending->T.mapRect(Pending->Path.boundingRect());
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

bool TColorGlyphPainter::Composite(const FT_PaintComposite &Paint, const QTransform &T, int Depth) {
    const auto mode = ModeOf(Paint.composite_mode);
    if (!mode)
        return false;
    if (!FPainter)
        return Walk(Paint.backdrop_paint, T, Depth + 1, nullptr) &&
               Walk(Paint.source_paint, T, Depth + 1, nullptr);
    // The backdrop and the source in layers of their own, blended, then laid over what
    // is painted already.
    const QRectF area = FBounds & ClipBounds();
    QImage backdrop, source;
    QRect device;
    const auto layer = [&](const FT_OpaquePaint &Child, QImage &Image) {
        return DrawLayer(
            area, [&] { return Walk(Child, T, Depth + 1, nullptr); }, Image, device);
    };
    if (!layer(Paint.backdrop_paint, backdrop) || !layer(Paint.source_paint, source))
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
    QRectF bounds = Shape.T.mapRect(Shape.Path.boundingRect());
    bounds &= ClipBounds();
    FClips.push_back(Shape);
    FClipBounds.push_back(bounds);
}

void TColorGlyphPainter::PopClip() {
    FClips.pop_back();
    FClipBounds.pop_back();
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

std::optional<QRectF> TColorGlyphPainter::ClipBox(quint32 Glyph) const {
    FT_ClipBox box{};
    const FT_Size_Metrics &m = F.Face->size->metrics;
    if (m.x_scale <= 0 || m.y_scale <= 0 || !FT_Get_Color_Glyph_ClipBox(F.Face, Glyph, &box))
        return std::nullopt;
    // The engine gives it at the face's size in 26.6 pixels: back to font units.
    const auto x = [&](FT_Pos V) {
        return V * 1024.0 / double(m.x_scale);
    };
    const auto y = [&](FT_Pos V) {
        return V * 1024.0 / double(m.y_scale);
    };
    const double x0 = std::min(
        {x(box.bottom_left.x), x(box.top_left.x), x(box.top_right.x), x(box.bottom_right.x)});
    const double x1 = std::max(
        {x(box.bottom_left.x), x(box.top_left.x), x(box.top_right.x), x(box.bottom_right.x)});
    const double y0 = std::min(
        {y(box.bottom_left.y), y(box.top_left.y), y(box.top_right.y), y(box.bottom_right.y)});
    const double y1 = std::max(
        {y(box.bottom_left.y), y(box.top_left.y), y(box.top_right.y), y(box.bottom_right.y)});
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QColor TColorGlyphPainter::ColorOf(const FT_ColorIndex &Index) const {
    QColor c = FForeground;
    if (Index.palette_index != 0xFFFF && Index.palette_index < FPaletteSize) {
        const FT_Color &p = FPalette[Index.palette_index];
        c = QColor(p.red, p.green, p.blue, p.alpha);
    }
    c.setAlphaF(float(c.alphaF() * std::clamp(Index.alpha / 16384.0, 0.0, 1.0)));
    return c;
}

bool TColorGlyphPainter::ReadStops(FT_ColorLine Line, std::vector<TStop> &Stops) {
    FT_ColorStop stop{};
    while (FT_Get_Colorline_Stops(F.Face, &stop, &Line.color_stop_iterator)) {
        if (++FPaints > MaxPaints)
            return false;
        Stops.push_back({stop.stop_offset / 16384.0, ColorOf(stop.color)});
    }
    if (Stops.empty())
        return false;
    std::stable_sort(Stops.begin(), Stops.end(),
                     [](const TStop &A, const TStop &B) { return A.Offset < B.Offset; });
    return true;
}

std::optional<QBrush> TColorGlyphPainter::BrushOf(const FT_COLR_Paint &P) {
    if (P.format == FT_COLR_PAINTFORMAT_SOLID)
        return QBrush(ColorOf(P.u.solid.color));
    if (P.format == FT_COLR_PAINTFORMAT_SWEEP_GRADIENT)
        return SweepBrush(P.u.sweep_gradient);

    const FT_ColorLine &line = P.format == FT_COLR_PAINTFORMAT_LINEAR_GRADIENT
                                   ? P.u.linear_gradient.colorline
                                   : P.u.radial_gradient.colorline;
    std::vector<TStop> read;
    if (!ReadStops(line, read))
        return std::nullopt;
    std::vector<QGradientStop> stops;
    for (const TStop &s : read)
        stops.push_back({s.Offset, s.Color});
    double min = 0, max = 1;
    Normalise(stops, min, max);
    const auto at = [&](QPointF A, QPointF B, double T) {
        return A + (B - A) * T;
    };

    if (P.format == FT_COLR_PAINTFORMAT_LINEAR_GRADIENT) {
        const FT_PaintLinearGradient &g = P.u.linear_gradient;
        const QPointF p0(Fixed(g.p0.x), Fixed(g.p0.y));
        QPointF p1(Fixed(g.p1.x), Fixed(g.p1.y));
        const QPointF p2(Fixed(g.p2.x), Fixed(g.p2.y));
        // The colour runs along p0-p1 but its lines of equal colour lie parallel to
        // p0-p2: the gradient is the projection of p1 onto p0-p2's normal.
        const QPointF q2 = p2 - p0;
        const double len2 = QPointF::dotProduct(q2, q2);
        if (len2 > 1e-9)
            p1 -= q2 * (QPointF::dotProduct(p1 - p0, q2) / len2);
        if (QPointF::dotProduct(p1 - p0, p1 - p0) < 1e-12)
            return QBrush(Qt::NoBrush); // no direction: nothing to draw
        QLinearGradient gradient(at(p0, p1, min), at(p0, p1, max));
        gradient.setSpread(SpreadOf(line.extend));
        gradient.setStops(Ordered(stops));
        return QBrush(gradient);
    }
    const FT_PaintRadialGradient &g = P.u.radial_gradient;
    const QPointF c0(Fixed(g.c0.x), Fixed(g.c0.y)), c1(Fixed(g.c1.x), Fixed(g.c1.y));
    const double r0 = Fixed(g.r0), r1 = Fixed(g.r1);
    const auto radius = [&](double T) {
        return std::max(0.0, r0 + (r1 - r0) * T);
    };
    // Qt's two-circle gradient runs from its focal circle (0) to its centre circle (1).
    QRadialGradient gradient(at(c0, c1, max), radius(max), at(c0, c1, min), radius(min));
    gradient.setSpread(SpreadOf(line.extend));
    gradient.setStops(Ordered(stops));
    return QBrush(gradient);
}

std::optional<QBrush> TColorGlyphPainter::SweepBrush(const FT_PaintSweepGradient &Sweep) {
    std::vector<TStop> read;
    if (!ReadStops(Sweep.colorline, read))
        return std::nullopt;
    std::vector<QGradientStop> line;
    for (const TStop &s : read)
        line.push_back({s.Offset, s.Color});
    const FT_PaintExtend extend = Sweep.colorline.extend;
    // Angles in degrees, counter-clockwise from the x axis; the format stores them less
    // 180 degrees, so that a whole turn fits its range.
    const double start = (Fixed(Sweep.start_angle) + 1) * 180;
    const double end = (Fixed(Sweep.end_angle) + 1) * 180;
    const double min = line.front().first, max = line.back().first;

    // One turn from 0 to 360 degrees: the colour at every angle where the line has a
    // stop, or folds, and the turn's own ends, each with the colours on either side.
    const auto lineAt = [&](double Angle) {
        if (std::abs(end - start) < 1e-9)
            return Angle < start ? line.front().second : line.back().second;
        const double t = min + (Angle - start) / (end - start) * (max - min);
        return LineColorAt(line, Fold(t, min, max, extend));
    };
    std::vector<double> angles{0, 360};
    if (std::abs(end - start) >= 1e-9 && max - min > 1e-9) {
        const auto angleOf = [&](double T) {
            return start + (T - min) / (max - min) * (end - start);
        };
        if (extend == FT_COLR_PAINT_EXTEND_PAD) {
            for (const QGradientStop &s : line)
                angles.push_back(angleOf(s.first));
        } else {
            // Each period of the line (its mirror image every other one when reflected)
            // repeats every stop; only the periods that meet the turn count.
            const double span = std::abs(end - start);
            const double first = std::floor((0 - std::max(start, end)) / span) - 1;
            const double last = std::ceil((360 - std::min(start, end)) / span) + 1;
            if ((last - first) * double(line.size()) > MaxSweepStops)
                return QBrush(QColor(LineColorAt(line, (min + max) / 2)));
            for (double k = first; k <= last; ++k)
                for (const QGradientStop &s : line) {
                    const double a = angleOf(s.first) + k * span;
                    const double mirrored = angleOf(max - (s.first - min)) + k * span;
                    angles.push_back(a);
                    if (extend == FT_COLR_PAINT_EXTEND_REFLECT)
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
        if (before != after && pos > 0)
            stops << QGradientStop(std::max(0.0, pos - 1e-6), before);
        stops << QGradientStop(pos, after);
    }
    const QPointF centre(Fixed(Sweep.center.x), Fixed(Sweep.center.y));
    QConicalGradient gradient(centre, 0);
    gradient.setStops(stops);
    QBrush brush(gradient);
    // Qt turns its sweeps the other way round in the font's y-up space.
    brush.setTransform(QTransform::fromTranslate(-centre.x(), -centre.y()) *
                       QTransform::fromScale(1, -1) *
                       QTransform::fromTranslate(centre.x(), centre.y()));
    return brush;
}
