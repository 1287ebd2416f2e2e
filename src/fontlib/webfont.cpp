#include "fontlib/webfont.h"

#include "fontlib/ovfonterror.h"
#include "fontlib/ovfontreader.h"
#include "fontlib/sfntbytes.h"
#include "platform/decompress.h"
#include "platform/fontformat.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {

using TStream = TOVDecompressStream;

constexpr quint32 Tag(const char (&T)[5]) {
    return (quint32(uchar(T[0])) << 24) | (quint32(uchar(T[1])) << 16) |
           (quint32(uchar(T[2])) << 8) | quint32(uchar(T[3]));
}

constexpr quint32 CollectionTag = Tag("ttcf");
constexpr int MinTables = 5;
constexpr int MaxTables = 60;
// A WOFF2 collection lists the tables of all its members in one directory.
constexpr int MaxCollectionTables = MaxTables * TOVCollectionHeader::MaxMembers;

// How much of a table the image keeps: 0 for a table the records are not made from.
qint64 WantedBytes(quint32 TableTag) {
    switch (TableTag) {
    case Tag("name"):
        return OVWebNameBytes;
    case Tag("cmap"):
        return OVWebCmapBytes;
    case Tag("head"):
        return OVWebHeadBytes;
    case Tag("OS/2"):
        return OVWebOS2Bytes;
    case Tag("fvar"):
    case Tag("STAT"):
        return OVWebVariationBytes;
    case Tag("GSUB"):
    case Tag("GPOS"):
        return OVWebLayoutBytes;
    default:
        return 0;
    }
}

// One table of the wrapped font and the bytes decoded of it (none: left out).
struct TTable {
    quint32 Tag = 0;
    QByteArray Data;
    bool Kept = false;
};

// The sfnt header and directory of a font of Count tables at image position Base, whose
// entries point at Tables[Index[i]] laid out at DataAt[...].
void PutFont(QByteArray &Out, quint32 Flavor, const QList<int> &Index, const QList<TTable> &Tables,
             const QList<quint32> &DataAt) {
    OVPut32(Out, Flavor);
    OVPut16(Out, quint16(Index.size()));
    OVPut16(Out, 0); // searchRange, entrySelector, rangeShift: the reader does not use them
    OVPut16(Out, 0);
    OVPut16(Out, 0);
    for (const int i : Index) {
        const bool known = i >= 0 && i < Tables.size();
        const TTable *t = known ? &Tables[i] : nullptr;
        OVPut32(Out, t ? t->Tag : 0);
        OVPut32(Out, 0); // checksum
        OVPut32(Out, t && t->Kept ? DataAt[i] : 0);
        OVPut32(Out, t && t->Kept ? quint32(t->Data.size()) : 0);
    }
}

// The image of one font: header, directory of every table, then the kept tables' bytes.
QByteArray FontImage(quint32 Flavor, const QList<TTable> &Tables) {
    QList<int> index;
    for (int i = 0; i < Tables.size(); ++i)
        index << i;
    QList<quint32> at(Tables.size(), 0);
    quint32 pos = 12 + 16 * quint32(Tables.size());
    for (int i = 0; i < Tables.size(); ++i) {
        if (!Tables[i].Kept)
            continue;
        at[i] = pos;
        pos += (quint32(Tables[i].Data.size()) + 3) & ~3u;
    }
    QByteArray out;
    PutFont(out, Flavor, index, Tables, at);
    for (const TTable &t : Tables) {
        if (!t.Kept)
            continue;
        out += t.Data;
        OVPad4(out);
    }
    return out;
}

// Decodes the first Want bytes of a zlib stream that claims to expand to Length bytes.
// When Want covers all of it, the stream must end there exactly.
std::optional<QByteArray> Inflate(const QByteArray &Packed, qint64 Length, qint64 Want) {
    TStream stream(TStream::TKind::Zlib, Packed);
    QByteArray out(Want, Qt::Uninitialized);
    if (stream.Read(out.data(), Want) != Want)
        return std::nullopt; // shorter than claimed, cut off or invalid
    if (Want == Length) {
        // Longer than claimed: one byte more must not come.
        char extra;
        if (stream.Read(&extra, 1) != 0 || stream.State() != TStream::TState::Finished)
            return std::nullopt;
    }
    return out;
}

// The fixed header of a WOFF or WOFF2 file, Size bytes from its Signature on; false for
// a file shorter than that or of another kind.
bool ReadHeader(TOVFontReader &In, uchar *Header, qint64 Size, quint32 Signature,
                TOVWebFontImage &Image) {
    if (!In.Seek(0) || !In.Read(Header, Size) || qFromBigEndian<quint32>(Header) != Signature)
        return false;
    Image.Flavor = qFromBigEndian<quint32>(Header + 4);
    return true;
}

TOVWebFontResult DecodeWoff(TOVFontReader &In, TOVWebFontImage &Image) {
    // signature, flavor, length, numTables, reserved, totalSfntSize, version (2 x 2),
    // metadata (3 x 4), private data (2 x 4)
    uchar header[44];
    if (!ReadHeader(In, header, sizeof header, Tag("wOFF"), Image))
        return TOVWebFontResult::HeaderCut;
    const int count = qFromBigEndian<quint16>(header + 12);
    if (count < MinTables || count > MaxTables)
        return TOVWebFontResult::TableCount;

    QList<TTable> tables;
    for (int i = 0; i < count; ++i) {
        uchar entry[20]; // tag, offset, compLength, origLength, origChecksum
        TTable &t = tables.emplace_back();
        if (!In.Seek(44 + 20 * i) || !In.Read(entry, sizeof entry))
            continue; // a directory cut short: the table is not there
        t.Tag = qFromBigEndian<quint32>(entry);
        const quint32 offset = qFromBigEndian<quint32>(entry + 4);
        const quint32 packed = qFromBigEndian<quint32>(entry + 8);
        const quint32 length = qFromBigEndian<quint32>(entry + 12);
        const qint64 want = std::min<qint64>(WantedBytes(t.Tag), length);
        // A table cannot shrink when it is stored; stored ones are kept as they are.
        if (want == 0 || packed > length || packed > In.Size() || offset > In.Size() - packed)
            continue;
        if (packed == length) {
            t.Data.resize(want);
            t.Kept = In.Seek(offset) && In.Read(t.Data.data(), want);
            continue;
        }
        QByteArray bytes(packed, Qt::Uninitialized);
        if (!In.Seek(offset) || !In.Read(bytes.data(), packed))
            continue;
        if (auto data = Inflate(bytes, length, want)) {
            t.Data = std::move(*data);
            t.Kept = true;
        }
    }
    Image.Bytes = FontImage(Image.Flavor, tables);
    return TOVWebFontResult::Ok;
}

// The tags WOFF2 names by the six low bits of an entry's flags.
constexpr quint32 KnownTags[63] = {
    Tag("cmap"), Tag("head"), Tag("hhea"), Tag("hmtx"), Tag("maxp"), Tag("name"), Tag("OS/2"),
    Tag("post"), Tag("cvt "), Tag("fpgm"), Tag("glyf"), Tag("loca"), Tag("prep"), Tag("CFF "),
    Tag("VORG"), Tag("EBDT"), Tag("EBLC"), Tag("gasp"), Tag("hdmx"), Tag("kern"), Tag("LTSH"),
    Tag("PCLT"), Tag("VDMX"), Tag("vhea"), Tag("vmtx"), Tag("BASE"), Tag("GDEF"), Tag("GPOS"),
    Tag("GSUB"), Tag("EBSC"), Tag("JSTF"), Tag("MATH"), Tag("CBDT"), Tag("CBLC"), Tag("COLR"),
    Tag("CPAL"), Tag("SVG "), Tag("sbix"), Tag("acnt"), Tag("avar"), Tag("bdat"), Tag("bloc"),
    Tag("bsln"), Tag("cvar"), Tag("fdsc"), Tag("feat"), Tag("fmtx"), Tag("fvar"), Tag("gvar"),
    Tag("hsty"), Tag("just"), Tag("lcar"), Tag("mort"), Tag("morx"), Tag("opbd"), Tag("prop"),
    Tag("trak"), Tag("Zapf"), Tag("Silf"), Tag("Glat"), Tag("Gloc"), Tag("Feat"), Tag("Sill"),
};

// UIntBase128: at most five bytes of seven bits each, no leading zeros, within 32 bits.
std::optional<quint32> ReadBase128(TOVFontReader &In) {
    quint32 value = 0;
    for (int i = 0; i < 5; ++i) {
        const auto b = In.U8();
        if (!b || (i == 0 && *b == 0x80) || (value & 0xFE000000u))
            return std::nullopt;
        value = (value << 7) | (*b & 0x7F);
        if (!(*b & 0x80))
            return value;
    }
    return std::nullopt;
}

// 255UInt16: one byte, or a marker byte and one or two more.
std::optional<quint16> Read255UShort(TOVFontReader &In) {
    const auto code = In.U8();
    if (!code)
        return std::nullopt;
    switch (*code) {
    case 253:
        return In.U16();
    case 254:
        if (const auto b = In.U8())
            return quint16(*b + 253 * 2);
        return std::nullopt;
    case 255:
        if (const auto b = In.U8())
            return quint16(*b + 253);
        return std::nullopt;
    default:
        return *code;
    }
}

struct TWoff2Entry {
    quint32 Tag = 0;
    qint64 Start = 0;  // in the decoded stream
    qint64 Length = 0; // in the stream: the transformed length where transformed
    bool Plain = true; // stored as the table itself (null transform)
};

// The WOFF2 stream decoded table by table, keeping the first bytes of the wanted ones.
void DecodeWoff2Tables(const QByteArray &Packed, const QList<TWoff2Entry> &Entries,
                       QList<TTable> &Tables) {
    // Wanted: (entry, bytes kept), in stream order; the stream is decoded up to the end of
    // the last one.
    qint64 end = 0;
    for (int i = 0; i < Entries.size(); ++i) {
        const TWoff2Entry &e = Entries[i];
        Tables[i].Tag = e.Tag;
        const qint64 want = std::min(WantedBytes(e.Tag), e.Length);
        if (want > 0 && e.Plain)
            end = std::max(end, e.Start + want);
    }
    const qint64 limit =
        std::min(OVWebMaxStream, OVWebMaxExpansion * std::max<qint64>(Packed.size(), 1024));
    if (end == 0 || end > limit)
        return;

    TStream stream(TStream::TKind::Brotli, Packed);
    QList<int> order;
    for (int i = 0; i < Entries.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int A, int B) { return Entries[A].Start < Entries[B].Start; });
    for (const int i : order) {
        const TWoff2Entry &e = Entries[i];
        const qint64 want = std::min(WantedBytes(e.Tag), e.Length);
        if (want == 0 || !e.Plain || e.Start < stream.Produced())
            continue;
        const qint64 skip = e.Start - stream.Produced();
        if (stream.Read(nullptr, skip) != skip)
            return; // the stream ended before this table
        QByteArray data(want, Qt::Uninitialized);
        if (stream.Read(data.data(), want) != want)
            return;
        Tables[i].Data = std::move(data);
        Tables[i].Kept = true;
    }
}

TOVWebFontResult DecodeWoff2(TOVFontReader &In, TOVWebFontImage &Image) {
    // signature, flavor, length, numTables, reserved, totalSfntSize, totalCompressedSize,
    // version (2 x 2), metadata (3 x 4), private data (2 x 4)
    uchar header[48];
    if (!ReadHeader(In, header, sizeof header, Tag("wOF2"), Image))
        return TOVWebFontResult::HeaderCut;
    const bool collection = Image.Flavor == CollectionTag;
    const int count = qFromBigEndian<quint16>(header + 12);
    const quint32 packedSize = qFromBigEndian<quint32>(header + 20);
    if (count < (collection ? 1 : MinTables) ||
        count > (collection ? MaxCollectionTables : MaxTables))
        return TOVWebFontResult::TableCount;

    QList<TWoff2Entry> entries;
    qint64 start = 0;
    bool directory = true;
    for (int i = 0; i < count && directory; ++i) {
        const auto flags = In.U8();
        if (!flags) {
            directory = false;
            break;
        }
        TWoff2Entry e;
        const int known = *flags & 0x3F;
        if (known == 63) {
            const auto tag = In.U32();
            directory = bool(tag);
            e.Tag = tag.value_or(0);
        } else {
            e.Tag = KnownTags[known];
        }
        const int transform = *flags >> 6;
        // glyf and loca are transformed unless their version is 3; every other table
        // unless its version is 0.
        const bool glyphs = e.Tag == Tag("glyf") || e.Tag == Tag("loca");
        e.Plain = glyphs ? transform == 3 : transform == 0;
        const auto length = ReadBase128(In);
        std::optional<quint32> transformed;
        if (!e.Plain)
            transformed = ReadBase128(In);
        if (!directory || !length || (!e.Plain && !transformed)) {
            directory = false;
            break;
        }
        e.Start = start;
        e.Length = e.Plain ? *length : *transformed;
        start += e.Length;
        entries << e;
    }
    // Without the whole directory nothing can be found in the stream.
    if (!directory)
        return TOVWebFontResult::HeaderCut;

    // A collection's members: the tables of each, as indexes into the directory.
    struct TMember {
        quint32 Flavor = 0;
        int Claimed = 0; // tables the member claims
        QList<int> Index;
    };
    QList<TMember> members;
    if (collection) {
        const auto version = In.U32();
        const auto fonts = Read255UShort(In);
        if (!version || !fonts)
            return TOVWebFontResult::HeaderCut;
        for (int f = 0; f < *fonts; ++f) {
            const auto tables = Read255UShort(In);
            const auto flavor = In.U32();
            if (!tables || !flavor)
                return TOVWebFontResult::HeaderCut;
            QList<int> index;
            for (int t = 0; t < *tables; ++t) {
                const auto i = Read255UShort(In);
                if (!i)
                    return TOVWebFontResult::HeaderCut;
                // Only the members the collection reader reads, and no more indexes than
                // a font may have tables: the rest is only walked past.
                if (f < TOVCollectionHeader::MaxMembers && index.size() <= MaxTables)
                    index << int(*i);
            }
            if (f < TOVCollectionHeader::MaxMembers)
                members.push_back({*flavor, *tables, index});
        }
    }

    const qint64 at = In.Pos();
    QList<TTable> tables(entries.size());
    if (packedSize <= In.Size() && at <= In.Size() - packedSize) {
        QByteArray packed(packedSize, Qt::Uninitialized);
        if (In.Read(packed.data(), packedSize))
            DecodeWoff2Tables(packed, entries, tables);
    }

    if (!collection) {
        Image.Bytes = FontImage(Image.Flavor, tables);
        return TOVWebFontResult::Ok;
    }

    // A collection file: its header, each member's header and directory (none for a
    // member claiming more tables than a font may have: the reader refuses it by its
    // count), then the kept tables, shared by the members that list them.
    const auto blockSize = [](const TMember &M) {
        return 12 + (M.Claimed <= MaxTables ? 16 * quint32(M.Claimed) : 0);
    };
    quint32 pos = 12 + 4 * quint32(members.size());
    QList<quint32> memberAt;
    for (const TMember &m : members) {
        memberAt << pos;
        pos += blockSize(m);
    }
    QList<quint32> dataAt(tables.size(), 0);
    for (int i = 0; i < tables.size(); ++i) {
        if (!tables[i].Kept)
            continue;
        dataAt[i] = pos;
        pos += (quint32(tables[i].Data.size()) + 3) & ~3u;
    }
    QByteArray &out = Image.Bytes;
    out = "ttcf";
    OVPut32(out, 0x00010000);
    OVPut32(out, quint32(members.size()));
    for (const quint32 at : memberAt)
        OVPut32(out, at);
    for (const TMember &m : members) {
        if (m.Claimed <= MaxTables) {
            PutFont(out, m.Flavor, m.Index, tables, dataAt);
        } else {
            OVPut32(out, m.Flavor);
            OVPut16(out, quint16(m.Claimed));
            out.append(6, '\0');
        }
    }
    for (const TTable &t : tables) {
        if (!t.Kept)
            continue;
        out += t.Data;
        OVPad4(out);
    }
    return TOVWebFontResult::Ok;
}

} // namespace

TOVWebFontResult OVDecodeWebFont(TOVFontReader &File, bool Woff2, TOVWebFontImage &Image) {
    Image = {};
    return Woff2 ? DecodeWoff2(File, Image) : DecodeWoff(File, Image);
}

quint32 OVWebFontFlavor(TOVFontReader &File) {
    uchar head[8];
    if (!File.Seek(0) || !File.Read(head, sizeof head))
        return 0;
    const quint32 signature = qFromBigEndian<quint32>(head);
    if (signature != Tag("wOFF") && signature != Tag("wOF2"))
        return 0;
    return qFromBigEndian<quint32>(head + 4);
}

void OVOpenWebFontImage(const QString &FileName, bool Woff2, TOVFontReader &File,
                        TOVFontReader &Image) {
    TOVWebFontImage image;
    switch (OVDecodeWebFont(File, Woff2, image)) {
    case TOVWebFontResult::HeaderCut:
        throw EOVFontError(2, FileName, QStringLiteral("Failed to read TTF header!"));
    case TOVWebFontResult::TableCount:
        throw EOVFontError(
            4, FileName,
            QStringLiteral("Invalid Header Information!!! the number of table is invalid"));
    case TOVWebFontResult::Ok:
        break;
    }
    Image.OpenImage(std::move(image.Bytes), File);
}
