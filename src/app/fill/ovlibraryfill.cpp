#include "app/fill/ovlibraryfill.h"

#include "app/library/libraryxml.h"
#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "fontlib/fontfile.h"
#include "fontlib/ovfonterror.h"
#include "fontlib/parallel.h"
#include "platform/filestatus.h"
#include "platform/fonttable.h"
#include "platform/textcompare.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QWaitCondition>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace {

QString FileNamePart(const QString &Path) {
    const qsizetype slash = Path.lastIndexOf(u'/');
    return slash < 0 ? Path : Path.mid(slash + 1);
}

// Begin/EndUpdate that also closes when an exception passes.
class TUpdate {
public:
    explicit TUpdate(TOVFontList &List)
        : FList(List) {
        FList.BeginUpdate();
    }
    ~TUpdate() { FList.EndUpdate(); }
    TUpdate(const TUpdate &) = delete;
    TUpdate &operator=(const TUpdate &) = delete;

private:
    TOVFontList &FList;
};

} // namespace

TOVLibraryFill::TOVLibraryFill(TOVOrvelFontLibrary &Library)
    : FLibrary(Library) {}

TOVLibraryFill::~TOVLibraryFill() = default;

void TOVLibraryFill::AddFailedFile(const QString &FileName) {
    if (FFailedSet.contains(FileName))
        return;
    FFailedSet.insert(FileName);
    FFailedFiles << FileName;
}

void TOVLibraryFill::ClearFailedFiles() {
    FFailedFiles.clear();
    FFailedSet.clear();
}

void TOVLibraryFill::FaceFailed(const QString &FileName) {
    FUndrawable.insert(FileName);
    AddFailedFile(FileName);
}

// --- Gathering ----------------------------------------------------------------------------

int TOVLibraryFill::ListFolderFonts(const QString &Folder, QStringList *List,
                                    std::vector<TOVFileStatus> *Statuses) {
    if (Folder.isEmpty())
        return 0;
    // The names come from the folder in one pass; the sizes take a look at each file,
    // which for a hundred thousand files is worth spreading over several threads. The
    // look (statx) also gives what the record cache tells a changed file by.
    QStringList paths;
    for (const QString &name : OVFolderEntryNames(Folder))
        if (IsFontFileExt(name))
            paths.append(TOVCachedReadAhead::PathIn(Folder, name));
    std::vector<TOVFileStatus> status(size_t(paths.size()));
    OVParallelFileChunks(status.size(), [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i)
            status[i] = OVFileStatus(paths.at(qsizetype(i)));
    });
    int count = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // An empty file (as the low 32 bits of its size tell) is no font, nor is a folder
        // a link points to.
        if ((status[size_t(i)].Size & 0xFFFFFFFFu) == 0 || status[size_t(i)].Folder)
            continue;
        ++count;
        if (List)
            List->append(paths.at(i));
        if (Statuses)
            Statuses->push_back(status[size_t(i)]);
    }
    return count;
}

int TOVLibraryFill::CountFolderFonts(const QString &Folder, bool *Cached) const {
    const std::optional<int> listed = FCache.ListedCount(Folder);
    if (Cached)
        *Cached = listed.has_value();
    return listed ? *listed : ListFolderFonts(Folder);
}

void TOVLibraryFill::Open(const QStringList &Paths) {
    for (const QString &path : Paths)
        if (std::none_of(FOpened.begin(), FOpened.end(),
                         [&](const QString &Opened) { return OVSameFileName(Opened, path); }))
            FOpened << path;
}

void TOVLibraryFill::FollowOpened(const QStringList &Files, const QStringList &NewPaths) {
    for (qsizetype i = FOpened.size() - 1; i >= 0; --i) {
        const QString opened = FOpened[i];
        const bool outline = OVHasFileExtension(opened, QLatin1String(".pfb"));
        for (qsizetype f = 0; f < Files.size(); ++f) {
            // An outline goes with the metrics file of its name, ".pfm" in either case.
            const bool itsMetrics = outline &&
                                    OVHasFileExtension(Files[f], QLatin1String(".pfm")) &&
                                    OVSameFileName(opened.chopped(4), Files[f].chopped(4));
            if (!OVSameFileName(opened, Files[f]) && !itsMetrics)
                continue;
            if (NewPaths.isEmpty())
                FOpened.removeAt(i);
            else
                FOpened[i] = NewPaths.value(f);
            break;
        }
    }
}

TOVLibraryFill::TSources TOVLibraryFill::Sources(const TOVLibraryItem &Item) {
    TSources from;
    switch (Item.Kind) {
    case TOVItemKind::ikInstalled:
        from.Paths = FLibrary.GetInstalled();
        break;
    case TOVItemKind::ikGroup:
        for (int i = 0;; ++i) {
            const QDomElement folder = FLibrary.GetFolder(Item.Name, i);
            if (folder.isNull())
                break;
            from.Folders << folder.text();
        }
        break;
    case TOVItemKind::ikFolder:
        if (const QDomElement folder = FLibrary.GetFolder(Item.Name, Item.Folder);
            !folder.isNull()) {
            from.Folders << folder.text();
            from.Counted = true;
        }
        break;
    case TOVItemKind::ikSet:
        FLibrary.GetSetFonts(Item.Name, &from.Paths);
        from.Counted = true;
        break;
    case TOVItemKind::ikOpened:
        // A folder lists the fonts lying in it, as a folder item does; a file is read as
        // it is, a Type 1 outline as the metrics file beside it. What is not there is a
        // file that fails.
        for (const QString &path : std::as_const(FOpened)) {
            if (QFileInfo(path).isDir()) {
                from.Folders << path;
                continue;
            }
            const QString metrics =
                OVHasFileExtension(path, QLatin1String(".pfb")) ? OVMetricsBeside(path) : QString();
            from.Paths << (metrics.isEmpty() ? path : metrics);
        }
        from.Told = true;
        from.Counted = true;
        break;
    case TOVItemKind::ikNone:
        break;
    }
    return from;
}

QStringList TOVLibraryFill::GatherPaths(const TOVLibraryItem &Item, bool *Counted) {
    TSources from = Sources(Item);
    for (const QString &folder : std::as_const(from.Folders))
        ListFolderFonts(folder, &from.Paths);
    if (Counted)
        *Counted = from.Counted;
    return from.Paths;
}

bool TOVLibraryFill::WaitAside(std::function<void()> Work, const QString &Label,
                               TOVFillProgress &Progress, bool &Started, int ShowAfterMs,
                               const std::function<bool()> &Abandon) {
    struct TAside {
        QMutex Lock;
        QWaitCondition Done;
        bool Finished = false;
        std::exception_ptr Error;
    };
    // The thread holds what it shares with this one for as long as it runs; nobody waits
    // for a folder that never answers.
    const auto aside = std::make_shared<TAside>();
    const auto run = [aside, work = std::move(Work)] {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        const QMutexLocker lock(&aside->Lock);
        aside->Error = error;
        aside->Finished = true;
        aside->Done.wakeAll();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error &) {
        run();
    }
    QElapsedTimer waited;
    waited.start();
    QMutexLocker lock(&aside->Lock);
    while (!aside->Finished) {
        if (aside->Done.wait(&aside->Lock, EventSliceMs) || aside->Finished)
            break;
        lock.unlock();
        const auto given = [&] {
            return Progress.Cancelled() || (Abandon && Abandon());
        };
        if (given())
            return false;
        if (!Started && waited.elapsed() >= ShowAfterMs) {
            Progress.Start(-1);
            Started = true;
        }
        if (Started)
            Progress.Step(Label, 0);
        else
            Progress.Idle();
        if (given())
            return false;
        lock.relock();
    }
    if (aside->Error)
        std::rethrow_exception(aside->Error);
    return true;
}

bool TOVLibraryFill::Show(
    const TOVLibraryItem &Item, TOVFillProgress &Progress,
    const std::function<void(const QStringList &Paths, bool Counted)> &Gathered,
    const std::function<void()> &ShownEarly) {
    FChangedSinceShown = false;
    ReleaseRetired();
    Progress.ClearCancelled();
    bool started = false;
    // Until the load takes the progress over, it is closed here however this ends.
    auto close = qScopeGuard([&] {
        if (started)
            Progress.Finish();
    });
    const auto cancelled = [&] {
        // Cancelled before a file was read: nothing is listed.
        FMaster.Clear();
        ClearFailedFiles();
        return false;
    };
    // The library looks at its folders as it hands them out: a folder that does not
    // answer is first seen to answer aside.
    QStringList stored = Item.Kind == TOVItemKind::ikOpened ? FOpened : QStringList();
    if (Item.Kind == TOVItemKind::ikGroup || Item.Kind == TOVItemKind::ikFolder) {
        for (int i = Item.Kind == TOVItemKind::ikFolder ? Item.Folder : 0;; ++i) {
            const QString path = FLibrary.FolderPath(Item.Name, i);
            if (path.isEmpty() || (Item.Kind == TOVItemKind::ikFolder && i > Item.Folder))
                break;
            stored << path;
        }
    }
    if (!stored.isEmpty() && !WaitAside(
                                 [stored] {
                                     for (const QString &path : stored)
                                         QFileInfo::exists(path);
                                 },
                                 stored.first(), Progress, started))
        return cancelled();
    TSources from = Sources(Item);
    // Only an item of folders alone can be shown from their listings' caches.
    if (!from.Folders.isEmpty() && from.Paths.isEmpty() && ShownEarly && FCache.Enabled()) {
        switch (ShowFromCache(from, Progress, started, Gathered, ShownEarly)) {
        case TCachedShow::csCancelled:
            return cancelled();
        case TCachedShow::csShown:
            return true;
        case TCachedShow::csNone:
            break;
        }
    }
    TLoadFrom load;
    if (from.Told)
        load.Told = QSet<QString>(from.Paths.begin(), from.Paths.end());
    if (!from.Folders.isEmpty()) {
        struct TListed {
            QStringList Paths;
            std::vector<TOVFileStatus> Statuses;
            qint64 LookedAtNs = 0;
            QStringList Unreadable;
        };
        const auto listed = std::make_shared<TListed>();
        if (!WaitAside(
                [listed, folders = from.Folders, files = from.Paths, told = from.Told] {
                    listed->LookedAtNs = OVWallClockNs();
                    for (const QString &folder : folders) {
                        if (told && !OVIsReadable(folder))
                            listed->Unreadable << folder;
                        ListFolderFonts(folder, &listed->Paths, &listed->Statuses);
                    }
                    // The files named besides follow the listings, with their statuses.
                    for (const QString &file : files) {
                        listed->Paths << file;
                        listed->Statuses.push_back(OVFileStatus(file));
                    }
                },
                from.Folders.first(), Progress, started))
            return cancelled();
        from.Paths = std::move(listed->Paths);
        load.Statuses = std::move(listed->Statuses);
        load.LookedAtNs = listed->LookedAtNs;
        load.Listed = from.Folders;
        load.Failed = std::move(listed->Unreadable);
    }
    if (Gathered)
        Gathered(from.Paths, from.Counted);
    close.dismiss();
    LoadPaths(from.Paths, true, Progress, started, std::move(load));
    return true;
}

TOVLibraryFill::TCachedShow TOVLibraryFill::ShowFromCache(
    const TSources &From, TOVFillProgress &Progress, bool &Started,
    const std::function<void(const QStringList &Paths, bool Counted)> &Gathered,
    const std::function<void()> &ShownEarly) {
    // The cache is read and its records made aside: what the window waits for before its
    // first rows is this one read of each folder's cache.
    struct TFirst {
        std::unique_ptr<TOVCachedReadAhead> Reader;
        TOVCachedReadAhead::TLoaded Loaded;
    };
    const auto first = std::make_shared<TFirst>();
    if (!WaitAside(
            [first, cache = FCache, folders = From.Folders] {
                first->Reader = TOVCachedReadAhead::FromListings(cache, folders, &first->Loaded);
            },
            From.Folders.first(), Progress, Started, QuietMs))
        return TCachedShow::csCancelled;
    if (!first->Reader)
        return TCachedShow::csNone;
    const QStringList shown = first->Reader->Paths();
    std::vector<TOVCacheKey> keys;
    keys.reserve(size_t(shown.size()));
    for (int i = 0; i < shown.size(); ++i)
        keys.push_back(first->Reader->Key(i));
    if (Gathered)
        Gathered(shown, From.Counted);
    TLoadFrom cached;
    cached.Reader = std::move(first->Reader);
    cached.Quiet = true;
    LoadPaths(shown, true, Progress, Started, std::move(cached));
    Started = false; // LoadPaths closed it
    ShownEarly();

    // Now the folders, aside, while the rows are there to be seen and used. A request
    // for another item (or to close) ends the look: what is shown is about to go.
    struct TLook {
        QStringList Paths;
        std::vector<TOVFileStatus> Statuses;
        std::vector<TOVCacheKey> Keys;
        qint64 LookedAtNs = 0;
    };
    const auto look = std::make_shared<TLook>();
    const bool looked = WaitAside(
        [look, folders = From.Folders] {
            look->LookedAtNs = OVWallClockNs();
            for (const QString &folder : folders)
                ListFolderFonts(folder, &look->Paths, &look->Statuses);
            look->Keys.resize(look->Statuses.size());
            OVParallelFileChunks(look->Keys.size(), [&](size_t From, size_t To) {
                for (size_t i = From; i < To; ++i)
                    look->Keys[i] =
                        TOVCachedReadAhead::KeyOf(look->Paths[qsizetype(i)], look->Statuses[i]);
            });
        },
        From.Folders.first(), Progress, Started, QuietMs, [this] { return Superseded(); });
    if (!looked) {
        if (Started) {
            Progress.Finish();
            Started = false;
        }
        // Cancelled while a folder did not answer: what the cache showed cannot be told
        // from what is there, so nothing is listed, as when a listing is cancelled.
        return Superseded() && !Progress.Cancelled() ? TCachedShow::csShown
                                                     : TCachedShow::csCancelled;
    }
    if (look->Paths == shown && look->Keys == keys) {
        if (Started) {
            Progress.Finish();
            Started = false;
        }
        return TCachedShow::csShown;
    }
    // Filled again from the paths as they are: each file that did not change from its
    // entry, the others read.
    if (Gathered)
        Gathered(look->Paths, From.Counted);
    TLoadFrom again;
    again.Statuses = std::move(look->Statuses);
    again.LookedAtNs = look->LookedAtNs;
    again.Listed = From.Folders;
    again.Loaded = &first->Loaded;
    again.Quiet = true;
    again.Retire = true;
    LoadPaths(look->Paths, true, Progress, Started, std::move(again));
    Started = false;
    FChangedSinceShown = true;
    return TCachedShow::csShown;
}

void TOVLibraryFill::PruneCache() {
    if (!FCache.Enabled())
        return;
    // The paths as they stand in the document: nothing is looked at here.
    QSet<QString> kept;
    const QDomDocument &document = FLibrary.GetDocument();
    const QDomNodeList folders = document.elementsByTagName(OVLibraryXml::Folder);
    for (int i = 0; i < folders.size(); ++i)
        kept.insert(folders.at(i).toElement().text());
    const QDomNodeList fonts = document.elementsByTagName(OVLibraryXml::Font);
    for (int i = 0; i < fonts.size(); ++i)
        kept.insert(TOVCachedReadAhead::FolderOf(fonts.at(i).toElement().text()));
    for (const QString &path : FLibrary.GetInstalled())
        kept.insert(TOVCachedReadAhead::FolderOf(path));
    FCache.Prune(QStringList(kept.begin(), kept.end()));
}

bool TOVLibraryFill::Superseded() const {
    return std::any_of(FWaiting.begin(), FWaiting.end(),
                       [](const TWaiting &W) { return W.Kind != TOVFillRequest::frCommand; });
}

void TOVLibraryFill::ReleaseRetired() {
    OVFreeLater(std::move(FRetired));
    FRetired.clear();
}

// --- Loading ------------------------------------------------------------------------------

void TOVLibraryFill::Load(const QStringList &Paths, bool Replace, TOVFillProgress &Progress) {
    Progress.ClearCancelled();
    LoadPaths(Paths, Replace, Progress, false, TLoadFrom());
}

void TOVLibraryFill::LoadPaths(const QStringList &Paths, bool Replace, TOVFillProgress &Progress,
                               bool Started, TLoadFrom From) {
    FLoading = true;
    FFromCache = 0;
    FMaster.BeginUpdate();
    // A quiet load shows its progress once it takes long; a loud one at once.
    bool shown = Started || !From.Quiet;
    if (Started)
        Progress.SetCount(int(Paths.size()));
    else if (shown)
        Progress.Start(int(Paths.size()));
    ClearFailedFiles();
    for (const QString &failed : std::as_const(From.Failed))
        AddFailedFile(failed);
    if (Replace) {
        if (From.Retire) {
            ReleaseRetired();
            FRetired = FMaster.TakeAll();
        } else {
            FMaster.Clear();
        }
    }
    FLoadedPaths.clear();
    FLoadedPaths.reserve(FMaster.Count() + Paths.size());
    for (int i = 0; i < FMaster.Count(); ++i)
        FLoadedPaths.insert(FMaster.GetItems(i)->FileName());
    TOVFontTable::Instance().Reserve(int(Paths.size()));

    std::shared_ptr<std::unique_ptr<TOVCachedReadAhead>> reader;
    const auto finish = qScopeGuard([&] {
        FLoadedPaths.clear();
        FLoading = false;
        FMaster.EndUpdate(); // sorts
        if (shown)
            Progress.Finish();
        // What was read goes into the cache, once what was taken from it is settled.
        if (reader && *reader) {
            FFromCache = (*reader)->Cached();
            (*reader)->Save(CacheWriteDelayMs);
        }
    });
    QElapsedTimer clock;
    clock.start();
    // The progress shown once the load takes long; a Cancel asked before (the window
    // closing) still stands, though showing the progress clears it.
    const auto show = [&] {
        if (shown || clock.elapsed() < QuietMs || Progress.Cancelled())
            return;
        Progress.Start(int(Paths.size()));
        shown = true;
    };
    // The files are read on threads of their own and added here in the order of Paths:
    // the list, its order and what failed are what one thread reading them would give.
    // Which come from the cache is looked up aside: it waits on the disk.
    reader = std::make_shared<std::unique_ptr<TOVCachedReadAhead>>(std::move(From.Reader));
    if (!*reader && !FCache.Enabled()) {
        *reader = std::make_unique<TOVCachedReadAhead>(FCache, Paths);
    } else if (!*reader) {
        // The work owns what it touches: a Cancel leaves it to end on its own.
        auto statuses = std::make_shared<std::vector<TOVFileStatus>>(std::move(From.Statuses));
        auto loaded = std::make_shared<TOVCachedReadAhead::TLoaded>(
            From.Loaded ? *From.Loaded : TOVCachedReadAhead::TLoaded());
        bool started = shown;
        if (!WaitAside(
                [reader, cache = FCache, Paths, statuses, at = From.LookedAtNs,
                 listed = From.Listed, loaded] {
                    *reader = std::make_unique<TOVCachedReadAhead>(cache, Paths, *statuses, at,
                                                                   listed, loaded.get());
                },
                FileNamePart(Paths.value(0)), Progress, started, shown ? EventSliceMs : QuietMs)) {
            shown = shown || started;
            reader.reset(); // its work may still run
            return;
        }
        if (started && !shown) {
            Progress.SetCount(int(Paths.size()));
            shown = true;
        }
    }
    TOVCachedReadAhead &source = **reader;
    QElapsedTimer slice;
    slice.start();
    for (int i = 0; i < Paths.size(); ++i) {
        if (Progress.Cancelled())
            break;
        show();
        if (i == 0 || slice.elapsed() >= EventSliceMs) {
            if (shown)
                Progress.Step(FileNamePart(Paths[i]), i + 1);
            else
                Progress.Idle();
            slice.restart();
            if (Progress.Cancelled())
                break;
        }
        if (OnStep) {
            OnStep(i, int(Paths.size()));
            if (Progress.Cancelled())
                break;
        }
        // While a read takes its time (a slow disk, a mount that stopped answering) the
        // window goes on with its events, so that Cancel answers.
        std::optional<TOVFontFileRead> read;
        while (!(read = source.Take(i, int(std::max<qint64>(1, EventSliceMs - slice.elapsed()))))) {
            show();
            if (shown)
                Progress.Step(FileNamePart(Paths[i]), i + 1);
            else
                Progress.Idle();
            slice.restart();
            if (Progress.Cancelled())
                return;
        }
        // A file the user named that gives no font (no names, not a font at all) is told
        // as one that failed: it was asked for.
        if (AddRead(std::move(*read), FMaster) == 0 && From.Told.contains(Paths[i]) &&
            !Listed(Paths[i], FMaster))
            AddFailedFile(Paths[i]);
    }
}

bool TOVLibraryFill::Listed(const QString &Path, const TOVFontList &List) const {
    return &List == &FMaster && FLoading ? FLoadedPaths.contains(Path)
                                         : List.IndexOfFileName(Path) >= 0;
}

int TOVLibraryFill::AddFontFile(const QString &Path, TOVFontList &List) {
    if (Listed(Path, List))
        return 0;
    return AddRead(TOVFontList::ReadFontFile(Path), List);
}

int TOVLibraryFill::AddRead(TOVFontFileRead Read, TOVFontList &List) {
    const QString path = Read.FileName;
    const int tableFaces = Read.TableFaces;
    if (Listed(path, List))
        return 0;
    std::vector<TOVFontInfo *> added;
    TOVFontInfo *record = nullptr;
    try {
        record = List.AddRead(std::move(Read), &added);
    } catch (const EOVFontError &e) {
        AddFailedFile(e.FileName.isEmpty() ? path : e.FileName);
        return 0;
    }
    if (!record)
        return 0; // a file without names
    if (&List == &FMaster && FLoading)
        FLoadedPaths.insert(record->FileName());

    const bool installed = FLibrary.IsInstalled(record->FileName());
    record->SetInstalled(installed);
    record->SetAutoUnload(!installed);
    record->SetLoaded(installed);
    if (!installed)
        record->LoadFont(tableFaces); // sets Loaded when the face table took the file

    // The faces of a collection or of a variable font share a collection number.
    const int collection = record->CollectionIndex();
    if (record->Loaded()) {
        if (!FUndrawable.isEmpty() && FUndrawable.contains(record->FileName()))
            AddFailedFile(record->FileName());
        const QString tags = FTags ? FTags->GetTags(record->FileName()) : QString();
        record->SetTags(tags);
        if (collection < 0)
            return 1;
        // One resource stands for the whole file; only the record that added it removes
        // it, the other faces merely share its flags. The faces of the collection are
        // the ones just added: collection numbers are handed out once per file.
        for (TOVFontInfo *member : added) {
            member->SetInstalled(installed);
            member->SetAutoUnload(!installed);
            member->SetTags(tags); // the tags belong to the file
            if (installed)
                member->SetLoaded(true);
        }
        return int(added.size());
    }
    // The face table refused the file: nothing of it is listed.
    AddFailedFile(record->FileName());
    for (int i = List.Count() - 1; i >= 0; --i) {
        TOVFontInfo *other = List.GetItems(i);
        if (other == record || (collection >= 0 && other->CollectionIndex() == collection))
            List.Delete(i);
    }
    return 0;
}

// --- What the preview list shows --------------------------------------------------------------

void TOVLibraryFill::CopyPassing(TOVFontList &Rows, const TOVFontFilter &Filter) {
    TUpdate update(Rows);
    Rows.Clear();
    // Each record is tested and copied on its own (a copy shares its source's names):
    // the work is spread over the cores, the copies added in the master's order. A record
    // that would read its file to be tested or copied is done here: the program's threads
    // never wait on files.
    std::vector<std::unique_ptr<TOVFontInfo>> copies(size_t(FMaster.Count()));
    std::vector<char> later(copies.size());
    const auto copy = [&](size_t i) {
        TOVFontInfo &record = *FMaster[int(i)];
        if (!Filter.Passes(record))
            return;
        copies[i] = std::make_unique<TOVFontInfo>();
        copies[i]->Assign(record);
    };
    OVParallelChunks(copies.size(), [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i) {
            if (FMaster[int(i)]->FullyRead())
                copy(i);
            else
                later[i] = 1;
        }
    });
    for (size_t i = 0; i < copies.size(); ++i)
        if (later[i])
            copy(i);
    for (auto &made : copies)
        if (made)
            Rows.Add(std::move(made));
    Rows.PreventUnloadAll();
}

void TOVLibraryFill::RemoveFont(int Index, TOVFontList &List, TOVFontList &Rows) {
    if (Index < 0 || Index >= List.Count())
        throw EOVRangeError(QStringLiteral("Index out of bounds; FFontList"));
    TOVFontInfo *record = List.GetItems(Index);
    const int collection = record->CollectionIndex();
    TUpdate update(Rows);
    if (collection < 0) {
        const int row = Rows.IndexOfFileName(record->FileName());
        if (row >= 0)
            Rows.Delete(row);
        List.Delete(Index);
        return;
    }
    // The copies of one collection carry the master's collection number.
    for (int i = Rows.Count() - 1; i >= 0; --i)
        if (Rows.GetItems(i)->CollectionIndex() == collection)
            Rows.Delete(i);
    TUpdate masterUpdate(List);
    for (int i = List.Count() - 1; i >= 0; --i)
        if (List.GetItems(i)->CollectionIndex() == collection)
            List.Delete(i);
}

// --- One at a time ------------------------------------------------------------------------------

void TOVLibraryFill::Request(TOVFillRequest Kind, std::function<void()> Work) {
    if (FBusy) {
        // Once the window is to close, nothing else is started.
        if (!FWaiting.empty() && FWaiting.back().Kind == TOVFillRequest::frClose)
            return;
        if (Kind != TOVFillRequest::frCommand)
            FWaiting.clear(); // a new showing reads the item afresh; closing ends them all
        FWaiting.push_back({Kind, std::move(Work)});
        return;
    }
    FBusy = true;
    const auto idle = qScopeGuard([this] { FBusy = false; });
    std::exception_ptr first;
    for (;;) {
        try {
            Work();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        if (FWaiting.empty())
            break;
        Work = std::move(FWaiting.front().Work);
        FWaiting.pop_front();
    }
    if (first)
        std::rethrow_exception(first);
}
