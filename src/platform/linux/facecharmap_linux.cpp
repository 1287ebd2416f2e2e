#include "platform/facecharmap.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <vector>

namespace {

constexpr char32_t MaxCodePoint = 0x10FFFF;

// Member index of the face whose header lies at Offset; a file that is not a collection
// has its one face at index 0.
std::optional<int> MemberIndex(const QString &FileName, quint32 Offset, QString &Reason) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        Reason = QStringLiteral("cannot open the file");
        return std::nullopt;
    }
    uchar head[12];
    if (f.read(reinterpret_cast<char *>(head), 12) != 12 ||
        qFromBigEndian<quint32>(head) != 0x74746366) // 'ttcf'
        return 0;
    const quint32 count = std::min<quint32>(qFromBigEndian<quint32>(head + 8), 0xFFFF);
    const QByteArray table = f.read(qint64(count) * 4);
    for (quint32 i = 0; i < quint32(table.size() / 4); ++i)
        if (qFromBigEndian<quint32>(table.constData() + 4 * i) == Offset)
            return int(i);
    Reason = QStringLiteral("no member of the collection starts at offset %1").arg(Offset);
    return std::nullopt;
}

QString FreeTypeError(FT_Error Error) {
    if (const char *text = FT_Error_String(Error))
        return QString::fromLatin1(text);
    return QStringLiteral("FreeType error %1").arg(Error);
}

// One engine for every query; FreeType wants a library used by one thread at a time.
struct TEngine {
    QMutex Lock;
    FT_Library Library = nullptr;
    TEngine() { FT_Init_FreeType(&Library); }
    ~TEngine() {
        if (Library)
            FT_Done_FreeType(Library);
    }
};

TEngine &Engine() {
    static TEngine engine;
    return engine;
}

struct TFaceGuard {
    FT_Face Face = nullptr;
    ~TFaceGuard() {
        if (Face)
            FT_Done_Face(Face);
    }
};

} // namespace

std::optional<TOVGlyphSet> OVFaceGlyphSet(const TOVFaceId &Face, QString &Reason) {
    const auto index = MemberIndex(Face.FileName, Face.Offset, Reason);
    if (!index)
        return std::nullopt;
    TEngine &engine = Engine();
    QMutexLocker lock(&engine.Lock);
    if (!engine.Library) {
        Reason = QStringLiteral("the font engine could not start");
        return std::nullopt;
    }
    TFaceGuard face;
    const QByteArray path = QFile::encodeName(Face.FileName);
    if (const FT_Error e = FT_New_Face(engine.Library, path.constData(), *index, &face.Face)) {
        face.Face = nullptr;
        Reason = FreeTypeError(e);
        return std::nullopt;
    }

    // FreeType makes up a Unicode map from glyph names for a font that has none; that
    // is no character map of the font's (and Windows reports nothing for it).
    const auto own = [&](FT_Encoding Encoding) {
        return FT_Select_Charmap(face.Face, Encoding) == 0 &&
               (!FT_IS_SFNT(face.Face) || FT_Get_CMap_Format(face.Face->charmap) >= 0);
    };
    bool symbol = false;
    if (!own(FT_ENCODING_UNICODE)) {
        if (!own(FT_ENCODING_MS_SYMBOL))
            return TOVGlyphSet{};
        symbol = true;
    }
    std::vector<char32_t> codes;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face.Face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(face.Face, c, &glyph)) {
        if (c > MaxCodePoint)
            break;
        char32_t code = char32_t(c);
        // Symbol fonts map their glyphs at U+F0xx; typing "a" draws the glyph of U+F061.
        if (symbol && code >= 0xF000 && code <= 0xF0FF)
            code -= 0xF000;
        codes.push_back(code);
    }
    // The walk is in code order for every table format seen; a moved symbol range may
    // fall among codes already there.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    TOVGlyphSet set;
    for (const char32_t code : codes) {
        if (!set.Ranges.isEmpty() && set.Ranges.last().First + set.Ranges.last().Count == code)
            ++set.Ranges.last().Count;
        else
            set.Ranges.append({code, 1});
    }
    set.GlyphsSupported = quint32(codes.size());
    return set;
}
