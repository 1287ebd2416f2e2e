#pragma once
// TOVFolderCache: the cache file of one folder: for each font file of the folder, what
// it was when it was read (size, times, inode and device, and for a Type 1 metrics file
// those of its outline file) and what reading it gave (TOVFontRecordCodec).
//
// The file (numbers little-endian):
//   header   "OVFCACHE", version (u32), CRC-32 of everything after the header (u32),
//            size of the whole file (u64)
//   body     the program build that wrote it, the folder's real path, the ANSI code page
//            (Type 1 names are decoded in it), whether the entries are the folder's whole
//            listing in its order, the number of entries, the entries
//   entry    its size (u32), then the file name, its status, its outline's status and
//            the read; entries stand alone, so that an unchanged one is written again as
//            it is
//
// A file that is not exactly this (another version, another build, another folder,
// damaged, cut short, or lying in any count or length) gives no cache at all; an entry
// whose read does not parse gives no read, and its file is read instead.

#include "fontlib/ovcachestream.h"
#include "fontlib/ovfontlist.h"
#include "platform/filestatus.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// What must still hold for an entry to stand for its file.
struct TOVCacheKey {
    TOVFileStatus File;
    // A Type 1 metrics file is read with the outline file beside it, whose status is
    // taken too (Exists false: none was there).
    bool HasOutline = false;
    TOVFileStatus Outline;

    friend bool operator==(const TOVCacheKey &, const TOVCacheKey &) = default;
};

struct TOVCacheEntry {
    // The file's name in the folder, as it lies in the cache (UTF-16), made a text only
    // when asked: a hundred thousand of them would cost their allocations at every start.
    QByteArrayView NameUnits;
    QString Name() const;
    TOVCacheKey Key;
    QByteArrayView Raw;  // the whole entry, as it is written again
    QByteArrayView Read; // the read's part of it
};

// Whose cache a file may be: what else changes what the reader makes of the same file.
struct TOVCacheContext {
    QByteArray Producer; // the program build
    quint32 CodePage = 0;
    // The running program and the user's ANSI code page.
    static TOVCacheContext Current();
};

class TOVFolderCache {
public:
    static constexpr char Magic[] = "OVFCACHE";
    static constexpr qsizetype HeaderSize = 24;

    TOVFolderCache(TOVFolderCache &&) = default;
    TOVFolderCache &operator=(TOVFolderCache &&) = default;
    TOVFolderCache(const TOVFolderCache &) = delete;
    TOVFolderCache &operator=(const TOVFolderCache &) = delete;

    // Bytes as the cache of the folder RealFolder written in Context; none when they are
    // not one (see above).
    static std::optional<TOVFolderCache> Parse(QByteArray Bytes, const QString &RealFolder,
                                               const TOVCacheContext &Context);
    // The bytes of an entry for the file Name that Read came from, as it was (Key); empty
    // when the read cannot be kept (TOVFontRecordCodec::WriteRead).
    static QByteArray EncodeEntry(const QString &Name, const TOVCacheKey &Key,
                                  const TOVFontFileRead &Read);
    // The bytes of a cache file holding Entries (each as EncodeEntry made it, or the Raw
    // of an entry read) in their order.
    static QByteArray Build(const QString &RealFolder, const TOVCacheContext &Context, bool Listed,
                            const std::vector<QByteArrayView> &Entries);

    // The entries are the folder's font files in the order the folder listed them.
    bool Listed() const { return FListed; }
    const std::vector<TOVCacheEntry> &Entries() const { return FEntries; }
    // The entry of the file Name (compared exactly), or -1. Not on several threads at once.
    int Find(const QString &Name) const;
    // What reading the file Path (the folder's path as listed, "/", the entry's name) gave,
    // made from entry Index; none when the entry's read does not parse. Any thread.
    // Texts come from Pool when given.
    std::optional<TOVFontFileRead> MakeRead(int Index, const QString &Path,
                                            TOVTextPool *Pool = nullptr) const;
    qsizetype ByteSize() const { return FBytes.size(); }

private:
    TOVFolderCache() = default;

    QByteArray FBytes; // never changed: the entries point into it
    std::vector<TOVCacheEntry> FEntries;
    bool FListed = false;
    mutable QHash<QString, int> FIndex;
};
