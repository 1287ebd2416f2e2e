#include "platform/facerenderer.h"

#include "platform/fontformat.h"
#include "platform/linux/colorraster_linux.h"
#include "platform/linux/facecache_linux.h"
#include "platform/linux/glyphcanvas_linux.h"
#include "platform/linux/glyphoutline_linux.h"
#include "platform/linux/glyphraster_linux.h"
#include "platform/linux/textshaper_linux.h"

#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

// Of the cache bound, the shares of the shaped lines and of the colour glyph images (a
// colour pixel takes four bytes); the rest holds monochrome glyph images.
constexpr int LineCacheShare = 8;
constexpr int ColorCacheShare = 4;

// Whole pixels of a 26.6 position, within MaxPixelPosition.
int ToPixels(qint64 Pos) {
    return int(std::clamp<qint64>((Pos + 32) >> 6, -MaxPixelPosition, MaxPixelPosition));
}

} // namespace

TOVFaceId TOVFaceId::FromResource(const QString &ResourceName, quint32 Offset, int InstanceIndex,
                                  int MemberIndex) {
    TOVFaceId id;
    id.Offset = Offset;
    id.MemberIndex = MemberIndex;
    id.InstanceIndex = InstanceIndex;
    if (const auto pair = OVSplitType1Name(ResourceName)) {
        id.FileName = pair->Outline;
        id.MetricsFileName = pair->Metrics;
    } else {
        // A file of its own (a "|" name that is no Type 1 pair does not open).
        id.FileName = ResourceName;
    }
    return id;
}

// The open faces, and what the shaper and the rasteriser keep of each (dropped with the
// face), under one lock.
struct TOVFaceRenderer::TPrivate {
    mutable QMutex Lock;
    // Destroyed last: the rasteriser draws with its FreeType library.
    TFaceCache Faces{[this](const TFace &F) {
        Shaper.Drop(F);
        Rasteriser.Drop(F);
        Colour.Drop(F);
    }};
    // Glyph images and shaped lines of every open face, bounded by their bytes: a font
    // whose glyphs are huge for its em must not make a few glyphs cost gigabytes.
    TTextShaper Shaper;
    TGlyphRasteriser Rasteriser{Faces.Library()};
    TColorRasteriser Colour;

    TPrivate() { SetCacheLimit(DefaultCacheLimit); }

    void SetCacheLimit(qint64 Bytes) {
        Bytes = std::max<qint64>(Bytes, 64 * 1024);
        Shaper.SetLimit(Bytes / LineCacheShare);
        Colour.SetLimit(Bytes / ColorCacheShare);
        Rasteriser.SetLimit(Bytes - Bytes / LineCacheShare - Bytes / ColorCacheShare);
    }
    // The face at Font's size; null when it cannot be opened or drawn at that size.
    TFace *Sized(const TOVFaceFont &Font, bool Mono) {
        TFace *f = Faces.Acquire(Font.Face);
        return f && f->SetSize(Font.PixelSize, Mono) ? f : nullptr;
    }
};

TOVFaceRenderer &TOVFaceRenderer::Instance() {
    static TOVFaceRenderer renderer;
    return renderer;
}

TOVFaceRenderer::TOVFaceRenderer()
    : d(std::make_unique<TPrivate>()) {}

TOVFaceRenderer::~TOVFaceRenderer() = default;

std::optional<TOVFaceMetrics> TOVFaceRenderer::Metrics(const TOVFaceFont &Font) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Sized(Font, !Font.Smooth);
    if (!f)
        return std::nullopt;
    return f->LineMetrics(Font.PixelSize);
}

std::optional<int> TOVFaceRenderer::TextWidth(const QString &Text, const TOVFaceFont &Font) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Sized(Font, !Font.Smooth);
    if (!f)
        return std::nullopt;
    qint64 widest = 0;
    for (const QString &line : SplitLines(Text))
        widest = std::max(widest, d->Shaper.Shape(*f, line, Font).Advance);
    return int(std::min<qint64>((widest + 63) >> 6, MaxTextWidth));
}

bool TOVFaceRenderer::DrawText(QImage &Target, const QRect &Clip, const QPoint &Origin,
                               const QString &Text, const TOVFaceFont &Font, QRgb Color) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Sized(Font, !Font.Smooth);
    if (!f)
        return false;
    const TOVFaceMetrics m = f->LineMetrics(Font.PixelSize);
    const QRect clip = Clip.intersected(Target.rect());
    if (clip.isEmpty() || Text.isEmpty())
        return true;
    TGlyphCanvas canvas(Target, clip, Color);
    const bool colour = bool(f->Color.Drawn);

    const int em = f->UnitsPerEm();
    const bool scalable = FT_IS_SCALABLE(f->Face);
    const auto toPixels = [&](int Units) {
        return scalable ? RoundToPixels(Units, Font.PixelSize, em) : Units * Font.PixelSize / em;
    };
    // Glyphs whose pen lies this far outside the clip cannot reach into it: a long line
    // costs a loop over its glyphs, not a glyph image each.
    const int reach = TGlyphRasteriser::Reach(*f, Font.PixelSize);
    const qint64 startX = qint64(Origin.x()) * 64;
    qint64 top = Origin.y();
    for (const QString &line : SplitLines(Text)) {
        if (top >= clip.bottom() + 1)
            break;
        const int baseline = int(std::min<qint64>(top + m.Ascent, MaxPixelPosition));
        if (top + m.Height() > clip.top() && !line.isEmpty()) {
            const TShapedLine &shaped = d->Shaper.Shape(*f, line, Font);
            for (const TPlacedGlyph &pg : shaped.Glyphs) {
                const QPoint pen(ToPixels(startX + pg.X), baseline - ToPixels(pg.Y));
                if (pen.x() - reach > clip.right() || pen.x() + reach < clip.left())
                    continue;
                // The text's colour is for monochrome glyphs; a colour glyph has its own.
                if (colour) {
                    if (const TColorGlyph *c =
                            d->Colour.Glyph(*f, pg.Glyph, Font.PixelSize, Color, pen, clip)) {
                        canvas.Draw(*c, pen);
                        continue;
                    }
                }
                if (const TGlyph *g = d->Rasteriser.Glyph(*f, pg.Glyph, Font, pen, clip))
                    canvas.Draw(*g, pen);
            }
            // Rules end at the clip: a long line's width does not fit a rectangle.
            const int width = int(std::clamp<qint64>((shaped.Advance + 63) >> 6, 0,
                                                     qint64(clip.right()) + 1 - Origin.x()));
            if (Font.Style.testFlag(TFontStyle::fsUnderline)) {
                const int thick = std::max(1, toPixels(f->UnderlineThickness));
                const int y = baseline - toPixels(f->UnderlinePosition) - thick / 2;
                canvas.FillRect(QRect(Origin.x(), std::max(y, baseline + 1), width, thick));
            }
            if (Font.Style.testFlag(TFontStyle::fsStrikeOut)) {
                const int thick = std::max(1, toPixels(f->StrikeoutSize));
                const int y = baseline - toPixels(f->StrikeoutPosition);
                canvas.FillRect(QRect(Origin.x(), y, width, thick));
            }
        }
        top += m.Height();
    }
    return true;
}

std::optional<QPainterPath> TOVFaceRenderer::TextPath(const QString &Text, const TOVFaceFont &Font,
                                                      const QPointF &Origin) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Sized(Font, false);
    if (!f)
        return std::nullopt;
    return OutlineText(*f, d->Shaper, Text, Font, Origin);
}

bool TOVFaceRenderer::PaintText(QPainter &Painter, const QPointF &Origin, const QString &Text,
                                const TOVFaceFont &Font, const QColor &Color) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Sized(Font, false);
    if (!f)
        return false;
    if (!Text.isEmpty())
        ::PaintText(Painter, *f, d->Shaper, Text, Font, Origin, Color);
    return true;
}

std::optional<TOVColorSupport> TOVFaceRenderer::ColorSupport(const TOVFaceId &Face) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Faces.Acquire(Face);
    if (!f)
        return std::nullopt;
    return f->Color;
}

std::optional<TOVGlyphSet> TOVFaceRenderer::GlyphSet(const TOVFaceId &Face) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Faces.Acquire(Face);
    if (!f)
        return std::nullopt;
    return f->GlyphSet();
}

QString TOVFaceRenderer::FailureReason(const TOVFaceId &Face) const {
    QMutexLocker lock(&d->Lock);
    return d->Faces.FailureReason(Face);
}

bool TOVFaceRenderer::IsOpen(const TOVFaceId &Face) const {
    QMutexLocker lock(&d->Lock);
    return d->Faces.IsOpen(Face);
}

void TOVFaceRenderer::Forget(const QString &FileName) {
    QMutexLocker lock(&d->Lock);
    d->Faces.Forget(FileName);
}

void TOVFaceRenderer::CloseAll() {
    QMutexLocker lock(&d->Lock);
    d->Faces.Clear();
    d->Shaper.Clear();
    d->Rasteriser.Clear();
    d->Rasteriser.ResetLargest();
    d->Colour.Clear();
}

qint64 TOVFaceRenderer::CacheBytes() const {
    QMutexLocker lock(&d->Lock);
    return d->Rasteriser.Bytes() + d->Shaper.Bytes() + d->Colour.Bytes();
}

qint64 TOVFaceRenderer::CacheLimit() const {
    QMutexLocker lock(&d->Lock);
    return d->Rasteriser.Limit() + d->Shaper.Limit() + d->Colour.Limit();
}

qint64 TOVFaceRenderer::ColorCacheBytes() const {
    QMutexLocker lock(&d->Lock);
    return d->Colour.Bytes();
}

qint64 TOVFaceRenderer::ColorCacheLimit() const {
    QMutexLocker lock(&d->Lock);
    return d->Colour.Limit();
}

void TOVFaceRenderer::SetCacheLimit(qint64 Bytes) {
    QMutexLocker lock(&d->Lock);
    d->SetCacheLimit(Bytes);
}

qint64 TOVFaceRenderer::LargestGlyphImage() const {
    QMutexLocker lock(&d->Lock);
    return d->Rasteriser.Largest();
}

int TOVFaceRenderer::OpenFaceCount() const {
    QMutexLocker lock(&d->Lock);
    return d->Faces.Count();
}

int TOVFaceRenderer::OpenFaceLimit() const {
    QMutexLocker lock(&d->Lock);
    return d->Faces.Limit();
}

void TOVFaceRenderer::SetOpenFaceLimit(int Limit) {
    QMutexLocker lock(&d->Lock);
    d->Faces.SetLimit(Limit);
}

quint64 TOVFaceRenderer::FacesOpened() const {
    QMutexLocker lock(&d->Lock);
    return d->Faces.Opened();
}

bool TOVFaceRenderer::SystemSmoothing() {
    static const bool smoothing = [] {
        FcPattern *pattern = FcPatternCreate();
        if (!pattern)
            return true;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcBool antialias = FcTrue;
        if (FcPatternGetBool(pattern, FC_ANTIALIAS, 0, &antialias) != FcResultMatch)
            antialias = FcTrue;
        FcPatternDestroy(pattern);
        return antialias != FcFalse;
    }();
    return smoothing;
}
