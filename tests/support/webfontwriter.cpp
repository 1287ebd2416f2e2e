#include "support/webfontwriter.h"

#include "fontlib/sfntbytes.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <QtEndian>

#include <optional>

namespace {

void Put8(QByteArray &B, quint8 V) {
    B.append(char(V));
}
struct TTable {
    QByteArray Tag;
    QByteArray Data;
};

// The sfnt version and tables of a single-face font, in directory order.
QList<TTable> TablesOf(const QByteArray &Sfnt, quint32 &Version) {
    const auto *b = reinterpret_cast<const uchar *>(Sfnt.constData());
    Version = qFromBigEndian<quint32>(b);
    const int n = qFromBigEndian<quint16>(b + 4);
    QList<TTable> tables;
    for (int i = 0; i < n; ++i) {
        const uchar *e = b + 12 + 16 * i;
        const quint32 at = qFromBigEndian<quint32>(e + 8);
        const quint32 length = qFromBigEndian<quint32>(e + 12);
        tables.append({QByteArray(reinterpret_cast<const char *>(e), 4), Sfnt.mid(at, length)});
    }
    return tables;
}

QList<TTable> WithZeroTables(QList<TTable> Tables, const TTestWebFontKnobs &Knobs) {
    QList<TTable> out;
    for (const auto &[tag, size] : Knobs.ZeroTables)
        out.append({tag, QByteArray(qsizetype(size), '\0')});
    return out + Tables;
}

QByteArray Deflate(const QByteArray &Data) {
    uLongf size = compressBound(uLong(Data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(Data.constData()), uLong(Data.size()), 9);
    out.truncate(qsizetype(size));
    return out;
}

QByteArray Brotli(const QByteArray &Data) {
    size_t size = BrotliEncoderMaxCompressedSize(size_t(Data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_FONT, size_t(Data.size()),
                          reinterpret_cast<const uint8_t *>(Data.constData()), &size,
                          reinterpret_cast<uint8_t *>(out.data()));
    out.truncate(qsizetype(size));
    return out;
}

void PutBase128(QByteArray &B, quint32 V) {
    QByteArray bytes;
    do {
        bytes.prepend(char((V & 0x7F) | (bytes.isEmpty() ? 0 : 0x80)));
        V >>= 7;
    } while (V);
    B += bytes;
}

void Put255UShort(QByteArray &B, quint16 V) {
    if (V < 253) {
        Put8(B, quint8(V));
    } else {
        Put8(B, 253);
        OVPut16(B, V);
    }
}

// WOFF2's table directory entry: every tag written out (flags 63), its transform.
void PutWoff2Entry(QByteArray &Dir, const TTable &T, const TTestWebFontKnobs &Knobs,
                   quint32 &StreamLength) {
    const bool glyphs = T.Tag == "glyf" || T.Tag == "loca";
    int version = glyphs ? 3 : 0;
    std::optional<quint32> transformed;
    if (Knobs.Transform.contains(T.Tag)) {
        version = Knobs.Transform[T.Tag].first;
        transformed = Knobs.Transform[T.Tag].second;
    }
    const bool plain = glyphs ? version == 3 : version == 0;
    Put8(Dir, quint8(63 | (version << 6)));
    Dir += T.Tag;
    PutBase128(Dir, Knobs.ClaimedLength.value(T.Tag, quint32(T.Data.size())));
    if (!plain)
        PutBase128(Dir, transformed.value_or(quint32(T.Data.size())));
    StreamLength += quint32(T.Data.size());
}

QByteArray Woff2File(quint32 Flavor, const QList<TTable> &Tables, const QByteArray &Collection,
                     const TTestWebFontKnobs &Knobs) {
    QByteArray dir;
    QByteArray stream;
    quint32 streamLength = 0;
    for (const TTable &t : Tables) {
        PutWoff2Entry(dir, t, Knobs, streamLength);
        stream += t.Data;
    }
    QByteArray packed = Brotli(stream);
    if (Knobs.StreamDamageAt >= 0)
        for (qsizetype i = Knobs.StreamDamageAt; i < packed.size(); ++i)
            packed[i] = char(0xFF);
    packed.chop(std::min<qsizetype>(Knobs.CutStream, packed.size()));

    QByteArray out("wOF2");
    OVPut32(out, Flavor);
    const qsizetype lengthAt = out.size();
    OVPut32(out, 0); // length: filled in below
    OVPut16(out, Knobs.NumTables.value_or(quint16(Tables.size())));
    OVPut16(out, 0);
    OVPut32(out, 12 + 16 * quint32(Tables.size()) + streamLength); // totalSfntSize, roughly
    OVPut32(out, Knobs.PackedSize.value_or(quint32(packed.size())));
    OVPut16(out, 1);
    OVPut16(out, 0);
    for (int i = 0; i < 5; ++i)
        OVPut32(out, 0); // no metadata, no private data
    out += dir + Collection + packed;
    OVPad4(out);
    qToBigEndian<quint32>(quint32(out.size()), out.data() + lengthAt);
    if (Knobs.TruncateTo >= 0)
        out.truncate(Knobs.TruncateTo);
    return out;
}

} // namespace

QByteArray BuildWoff(const QByteArray &Sfnt, const TTestWebFontKnobs &Knobs) {
    quint32 flavor = 0;
    const QList<TTable> tables = WithZeroTables(TablesOf(Sfnt, flavor), Knobs);
    const int n = int(tables.size());
    QByteArray dir;
    QByteArray body;
    const quint32 first = 44 + 20 * quint32(n);
    for (const TTable &t : tables) {
        QByteArray data = Knobs.Stored ? t.Data : Deflate(t.Data);
        if (data.size() >= t.Data.size())
            data = t.Data; // stored when compressing would not make it smaller
        data.chop(std::min<qsizetype>(Knobs.CutTable.value(t.Tag), data.size()));
        dir += t.Tag;
        OVPut32(dir, first + quint32(body.size()));
        OVPut32(dir, quint32(data.size()));
        OVPut32(dir, Knobs.ClaimedLength.value(t.Tag, quint32(t.Data.size())));
        OVPut32(dir, 0); // origChecksum
        body += data;
        OVPad4(body);
    }
    QByteArray out("wOFF");
    OVPut32(out, flavor);
    OVPut32(out, first + quint32(body.size()));
    OVPut16(out, Knobs.NumTables.value_or(quint16(n)));
    OVPut16(out, 0);
    OVPut32(out, 12 + 16 * quint32(n)); // totalSfntSize: not read
    OVPut16(out, 1);
    OVPut16(out, 0);
    for (int i = 0; i < 5; ++i)
        OVPut32(out, 0);
    out += dir + body;
    if (Knobs.TruncateTo >= 0)
        out.truncate(Knobs.TruncateTo);
    return out;
}

QByteArray BuildWoff2(const QByteArray &Sfnt, const TTestWebFontKnobs &Knobs) {
    quint32 flavor = 0;
    const QList<TTable> tables = WithZeroTables(TablesOf(Sfnt, flavor), Knobs);
    return Woff2File(flavor, tables, {}, Knobs);
}

QByteArray BuildWoff2Collection(const QList<QByteArray> &Fonts) {
    QList<TTable> tables;
    QByteArray collection;
    OVPut32(collection, 0x00010000);
    Put255UShort(collection, quint16(Fonts.size()));
    for (const QByteArray &font : Fonts) {
        quint32 flavor = 0;
        const QList<TTable> own = TablesOf(font, flavor);
        Put255UShort(collection, quint16(own.size()));
        OVPut32(collection, flavor);
        // A member's loca follows its glyf in the file's directory, as decoders demand:
        // the two are stored, and shared with another member, as a pair.
        const auto tableOf = [&](const QByteArray &Tag) {
            for (const TTable &t : own)
                if (t.Tag == Tag)
                    return std::optional<TTable>(t);
            return std::optional<TTable>();
        };
        const std::optional<TTable> glyf = tableOf("glyf");
        const std::optional<TTable> loca = tableOf("loca");
        const auto same = [](const TTable &A, const TTable &B) {
            return A.Tag == B.Tag && A.Data == B.Data;
        };
        for (const TTable &t : own) {
            const bool paired = glyf && loca && (t.Tag == "glyf" || t.Tag == "loca");
            const TTable &first = paired ? *glyf : t;
            // A table another member has already is stored once.
            qsizetype index = -1;
            for (qsizetype i = 0; i < tables.size(); ++i)
                if (same(tables[i], first) &&
                    (!paired || (i + 1 < tables.size() && same(tables[i + 1], *loca))))
                    index = i;
            if (index < 0) {
                index = tables.size();
                tables << first;
                if (paired)
                    tables << *loca;
            }
            Put255UShort(collection, quint16(index + (paired && t.Tag == "loca" ? 1 : 0)));
        }
    }
    return Woff2File(0x74746366, tables, collection, {});
}
