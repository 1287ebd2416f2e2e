#pragma once
// TOVCachedReadAhead: TOVFontReadAhead through the font record cache. A path whose
// folder's cache holds an entry that still stands for the file (the same size, times,
// inode and device, and for a Type 1 metrics file the same outline file) is made from the
// entry; the others are read on the read-ahead's threads, which also write their entries.
// What each path gives is what reading it would give, in the order of the paths. Save
// then hands each folder's entries to the cache's writer.

#include "fontlib/ovfontcache.h"
#include "fontlib/ovfontreadahead.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class TOVCachedReadAhead {
public:
    // The caches of folders read already, by folder (as the paths name it).
    using TLoaded = QHash<QString, std::shared_ptr<const TOVFolderCache>>;

    // Reads Paths. Statuses: the status of each path as the folder listing took it at
    // LookedAtNs (empty: taken here, on several threads). Listed: the folders whose whole
    // listings, in order, Paths holds (their caches are written as listings, also an
    // empty one). Loaded: caches read already, and where the ones read here are put.
    // Looking up and making the entries takes place here, on several threads; it waits on
    // the disk, so a window does it aside.
    TOVCachedReadAhead(TOVFontCache Cache, const QStringList &Paths,
                       std::vector<TOVFileStatus> Statuses = {}, qint64 LookedAtNs = 0,
                       const QStringList &Listed = {}, TLoaded *Loaded = nullptr);
    // Every font file of Folders as their caches last listed them, made from the cache
    // alone, without looking at a file; none when a folder has no cache of its whole
    // listing or an entry does not parse. Loaded receives the caches read.
    static std::unique_ptr<TOVCachedReadAhead>
    FromListings(TOVFontCache Cache, const QStringList &Folders, TLoaded *Loaded = nullptr);
    ~TOVCachedReadAhead();
    TOVCachedReadAhead(const TOVCachedReadAhead &) = delete;
    TOVCachedReadAhead &operator=(const TOVCachedReadAhead &) = delete;

    // What path Index gave, as TOVFontReadAhead::Take.
    std::optional<TOVFontFileRead> Take(int Index, int WaitMs);
    const QStringList &Paths() const { return FPaths; }
    // What held for path Index when it was made or looked at.
    const TOVCacheKey &Key(int Index) const { return FInfo[size_t(Index)].Key; }
    // The paths taken from the cache.
    int Cached() const { return FCachedCount; }
    // Writes the caches of the folders of the paths taken so far, in the background, not
    // before DelayMs (TOVFontCache::Write).
    void Save(int DelayMs = 0);

    // The folder part of a path and its name, as a folder listing joins them; a folder as
    // the paths of its listing name it.
    static QString FolderOf(const QString &Path);
    static QString FolderKey(const QString &Folder);
    static QString NameOf(const QString &Path);
    static QString PathIn(const QString &Folder, const QString &Name);
    // What must hold for an entry of Path to count now, given its own status.
    static TOVCacheKey KeyOf(const QString &Path, const TOVFileStatus &Status);

private:
    explicit TOVCachedReadAhead(TOVFontCache Cache);
    // The entries that still stand for their files made on every core; the rest read.
    void MakeAndRead();

    struct TPath {
        int Folder = -1; // in FFolders
        TOVCacheKey Key;
        int Entry = -1; // the entry that stands for it, or -1
        int Ahead = -1; // its index in the read-ahead, or -1
    };
    // For each folder: whether its cache stands as it is.
    std::vector<char> UnchangedFolders() const;

    struct TFolder {
        QString Path;
        std::shared_ptr<const TOVFolderCache> Cache;
        bool Listed = false;
    };

    TOVFontCache FCache;
    QStringList FPaths;
    qint64 FLookedAtNs = 0;
    std::vector<TPath> FInfo;
    std::vector<TFolder> FFolders;
    std::vector<std::optional<TOVFontFileRead>> FMade;
    // The entries of the files read, written by the reading threads before they hand a
    // file over.
    std::shared_ptr<std::vector<QByteArray>> FEncoded;
    std::unique_ptr<TOVFontReadAhead> FReader;
    int FTaken = 0;
    int FCachedCount = 0;
};
