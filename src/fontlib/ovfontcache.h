#pragma once
// TOVFontCache: the folder of the font record cache, one file per font folder
// (TOVFolderCache) named by a hash of the folder's real path, as fontconfig keeps its
// caches. Everything in it can be made again from the font files: a file that is missing,
// of another version or build, damaged or hostile is passed over and written anew, and
// the folder may be removed at any time.
//
// Files are written one at a time on a thread of the cache's own, each whole or not at
// all (platform/atomicfile); two programs writing the same file leave one of the two
// versions. Nothing waits for that thread but WaitForWrites.

#include "fontlib/ovfoldercache.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TOVFontCache {
public:
    // Folder: where the cache files lie; empty for no cache at all.
    explicit TOVFontCache(QString Folder = {});

    // Where a program in ProgramFolder whose user data lie in DataFolder (GetUserDataFolder)
    // keeps its cache: "cache" in a portable copy's data folder, else "orvelfont" in the
    // user's cache folder ($XDG_CACHE_HOME, by default ~/.cache).
    static QString DefaultFolder(const QString &ProgramFolder, const QString &DataFolder);
    static QString DefaultFolder(const QString &ProgramFolder);

    bool Enabled() const { return !FFolder.isEmpty(); }
    const QString &Folder() const { return FFolder; }
    // The real path of a font folder (links resolved), as its cache is named and marked.
    static QString RealFolder(const QString &Folder);
    // The cache file of the folder whose real path is RealFolder.
    QString FileOf(const QString &RealFolder) const;

    // The cache of the font folder Folder (its path as the library holds it), from one
    // read of its file; none when there is no cache to use.
    std::shared_ptr<const TOVFolderCache> Load(const QString &Folder) const;
    // The number of files the cache of Folder's whole listing holds, from the first bytes
    // of its file alone (unchecked: for a count shown until the folder is looked at);
    // none without such a cache.
    std::optional<int> ListedCount(const QString &Folder) const;

    // One entry to write: new bytes (TOVFolderCache::EncodeEntry), or the entry Old of
    // the cache that was read (TOVCacheEntry::Raw) when its file did not change.
    struct TItem {
        QString Name;
        TOVCacheKey Key;
        QByteArray Bytes;
        int Old = -1;
    };
    struct TWrite {
        QString RealFolder;
        // Items are the folder's whole listing, in its order: they replace what the file
        // held. Otherwise they are merged into what it holds then (a set's files, say):
        // each replaces the entry of its name or is added, and Gone drops entries.
        bool Listed = false;
        std::vector<TItem> Items;
        QStringList Gone;
        std::shared_ptr<const TOVFolderCache> Old;
        // When the files were looked at: an entry whose file changed within SettleNs before
        // then might change again unseen (a time stamp counts in steps of up to two
        // seconds), so it is left out and its file read again next time.
        qint64 LookedAtNs = 0;
    };
    // Writes in the background, after what was asked before, and not before DelayMs have
    // passed (unless WaitForWrites is waiting): a window writes once its start is over.
    void Write(TWrite Work, int DelayMs = 0) const;
    // Removes every cache file (in the background, after what was asked before).
    void Clear() const;
    // Removes, in the background, the cache of every folder but those of Keep (paths as
    // the library holds them).
    void Prune(const QStringList &Keep) const;

    // Waits at most Ms milliseconds for everything asked so far, delayed writes done at
    // once; true when it was done.
    static bool WaitForWrites(int Ms);

    // The time an entry's file must have stood unchanged before it was looked at: longer
    // than the coarsest step of a file time (two seconds on FAT).
    static constexpr qint64 DefaultSettleNs = qint64(3) * 1000000000;
    static qint64 SettleNs();
    // Tests look at files they have just written: they set it to 0 (so does the
    // environment variable OV_FONT_CACHE_SETTLE_MS, for programs they start).
    static void SetSettleNs(qint64 Ns);

private:
    static void Enqueue(std::function<void()> Job, int DelayMs = 0);
    void WriteNow(const TWrite &Work) const;

    QString FFolder;
};
