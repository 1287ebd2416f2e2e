#include "fontlib/ovfoldercache.h"

#include "fontlib/ovcachestream.h"
#include "fontlib/ovfontrecordcodec.h"
#include "fontlib/parallel.h"
#include "platform/buildid.h"
#include "platform/checksum.h"
#include "platform/oslocale.h"

#include <cstring>

namespace {

// What an entry takes at least: its size, a name, a status, the outline mark, the read's
// flags and its count of faces.
constexpr qsizetype MinEntryBytes = 4 + 4 + (1 + 8 * 5) + 1 + 1 + 4;

void WriteStatus(TOVCacheWriter &Out, const TOVFileStatus &S) {
    Out.U8(quint8((S.Exists ? 1 : 0) | (S.Regular ? 2 : 0) | (S.Folder ? 4 : 0)));
    Out.U64(S.Size);
    Out.I64(S.ModifiedNs);
    Out.I64(S.ChangedNs);
    Out.U64(S.Inode);
    Out.U64(S.Device);
}

TOVFileStatus ReadStatus(TOVCacheReader &In) {
    TOVFileStatus s;
    const quint8 flags = In.U8();
    if (flags > 7)
        In.Fail();
    s.Exists = flags & 1;
    s.Regular = flags & 2;
    s.Folder = flags & 4;
    s.Size = In.U64();
    s.ModifiedNs = In.I64();
    s.ChangedNs = In.I64();
    s.Inode = In.U64();
    s.Device = In.U64();
    return s;
}

// Milliseconds of a time in nanoseconds, as the system's seconds and nanoseconds give
// them (the nanoseconds of a time before 1970 count forward from its second).
qint64 MSecsOf(qint64 Ns) {
    qint64 seconds = Ns / 1000000000;
    qint64 rest = Ns % 1000000000;
    if (rest < 0) {
        --seconds;
        rest += 1000000000;
    }
    return seconds * 1000 + rest / 1000000;
}

// A name of a file of the folder, as UTF-16: no folder in it, which would name a file
// elsewhere.
bool IsFileName(QByteArrayView Units) {
    const qsizetype n = Units.size() / 2;
    const auto unit = [&](qsizetype I) {
        return char16_t(quint8(Units[2 * I]) | (quint8(Units[2 * I + 1]) << 8));
    };
    if (n == 0 || (n == 1 && unit(0) == u'.') || (n == 2 && unit(0) == u'.' && unit(1) == u'.'))
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (unit(i) == u'/' || unit(i) == 0)
            return false;
    return true;
}

// The entry's name and key; In then stands at its read.
bool ReadEntryHead(TOVCacheReader &In, TOVCacheEntry &Entry) {
    Entry.NameUnits = In.TextBytes();
    Entry.Key.File = ReadStatus(In);
    Entry.Key.HasOutline = In.Bool();
    if (Entry.Key.HasOutline)
        Entry.Key.Outline = ReadStatus(In);
    return In.Ok() && IsFileName(Entry.NameUnits);
}

} // namespace

QString TOVCacheEntry::Name() const {
    QString name(NameUnits.size() / 2, Qt::Uninitialized);
    std::memcpy(name.data(), NameUnits.data(), size_t(NameUnits.size()));
    return name;
}

TOVCacheContext TOVCacheContext::Current() {
    return {OVProgramBuildId(), quint32(OVAnsiCodePage())};
}

std::optional<TOVFolderCache> TOVFolderCache::Parse(QByteArray Bytes, const QString &RealFolder,
                                                    const TOVCacheContext &Context) {
    if (Bytes.size() < HeaderSize || std::memcmp(Bytes.constData(), Magic, 8) != 0)
        return std::nullopt;
    TOVCacheReader header(QByteArrayView(Bytes).first(HeaderSize));
    header.Sub(8);
    const quint32 version = header.U32();
    const quint32 checksum = header.U32();
    const quint64 size = header.U64();
    if (version != TOVFontRecordCodec::Version || size != quint64(Bytes.size()))
        return std::nullopt;
    const QByteArrayView body = QByteArrayView(Bytes).sliced(HeaderSize);
    if (OVChecksum(body) != checksum)
        return std::nullopt;

    TOVCacheReader in(body);
    if (in.Bytes() != QByteArrayView(Context.Producer) || in.Text() != RealFolder ||
        in.U32() != Context.CodePage)
        return std::nullopt;
    TOVFolderCache cache;
    cache.FListed = in.Bool();
    const quint32 count = in.Count(MinEntryBytes);
    if (!in.Ok())
        return std::nullopt;
    // The entries are found one after the other, their heads read on every core.
    std::vector<TOVCacheEntry> entries(count);
    for (TOVCacheEntry &entry : entries) {
        const qsizetype start = in.Pos();
        const quint32 length = in.U32();
        in.Sub(length);
        if (!in.Ok())
            return std::nullopt;
        entry.Raw = body.sliced(start, in.Pos() - start);
    }
    if (!in.AtEnd())
        return std::nullopt;
    std::atomic<bool> bad = false;
    OVParallelChunks(entries.size(), [&](size_t From, size_t To) {
        for (size_t i = From; i < To && !bad; ++i) {
            TOVCacheEntry &entry = entries[i];
            TOVCacheReader e(entry.Raw.sliced(4));
            if (!ReadEntryHead(e, entry)) {
                bad = true;
                return;
            }
            entry.Read = entry.Raw.sliced(4 + e.Pos());
        }
    });
    if (bad)
        return std::nullopt;
    cache.FBytes = std::move(Bytes);
    cache.FEntries = std::move(entries);
    return cache;
}

QByteArray TOVFolderCache::EncodeEntry(const QString &Name, const TOVCacheKey &Key,
                                       const TOVFontFileRead &Read) {
    TOVCacheWriter out;
    const qsizetype length = out.Reserve32();
    out.Text(Name);
    WriteStatus(out, Key.File);
    out.Bool(Key.HasOutline);
    if (Key.HasOutline)
        WriteStatus(out, Key.Outline);
    if (!TOVFontRecordCodec::WriteRead(out, Read))
        return {};
    out.Fill32(length, quint32(out.Size() - 4));
    return std::move(out.Data());
}

QByteArray TOVFolderCache::Build(const QString &RealFolder, const TOVCacheContext &Context,
                                 bool Listed, const std::vector<QByteArrayView> &Entries) {
    TOVCacheWriter out;
    out.Data().append(Magic, 8);
    out.U32(TOVFontRecordCodec::Version);
    out.U32(0); // the checksum and the size, once known
    out.U64(0);
    out.Bytes(Context.Producer);
    out.Text(RealFolder);
    out.U32(Context.CodePage);
    out.Bool(Listed);
    out.U32(quint32(Entries.size()));
    qsizetype total = out.Size();
    for (const QByteArrayView &entry : Entries)
        total += entry.size();
    out.Data().reserve(total);
    for (const QByteArrayView &entry : Entries)
        out.Data().append(entry.data(), entry.size());
    QByteArray bytes = std::move(out.Data());
    const quint32 checksum = OVChecksum(QByteArrayView(bytes).sliced(HeaderSize));
    TOVCacheWriter header;
    header.U32(checksum);
    header.U64(quint64(bytes.size()));
    std::memcpy(bytes.data() + 12, header.Data().constData(), 12);
    return bytes;
}

int TOVFolderCache::Find(const QString &Name) const {
    if (FIndex.isEmpty() && !FEntries.empty()) {
        FIndex.reserve(qsizetype(FEntries.size()));
        for (size_t i = 0; i < FEntries.size(); ++i)
            FIndex.insert(FEntries[i].Name(), int(i));
    }
    return FIndex.value(Name, -1);
}

std::optional<TOVFontFileRead> TOVFolderCache::MakeRead(int Index, const QString &Path,
                                                        TOVTextPool *Pool) const {
    if (Index < 0 || Index >= int(FEntries.size()))
        return std::nullopt;
    const TOVCacheEntry &entry = FEntries[size_t(Index)];
    TOVCacheReader in(entry.Read);
    auto read = TOVFontRecordCodec::ReadRead(in, Path, MSecsOf(entry.Key.File.ModifiedNs), Pool);
    if (!read || !in.AtEnd())
        return std::nullopt;
    return read;
}
