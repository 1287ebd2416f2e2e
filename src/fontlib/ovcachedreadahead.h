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
    // listing, in order, Paths holds (their caches are written as listings). Loaded:
    // caches read already, and where the ones read here are put. The work of looking up
    // and making the entries is done here, on several threads.
    TOVCachedReadAhead(const TOVFontCache &Cache, const QStringList &Paths,
                       std::vector<TOVFileStatus> Statuses = {}, qint64 LookedAtNs = 0,
                       QSet<QString> Listed = {}, TLoaded *Loaded = nullptr);
    ~TOVCachedReadAhead();
    TOVCachedReadAhead(const TOVCachedReadAhead &) = delete;
    TOVCachedReadAhead &operator=(const TOVCachedReadAhead &) = delete;

    // What path Index gave, as TOVFontReadAhead::Take.
    std::optional<TOVFontFileRead> Take(int Index, int WaitMs);
    // The paths taken from the cache.
    int Cached() const { return FCachedCount; }
    // Every path taken from the cache, its entry unchanged and in the order of the cache's
    // listing (nothing to write).
    bool Unchanged() const;
    // Writes the caches of the folders of the paths taken so far, in the background.
    void Save();

    // The folder part of a path and its name, as a folder listing joins them.
    static QString FolderOf(const QString &Path);
    static QString NameOf(const QString &Path);
    static QString PathIn(const QString &Folder, const QString &Name);
    // What must hold for an entry of Path to count now, given its own status.
    static TOVCacheKey KeyOf(const QString &Path, const TOVFileStatus &Status);

private:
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

    const TOVFontCache &FCache;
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
