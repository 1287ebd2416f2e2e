#include "platform/linux/textshaper_linux.h"

QStringList SplitLines(const QString &Text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (c == u'\n' || c == 0x2028) {
            qsizetype end = i;
            if (c == u'\n' && end > start && Text[end - 1] == u'\r')
                --end;
            lines << Text.mid(start, end - start);
            start = i + 1;
        }
    }
    lines << Text.mid(start);
    return lines;
}

TTextShaper::TTextShaper()
    : FBuffer(hb_buffer_create()) {}

TTextShaper::~TTextShaper() {
    hb_buffer_destroy(FBuffer);
}

const TShapedLine &TTextShaper::Shape(TFace &F, const QString &Line, const TOVFaceFont &Font) {
    const bool bold = F.SyntheticBold(Font);
    TLineKey key{Line,
                 quint32(Font.PixelSize & 0xFFFF) | (quint32(Font.Smooth) << 16) |
                     (quint32(bold) << 17),
                 {}};
    key.Features.reserve(Font.Features.size() * 2);
    for (const TOVFontFeature &feature : Font.Features)
        key.Features << feature.Tag << feature.Value;
    if (const TShapedLine *cached = FLines.Find(F.Serial, key))
        return *cached;

    FFeatures.clear();
    for (const TOVFontFeature &feature : Font.Features)
        FFeatures.push_back(
            {feature.Tag, feature.Value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});

    TShapedLine shaped;
    F.ApplySize(Font.PixelSize, !Font.Smooth);
    hb_buffer_clear_contents(FBuffer);
    hb_buffer_add_utf16(FBuffer, reinterpret_cast<const uint16_t *>(Line.utf16()), int(Line.size()),
                        0, int(Line.size()));
    hb_buffer_guess_segment_properties(FBuffer);
    hb_shape(F.Font, FBuffer, FFeatures.data(), unsigned(FFeatures.size()));
    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(FBuffer, &count);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(FBuffer, &count);
    // Synthetic bold widens every glyph, as the outlines grow by the strength.
    const qint64 extra = bold ? F.BoldStrength() : 0;
    qint64 pen = 0;
    shaped.Glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        shaped.Glyphs.push_back({pen + pos[i].x_offset, info[i].codepoint, pos[i].y_offset});
        pen += pos[i].x_advance + (pos[i].x_advance != 0 ? extra : 0);
    }
    shaped.Advance = pen;

    const qint64 cost = qint64(sizeof(TShapedLine) + sizeof(TLineKey)) +
                        qint64(shaped.Glyphs.capacity() * sizeof(TPlacedGlyph)) +
                        Line.size() * qint64(sizeof(QChar)) +
                        key.Features.size() * qint64(sizeof(quint32));
    if (cost <= FLines.Limit())
        return *FLines.Insert(F.Serial, key, std::move(shaped), cost);
    FScratch = std::move(shaped);
    return FScratch;
}
