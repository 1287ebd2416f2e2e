#include "platform/linux/facecache_linux.h"

#include "platform/fontformat.h"
#include "platform/linux/colrtable_linux.h"

#include FT_MULTIPLE_MASTERS_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-ft.h>
#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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

bool HasTable(FT_Face Face, FT_ULong Tag) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(Face, Tag, 0, nullptr, &length) == 0 && length > 0;
}

// The colour glyph formats of the face, and which of them the engine draws in colour.
TOVColorSupport ColorSupportOf(FT_Face Face) {
    TOVColorSupport c;
    c.HasOutlines = FT_IS_SCALABLE(Face);
    if (!FT_IS_SFNT(Face))
        return c;
    FT_Byte head[14] = {};
    FT_ULong length = sizeof head;
    if (FT_Load_Sfnt_Table(Face, TTAG_COLR, 0, head, &length) == 0 && length >= 4) {
        const int version = head[0] << 8 | head[1];
        const int baseRecords = head[2] << 8 | head[3];
        // Version 1 keeps version 0's layer records in front of its paint graphs.
        if (version == 0 || baseRecords > 0)
            c.Formats |= TOVColorFormat::cfColrV0;
        if (version >= 1)
            c.Formats |= TOVColorFormat::cfColrV1;
    }
    if (HasTable(Face, TTAG_CBDT) && HasTable(Face, TTAG_CBLC))
        c.Formats |= TOVColorFormat::cfCbdt;
    if (HasTable(Face, TTAG_sbix))
        c.Formats |= TOVColorFormat::cfSbix;
    if (HasTable(Face, FT_MAKE_TAG('S', 'V', 'G', ' ')))
        c.Formats |= TOVColorFormat::cfSvg;
    if (FT_HAS_COLOR(Face)) {
        c.Drawn = c.Formats & (TOVColorFormat::cfColrV0 | TOVColorFormat::cfColrV1);
        if (Face->num_fixed_sizes > 0)
            c.Drawn |= c.Formats & (TOVColorFormat::cfCbdt | TOVColorFormat::cfSbix);
    }
    // SVG documents are not drawn: the face's outlines stand in for them.
    return c;
}

// Sets the design coordinates Override gives over the instance's own ones.
bool SetCoordinates(FT_Library Library, FT_Face Face, const QList<qint32> &Override,
                    QString &Reason) {
    FT_MM_Var *mm = nullptr;
    if (FT_Get_MM_Var(Face, &mm) != 0 || !mm) {
        Reason = QStringLiteral("the font has no variation axes");
        return false;
    }
    std::vector<FT_Fixed> coords(mm->num_axis);
    FT_Error e = FT_Get_Var_Design_Coordinates(Face, mm->num_axis, coords.data());
    const int given = std::min<int>(int(Override.size()), int(mm->num_axis));
    for (int i = 0; i < given; ++i)
        coords[size_t(i)] = Override[i];
    if (e == 0)
        e = FT_Set_Var_Design_Coordinates(Face, mm->num_axis, coords.data());
    FT_Done_MM_Var(Library, mm);
    if (e != 0)
        Reason = FreeTypeError(e);
    return e == 0;
}

// Whether a variable face is bold or italic by where it lies on its weight, italic and
// slant axes; the default instance's style bits say nothing of the others.
void VariationStyle(FT_Library Library, FT_Face Face, bool &Bold, bool &Italic) {
    FT_MM_Var *mm = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(Face) || FT_Get_MM_Var(Face, &mm) != 0 || !mm)
        return;
    std::vector<FT_Fixed> coords(mm->num_axis);
    if (FT_Get_Var_Design_Coordinates(Face, mm->num_axis, coords.data()) == 0) {
        for (FT_UInt i = 0; i < mm->num_axis; ++i) {
            const double value = coords[i] / 65536.0;
            switch (mm->axis[i].tag) {
            case FT_MAKE_TAG('w', 'g', 'h', 't'):
                Bold = value >= 600;
                break;
            case FT_MAKE_TAG('i', 't', 'a', 'l'):
                Italic = Italic || value >= 0.5;
                break;
            case FT_MAKE_TAG('s', 'l', 'n', 't'):
                Italic = Italic || value != 0;
                break;
            default:
                break;
            }
        }
    }
    FT_Done_MM_Var(Library, mm);
}

} // namespace

int RoundToPixels(qint64 FontUnits, int PixelSize, int UnitsPerEm) {
    if (UnitsPerEm <= 0)
        return 0;
    return int(std::lround(double(FontUnits) * PixelSize / UnitsPerEm));
}

TFace::~TFace() {
    if (Font)
        hb_font_destroy(Font);
    if (Face)
        FT_Done_Face(Face); // with its sizes
}

int TFace::StrikeFor(int PixelSize) const {
    int best = -1;
    int largest = -1;
    for (int i = 0; i < Face->num_fixed_sizes; ++i) {
        const FT_Pos ppem = Face->available_sizes[i].y_ppem;
        if (largest < 0 || ppem > Face->available_sizes[largest].y_ppem)
            largest = i;
        if (ppem >= FT_Pos(PixelSize) * 64 &&
            (best < 0 || ppem < Face->available_sizes[best].y_ppem))
            best = i;
    }
    return best >= 0 ? best : largest;
}

bool TFace::SetSize(int PixelSize, bool Mono) {
    if (PixelSize <= 0)
        return false;
    // A bitmap face's line metrics come from its strike, so it switches at once.
    return FT_IS_SCALABLE(Face) ? true : ApplySize(PixelSize, Mono);
}

bool TFace::ApplySize(int PixelSize, bool Mono) {
    if (CurrentSize == PixelSize && CurrentMono == Mono)
        return true;
    if (CurrentSize != PixelSize) {
        if (ScaledStrikes) {
            const int strike = StrikeFor(PixelSize);
            if (strike < 0 || FT_Select_Size(Face, strike) != 0)
                return false;
            // Shaped at the size from the font's own metrics, in 26.6 pixels.
            hb_font_set_scale(Font, PixelSize * 64, PixelSize * 64);
            hb_font_set_ppem(Font, unsigned(PixelSize), unsigned(PixelSize));
        } else if (FT_IS_SCALABLE(Face)) {
            if (FT_Set_Pixel_Sizes(Face, 0, FT_UInt(PixelSize)) != 0)
                return false;
        } else if (Face->num_fixed_sizes > 0) {
            // A bitmap-only face draws its nearest strike.
            int best = 0;
            for (int i = 1; i < Face->num_fixed_sizes; ++i)
                if (std::abs(Face->available_sizes[i].height - PixelSize) <
                    std::abs(Face->available_sizes[best].height - PixelSize))
                    best = i;
            if (FT_Select_Size(Face, best) != 0)
                return false;
        } else {
            return false;
        }
    }
    CurrentSize = PixelSize;
    CurrentMono = Mono;
    if (Font && !ScaledStrikes) {
        // Monochrome text is hinted, and its advances must be the hinted ones.
        hb_ft_font_set_load_flags(Font, Mono ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)
                                             : (FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING));
        hb_ft_font_changed(Font);
    }
    return true;
}

TOVFaceMetrics TFace::LineMetrics(int PixelSize) const {
    TOVFaceMetrics m;
    const int em = FT_IS_SCALABLE(Face) ? Face->units_per_EM : ScaledStrikes ? Em : 0;
    if (em > 0) {
        m.Ascent = RoundToPixels(Ascender, PixelSize, em);
        m.Descent = RoundToPixels(Descender, PixelSize, em);
    } else {
        m.Ascent = int((Face->size->metrics.ascender + 63) >> 6);
        m.Descent = int((-Face->size->metrics.descender + 63) >> 6);
    }
    if (m.Ascent + m.Descent <= 0)
        m.Ascent = PixelSize;
    m.FaceBold = OwnBold;
    m.FaceItalic = OwnItalic;
    return m;
}

qint32 TFace::BoldStrength() const {
    // FreeType's own emboldening strength: 1/24 of the em.
    if (ScaledStrikes)
        return qint32(CurrentSize * 64 / 24);
    return qint32(FT_MulFix(Face->units_per_EM, Face->size->metrics.y_scale) / 24);
}

TOVGlyphSet TFace::GlyphSet() const {
    FT_Face face = Face;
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

TFaceCache::TFaceCache(TClosing Closing)
    : FClosing(std::move(Closing)) {
    FT_Init_FreeType(&FLibrary);
}

TFaceCache::~TFaceCache() {
    // The caches told of closing faces go before this one; nobody is told now.
    FByKey.clear();
    FOpen.clear();
    if (FLibrary)
        FT_Done_FreeType(FLibrary);
}

std::unique_ptr<TFace> TFaceCache::OpenFace(const TOVFaceId &Id, QString &Reason) {
    if (!FLibrary) {
        Reason = QStringLiteral("the font engine could not start");
        return nullptr;
    }
    auto f = std::make_unique<TFace>();
    f->Id = Id;
    f->Key = TFaceKey::Of(Id);
    if (!f->File.Open(Id.FileName)) {
        Reason = QStringLiteral("cannot open the file");
        return nullptr;
    }
    // The engine takes a member's number in the index's low 16 bits.
    if (Id.MemberIndex > 0xFFFF) {
        Reason = QStringLiteral("the collection has no member %1").arg(Id.MemberIndex);
        return nullptr;
    }
    const std::optional<int> index =
        Id.MemberIndex >= 0 ? Id.MemberIndex : MemberIndex(f->File.File(), Id.Offset, Reason);
    if (!index)
        return nullptr;
    // The engine numbers a variable font's named instances from 1 in the index's high
    // 16 bits, below its sign.
    if (Id.InstanceIndex < 0 || Id.InstanceIndex > 0x7FFF) {
        Reason = QStringLiteral("the font has no named instance %1").arg(Id.InstanceIndex);
        return nullptr;
    }
    FT_Open_Args args = f->File.StreamArgs();
    const FT_Long faceIndex = (FT_Long(Id.InstanceIndex) << 16) | *index;
    if (const FT_Error e = FT_Open_Face(FLibrary, &args, faceIndex, &f->Face)) {
        f->Face = nullptr;
        Reason = Id.InstanceIndex > 0
                     ? QStringLiteral("the font has no named instance %1").arg(Id.InstanceIndex)
                     : FreeTypeError(e);
        return nullptr;
    }
    if (!Id.Coordinates.isEmpty() && !SetCoordinates(FLibrary, f->Face, Id.Coordinates, Reason))
        return nullptr;
    f->Serial = ++FOpened;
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
    if (face->units_per_EM > 0)
        f->Em = face->units_per_EM;
    else if (auto *head = static_cast<TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
             head && head->Units_Per_EM > 0)
        f->Em = head->Units_Per_EM;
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
    VariationStyle(FLibrary, face, f->OwnBold, f->OwnItalic);
    const int em = f->UnitsPerEm();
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

    f->Color = ColorSupportOf(face);
    if (f->Color.Formats & TOVColorFormat::cfColrV1) {
        f->Colr = std::make_unique<TColrTable>();
        if (!f->Colr->Load(face)) {
            f->Colr.reset();
            f->Color.Drawn &= ~TOVColorFormats(TOVColorFormat::cfColrV1);
        }
    }
    const bool colorStrikes = f->Color.Drawn & (TOVColorFormat::cfCbdt | TOVColorFormat::cfSbix);
    f->ScaledStrikes = colorStrikes && !FT_IS_SCALABLE(face);
    if (colorStrikes && FT_IS_SCALABLE(face)) {
        // The outlines' size stays the active one; the strike's is switched to briefly.
        FT_Size outlines = face->size;
        if (FT_New_Size(face, &f->StrikeSize) != 0)
            f->StrikeSize = nullptr;
        FT_Activate_Size(outlines);
    }

    if (f->ScaledStrikes) {
        // HarfBuzz's own metrics functions scale the font's tables to any size; the
        // engine's would give the strike's pixels.
        hb_face_t *hbFace = hb_ft_face_create_referenced(face);
        f->Font = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
    } else {
        f->Font = hb_ft_font_create_referenced(face);
    }
    if (!f->Font || f->Font == hb_font_get_empty()) {
        f->Font = nullptr;
        Reason = QStringLiteral("the face cannot be shaped");
        return nullptr;
    }
    hb_ft_font_set_load_flags(f->Font, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    if (!f->ApplySize(16, false)) {
        Reason = QStringLiteral("the face has no usable size");
        return nullptr;
    }
    return f;
}

TFace *TFaceCache::Acquire(const TOVFaceId &Id) {
    const TFaceKey key = TFaceKey::Of(Id);
    if (auto it = FByKey.find(key); it != FByKey.end()) {
        FOpen.splice(FOpen.begin(), FOpen, it.value());
        return FOpen.front().get();
    }
    if (FFailed.contains(key))
        return nullptr;
    QString reason;
    auto face = OpenFace(Id, reason);
    if (!face) {
        FFailed.insert(key,
                       reason.isEmpty() ? QStringLiteral("the face cannot be opened") : reason);
        return nullptr;
    }
    FOpen.push_front(std::move(face));
    FByKey.insert(key, FOpen.begin());
    Trim();
    return FOpen.front().get();
}

QString TFaceCache::FailureReason(const TOVFaceId &Id) const {
    return FFailed.value(TFaceKey::Of(Id));
}

bool TFaceCache::IsOpen(const TOVFaceId &Id) const {
    return FByKey.contains(TFaceKey::Of(Id));
}

void TFaceCache::Forget(const QString &FileName) {
    for (auto it = FOpen.begin(); it != FOpen.end();) {
        if ((*it)->Id.FileName == FileName || (*it)->Id.MetricsFileName == FileName)
            it = Close(it);
        else
            ++it;
    }
    for (auto it = FFailed.begin(); it != FFailed.end();) {
        if (it.key().FileName == FileName)
            it = FFailed.erase(it);
        else
            ++it;
    }
}

void TFaceCache::Clear() {
    for (auto it = FOpen.begin(); it != FOpen.end();)
        it = Close(it);
    FFailed.clear();
}

void TFaceCache::SetLimit(int Limit) {
    FLimit = std::max(1, Limit);
    Trim();
}

void TFaceCache::Trim() {
    while (int(FOpen.size()) > FLimit)
        Close(std::prev(FOpen.end()));
}

TFaceCache::TOpenList::iterator TFaceCache::Close(TOpenList::iterator It) {
    const TFace &f = **It;
    FClosing(f);
    FByKey.remove(f.Key);
    return FOpen.erase(It);
}
