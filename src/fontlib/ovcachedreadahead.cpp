#include "fontlib/ovcachedreadahead.h"

#include "fontlib/ovfontrecordcodec.h"
#include "fontlib/parallel.h"
#include "platform/fonttable.h"
#include "platform/textcompare.h"

QString TOVCachedReadAhead::FolderOf(const QString &Path) {
    const qsizetype slash = Path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : Path.left(slash);
}

QString TOVCachedReadAhead::FolderKey(const QString &Folder) {
    return FolderOf(PathIn(Folder, QStringLiteral("x")));
}

QString TOVCachedReadAhead::NameOf(const QString &Path) {
    return Path.mid(Path.lastIndexOf(u'/') + 1);
}

QString TOVCachedReadAhead::PathIn(const QString &Folder, const QString &Name) {
    // As a folder listing joins them (QDirIterator): one "/" between.
    return Folder.endsWith(u'/') ? Folder + Name : Folder + u'/' + Name;
}

TOVCacheKey TOVCachedReadAhead::KeyOf(const QString &Path, const TOVFileStatus &Status) {
    TOVCacheKey key;
    key.File = Status;
    if (GetFontFileFormat(Path) == TFontFileFormat::ffType1) {
        key.HasOutline = true;
        key.Outline = OVFileStatus(TOVFontRecordCodec::OutlineOf(Path));
    }
    return key;
}

TOVCachedReadAhead::TOVCachedReadAhead(TOVFontCache Cache, const QStringList &Paths,
                                       std::vector<TOVFileStatus> Statuses, qint64 LookedAtNs,
                                       const QStringList &Listed, TLoaded *Loaded)
    : FCache(std::move(Cache))
    , FPaths(Paths)
    , FLookedAtNs(LookedAtNs)
    , FInfo(size_t(Paths.size()))
    , FMade(size_t(Paths.size())) {
    const size_t n = FInfo.size();
    // Without a cache this is the read-ahead alone.
    if (!FCache.Enabled()) {
        if (n > 0)
            FReader = std::make_unique<TOVFontReadAhead>(FPaths);
        for (size_t i = 0; i < n; ++i)
            FInfo[i].Ahead = int(i);
        return;
    }
    const bool stat = Statuses.size() != n;
    if (stat) {
        Statuses.assign(n, {});
        FLookedAtNs = OVWallClockNs();
    }
    // The folders: the listed ones first, then as met.
    QHash<QString, int> folders;
    for (const QString &folder : Listed) {
        const QString key = FolderKey(folder);
        if (!folders.contains(key)) {
            folders.insert(key, int(FFolders.size()));
            FFolders.push_back({key, nullptr, true});
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const QString folder = FolderOf(FPaths[qsizetype(i)]);
        auto it = folders.constFind(folder);
        if (it == folders.cend()) {
            it = folders.insert(folder, int(FFolders.size()));
            FFolders.push_back({folder, nullptr, false});
        }
        FInfo[i].Folder = *it;
    }
    // Each folder's cache read once, and each path's status taken, on several threads:
    // both wait on the disk.
    if (FCache.Enabled()) {
        OVParallelFileChunks(FFolders.size(), [&](size_t From, size_t To) {
            for (size_t f = From; f < To; ++f) {
                TFolder &folder = FFolders[f];
                const auto known =
                    Loaded ? Loaded->constFind(folder.Path) : TLoaded::const_iterator();
                folder.Cache =
                    Loaded && known != Loaded->cend() ? *known : FCache.Load(folder.Path);
            }
        });
        if (Loaded)
            for (const TFolder &folder : FFolders)
                Loaded->insert(folder.Path, folder.Cache);
    }
    OVParallelFileChunks(n, [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i) {
            const QString &path = FPaths[qsizetype(i)];
            if (stat)
                Statuses[i] = OVFileStatus(path);
            FInfo[i].Key = KeyOf(path, Statuses[i]);
        }
    });
    // The entries that still stand for their files, found here (the index is not shared
    // between threads).
    for (size_t i = 0; i < n; ++i) {
        TPath &p = FInfo[i];
        const TOVFolderCache *cache = FFolders[size_t(p.Folder)].Cache.get();
        if (!cache || !p.Key.File.Regular)
            continue;
        const int entry = cache->Find(NameOf(FPaths[qsizetype(i)]));
        if (entry >= 0 && cache->Entries()[size_t(entry)].Key == p.Key)
            p.Entry = entry;
    }
    MakeAndRead();
}

TOVCachedReadAhead::TOVCachedReadAhead(TOVFontCache Cache)
    : FCache(std::move(Cache)) {}

std::unique_ptr<TOVCachedReadAhead>
TOVCachedReadAhead::FromListings(TOVFontCache Cache, const QStringList &Folders, TLoaded *Loaded) {
    if (!Cache.Enabled())
        return nullptr;
    std::unique_ptr<TOVCachedReadAhead> r(new TOVCachedReadAhead(std::move(Cache)));
    for (const QString &folder : Folders) {
        const QString key = FolderKey(folder);
        if (std::any_of(r->FFolders.begin(), r->FFolders.end(),
                        [&](const TFolder &F) { return F.Path == key; }))
            continue;
        r->FFolders.push_back({key, nullptr, true});
    }
    // A folder that is not there lists nothing, with a cache or without.
    std::vector<char> gone(r->FFolders.size());
    OVParallelFileChunks(r->FFolders.size(), [&](size_t From, size_t To) {
        for (size_t f = From; f < To; ++f) {
            r->FFolders[f].Cache = r->FCache.Load(r->FFolders[f].Path);
            gone[f] =
                !r->FFolders[f].Cache && TOVFontCache::RealFolder(r->FFolders[f].Path).isEmpty();
        }
    });
    for (size_t f = 0; f < r->FFolders.size(); ++f) {
        const TFolder &folder = r->FFolders[f];
        if (gone[f])
            continue;
        if (!folder.Cache || !folder.Cache->Listed())
            return nullptr;
        if (Loaded)
            Loaded->insert(folder.Path, folder.Cache);
        const std::vector<TOVCacheEntry> &entries = folder.Cache->Entries();
        for (size_t e = 0; e < entries.size(); ++e) {
            r->FPaths << PathIn(folder.Path, entries[e].Name());
            r->FInfo.push_back({int(f), entries[e].Key, int(e), -1});
        }
    }
    r->FMade.resize(r->FInfo.size());
    r->MakeAndRead();
    if (r->FCachedCount != int(r->FInfo.size()))
        return nullptr;
    return r;
}

void TOVCachedReadAhead::MakeAndRead() {
    const size_t n = FInfo.size();
    OVParallelChunks(n, [&](size_t From, size_t To) {
        const QCollator collator = OVTextCollator();
        TOVTextPool pool;
        for (size_t i = From; i < To; ++i) {
            const TPath &p = FInfo[i];
            if (p.Entry < 0)
                continue;
            FMade[i] =
                FFolders[size_t(p.Folder)].Cache->MakeRead(p.Entry, FPaths[qsizetype(i)], &pool);
            if (FMade[i])
                TOVFontReadAhead::PrepareFaces(*FMade[i], collator);
        }
    });
    // The rest is read, and written for the cache as it is read.
    QStringList ahead;
    auto keys = std::make_shared<std::vector<TOVCacheKey>>();
    for (size_t i = 0; i < n; ++i) {
        if (FMade[i]) {
            ++FCachedCount;
            continue;
        }
        FInfo[i].Entry = -1;
        FInfo[i].Ahead = int(ahead.size());
        ahead << FPaths[qsizetype(i)];
        keys->push_back(FInfo[i].Key);
    }
    FEncoded = std::make_shared<std::vector<QByteArray>>(size_t(ahead.size()));
    TOVFontReadAhead::TReadHook encode = [encoded = FEncoded, keys,
                                          names = ahead](int Index, TOVFontFileRead &Read) {
        const TOVCacheKey &key = (*keys)[size_t(Index)];
        if (!key.File.Regular)
            return;
        // What the face table will answer for a collection or a Type 1 pair, asked here
        // while the file is at hand: the entry keeps it, so that a showing from the cache
        // looks at no file. A single face just read needs no look (LoadFont).
        if (!Read.Faces.empty() && !Read.Faces.front()->IsKnownSingleFace())
            Read.TableFaces = TOVFontTable::Instance().FacesOf(
                OVFontResourceName(Read.Faces.front()->ResourceName()));
        (*encoded)[size_t(Index)] = TOVFolderCache::EncodeEntry(NameOf(names[Index]), key, Read);
    };
    if (!ahead.isEmpty())
        FReader = std::make_unique<TOVFontReadAhead>(ahead, 0, std::move(encode));
}

TOVCachedReadAhead::~TOVCachedReadAhead() = default;

std::optional<TOVFontFileRead> TOVCachedReadAhead::Take(int Index, int WaitMs) {
    TPath &p = FInfo[size_t(Index)];
    std::optional<TOVFontFileRead> read;
    if (p.Ahead < 0)
        read = std::move(FMade[size_t(Index)]);
    else
        read = FReader->Take(p.Ahead, WaitMs);
    if (read)
        FTaken = std::max(FTaken, Index + 1);
    return read;
}

std::vector<char> TOVCachedReadAhead::UnchangedFolders() const {
    // A folder is unchanged when each of its paths was made from the entry of the same
    // place in its cache, the cache holds no more, and it was a listing as it is now.
    const size_t folders = FFolders.size();
    std::vector<int> next(folders, 0);
    std::vector<char> same(folders, 1);
    for (const TPath &p : FInfo) {
        const size_t f = size_t(p.Folder);
        if (p.Entry < 0 || p.Entry != next[f]++)
            same[f] = 0;
    }
    for (size_t f = 0; f < folders; ++f) {
        const TOVFolderCache *cache = FFolders[f].Cache.get();
        if (!cache || cache->Listed() != FFolders[f].Listed ||
            (FFolders[f].Listed && next[f] != int(cache->Entries().size())))
            same[f] = 0;
    }
    return same;
}

void TOVCachedReadAhead::Save(int DelayMs) {
    if (!FCache.Enabled())
        return;
    // A listing cut short (Cancel) is no listing, and is merged as a set's files are.
    const bool whole = FTaken == int(FInfo.size());
    const std::vector<char> same = UnchangedFolders();
    std::vector<TOVFontCache::TWrite> writes(FFolders.size());
    std::vector<QSet<QString>> seen(FFolders.size());
    for (size_t f = 0; f < FFolders.size(); ++f) {
        writes[f].Listed = whole && FFolders[f].Listed;
        writes[f].Old = FFolders[f].Cache;
        writes[f].LookedAtNs = FLookedAtNs;
    }
    for (int i = 0; i < FTaken; ++i) {
        const TPath &p = FInfo[size_t(i)];
        if (whole && same[size_t(p.Folder)])
            continue; // its cache stands as it is
        TOVFontCache::TWrite &w = writes[size_t(p.Folder)];
        const QString name = NameOf(FPaths[i]);
        if (seen[size_t(p.Folder)].contains(name))
            continue; // a path given twice
        seen[size_t(p.Folder)].insert(name);
        if (!p.Key.File.Exists) {
            w.Gone << name;
            continue;
        }
        TOVFontCache::TItem item{name, p.Key, {}, p.Entry};
        if (p.Ahead >= 0)
            item.Bytes = std::move((*FEncoded)[size_t(p.Ahead)]);
        w.Items.push_back(std::move(item));
    }
    for (size_t f = 0; f < FFolders.size(); ++f) {
        TOVFontCache::TWrite &w = writes[f];
        if (whole && same[f])
            continue;
        if (!w.Listed && w.Gone.isEmpty() &&
            std::all_of(w.Items.begin(), w.Items.end(),
                        [](const TOVFontCache::TItem &Item) { return Item.Old >= 0; }))
            continue; // merging changes nothing
        w.RealFolder = TOVFontCache::RealFolder(FFolders[f].Path);
        if (!w.RealFolder.isEmpty())
            FCache.Write(std::move(w), DelayMs);
    }
}
