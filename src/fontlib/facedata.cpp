#include "fontlib/facedata.h"

#include "fontlib/ovfontreader.h"
#include "fontlib/sfntbytes.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int MaxTables = 255;

QByteArray NameTable(const QString &Family) {
    return OVWindowsNameTable({{1, Family},
                               {2, QStringLiteral("Regular")},
                               {4, Family},
                               {6, QString(Family).remove(u' ')}});
}

std::optional<QByteArray> SfntWithFamily(TOVFontReader &In, quint32 Offset, const QString &Family,
                                         QString &Error) {
    uchar head[12];
    if (!In.Seek(Offset) || !In.Read(head, sizeof head)) {
        Error = QStringLiteral("the font header cannot be read");
        return std::nullopt;
    }
    const int count = qFromBigEndian<quint16>(head + 4);
    if (count == 0 || count > MaxTables) {
        Error = QStringLiteral("the font has no table directory");
        return std::nullopt;
    }
    QList<TOVSfntTable> tables;
    bool named = false;
    qint64 copied = 0;
    for (int i = 0; i < count; ++i) {
        uchar entry[16]; // tag, checksum, offset, length
        if (!In.Seek(qint64(Offset) + 12 + 16 * i) || !In.Read(entry, sizeof entry)) {
            Error = QStringLiteral("the table directory is cut off");
            return std::nullopt;
        }
        const quint32 tag = qFromBigEndian<quint32>(entry);
        const quint32 at = qFromBigEndian<quint32>(entry + 8);
        const quint32 length = qFromBigEndian<quint32>(entry + 12);
        if (tag == 0x6E616D65) { // 'name'
            tables.push_back({tag, NameTable(Family)});
            named = true;
            continue;
        }
        // A face's tables do not overlap, so together they fit in the file; a directory
        // claiming the whole file for each of its entries must not cost a copy each.
        copied += length;
        if (length > In.Size() || copied > In.Size()) {
            Error = QStringLiteral("the tables are larger than the file");
            return std::nullopt;
        }
        QByteArray data(qsizetype(length), Qt::Uninitialized);
        if (!In.Seek(at) || !In.Read(data.data(), length)) {
            Error = QStringLiteral("a table lies outside the file");
            return std::nullopt;
        }
        tables.push_back({tag, std::move(data)});
    }
    if (!named)
        tables.push_back({0x6E616D65, NameTable(Family)});
    return OVBuildSfnt(qFromBigEndian<quint32>(head), std::move(tables));
}

// The end of the PostScript string that starts at Open (its "("), or -1: strings nest
// parentheses and escape them with a backslash.
qsizetype StringEnd(const QByteArray &Text, qsizetype Open) {
    int depth = 0;
    for (qsizetype i = Open; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Replaces the string value of /Key in the clear text of a font program.
bool ReplaceString(QByteArray &Clear, const QByteArray &Key, const QByteArray &Value) {
    const qsizetype at = Clear.indexOf(Key);
    if (at < 0)
        return false;
    const qsizetype open = Clear.indexOf('(', at + Key.size());
    if (open < 0 || Clear.mid(at + Key.size(), open - at - Key.size()).trimmed().size() != 0)
        return false;
    const qsizetype close = StringEnd(Clear, open);
    if (close < 0)
        return false;
    Clear.replace(open + 1, close - open - 1, Value);
    return true;
}

std::optional<QByteArray> Type1WithFamily(QByteArray Font, const QString &Family, QString &Error) {
    const QByteArray name = Family.toLatin1();
    const auto rename = [&](QByteArray &Clear) {
        const bool family = ReplaceString(Clear, "/FamilyName", name);
        ReplaceString(Clear, "/FullName", name);
        return family;
    };
    if (Font.size() >= 6 && uchar(Font[0]) == 0x80 && Font[1] == 1) {
        // .pfb: segments of a 0x80 marker, a type and a little-endian length; the first
        // holds the clear text.
        const quint32 length = qFromLittleEndian<quint32>(Font.constData() + 2);
        if (length > quint32(Font.size() - 6)) {
            Error = QStringLiteral("the font program is cut off");
            return std::nullopt;
        }
        QByteArray clear = Font.mid(6, length);
        if (!rename(clear)) {
            Error = QStringLiteral("the font program names no family");
            return std::nullopt;
        }
        QByteArray out = Font.left(2);
        out.resize(6);
        qToLittleEndian<quint32>(quint32(clear.size()), out.data() + 2);
        return out + clear + Font.mid(6 + length);
    }
    // .pfa: all text, clear up to "eexec".
    const qsizetype eexec = Font.indexOf("eexec");
    const qsizetype cut = eexec < 0 ? Font.size() : eexec;
    QByteArray clear = Font.left(cut);
    if (!Font.startsWith("%!") || !rename(clear)) {
        Error = QStringLiteral("the file is not a Type 1 font program naming its family");
        return std::nullopt;
    }
    return clear + Font.mid(cut);
}

} // namespace

QByteArray OVBuildSfnt(quint32 Version, QList<TOVSfntTable> Tables) {
    std::sort(Tables.begin(), Tables.end(),
              [](const TOVSfntTable &A, const TOVSfntTable &B) { return A.Tag < B.Tag; });
    const int n = int(Tables.size());
    int power = 1;
    int log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    OVPut32(out, Version);
    OVPut16(out, quint16(n));
    OVPut16(out, quint16(power * 16));
    OVPut16(out, quint16(log2));
    OVPut16(out, quint16(n * 16 - power * 16));
    QByteArray body;
    const quint32 start = 12 + 16 * quint32(n);
    for (const TOVSfntTable &t : std::as_const(Tables)) {
        OVPut32(out, t.Tag);
        OVPut32(out, 0);
        OVPut32(out, start + quint32(body.size()));
        OVPut32(out, quint32(t.Data.size()));
        body += t.Data;
        while (body.size() % 4)
            body.append('\0');
    }
    return out + body;
}

QByteArray OVWindowsNameTable(const QList<std::pair<quint16, QString>> &Names) {
    QByteArray records;
    QByteArray strings;
    for (const auto &[id, text] : Names) {
        QByteArray bytes;
        for (const QChar c : text)
            OVPut16(bytes, c.unicode());
        OVPut16(records, 3);    // Windows
        OVPut16(records, 1);    // Unicode BMP
        OVPut16(records, 1033); // US English
        OVPut16(records, id);
        OVPut16(records, quint16(bytes.size()));
        OVPut16(records, quint16(strings.size()));
        strings += bytes;
    }
    QByteArray table;
    OVPut16(table, 0);
    OVPut16(table, quint16(Names.size()));
    OVPut16(table, quint16(6 + 12 * Names.size()));
    return table + records + strings;
}

std::optional<QByteArray> OVFaceDataWithFamily(const QString &FileName, quint32 Offset,
                                               const QString &Family, QString &Error) {
    TOVFontReader in;
    if (!in.Open(FileName)) {
        Error = QStringLiteral("the file cannot be opened");
        return std::nullopt;
    }
    if (in.Size() > MaxFaceFileSize) {
        Error = QStringLiteral("the file is too large");
        return std::nullopt;
    }
    uchar magic[4] = {};
    if (!in.Seek(Offset) || !in.Read(magic, sizeof magic)) {
        Error = QStringLiteral("the file is too short for a font");
        return std::nullopt;
    }
    const quint32 tag = qFromBigEndian<quint32>(magic);
    if (tag == 0x00010000 || tag == 0x4F54544F || tag == 0x74727565) // 1.0, 'OTTO', 'true'
        return SfntWithFamily(in, Offset, Family, Error);
    QByteArray all(qsizetype(in.Size()), Qt::Uninitialized);
    if (!in.Seek(0) || !in.Read(all.data(), all.size())) {
        Error = QStringLiteral("the file cannot be read");
        return std::nullopt;
    }
    return Type1WithFamily(std::move(all), Family, Error);
}
