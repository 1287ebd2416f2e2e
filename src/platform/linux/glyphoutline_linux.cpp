#include "platform/linux/glyphoutline_linux.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>

namespace {

// FreeType's outline walk written into a path, with the glyph's pen position at Pen.
struct TSink {
    QPainterPath *Path;
    QPointF Pen;
    QPointF Map(const FT_Vector *V) const { return Pen + QPointF(V->x / 64.0, -V->y / 64.0); }
};

const FT_Outline_Funcs &PathFuncs() {
    static const FT_Outline_Funcs funcs = [] {
        FT_Outline_Funcs f{};
        f.move_to = [](const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->closeSubpath();
            s->Path->moveTo(s->Map(To));
            return 0;
        };
        f.line_to = [](const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->lineTo(s->Map(To));
            return 0;
        };
        f.conic_to = [](const FT_Vector *Control, const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->quadTo(s->Map(Control), s->Map(To));
            return 0;
        };
        f.cubic_to = [](const FT_Vector *C1, const FT_Vector *C2, const FT_Vector *To, void *User) {
            auto *s = static_cast<TSink *>(User);
            s->Path->cubicTo(s->Map(C1), s->Map(C2), s->Map(To));
            return 0;
        };
        return f;
    }();
    return funcs;
}

} // namespace

QPainterPath OutlineText(TFace &F, TTextShaper &Shaper, const QString &Text,
                         const TOVFaceFont &Font, const QPointF &Origin) {
    const TOVFaceMetrics m = F.LineMetrics(Font.PixelSize);
    const bool bold = F.SyntheticBold(Font);
    const bool italic = F.SyntheticItalic(Font);
    TOVFaceFont smooth = Font;
    smooth.Smooth = true;

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const int em = F.UnitsPerEm();
    const auto toPixels = [&](int Units) {
        return double(Units) * Font.PixelSize / em;
    };
    double top = Origin.y();
    for (const QString &line : SplitLines(Text)) {
        const double baseline = top + m.Ascent;
        if (!line.isEmpty()) {
            const TShapedLine &shaped = Shaper.Shape(F, line, smooth);
            F.ApplySize(Font.PixelSize, false);
            for (const TPlacedGlyph &pg : shaped.Glyphs) {
                if (FT_Load_Glyph(F.Face, pg.Glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
                    continue;
                FT_GlyphSlot slot = F.Face->glyph;
                if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
                    continue;
                if (italic)
                    FT_GlyphSlot_Oblique(slot);
                if (bold)
                    FT_GlyphSlot_Embolden(slot);
                TSink sink{&path, QPointF(Origin.x() + pg.X / 64.0, baseline - pg.Y / 64.0)};
                FT_Outline_Decompose(&slot->outline, &PathFuncs(), &sink);
                path.closeSubpath();
            }
            const double width = shaped.Advance / 64.0;
            if (Font.Style.testFlag(TFontStyle::fsUnderline)) {
                const double thick = std::max(1.0, toPixels(F.UnderlineThickness));
                path.addRect(QRectF(Origin.x(),
                                    baseline - toPixels(F.UnderlinePosition) - thick / 2, width,
                                    thick));
            }
            if (Font.Style.testFlag(TFontStyle::fsStrikeOut)) {
                const double thick = std::max(1.0, toPixels(F.StrikeoutSize));
                path.addRect(
                    QRectF(Origin.x(), baseline - toPixels(F.StrikeoutPosition), width, thick));
            }
        }
        top += m.Height();
    }
    return path;
}
