#include "platform/facerenderer.h"

#include "platform/fontformat.h"
#include "platform/readonlyfile.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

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
#include <cstring>
#include <list>
#include <vector>

namespace {

// Of the cache bound, the share of the shaped lines; the rest holds glyph images.
constexpr int LineCacheShare = 8;
// Pixel positions are kept within this, so that adding a glyph's own offsets to them
// cannot overflow whatever a font or a text claims.
constexpr qint64 MaxPixelPosition = 1 << 29;

struct TGlyph {
    int Left = 0; // from the pen position to the first column
    int Top = 0;  // from the baseline up to the first row
    int Width = 0;
    int Height = 0;
    std::vector<uchar> Alpha; // Width x Height coverage, 0..255
};

struct TPlacedGlyph {
    qint64 X = 0; // 26.6 pixels from the line's start: a long text overflows 32 bits
    quint32 Glyph = 0;
    qint32 Y = 0; // 26.6 pixels up from the baseline
};

struct TShapedLine {
    std::vector<TPlacedGlyph> Glyphs;
    qint64 Advance = 0; // 26.6
};

// A shaped line of a face: its text, pixel size, smoothing and synthetic bold.
struct TLineKey {
    QString Text;
    quint32 Style = 0;
    bool operator==(const TLineKey &) const = default;
};
size_t qHash(const TLineKey &Key, size_t Seed = 0) {
    return qHashMulti(Seed, Key.Text, Key.Style);
}

// What the renderer keeps of every open face (glyph images, shaped lines), in one
// least-recently-used order bounded by bytes. Each face holds an index of its own
// entries, so that closing a face drops them at once instead of leaving them to take
// room until they age out.
template <typename TKey, typename TValue> class TByteCache {
    struct TEntry;
    using TOrder = std::list<TEntry>;

public:
    using TIndex = QHash<TKey, typename TOrder::iterator>;

    TValue *Find(TIndex &Index, const TKey &K) {
        const auto it = Index.constFind(K);
        if (it == Index.constEnd())
            return nullptr;
        FOrder.splice(FOrder.begin(), FOrder, it.value());
        return &FOrder.front().Value;
    }
    // Keeps V under K and returns it; nothing when V alone costs more than the bound.
    TValue *Insert(TIndex &Index, const TKey &K, TValue &&V, qint64 Cost) {
        if (Cost > FLimit || Index.contains(K))
            return nullptr;
        FOrder.push_front({K, std::move(V), Cost, &Index});
        Index.insert(K, FOrder.begin());
        FBytes += Cost;
        Trim(); // the new entry is the last to go, and it fits
        return &FOrder.front().Value;
    }
    void Drop(TIndex &Index) {
        for (const auto &it : std::as_const(Index)) {
            FBytes -= it->Cost;
            FOrder.erase(it);
        }
        Index.clear();
    }
    void Clear() {
        for (TEntry &e : FOrder)
            e.Index->clear();
        FOrder.clear();
        FBytes = 0;
    }
    qint64 Bytes() const { return FBytes; }
    qint64 Limit() const { return FLimit; }
    void SetLimit(qint64 Bytes) {
        FLimit = Bytes;
        Trim();
    }

private:
    struct TEntry {
        TKey K;
        TValue Value;
        qint64 Cost = 0;
        TIndex *Index = nullptr;
    };
    void Trim() {
        while (FBytes > FLimit && !FOrder.empty()) {
            TEntry &oldest = FOrder.back();
            oldest.Index->remove(oldest.K);
            FBytes -= oldest.Cost;
            FOrder.pop_back();
        }
    }

    TOrder FOrder; // most recently used first
    qint64 FBytes = 0;
    qint64 FLimit = 0;
};

// Glyph index, pixel size and style in one number.
using TGlyphCache = TByteCache<quint64, TGlyph>;
using TLineCache = TByteCache<TLineKey, TShapedLine>;

// Whole pixels of a 26.6 position, within MaxPixelPosition.
int ToPixels(qint64 Pos) {
    return int(std::clamp<qint64>((Pos + 32) >> 6, -MaxPixelPosition, MaxPixelPosition));
}

// A font file as FreeType reads it: through the descriptor opened and checked here, so
// that the file is the regular file that was checked (a named pipe put in a font's
// place is refused rather than blocking the program, and a file cut short while open
// gives read errors, not a fault). FreeType reads a face in many small pieces from a few
// places at once (the glyph index, the glyph data, the metrics); they are served from a
// few windows of the file, so that drawing costs a system call now and then, not one
// per piece.
class TStreamFile {
public:
    static constexpr qint64 WindowSize = 8192;
    static constexpr int WindowCount = 4;

    bool Open(const QString &FileName) { return FFile.Open(FileName); }
    const TOVReadOnlyFile &File() const { return FFile; }

    // An FT stream over this file, which must outlive it.
    FT_Open_Args StreamArgs() {
        FStream = {};
        FStream.size = static_cast<unsigned long>(FFile.Size());
        FStream.descriptor.pointer = this;
        FStream.read = Read;
        FStream.close = Close;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &FStream;
        return args;
    }

private:
    struct TWindow {
        qint64 Pos = 0;
        qint64 Len = 0;
        quint64 Used = 0;
        std::vector<char> Bytes;
    };

    static void Close(FT_Stream) {
        // The file is closed with its owner.
    }
    static unsigned long Read(FT_Stream Stream, unsigned long Offset, unsigned char *Buffer,
                              unsigned long Count) {
        if (Count == 0) // a seek; anything but 0 is an error
            return Offset > Stream->size ? 1 : 0;
        auto *self = static_cast<TStreamFile *>(Stream->descriptor.pointer);
        return static_cast<unsigned long>(std::max<qint64>(
            0, self->ReadAt(qint64(Offset), reinterpret_cast<char *>(Buffer), qint64(Count))));
    }
    qint64 ReadAt(qint64 Pos, char *Dest, qint64 N) {
        if (N > WindowSize)
            return FFile.ReadAt(Pos, Dest, N);
        TWindow *w = nullptr;
        for (TWindow &c : FWindows)
            if (Pos >= c.Pos && Pos - c.Pos + N <= c.Len)
                w = &c;
        if (!w) {
            w = &*std::min_element(
                std::begin(FWindows), std::end(FWindows),
                [](const TWindow &A, const TWindow &B) { return A.Used < B.Used; });
            w->Bytes.resize(size_t(WindowSize));
            w->Pos = Pos;
            w->Len = std::max<qint64>(0, FFile.ReadAt(Pos, w->Bytes.data(), WindowSize));
        }
        w->Used = ++FTick;
        const qint64 n = std::min(N, w->Len - (Pos - w->Pos));
        if (n <= 0)
            return 0;
        std::memcpy(Dest, w->Bytes.data() + (Pos - w->Pos), size_t(n));
        return n;
    }

    TOVReadOnlyFile FFile;
    FT_StreamRec FStream{};
    TWindow FWindows[WindowCount];
    quint64 FTick = 0;
};

struct TFace {
    TOVFaceId Id;
    QString Key;
    TStreamFile File;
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
    // This face's entries in the renderer's caches, dropped before the face closes.
    TGlyphCache::TIndex Glyphs;
    TLineCache::TIndex Lines;

    ~TFace() {
        if (Font)
            hb_font_destroy(Font);
        if (Face)
            FT_Done_Face(Face);
    }
};

// Member index of the face whose header lies at Offset, from the collection header.
// A file that is not a collection has its one face at index 0.
std::optional<int> MemberIndex(const TOVReadOnlyFile &File, quint32 Offset, QString &Reason) {
    char head[TOVCollectionHeader::MaxBytes];
    const qint64 got = File.ReadAt(0, head, sizeof head);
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
    // Glyph images and shaped lines of every open face, bounded by their bytes: a font
    // whose glyphs are huge for its em must not make a few glyphs cost gigabytes.
    TGlyphCache Glyphs;
    TLineCache Lines;
    // What a call draws but cannot keep: a glyph clipped to where it shows, a line too
    // long for the cache. Valid until the next call of the same kind.
    TGlyph ScratchGlyph;
    TShapedLine ScratchLine;
    qint64 LargestImage = 0;

    TPrivate() {
        FT_Init_FreeType(&Library);
        Buffer = hb_buffer_create();
        SetCacheLimit(DefaultCacheLimit);
    }
    ~TPrivate() {
        Glyphs.Clear();
        Lines.Clear();
        ByKey.clear();
        Open.clear();
        hb_buffer_destroy(Buffer);
        if (Library)
            FT_Done_FreeType(Library);
    }

    void SetCacheLimit(qint64 Bytes) {
        Bytes = std::max<qint64>(Bytes, 64 * 1024);
        Lines.SetLimit(Bytes / LineCacheShare);
        Glyphs.SetLimit(Bytes - Bytes / LineCacheShare);
    }
    // A glyph image larger than this is not kept whole: a 4-em square, and at most a
    // small share of the cache so that one glyph never pushes out all the others.
    qint64 MaxWholeGlyph(int PixelSize) const {
        return std::min<qint64>(Glyphs.Limit() / 64, 16 * qint64(PixelSize) * PixelSize);
    }

    void Trim() {
        while (int(Open.size()) > Limit)
            Close(std::prev(Open.end()));
    }
    // Closes an open face and drops what the caches hold of it.
    std::list<std::unique_ptr<TFace>>::iterator
    Close(std::list<std::unique_ptr<TFace>>::iterator It) {
        TFace &f = **It;
        Glyphs.Drop(f.Glyphs);
        Lines.Drop(f.Lines);
        ByKey.remove(f.Key);
        return Open.erase(It);
    }

    TFace *Acquire(const TOVFaceId &Id);
    std::unique_ptr<TFace> OpenFace(const TOVFaceId &Id, QString &Reason);
    // Checks that the face can be drawn at the size; FreeType and HarfBuzz are switched
    // to it only when a glyph or a line is not in the caches (ApplySize).
    bool SetSize(TFace &F, int PixelSize, bool Mono);
    bool ApplySize(TFace &F, int PixelSize, bool Mono);
    TOVFaceMetrics LineMetrics(TFace &F, int PixelSize) const;
    const TShapedLine &Shape(TFace &F, const QString &Line, const TOVFaceFont &Font);
    // The image of a glyph whose pen position is Pen (baseline at Pen.y), for drawing
    // within Clip: a cached whole image, or one rasterised only where it shows.
    const TGlyph *Glyph(TFace &F, quint32 Index, const TOVFaceFont &Font, QPoint Pen,
                        const QRect &Clip);
    // The part of the outline in the glyph slot that shows within Clip.
    const TGlyph &ClippedOutline(FT_GlyphSlot Slot, bool Smooth, QPoint Pen, const QRect &Clip);
    // How far left or right of its pen position a glyph of the face may reach.
    int Reach(const TFace &F, int PixelSize) const;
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
    auto f = std::make_unique<TFace>();
    f->Id = Id;
    f->Key = Id.Key();
    if (!f->File.Open(Id.FileName)) {
        Reason = QStringLiteral("cannot open the file");
        return nullptr;
    }
    const auto index = MemberIndex(f->File.File(), Id.Offset, Reason);
    if (!index)
        return nullptr;
    FT_Open_Args args = f->File.StreamArgs();
    if (const FT_Error e = FT_Open_Face(Library, &args, *index, &f->Face)) {
        f->Face = nullptr;
        Reason = FreeTypeError(e);
        return nullptr;
    }
    ++Opened;
    if (!Id.MetricsFileName.isEmpty() && Id.MetricsFileName != Id.FileName) {
        // Read whole while attaching; a metrics file that cannot be opened is done without.
        TStreamFile metrics;
        if (metrics.Open(Id.MetricsFileName)) {
            FT_Open_Args attach = metrics.StreamArgs();
            FT_Attach_Stream(f->Face, &attach);
        }
    }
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
    const TLineKey key{Line, quint32(Font.PixelSize & 0xFFFF) | (quint32(Font.Smooth) << 16) |
                                 (quint32(bold) << 17)};
    if (const TShapedLine *cached = Lines.Find(F.Lines, key))
        return *cached;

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
    const qint64 extra = bold ? BoldStrength(F) : 0;
    qint64 pen = 0;
    shaped.Glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        shaped.Glyphs.push_back({pen + pos[i].x_offset, info[i].codepoint, pos[i].y_offset});
        pen += pos[i].x_advance + (pos[i].x_advance != 0 ? extra : 0);
    }
    shaped.Advance = pen;

    const qint64 cost = qint64(sizeof(TShapedLine) + sizeof(TLineKey)) +
                        qint64(shaped.Glyphs.capacity() * sizeof(TPlacedGlyph)) +
                        Line.size() * qint64(sizeof(QChar));
    if (cost <= Lines.Limit())
        return *Lines.Insert(F.Lines, key, std::move(shaped), cost);
    ScratchLine = std::move(shaped);
    return ScratchLine;
}

namespace {

// Coverage 0..255 of the W x H pixels from (X, Y) of a rendered bitmap, row by row.
void CopyCoverage(const FT_Bitmap &Bitmap, int X, int Y, int W, int H, uchar *Dst) {
    for (int y = 0; y < H; ++y) {
        const uchar *src = Bitmap.buffer + qptrdiff(Y + y) * Bitmap.pitch;
        uchar *dst = Dst + size_t(y) * size_t(W);
        switch (Bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            for (int x = 0; x < W; ++x) {
                const int sx = X + x;
                dst[x] = (src[sx >> 3] & (0x80 >> (sx & 7))) ? 255 : 0;
            }
            break;
        case FT_PIXEL_MODE_GRAY: {
            const int grays = std::max(2, int(Bitmap.num_grays));
            for (int x = 0; x < W; ++x)
                dst[x] = grays == 256 ? src[X + x] : uchar(src[X + x] * 255 / (grays - 1));
            break;
        }
        case FT_PIXEL_MODE_BGRA:
            for (int x = 0; x < W; ++x)
                dst[x] = src[4 * (X + x) + 3];
            break;
        default:
            std::fill(dst, dst + W, uchar(0));
            break;
        }
    }
}

// The pixels of a glyph of box (Left, Top, Width, Height) from Pen that lie in Clip.
QRect Visible(QPoint Pen, qint64 Left, qint64 Top, qint64 Width, qint64 Height, const QRect &Clip) {
    const qint64 x0 = std::max<qint64>(Pen.x() + Left, Clip.left());
    const qint64 y0 = std::max<qint64>(Pen.y() - Top, Clip.top());
    const qint64 x1 = std::min<qint64>(Pen.x() + Left + Width, qint64(Clip.right()) + 1);
    const qint64 y1 = std::min<qint64>(Pen.y() - Top + Height, qint64(Clip.bottom()) + 1);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

} // namespace

const TGlyph &TOVFaceRenderer::TPrivate::ClippedOutline(FT_GlyphSlot Slot, bool Smooth, QPoint Pen,
                                                        const QRect &Clip) {
    TGlyph &g = ScratchGlyph;
    g = {};
    FT_BBox box;
    FT_Outline_Get_CBox(&Slot->outline, &box);
    const qint64 left = box.xMin >> 6, top = (box.yMax + 63) >> 6;
    const QRect vis =
        Visible(Pen, left, top, ((box.xMax + 63) >> 6) - left, top - (box.yMin >> 6), Clip);
    if (vis.isEmpty())
        return g;
    // Render only the visible part: move the outline so that it lies on the bitmap of
    // that part (the bitmap's bottom row at y = 0, FreeType's orientation).
    FT_Outline_Translate(&Slot->outline, FT_Pos(Pen.x() - vis.left()) * 64,
                         FT_Pos(vis.top() + vis.height() - Pen.y()) * 64);
    FT_Bitmap bitmap{};
    bitmap.width = unsigned(vis.width());
    bitmap.rows = unsigned(vis.height());
    bitmap.pitch = Smooth ? vis.width() : (vis.width() + 7) / 8;
    bitmap.pixel_mode = Smooth ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 256;
    std::vector<uchar> pixels(size_t(bitmap.pitch) * bitmap.rows, 0);
    bitmap.buffer = pixels.data();
    LargestImage = std::max<qint64>(LargestImage, qint64(pixels.size()));
    if (FT_Outline_Get_Bitmap(Library, &Slot->outline, &bitmap) != 0)
        return g;
    g.Left = vis.left() - Pen.x();
    g.Top = Pen.y() - vis.top();
    g.Width = vis.width();
    g.Height = vis.height();
    g.Alpha.resize(size_t(g.Width) * size_t(g.Height));
    CopyCoverage(bitmap, 0, 0, g.Width, g.Height, g.Alpha.data());
    return g;
}

int TOVFaceRenderer::TPrivate::Reach(const TFace &F, int PixelSize) const {
    // The face's bounding box as the font states it, and at least an em either way.
    const int em = F.Face->units_per_EM > 0 ? F.Face->units_per_EM : 1000;
    const qint64 widest = std::max<qint64>({qAbs(F.Face->bbox.xMin), qAbs(F.Face->bbox.xMax), em});
    return int(std::min<qint64>(widest * PixelSize / em + 1, MaxPixelPosition));
}

const TGlyph *TOVFaceRenderer::TPrivate::Glyph(TFace &F, quint32 Index, const TOVFaceFont &Font,
                                               QPoint Pen, const QRect &Clip) {
    const bool bold = SyntheticBold(F, Font);
    const bool italic = SyntheticItalic(F, Font);
    const quint64 key = quint64(Index) | (quint64(Font.PixelSize & 0xFFFF) << 32) |
                        (quint64(bold) << 48) | (quint64(italic) << 49) |
                        (quint64(!Font.Smooth) << 50);
    if (const TGlyph *cached = Glyphs.Find(F.Glyphs, key))
        return cached;

    ApplySize(F, Font.PixelSize, !Font.Smooth);
    FT_Int32 flags = Font.Smooth ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)
                                 : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (bold || italic)
        flags |= FT_LOAD_NO_BITMAP; // only outlines can be slanted or emboldened
    FT_Face face = F.Face;
    TGlyph g;
    if (FT_Load_Glyph(face, Index, flags) != 0)
        return &(ScratchGlyph = {});
    FT_GlyphSlot slot = face->glyph;
    const qint64 whole = MaxWholeGlyph(Font.PixelSize);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italic)
            FT_GlyphSlot_Oblique(slot);
        if (bold)
            FT_GlyphSlot_Embolden(slot);
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const qint64 w = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
        const qint64 h = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
        // A glyph far larger than its em (a tiny em claimed for outlines drawn on a large
        // one, or a hostile outline) is rasterised only where it shows, and not kept.
        if (w * h > whole)
            return &ClippedOutline(slot, Font.Smooth, Pen, Clip);
    }
    if (FT_Render_Glyph(slot, Font.Smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return &(ScratchGlyph = {});
    const FT_Bitmap &bm = slot->bitmap;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = int(bm.width);
    g.Height = int(bm.rows);
    if (qint64(g.Width) * g.Height > whole) {
        // A bitmap strike this large was the font's to decode; only its visible part is
        // copied, and it is not kept.
        const QRect vis = Visible(Pen, g.Left, g.Top, g.Width, g.Height, Clip);
        TGlyph &part = ScratchGlyph;
        part = {};
        if (vis.isEmpty())
            return &part;
        part.Left = vis.left() - Pen.x();
        part.Top = Pen.y() - vis.top();
        part.Width = vis.width();
        part.Height = vis.height();
        part.Alpha.resize(size_t(part.Width) * size_t(part.Height));
        CopyCoverage(bm, part.Left - g.Left, g.Top - part.Top, part.Width, part.Height,
                     part.Alpha.data());
        return &part;
    }
    g.Alpha.resize(size_t(g.Width) * size_t(g.Height));
    LargestImage = std::max<qint64>(LargestImage, qint64(g.Alpha.size()));
    CopyCoverage(bm, 0, 0, g.Width, g.Height, g.Alpha.data());
    const qint64 cost = qint64(sizeof(TGlyph) + sizeof(quint64) + g.Alpha.size());
    if (TGlyph *kept = Glyphs.Insert(F.Glyphs, key, std::move(g), cost))
        return kept;
    return &(ScratchGlyph = std::move(g));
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
    qint64 widest = 0;
    for (const QString &line : SplitLines(Text))
        widest = std::max(widest, d->Shape(*f, line, Font).Advance);
    return int(std::min<qint64>((widest + 63) >> 6, MaxTextWidth));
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
    // Glyphs whose pen lies this far outside the clip cannot reach into it: a long line
    // costs a loop over its glyphs, not a glyph image each.
    const int reach = d->Reach(*f, Font.PixelSize);
    const qint64 startX = qint64(Origin.x()) * 64;
    qint64 top = Origin.y();
    for (const QString &line : SplitLines(Text)) {
        if (top >= clip.bottom() + 1)
            break;
        const int baseline = int(std::min<qint64>(top + m.Ascent, MaxPixelPosition));
        if (top + m.Height() > clip.top() && !line.isEmpty()) {
            const TShapedLine &shaped = d->Shape(*f, line, Font);
            for (const TPlacedGlyph &pg : shaped.Glyphs) {
                const QPoint pen(ToPixels(startX + pg.X), baseline - ToPixels(pg.Y));
                if (pen.x() - reach > clip.right() || pen.x() + reach < clip.left())
                    continue;
                const TGlyph *g = d->Glyph(*f, pg.Glyph, Font, pen, clip);
                if (!g || g->Width == 0 || g->Height == 0)
                    continue;
                const int gx = pen.x() + g->Left;
                const int gy = pen.y() - g->Top;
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
            // Rules end at the clip: a long line's width does not fit a rectangle.
            const int width = int(std::clamp<qint64>((shaped.Advance + 63) >> 6, 0,
                                                     qint64(clip.right()) + 1 - Origin.x()));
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

std::optional<TOVGlyphSet> TOVFaceRenderer::GlyphSet(const TOVFaceId &Face) {
    QMutexLocker lock(&d->Lock);
    TFace *f = d->Acquire(Face);
    if (!f)
        return std::nullopt;
    FT_Face face = f->Face;
    // The walk needs a map of its own choosing; the one drawing uses is put back after.
    const FT_CharMap drawing = face->charmap;
    const auto restore = [face, drawing] {
        if (drawing)
            FT_Set_Charmap(face, drawing);
        else
            face->charmap = nullptr;
    };
    // FreeType makes up a Unicode map from glyph names for a font that has none: that
    // is no character map of the font's, and Windows reports nothing for it.
    const auto own = [face](FT_Encoding Encoding) {
        return FT_Select_Charmap(face, Encoding) == 0 &&
               (!FT_IS_SFNT(face) || FT_Get_CMap_Format(face->charmap) >= 0);
    };
    bool symbol = false;
    TOVGlyphSet set;
    if (!own(FT_ENCODING_UNICODE)) {
        symbol = own(FT_ENCODING_MS_SYMBOL);
        if (!symbol) {
            restore();
            return set;
        }
    }
    std::vector<char32_t> codes;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face, c, &glyph)) {
        if (c > 0x10FFFF)
            break;
        // HarfBuzz draws "a" of a symbol font with the glyph of U+F061.
        codes.push_back(symbol && c >= 0xF000 && c <= 0xF0FF ? char32_t(c - 0xF000) : char32_t(c));
    }
    restore();
    // The walk is in code order for every table format; a moved symbol range may fall
    // among codes already there.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (const char32_t code : codes) {
        if (!set.Ranges.isEmpty() && set.Ranges.last().First + set.Ranges.last().Count == code)
            ++set.Ranges.last().Count;
        else
            set.Ranges.append({code, 1});
    }
    set.GlyphsSupported = quint32(codes.size());
    return set;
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
        if ((*it)->Id.FileName == FileName || (*it)->Id.MetricsFileName == FileName)
            it = d->Close(it);
        else
            ++it;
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
    d->Glyphs.Clear();
    d->Lines.Clear();
    d->ByKey.clear();
    d->Open.clear();
    d->Failed.clear();
    d->LargestImage = 0;
}

qint64 TOVFaceRenderer::CacheBytes() const {
    QMutexLocker lock(&d->Lock);
    return d->Glyphs.Bytes() + d->Lines.Bytes();
}

qint64 TOVFaceRenderer::CacheLimit() const {
    QMutexLocker lock(&d->Lock);
    return d->Glyphs.Limit() + d->Lines.Limit();
}

void TOVFaceRenderer::SetCacheLimit(qint64 Bytes) {
    QMutexLocker lock(&d->Lock);
    d->SetCacheLimit(Bytes);
}

qint64 TOVFaceRenderer::LargestGlyphImage() const {
    QMutexLocker lock(&d->Lock);
    return d->LargestImage;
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
