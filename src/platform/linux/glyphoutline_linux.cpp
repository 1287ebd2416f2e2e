#include "platform/linux/glyphoutline_linux.h"

#include "platform/linux/colorpaint_linux.h"
#include "platform/linux/colorraster_linux.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <optional>

namespace {

// FreeType's outline walk written into a path, each point through Map.
struct TSink {
    QPainterPath *Path;
    QTransform Map;
    QPointF At(const FT_Vector *V) const { return Map.map(QPointF(V->x, V->y)); }
};

const FT_Outline_Funcs &PathFuncs() {
    static const FT_Outline_Funcs funcs = [] {
        FT_Outline_Funcs f{};
        f.move_to = [](const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->closeSubpath();
            s->Path->moveTo(s->At(To));
            return 0;
        };
        f.line_to = [](const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->lineTo(s->At(To));
            return 0;
        };
        f.conic_to = [](const FT_Vector *Control, const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->quadTo(s->At(Control), s->At(To));
            return 0;
        };
        f.cubic_to = [](const FT_Vector *C1, const FT_Vector *C2, const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->cubicTo(s->At(C1), s->At(C2), s->At(To));
            return 0;
        };
        return f;
    }();
    return funcs;
}

} // namespace

void AddOutline(QPainterPath &Path, const FT_Outline &Outline, const QTransform &Map) {
    TSink sink{&Path, Map};
    FT_Outline_Decompose(const_cast<FT_Outline *>(&Outline), &PathFuncs(), &sink);
    Path.closeSubpath();
}

namespace {

// The glyphs of Text's lines in turn, each with its pen position on the page (Colour
// returns true for a glyph it has painted itself), the others' outlines and the rules
// added to Path.
template <typename TColour>
void WalkText(TFace &F, TTextShaper &Shaper, const QString &Text, const TOVFaceFont &Font,
              const QPointF &Origin, QPainterPath &Path, TColour Colour) {
    const TOVFaceMetrics m = F.LineMetrics(Font.PixelSize);
    const bool bold = F.SyntheticBold(Font);
    const bool italic = F.SyntheticItalic(Font);
    TOVFaceFont smooth = Font;
    smooth.Smooth = true;

    Path.setFillRule(Qt::WindingFill);
    const int em = F.UnitsPerEm();
    const auto toPixels = [&](int Units) {
        return double(Units) * Font.PixelSize / em;
    };
    double top = Origin.y();
    for (const QString &line : SplitLines(Text)) {
        const double baseline = top + m.Ascent;
        if (!line.isEmpty()) {
            const TShapedLine &shaped = Shaper.Shape(F, line, smooth);
            for (const TPlacedGlyph &pg : shaped.Glyphs) {
                const QPointF pen(Origin.x() + pg.X / 64.0, baseline - pg.Y / 64.0);
                if (Colour(pg.Glyph, pen))
                    continue;
                F.ApplySize(Font.PixelSize, false);
                if (FT_Load_Glyph(F.Face, pg.Glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
                    continue;
                FT_GlyphSlot slot = F.Face->glyph;
                if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
                    continue;
                if (italic)
                    FT_GlyphSlot_Oblique(slot);
                if (bold)
                    FT_GlyphSlot_Embolden(slot);
                // 26.6 pixels, y up, to the page's pixels at the glyph's pen position.
                AddOutline(Path, slot->outline,
                           QTransform(1 / 64.0, 0, 0, -1 / 64.0, pen.x(), pen.y()));
            }
            const double width = shaped.Advance / 64.0;
            if (Font.Style.testFlag(TFontStyle::fsUnderline)) {
                const double thick = std::max(1.0, toPixels(F.UnderlineThickness));
                Path.addRect(QRectF(Origin.x(),
                                    baseline - toPixels(F.UnderlinePosition) - thick / 2, width,
                                    thick));
            }
            if (Font.Style.testFlag(TFontStyle::fsStrikeOut)) {
                const double thick = std::max(1.0, toPixels(F.StrikeoutSize));
                Path.addRect(
                    QRectF(Origin.x(), baseline - toPixels(F.StrikeoutPosition), width, thick));
            }
        }
        top += m.Height();
    }
}

} // namespace

QPainterPath OutlineText(TFace &F, TTextShaper &Shaper, const QString &Text,
                         const TOVFaceFont &Font, const QPointF &Origin) {
    QPainterPath path;
    WalkText(F, Shaper, Text, Font, Origin, path, [](quint32, QPointF) { return false; });
    return path;
}

void PaintText(QPainter &Painter, TFace &F, TTextShaper &Shaper, const QString &Text,
               const TOVFaceFont &Font, const QPointF &Origin, const QColor &Color) {
    const QTransform world = Painter.worldTransform();
    const double k = double(Font.PixelSize) / F.UnitsPerEm();
    const bool layers = F.Color.Drawn & (TOVColorFormat::cfColrV0 | TOVColorFormat::cfColrV1);
    const bool bitmaps = F.Color.Drawn & (TOVColorFormat::cfCbdt | TOVColorFormat::cfSbix);
    std::optional<TColorGlyphPainter> colour;
    if (layers)
        colour.emplace(F, Color);
    const auto paintColour = [&](quint32 Glyph, QPointF Pen) {
        if (colour && colour->HasLayers(Glyph) && colour->Measure(Glyph)) {
            // Font units, y up, to the page at the pen position.
            colour->Paint(Painter, QTransform(k, 0, 0, -k, Pen.x(), Pen.y()) * world, Glyph);
            return true;
        }
        if (bitmaps) {
            F.ApplySize(Font.PixelSize, false);
            if (const auto strike = TColorRasteriser::Strike(F, Glyph, Font.PixelSize)) {
                Painter.save();
                Painter.setRenderHint(QPainter::SmoothPixmapTransform);
                Painter.drawImage(strike->Target.translated(Pen), strike->Pixels);
                Painter.restore();
                return true;
            }
        }
        return false;
    };
    QPainterPath path;
    WalkText(F, Shaper, Text, Font, Origin, path, paintColour);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.fillPath(path, Color);
    Painter.restore();
}
