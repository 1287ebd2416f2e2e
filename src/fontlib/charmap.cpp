#include "fontlib/charmap.h"

#include "fontlib/ovfontreader.h"

#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// A format 4 map's glyph array lies within 64 Ki entries of its segments; the other
// formats are read as far as their own length says, up to this.
constexpr qint64 MaxFormat4Bytes = 16 + 8 * 65536 + 2 * 65536;
constexpr qint64 MaxSubtableBytes = qint64(16) << 20;
constexpr int MaxEncodingRecords = 100;

enum class TKind { Ucs4, Unicode, Symbol, Other };

TKind KindOf(quint16 Platform, quint16 Encoding) {
    switch (Platform) {
    case 0: // Unicode: 4 and 6 reach beyond the Basic Multilingual Plane
        return Encoding == 4 || Encoding == 6 ? TKind::Ucs4 : TKind::Unicode;
    case 2: // ISO 10646
        return TKind::Unicode;
    case 3:
        return Encoding == 10  ? TKind::Ucs4
               : Encoding == 1 ? TKind::Unicode
               : Encoding == 0 ? TKind::Symbol
                               : TKind::Other;
    default:
        return TKind::Other;
    }
}

// The bytes of one subtable, each read checked against what was read.
class TBytes {
public:
    TBytes(const QByteArray &Data)
        : FData(reinterpret_cast<const uchar *>(Data.constData()))
        , FSize(Data.size()) {}
    bool Has(qint64 At, qint64 N) const { return At >= 0 && N >= 0 && At <= FSize - N; }
    quint8 U8(qint64 At) const { return Has(At, 1) ? FData[At] : 0; }
    quint16 U16(qint64 At) const { return Has(At, 2) ? qFromBigEndian<quint16>(FData + At) : 0; }
    quint32 U32(qint64 At) const { return Has(At, 4) ? qFromBigEndian<quint32>(FData + At) : 0; }
    qint64 Size() const { return FSize; }
    const uchar *Data() const { return FData; }

private:
    const uchar *FData;
    qint64 FSize;
};

// Collects ranges as they come: runs that follow each other are joined.
class TRanges {
public:
    void Add(quint32 First, quint32 Last) {
        if (First > Last || First > 0x10FFFF)
            return;
        Last = std::min<quint32>(Last, 0x10FFFF);
        if (!FOut.isEmpty()) {
            TOVCharRange &back = FOut.back();
            const quint32 backLast = back.First + back.Count - 1;
            if (First >= back.First && First <= backLast + 1) {
                if (Last > backLast)
                    back.Count = Last - back.First + 1;
                return;
            }
            if (First < back.First)
                FSorted = false;
        }
        FOut.append({char32_t(First), Last - First + 1});
    }
    static bool Matters(quint32, quint32) { return true; }
    void Clear() {
        FOut.clear();
        FSorted = true;
    }
    // Ascending, neither overlapping nor touching.
    QList<TOVCharRange> Take() {
        if (!FSorted) {
            std::sort(FOut.begin(), FOut.end(), [](const TOVCharRange &A, const TOVCharRange &B) {
                return A.First < B.First;
            });
            QList<TOVCharRange> merged;
            for (const TOVCharRange &r : std::as_const(FOut)) {
                const quint32 last = r.First + r.Count - 1;
                if (!merged.isEmpty() && r.First <= merged.back().First + merged.back().Count) {
                    TOVCharRange &back = merged.back();
                    back.Count = std::max(back.Count, last - back.First + 1);
                } else {
                    merged.append(r);
                }
            }
            FOut = std::move(merged);
        }
        return std::move(FOut);
    }

private:
    QList<TOVCharRange> FOut;
    bool FSorted = true;
};

// The language coverage's gathering of characters.
class TCoverage {
public:
    explicit TCoverage(TOVLanguageCoverage::TCharacters &Chars)
        : FChars(Chars) {}
    void Add(quint32 First, quint32 Last) { FChars.Add(First, Last); }
    bool Matters(quint32 First, quint32 Last) const { return FChars.Matters(First, Last); }
    void Clear() { FChars.Clear(); }

private:
    TOVLanguageCoverage::TCharacters &FChars;
};

// Passes runs on to Sink with the runs that follow each other joined, so that a map of
// many small groups makes few calls; and, for a symbol map, each code of U+F000..U+F0FF
// at U+0000..U+00FF too, as fontconfig counts a symbol font.
template <typename TSink> class TJoined {
public:
    TJoined(TSink &Sink, bool Symbol)
        : FSink(Sink)
        , FSymbol(Symbol) {}
    ~TJoined() { Flush(); }
    void Add(quint32 First, quint32 Last) {
        if (First > Last)
            return;
        if (FOpen && First >= FFirst && First <= FLast + 1) {
            FLast = std::max(FLast, Last);
            return;
        }
        Flush();
        FOpen = true;
        FFirst = First;
        FLast = Last;
    }
    bool Matters(quint32 First, quint32 Last) const {
        return FSink.Matters(First, Last) ||
               (FSymbol && First <= 0xF0FF && Last >= 0xF000 &&
                FSink.Matters(std::max<quint32>(First, 0xF000) - 0xF000,
                              std::min<quint32>(Last, 0xF0FF) - 0xF000));
    }

private:
    void Flush() {
        if (!FOpen)
            return;
        FOpen = false;
        FSink.Add(FFirst, FLast);
        if (FSymbol && FFirst <= 0xF0FF && FLast >= 0xF000)
            FSink.Add(std::max<quint32>(FFirst, 0xF000) - 0xF000,
                      std::min<quint32>(FLast, 0xF0FF) - 0xF000);
    }
    TSink &FSink;
    bool FSymbol;
    bool FOpen = false;
    quint32 FFirst = 0;
    quint32 FLast = 0;
};

// Each format's characters with a glyph; false for a subtable whose fixed parts are cut
// short or contradict themselves, which the engine does not take as a map.
template <typename TSink> bool ReadFormat0(const TBytes &B, TSink &Out) {
    if (!B.Has(6, 256))
        return false;
    for (quint32 c = 0; c < 256; ++c)
        if (B.U8(6 + c) != 0)
            Out.Add(c, c);
    return true;
}

template <typename TSink> bool ReadFormat4(const TBytes &B, TSink &Out) {
    const int segments = B.U16(6) / 2;
    const qint64 ends = 14, starts = 16 + 2 * qint64(segments);
    const qint64 deltas = starts + 2 * qint64(segments), offsets = deltas + 2 * qint64(segments);
    if (segments == 0 || !B.Has(offsets, 2 * qint64(segments)))
        return false;
    // The four arrays lie inside the bytes: read straight from them.
    const uchar *p = B.Data();
    for (int i = 0; i < segments; ++i) {
        const quint32 end = qFromBigEndian<quint16>(p + ends + 2 * i);
        const quint32 start = qFromBigEndian<quint16>(p + starts + 2 * i);
        const quint16 delta = qFromBigEndian<quint16>(p + deltas + 2 * i);
        const quint16 rangeOffset = qFromBigEndian<quint16>(p + offsets + 2 * i);
        if (start > end)
            return false; // the engine refuses such a map whole
        // The closing segment (U+FFFF) maps nothing a language uses; fonts often give it
        // a broken offset.
        const quint32 last = std::min<quint32>(end, 0xFFFE);
        if (start > last || rangeOffset == 0xFFFF)
            continue;
        if (rangeOffset == 0) {
            // Every code maps to (code + delta) mod 65536: glyph 0 for one code at most.
            const quint32 zero = (0x10000 - delta) & 0xFFFF;
            if (zero < start || zero > last) {
                Out.Add(start, last);
            } else {
                if (zero > start)
                    Out.Add(start, zero - 1);
                if (zero < last)
                    Out.Add(zero + 1, last);
            }
            continue;
        }
        if (!Out.Matters(start, last))
            continue; // no language needs these: their glyph entries are not looked at
        // The glyph array entry of each code, counted from the offset's own place; codes
        // whose entry lies past the table map to glyph 0. A code maps nowhere when its
        // entry is 0 or reaches glyph 0 with the delta.
        const qint64 first = offsets + 2 * i + rangeOffset;
        const qint64 inside = std::clamp<qint64>((B.Size() - first) / 2, 0, last - start + 1);
        const uchar *g = inside > 0 ? B.Data() + first : nullptr;
        const quint16 none = quint16(0x10000 - delta);
        // Mostly every code has a glyph: one pass over the raw entries (which the compiler
        // can do many at a time) tells, before the codes are looked at one by one.
        const quint16 noneRaw = qToBigEndian(none);
        bool clean = true;
        {
            // Four entries a step: a 16-bit lane is 0 exactly when the subtraction
            // borrows into its top bit where the lane's own top bit is clear.
            constexpr quint64 ones = 0x0001000100010001, tops = 0x8000800080008000;
            const quint64 pattern = noneRaw * ones;
            qint64 k = 0;
            for (; k + 4 <= inside && clean; k += 4) {
                quint64 v;
                std::memcpy(&v, g + 2 * k, 8);
                const quint64 x = v ^ pattern;
                clean = !(((v - ones) & ~v & tops) | ((x - ones) & ~x & tops));
            }
            for (; k < inside && clean; ++k) {
                quint16 raw;
                std::memcpy(&raw, g + 2 * k, 2);
                clean = raw != 0 && raw != noneRaw;
            }
        }
        if (clean) {
            if (inside > 0)
                Out.Add(start, start + quint32(inside) - 1);
            continue;
        }
        quint32 runFrom = start;
        for (qint64 k = 0; k < inside; ++k) {
            const quint16 glyph = qFromBigEndian<quint16>(g + 2 * k);
            if (glyph != 0 && glyph != none)
                continue;
            const quint32 c = start + quint32(k);
            if (c > runFrom)
                Out.Add(runFrom, c - 1);
            runFrom = c + 1;
        }
        const quint32 stop = start + quint32(inside);
        if (stop > runFrom)
            Out.Add(runFrom, stop - 1);
    }
    return true;
}

template <typename TSink> bool ReadFormat6(const TBytes &B, TSink &Out) {
    const quint32 firstCode = B.U16(6);
    const quint32 count = B.U16(8);
    if (!B.Has(10, 2 * qint64(count)))
        return false;
    for (quint32 i = 0; i < count; ++i)
        if (B.U16(10 + 2 * i) != 0)
            Out.Add(firstCode + i, firstCode + i);
    return true;
}

template <typename TSink> bool ReadFormat10(const TBytes &B, TSink &Out) {
    const quint32 firstCode = B.U32(12);
    const quint32 count = B.U32(16);
    if (!B.Has(20, 2 * qint64(count)) || firstCode > 0x10FFFF)
        return false;
    for (quint32 i = 0; i < count; ++i)
        if (B.U16(20 + 2 * qint64(i)) != 0)
            Out.Add(firstCode + i, firstCode + i);
    return true;
}

// Formats 12 (a glyph per code, counting up) and 13 (one glyph for the whole group). The
// largest maps (CJK fonts: some 15,000 groups) are read here, so the groups are walked
// straight from the bytes, their checks made once for the whole array.
template <typename TSink> bool ReadGroups(const TBytes &B, bool ManyToOne, TSink &Out) {
    const quint32 groups = B.U32(12);
    if (!B.Has(16, 12 * qint64(groups)))
        return false;
    const uchar *p = B.Data() + 16;
    quint32 previousEnd = 0;
    for (quint32 i = 0; i < groups; ++i, p += 12) {
        const quint32 start = qFromBigEndian<quint32>(p);
        const quint32 end = qFromBigEndian<quint32>(p + 4);
        const quint32 glyph = qFromBigEndian<quint32>(p + 8);
        // Groups must ascend without overlapping; the engine refuses a map that does not.
        if (start > end || (i > 0 && start <= previousEnd))
            return false;
        previousEnd = end;
        if (glyph != 0)
            Out.Add(start, end);
        else if (!ManyToOne && start < end)
            Out.Add(start + 1, end); // the first code of the group maps to glyph 0
    }
    return true;
}

// How many bytes of the subtable at Pos there are to read, from its header; 0 for a
// format that is not read.
qint64 SubtableBytes(TOVFontReader &In, qint64 Pos, qint64 End, quint16 &Format) {
    uchar head[8];
    if (!In.Seek(Pos) || !In.Read(head, sizeof head))
        return 0;
    Format = qFromBigEndian<quint16>(head);
    const qint64 room = End - Pos;
    switch (Format) {
    case 0:
        return std::min<qint64>(room, 6 + 256);
    case 4:
        // Its 16-bit length is wrong in fonts larger than it can say; the glyph array
        // is read as far as the table goes, as the engine reads it.
        return std::min(room, MaxFormat4Bytes);
    case 6:
        return std::min<qint64>(room, qFromBigEndian<quint16>(head + 2));
    case 10:
    case 12:
    case 13:
        return std::min({room, qint64(qFromBigEndian<quint32>(head + 4)), MaxSubtableBytes});
    default:
        return 0;
    }
}

// Reads the map chosen into Sink; false when the table holds none that can be read.
template <typename TSink> bool ReadMap(TOVFontReader &In, TOVTableSpan Cmap, TSink &Sink) {
    if (Cmap.Length < 4)
        return false;
    const TOVFontReader::TLimit limit(In, Cmap.Offset, Cmap.Length);
    const qint64 end = Cmap.Offset + Cmap.Length;
    quint16 header[2];
    if (!In.Seek(Cmap.Offset) || !In.U16Array(header, 2))
        return false;
    struct TRecord {
        TKind Kind;
        quint32 Offset;
    };
    TRecord records[MaxEncodingRecords];
    int count = 0;
    for (; count < std::min<int>(header[1], MaxEncodingRecords); ++count) {
        quint16 r[4]; // platformID, encodingID, offset (2 units)
        if (!In.U16Array(r, 4))
            break;
        records[count] = {KindOf(r[0], r[1]), (quint32(r[2]) << 16) | r[3]};
    }
    // The last map of the best kind first; a symbol map only where there is no Unicode one.
    TRecord order[MaxEncodingRecords];
    int tries = 0;
    for (const TKind kind : {TKind::Ucs4, TKind::Unicode, TKind::Symbol}) {
        if (kind == TKind::Symbol && tries > 0)
            break;
        for (int i = count - 1; i >= 0; --i)
            if (records[i].Kind == kind)
                order[tries++] = records[i];
    }
    thread_local QByteArray bytes;
    // What a hostile map made the buffer hold is given back, not kept for the thread.
    const auto release = qScopeGuard([] {
        if (bytes.capacity() > (qsizetype(1) << 20))
            bytes = QByteArray();
    });
    for (int t = 0; t < tries; ++t) {
        const TRecord &r = order[t];
        const qint64 pos = Cmap.Offset + r.Offset;
        quint16 format = 0;
        const qint64 n = SubtableBytes(In, pos, end, format);
        if (n <= 0)
            continue;
        bytes.resize(n);
        if (!In.Seek(pos) || !In.Read(bytes.data(), n))
            continue;
        const TBytes b(bytes);
        bool read = false;
        {
            TJoined joined(Sink, r.Kind == TKind::Symbol);
            switch (format) {
            case 0:
                read = ReadFormat0(b, joined);
                break;
            case 4:
                read = ReadFormat4(b, joined);
                break;
            case 6:
                read = ReadFormat6(b, joined);
                break;
            case 10:
                read = ReadFormat10(b, joined);
                break;
            case 12:
            case 13:
                read = ReadGroups(b, format == 13, joined);
                break;
            default:
                break;
            }
        }
        if (read)
            return true;
        // A map is refused only once read through (rarely): what it gave goes.
        Sink.Clear();
    }
    return false;
}

} // namespace

std::optional<QList<TOVCharRange>> OVReadCharacterMap(TOVFontReader &In, TOVTableSpan Cmap) {
    TRanges ranges;
    if (!ReadMap(In, Cmap, ranges))
        return std::nullopt;
    return ranges.Take();
}

std::optional<quint32> OVReadCodePages(TOVFontReader &In, TOVTableSpan OS2) {
    // version at 0, ulCodePageRange1 at 78 (version 1 on)
    if (OS2.Length < 82)
        return std::nullopt;
    const TOVFontReader::TLimit limit(In, OS2.Offset, OS2.Length);
    if (!In.Seek(OS2.Offset))
        return std::nullopt;
    const auto version = In.U16();
    if (!version || *version < 1 || *version == 0xFFFF || !In.Seek(OS2.Offset + 78))
        return std::nullopt;
    return In.U32();
}

TOVLanguageSet OVReadLanguageCoverage(TOVFontReader &In, TOVTableSpan Cmap,
                                      std::optional<quint32> CodePages) {
    const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
    TOVLanguageCoverage::TCharacters chars(coverage);
    TCoverage sink(chars);
    if (!ReadMap(In, Cmap, sink))
        return {};
    return coverage.Covered(chars, CodePages);
}
