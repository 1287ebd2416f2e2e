#include "platform/facerenderer.h"

#include "platform/fontformat.h"
#include "platform/readonlyfile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QtEndian>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace {

// Bounds of the per-face caches; a cache that outgrows them starts again.
constexpr int MaxGlyphsPerFace = 4096;
constexpr int MaxLinesPerFace = 256;

struct TGlyph {
    int Left = 0; // from the pen position to the first column
    int Top = 0;  // from the baseline up to the first row
    int Width = 0;
    int Height = 0;
    std::vector<uchar> Alpha; // Width x Height coverage, 0..255
};

struct TPlacedGlyph {
    quint32 Glyph = 0;
    qint32 X = 0; // 26.6 pixels from the line's start
    qint32 Y = 0; // 26.6 pixels up from the baseline
};

struct TShapedLine {
    std::vector<TPlacedGlyph> Glyphs;
    qint32 Advance = 0; // 26.6
};

struct TFace {
    TOVFaceId Id;
    QString Key;
    FT_Face Face = nullptr;
    hb_font_t *Font = nullptr;
    int CurrentSize = 0;
    bool CurrentMono = false;
    bool OwnBold = false;
    bool OwnItalic = false;
    // Line metrics in font units: the Windows ascent and descent where the face has them.
    int Ascender = 0;
    int Descender = 0;
    int UnderlinePosition = 0; // negative below the baseline
    int UnderlineThickness = 0;
    int StrikeoutPosition = 0; // above the baseline
    int StrikeoutSize = 0;
    QHash<quint64, TGlyph> Glyphs;
    QHash<QString, TShapedLine> Lines;

    ~TFace() {
        if (Font)
            hb_font_destroy(Font);
        if (Face)
            FT_Done_Face(Face);
    }
};

// Member index of the face whose header lies at Offset, from the collection header.
// A file that is not a collection has its one face at index 0.
std::optional<int> MemberIndex(const QString &FileName, quint32 Offset, QString &Reason) {
    TOVReadOnlyFile file;
    if (!file.Open(FileName)) {
        Reason = QStringLiteral("cannot open the file");
        return std::nullopt;
    }
    char head[TOVCollectionHeader::MaxBytes];
    const qint64 got = file.ReadAt(0, head, sizeof head);
    TOVCollectionHeader header;
    if (OVParseCollectionHeader(QByteArrayView(head, std::max<qint64>(got, 0)), header) !=
        TOVCollectionResult::Ok)
        return 0;
    if (const auto index = header.IndexOf(Offset))
        return index;
    Reason = QStringLiteral("no member of the collection starts at offset %1").arg(Offset);
    return std::nullopt;
}

QString FreeTypeError(FT_Error Error) {
    if (const char *text = FT_Error_String(Error))
        return QString::fromLatin1(text);
    return QStringLiteral("FreeType error %1").arg(Error);
}

int RoundToPixels(qint64 FontUnits, int PixelSize, int UnitsPerEm) {
    if (UnitsPerEm <= 0)
        return 0;
    return int(std::lround(double(FontUnits) * PixelSize / UnitsPerEm));
}

// X x A + Y x B over 255 for all four channels at once, two channels per multiply.
inline quint32 Interpolate255(quint32 X, quint32 A, quint32 Y, quint32 B) {
    quint32 t = (X & 0xFF00FF) * A + (Y & 0xFF00FF) * B;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    quint32 u = ((X >> 8) & 0xFF00FF) * A + ((Y >> 8) & 0xFF00FF) * B;
    u = (u + ((u >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return u | t;
}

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

} // namespace

TOVFaceId TOVFaceId::FromResource(const QString &ResourceName, quint32 Offset) {
    TOVFaceId id;
    id.Offset = Offset;
    if (const auto pair = OVSplitType1Name(ResourceName)) {
        id.FileName = pair->Outline;
        id.MetricsFileName = pair->Metrics;
    } else {
        // A file of its own (a "|" name that is no Type 1 pair does not open).
        id.FileName = ResourceName;
    }
    return id;
}

QString TOVFaceId::Key() const {
    return FileName + u'\n' + QString::number(Offset);
}

struct TOVFaceRenderer::TPrivate {
    mutable QMutex Lock;
    FT_Library Library = nullptr;
    // Most recently drawn first.
    std::list<std::unique_ptr<TFace>> Open;
    QHash<QString, std::list<std::unique_ptr<TFace>>::iterator> ByKey;
    QHash<QString, QString> Failed;
    int Limit = DefaultOpenFaceLimit;
    quint64 Opened = 0;
    hb_buffer_t *Buffer = nullptr;

    TPrivate() {
        FT_Init_FreeType(&Library);
        Buffer = hb_buffer_create();
    }
    ~TPrivate() {
        ByKey.clear();
        Open.clear();
        hb_buffer_destroy(Buffer);
        if (Library)
            FT_Done_FreeType(Library);
    }

    void Trim() {
        while (int(Open.size()) > Limit) {
            ByKey.remove(Open.back()->Key);
            Open.pop_back();
        }
    }

    TFace *Acquire(const TOVFaceId &Id);
    std::unique_ptr<TFace> OpenFace(const TOVFaceId &Id, QString &Reason);
    // Checks that the face can be drawn at the size; FreeType and HarfBuzz are switched
    // to it only when a glyph or a line is not in the caches (ApplySize).
    bool SetSize(TFace &F, int PixelSize, bool Mono);
    bool ApplySize(TFace &F, int PixelSize, bool Mono);
    TOVFaceMetrics LineMetrics(TFace &F, int PixelSize) const;
    const TShapedLine &Shape(TFace &F, const QString &Line, const TOVFaceFont &Font);
    const TGlyph *Glyph(TFace &F, quint32 Index, const TOVFaceFont &Font);
    bool SyntheticBold(const TFace &F, const TOVFaceFont &Font) const {
        return Font.Style.testFlag(TFontStyle::fsBold) && !F.OwnBold;
    }
    bool SyntheticItalic(const TFace &F, const TOVFaceFont &Font) const {
        return Font.Style.testFlag(TFontStyle::fsItalic) && !F.OwnItalic;
    }
    qint32 BoldStrength(const TFace &F) const {
        // FreeType's own emboldening strength: 1/24 of the em.
        return qint32(FT_MulFix(F.Face->units_per_EM, F.Face->size->metrics.y_scale) / 24);
    }
};

std::unique_ptr<TFace> TOVFaceRenderer::TPrivate::OpenFace(const TOVFaceId &Id, QString &Reason) {
    if (!Library) {
        Reason = QStringLiteral("the font engine could not start");
        return nullptr;
    }
    const auto index = MemberIndex(Id.FileName, Id.Offset, Reason);
    if (!index)
        return nullptr;
    auto f = std::make_unique<TFace>();
    f->Id = Id;
    f->Key = Id.Key();
    const QByteArray path = QFile::encodeName(Id.FileName);
    if (const FT_Error e = FT_New_Face(Library, path.constData(), *index, &f->Face)) {
        f->Face = nullptr;
        Reason = FreeTypeError(e);
        return nullptr;
    }
    ++Opened;
    if (!Id.MetricsFileName.isEmpty())
        FT_Attach_File(f->Face, QFile::encodeName(Id.MetricsFileName).constData());
    FT_Select_Charmap(f->Face, FT_ENCODING_UNICODE);

    FT_Face face = f->Face;
    f->OwnBold = face->style_flags & FT_STYLE_FLAG_BOLD;
    f->OwnItalic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    f->Ascender = face->ascender;
    f->Descender = -face->descender;
    f->UnderlinePosition = face->underline_position;
    f->UnderlineThickness = face->underline_thickness;
    if (auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        // The Windows cell: what a line of text is high on the platform the files come from.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            f->Ascender = os2->usWinAscent;
            f->Descender = os2->usWinDescent;
        }
        f->StrikeoutPosition = os2->yStrikeoutPosition;
        f->StrikeoutSize = os2->yStrikeoutSize;
        if (os2->usWeightClass >= 600)
            f->OwnBold = true;
    }
    const int em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    if (f->UnderlineThickness <= 0)
        f->UnderlineThickness = std::max(1, em / 20);
    if (f->UnderlinePosition == 0)
        f->UnderlinePosition = -em / 10;
    if (f->StrikeoutSize <= 0)
        f->StrikeoutSize = f->UnderlineThickness;
    if (f->StrikeoutPosition <= 0)
        f->StrikeoutPosition = em * 22 / 100;
    if (f->Ascender + f->Descender <= 0) {
        f->Ascender = em * 8 / 10;
        f->Descender = em * 2 / 10;
    }

    if (!ApplySize(*f, 16, false)) {
        Reason = QStringLiteral("the face has no usable size");
        return nullptr;
    }
    f->Font = hb_ft_font_create_referenced(face);
    if (!f->Font) {
        Reason = QStringLiteral("the face cannot be shaped");
        return nullptr;
    }
    hb_ft_font_set_load_flags(f->Font, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    return f;
}

TFace *TOVFaceRenderer::TPrivate::Acquire(const TOVFaceId &Id) {
    const QString key = Id.Key();
    if (auto it = ByKey.find(key); it != ByKey.end()) {
        Open.splice(Open.begin(), Open, it.value());
        return Open.front().get();
    }
    if (Failed.contains(key))
        return nullptr;
    QString reason;
    auto face = OpenFace(Id, reason);
    if (!face) {
        Failed.insert(key, reason.isEmpty() ? QStringLiteral("the face cannot be opened") : reason);
        return nullptr;
    }
    Open.push_front(std::move(face));
    ByKey.insert(key, Open.begin());
    Trim();
    return Open.front().get();
}

bool TOVFaceRenderer::TPrivate::SetSize(TFace &F, int PixelSize, bool Mono) {
    if (PixelSize <= 0)
        return false;
    // A bitmap face's line metrics come from its strike, so it switches at once.
    return FT_IS_SCALABLE(F.Face) ? true : ApplySize(F, PixelSize, Mono);
}

bool TOVFaceRenderer::TPrivate::ApplySize(TFace &F, int PixelSize, bool Mono) {
    if (F.CurrentSize == PixelSize && F.CurrentMono == Mono)
        return true;
    FT_Face face = F.Face;
    if (F.CurrentSize != PixelSize) {
        if (FT_IS_SCALABLE(face)) {
            if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(PixelSize)) != 0)
                return false;
        } else if (face->num_fixed_sizes > 0) {
            // A bitmap-only face draws its nearest strike.
            int best = 0;
            for (int i = 1; i < face->num_fixed_sizes; ++i)
                if (std::abs(face->available_sizes[i].height - PixelSize) <
                    std::abs(face->available_sizes[best].height - PixelSize))
                    best = i;
            if (FT_Select_Size(face, best) != 0)
                return false;
        } else {
            return false;
        }
    }
    F.CurrentSize = PixelSize;
    F.CurrentMono = Mono;
    if (F.Font) {
        // Monochrome text is hinted, and its advances must be the hinted ones.
        hb_ft_font_set_load_flags(F.Font, Mono ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)
                                               : (FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING));
        hb_ft_font_changed(F.Font);
    }
    return true;
}

TOVFaceMetrics TOVFaceRenderer::TPrivate::LineMetrics(TFace &F, int PixelSize) const {
    TOVFaceMetrics m;
    const int em = F.Face->units_per_EM;
    if (FT_IS_SCALABLE(F.Face) && em > 0) {
        m.Ascent = RoundToPixels(F.Ascender, PixelSize, em);
        m.Descent = RoundToPixels(F.Descender, PixelSize, em);
    } else {
        m.Ascent = int((F.Face->size->metrics.ascender + 63) >> 6);
        m.Descent = int((-F.Face->size->metrics.descender + 63) >> 6);
    }
    if (m.Ascent + m.Descent <= 0)
        m.Ascent = PixelSize;
    m.FaceBold = F.OwnBold;
    m.FaceItalic = F.OwnItalic;
    return m;
}

const TShapedLine &TOVFaceRenderer::TPrivate::Shape(TFace &F, const QString &Line,
                                                    const TOVFaceFont &Font) {
    const bool bold = SyntheticBold(F, Font);
    QString key = Line;
    key += QChar(u'\0');
    key += QString::number(Font.PixelSize) + (Font.Smooth ? u's' : u'm') + (bold ? u'b' : u'r');
    if (auto it = F.Lines.constFind(key); it != F.Lines.constEnd())
        return it.value();
    if (F.Lines.size() >= MaxLinesPerFace)
        F.Lines.clear();

    TShapedLine shaped;
    ApplySize(F, Font.PixelSize, !Font.Smooth);
    hb_buffer_clear_contents(Buffer);
    hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t *>(Line.utf16()), int(Line.size()),
                        0, int(Line.size()));
    hb_buffer_guess_segment_properties(Buffer);
    hb_shape(F.Font, Buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(Buffer, &count);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(Buffer, &count);
    // Synthetic bold widens every glyph, as the outlines grow by the strength.
    const qint32 extra = bold ? BoldStrength(F) : 0;
    qint32 pen = 0;
    shaped.Glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        shaped.Glyphs.push_back({info[i].codepoint, pen + pos[i].x_offset, pos[i].y_offset});
        pen += pos[i].x_advance + (pos[i].x_advance != 0 ? extra : 0);
    }
    shaped.Advance = pen;
    return F.Lines.insert(key, std::move(shaped)).value();
}

const TGlyph *TOVFaceRenderer::TPrivate::Glyph(TFace &F, quint32 Index, const TOVFaceFont &Font) {
    const bool bold = SyntheticBold(F, Font);
    const bool italic = SyntheticItalic(F, Font);
    const quint64 key = quint64(Index) | (quint64(Font.PixelSize & 0xFFFF) << 32) |
                        (quint64(bold) << 48) | (quint64(italic) << 49) |
                        (quint64(!Font.Smooth) << 50);
    if (auto it = F.Glyphs.constFind(key); it != F.Glyphs.constEnd())
        return &it.value();
    if (F.Glyphs.size() >= MaxGlyphsPerFace)
        F.Glyphs.clear();

    TGlyph g;
    ApplySize(F, Font.PixelSize, !Font.Smooth);
    FT_Int32 flags = Font.Smooth ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)
                                 : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (bold || italic)
        flags |= FT_LOAD_NO_BITMAP; // only outlines can be slanted or emboldened
    FT_Face face = F.Face;
    if (FT_Load_Glyph(face, Index, flags) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (italic)
                FT_GlyphSlot_Oblique(slot);
            if (bold)
                FT_GlyphSlot_Embolden(slot);
        }
        if (FT_Render_Glyph(slot, Font.Smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap &bm = slot->bitmap;
            g.Left = slot->bitmap_left;
            g.Top = slot->bitmap_top;
            g.Width = int(bm.width);
            g.Height = int(bm.rows);
            g.Alpha.assign(size_t(g.Width) * size_t(g.Height), 0);
            for (int y = 0; y < g.Height; ++y) {
                const uchar *src = bm.buffer + qptrdiff(y) * bm.pitch;
                uchar *dst = g.Alpha.data() + size_t(y) * size_t(g.Width);
                switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    for (int x = 0; x < g.Width; ++x)
                        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY: {
                    const int grays = std::max(2, int(bm.num_grays));
                    for (int x = 0; x < g.Width; ++x)
                        dst[x] = grays == 256 ? src[x] : uchar(src[x] * 255 / (grays - 1));
                    break;
                }
                case FT_PIXEL_MODE_BGRA:
                    for (int x = 0; x < g.Width; ++x)
                        dst[x] = src[4 * x + 3];
                    break;
                default:
                    break;
                }
            }
        }
    }
    return &F.Glyphs.insert(key, std::move(g)).value();
}

TOVFaceRenderer &TOVFaceRenderer::Instance() {
    static TOVFaceRenderer renderer;
    return renderer;
}

TOVFaceRenderer::TOVFaceRenderer()
    : d(std::make_unique<TPrivate>()) {}

TOVFaceRenderer::~TOVFaceRenderer() = default;

std::optional<TOVFaceMetrics> TOVFaceRenderer::Metrics(const TOVFaceFont &Font) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Acquire(Font.Face);
    if (!f || !d->SetSize(*f, Font.PixelSize, !Font.Smooth))
        return std::nullopt;
    return d->LineMetrics(*f, Font.PixelSize);
}

std::optional<int> TOVFaceRenderer::TextWidth(const QString &Text, const TOVFaceFont &Font) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Acquire(Font.Face);
    if (!f || !d->SetSize(*f, Font.PixelSize, !Font.Smooth))
        return std::nullopt;
    qint32 widest = 0;
    for (const QString &line : SplitLines(Text))
        widest = std::max(widest, d->Shape(*f, line, Font).Advance);
    return int((widest + 63) >> 6);
}

bool TOVFaceRenderer::DrawText(QImage &Target, const QRect &Clip, const QPoint &Origin,
                               const QString &Text, const TOVFaceFont &Font, QRgb Color) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Acquire(Font.Face);
    if (!f || !d->SetSize(*f, Font.PixelSize, !Font.Smooth))
        return false;
    const TOVFaceMetrics m = d->LineMetrics(*f, Font.PixelSize);
    const QRect clip = Clip.intersected(Target.rect());
    if (clip.isEmpty() || Text.isEmpty())
        return true;

    const bool direct = Target.format() == QImage::Format_RGB32 ||
                        Target.format() == QImage::Format_ARGB32 ||
                        Target.format() == QImage::Format_ARGB32_Premultiplied;
    uchar *bits = direct ? Target.bits() : nullptr;
    const qsizetype stride = Target.bytesPerLine();
    std::unique_ptr<QPainter> painter;
    if (!direct)
        painter = std::make_unique<QPainter>(&Target);
    const QRgb opaque = Color | 0xFF000000u;

    // Coverage A of the text colour over what is there, per channel.
    auto blendSpan = [&](int Y, int X0, int X1, const uchar *Alpha) {
        QRgb *row = reinterpret_cast<QRgb *>(bits + Y * stride);
        for (int x = X0; x < X1; ++x) {
            const quint32 a = Alpha ? Alpha[x - X0] : 255;
            if (a == 0)
                continue;
            if (a == 255) {
                row[x] = opaque;
                continue;
            }
            row[x] = Interpolate255(opaque, a, row[x], 255 - a);
        }
    };
    auto fillRect = [&](QRect R) {
        R = R.intersected(clip);
        if (R.isEmpty())
            return;
        if (!direct) {
            painter->fillRect(R, QColor::fromRgb(opaque));
            return;
        }
        for (int y = R.top(); y <= R.bottom(); ++y)
            blendSpan(y, R.left(), R.right() + 1, nullptr);
    };

    const int em = f->Face->units_per_EM > 0 ? f->Face->units_per_EM : 1000;
    const bool scalable = FT_IS_SCALABLE(f->Face);
    const auto toPixels = [&](int Units) {
        return scalable ? RoundToPixels(Units, Font.PixelSize, em) : Units * Font.PixelSize / em;
    };
    int top = Origin.y();
    for (const QString &line : SplitLines(Text)) {
        if (top >= clip.bottom() + 1)
            break;
        const int baseline = top + m.Ascent;
        if (top + m.Height() > clip.top() && !line.isEmpty()) {
            const TShapedLine &shaped = d->Shape(*f, line, Font);
            const qint32 startX = qint32(Origin.x()) * 64;
            for (const TPlacedGlyph &pg : shaped.Glyphs) {
                const TGlyph *g = d->Glyph(*f, pg.Glyph, Font);
                if (!g || g->Width == 0 || g->Height == 0)
                    continue;
                const int gx = int((startX + pg.X + 32) >> 6) + g->Left;
                const int gy = baseline - int((pg.Y + 32) >> 6) - g->Top;
                const QRect box(gx, gy, g->Width, g->Height);
                const QRect vis = box.intersected(clip);
                if (vis.isEmpty())
                    continue;
                if (direct) {
                    for (int y = vis.top(); y <= vis.bottom(); ++y) {
                        const uchar *src = g->Alpha.data() + size_t(y - gy) * size_t(g->Width) +
                                           size_t(vis.left() - gx);
                        blendSpan(y, vis.left(), vis.right() + 1, src);
                    }
                } else {
                    QImage mask(g->Width, g->Height, QImage::Format_ARGB32_Premultiplied);
                    for (int y = 0; y < g->Height; ++y) {
                        QRgb *dst = reinterpret_cast<QRgb *>(mask.scanLine(y));
                        for (int x = 0; x < g->Width; ++x) {
                            const int a = g->Alpha[size_t(y) * size_t(g->Width) + size_t(x)];
                            dst[x] =
                                qPremultiply(qRgba(qRed(Color), qGreen(Color), qBlue(Color), a));
                        }
                    }
                    painter->setClipRect(clip);
                    painter->drawImage(gx, gy, mask);
                }
            }
            const int width = int((shaped.Advance + 63) >> 6);
            if (Font.Style.testFlag(TFontStyle::fsUnderline)) {
                const int thick = std::max(1, toPixels(f->UnderlineThickness));
                const int y = baseline - toPixels(f->UnderlinePosition) - thick / 2;
                fillRect(QRect(Origin.x(), std::max(y, baseline + 1), width, thick));
            }
            if (Font.Style.testFlag(TFontStyle::fsStrikeOut)) {
                const int thick = std::max(1, toPixels(f->StrikeoutSize));
                const int y = baseline - toPixels(f->StrikeoutPosition);
                fillRect(QRect(Origin.x(), y, width, thick));
            }
        }
        top += m.Height();
    }
    return true;
}

std::optional<QPainterPath> TOVFaceRenderer::TextPath(const QString &Text, const TOVFaceFont &Font,
                                                      const QPointF &Origin) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Acquire(Font.Face);
    if (!f || !d->SetSize(*f, Font.PixelSize, false))
        return std::nullopt;
    const TOVFaceMetrics m = d->LineMetrics(*f, Font.PixelSize);
    const bool bold = d->SyntheticBold(*f, Font);
    const bool italic = d->SyntheticItalic(*f, Font);
    TOVFaceFont smooth = Font;
    smooth.Smooth = true;

    struct TSink {
        QPainterPath *Path;
        QPointF Pen;
        QPointF Map(const FT_Vector *V) const { return Pen + QPointF(V->x / 64.0, -V->y / 64.0); }
    };
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector *To, void *User) {
        auto *s = static_cast<TSink *>(User);
        s->Path->closeSubpath();
        s->Path->moveTo(s->Map(To));
        return 0;
    };
    funcs.line_to = [](const FT_Vector *To, void *User) {
        auto *s = static_cast<TSink *>(User);
        s->Path->lineTo(s->Map(To));
        return 0;
    };
    funcs.conic_to = [](const FT_Vector *Control, const FT_Vector *To, void *User) {
        auto *s = static_cast<TSink *>(User);
        s->Path->quadTo(s->Map(Control), s->Map(To));
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector *C1, const FT_Vector *C2, const FT_Vector *To, void *User) {
        auto *s = static_cast<TSink *>(User);
        s->Path->cubicTo(s->Map(C1), s->Map(C2), s->Map(To));
        return 0;
    };

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const int em = f->Face->units_per_EM > 0 ? f->Face->units_per_EM : 1000;
    const auto toPixels = [&](int Units) {
        return double(Units) * Font.PixelSize / em;
    };
    double top = Origin.y();
    for (const QString &line : SplitLines(Text)) {
        const double baseline = top + m.Ascent;
        if (!line.isEmpty()) {
            const TShapedLine &shaped = d->Shape(*f, line, smooth);
            d->ApplySize(*f, Font.PixelSize, false);
            for (const TPlacedGlyph &pg : shaped.Glyphs) {
                if (FT_Load_Glyph(f->Face, pg.Glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
                    continue;
                FT_GlyphSlot slot = f->Face->glyph;
                if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
                    continue;
                if (italic)
                    FT_GlyphSlot_Oblique(slot);
                if (bold)
                    FT_GlyphSlot_Embolden(slot);
                TSink sink{&path, QPointF(Origin.x() + pg.X / 64.0, baseline - pg.Y / 64.0)};
                FT_Outline_Decompose(&slot->outline, &funcs, &sink);
                path.closeSubpath();
            }
            const double width = shaped.Advance / 64.0;
            if (Font.Style.testFlag(TFontStyle::fsUnderline)) {
                const double thick = std::max(1.0, toPixels(f->UnderlineThickness));
                path.addRect(QRectF(Origin.x(),
                                    baseline - toPixels(f->UnderlinePosition) - thick / 2, width,
                                    thick));
            }
            if (Font.Style.testFlag(TFontStyle::fsStrikeOut)) {
                const double thick = std::max(1.0, toPixels(f->StrikeoutSize));
                path.addRect(
                    QRectF(Origin.x(), baseline - toPixels(f->StrikeoutPosition), width, thick));
            }
        }
        top += m.Height();
    }
    return path;
}

QString TOVFaceRenderer::FailureReason(const TOVFaceId &Face) const {
    QMutexLocker lock(&d->Lock);
    return d->Failed.value(Face.Key());
}

bool TOVFaceRenderer::IsOpen(const TOVFaceId &Face) const {
    QMutexLocker lock(&d->Lock);
    return d->ByKey.contains(Face.Key());
}

void TOVFaceRenderer::Forget(const QString &FileName) {
    QMutexLocker lock(&d->Lock);
    for (auto it = d->Open.begin(); it != d->Open.end();) {
        if ((*it)->Id.FileName == FileName || (*it)->Id.MetricsFileName == FileName) {
            d->ByKey.remove((*it)->Key);
            it = d->Open.erase(it);
        } else {
            ++it;
        }
    }
    const QString prefix = FileName + u'\n';
    for (auto it = d->Failed.begin(); it != d->Failed.end();) {
        if (it.key().startsWith(prefix))
            it = d->Failed.erase(it);
        else
            ++it;
    }
}

void TOVFaceRenderer::CloseAll() {
    QMutexLocker lock(&d->Lock);
    d->ByKey.clear();
    d->Open.clear();
    d->Failed.clear();
}

int TOVFaceRenderer::OpenFaceCount() const {
    QMutexLocker lock(&d->Lock);
    return int(d->Open.size());
}

int TOVFaceRenderer::OpenFaceLimit() const {
    QMutexLocker lock(&d->Lock);
    return d->Limit;
}

void TOVFaceRenderer::SetOpenFaceLimit(int Limit) {
    QMutexLocker lock(&d->Lock);
    d->Limit = std::max(1, Limit);
    d->Trim();
}

quint64 TOVFaceRenderer::FacesOpened() const {
    QMutexLocker lock(&d->Lock);
    return d->Opened;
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
