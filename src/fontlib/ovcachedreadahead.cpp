#include "fontlib/ovcachedreadahead.h"

#include "fontlib/ovfontrecordcodec.h"
#include "fontlib/parallel.h"
#include "platform/textcompare.h"

QString TOVCachedReadAhead::FolderOf(const QString &Path) {
    const qsizetype slash = Path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : Path.left(slash);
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

TOVCachedReadAhead::TOVCachedReadAhead(const TOVFontCache &Cache, const QStringList &Paths,
                                       std::vector<TOVFileStatus> Statuses, qint64 LookedAtNs,
                                       QSet<QString> Listed, TLoaded *Loaded)
    : FCache(Cache)
    , FPaths(Paths)
    , FLookedAtNs(LookedAtNs)
    , FInfo(size_t(Paths.size()))
    , FMade(size_t(Paths.size())) {
    const size_t n = FInfo.size();
    const bool stat = Statuses.size() != n;
    if (stat) {
        Statuses.assign(n, {});
        FLookedAtNs = OVWallClockNs();
    }
    // The folders, in the order met.
    QHash<QString, int> folders;
    for (size_t i = 0; i < n; ++i) {
        const QString folder = FolderOf(FPaths[qsizetype(i)]);
        auto it = folders.constFind(folder);
        if (it == folders.cend()) {
            it = folders.insert(folder, int(FFolders.size()));
            FFolders.push_back({folder, nullptr, Listed.contains(folder)});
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
    // The entries that still stand for their files: found here (the index is not shared
    // between threads), made on every core.
    for (size_t i = 0; i < n; ++i) {
        TPath &p = FInfo[i];
        const TOVFolderCache *cache = FFolders[size_t(p.Folder)].Cache.get();
        if (!cache || !p.Key.File.Regular)
            continue;
        const int entry = cache->Find(NameOf(FPaths[qsizetype(i)]));
        if (entry >= 0 && cache->Entries()[size_t(entry)].Key == p.Key)
            p.Entry = entry;
    }
    OVParallelChunks(n, [&](size_t From, size_t To) {
        const QCollator collator = OVTextCollator();
        for (size_t i = From; i < To; ++i) {
            const TPath &p = FInfo[i];
            if (p.Entry < 0)
                continue;
            FMade[i] = FFolders[size_t(p.Folder)].Cache->MakeRead(p.Entry, FPaths[qsizetype(i)]);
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
    TOVFontReadAhead::TReadHook encode;
    if (FCache.Enabled()) {
        encode = [encoded = FEncoded, keys, names = ahead](int Index, const TOVFontFileRead &Read) {
            const TOVCacheKey &key = (*keys)[size_t(Index)];
            if (key.File.Regular)
                (*encoded)[size_t(Index)] =
                    TOVFolderCache::EncodeEntry(NameOf(names[Index]), key, Read);
        };
    }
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

bool TOVCachedReadAhead::Unchanged() const {
    const std::vector<char> same = UnchangedFolders();
    return std::all_of(same.begin(), same.end(), [](char S) { return S != 0; });
}

void TOVCachedReadAhead::Save() {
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
            FCache.Write(std::move(w));
    }
}
