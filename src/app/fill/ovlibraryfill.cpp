#include "app/fill/ovlibraryfill.h"

#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "fontlib/common.h"
#include "fontlib/ovfonterror.h"
#include "fontlib/ovfontreadahead.h"
#include "fontlib/parallel.h"

#include <QDirIterator>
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
    const qsizetype Slash = Path.lastIndexOf(u'/');
    return Slash < 0 ? Path : Path.mid(Slash + 1);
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

int TOVLibraryFill::ListFolderFonts(const QString &Folder, QStringList *List) {
    if (Folder.isEmpty())
        return 0;
    // The names come from the folder in one pass; the sizes take a look at each file,
    // which for a hundred thousand files is worth spreading over several threads. Only
    // the paths are kept meanwhile: a file information object costs some 600 bytes.
    QStringList Paths;
    QDirIterator It(Folder, QDir::Files | QDir::Hidden | QDir::System);
    while (It.hasNext()) {
        const QString Path = It.next();
        if (IsFontFileExt(It.fileName()))
            Paths.append(Path);
    }
    std::vector<char> Counted(size_t(Paths.size()));
    OVParallelFileChunks(Counted.size(), [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i)
            // An empty file (as the low 32 bits of its size tell) is no font.
            Counted[i] = (quint64(QFileInfo(Paths.at(qsizetype(i))).size()) & 0xFFFFFFFFu) != 0;
    });
    int Count = 0;
    for (qsizetype i = 0; i < Paths.size(); ++i) {
        if (!Counted[size_t(i)])
            continue;
        ++Count;
        if (List)
            List->append(Paths.at(i));
    }
    return Count;
}

TOVLibraryFill::TSources TOVLibraryFill::Sources(const TOVLibraryItem &Item) {
    TSources From;
    switch (Item.Kind) {
    case TOVItemKind::ikInstalled:
        From.Paths = FLibrary.GetInstalled();
        break;
    case TOVItemKind::ikGroup:
        for (int i = 0;; ++i) {
            const QDomElement Folder = FLibrary.GetFolder(Item.Name, i);
            if (Folder.isNull())
                break;
            From.Folders << Folder.text();
        }
        break;
    case TOVItemKind::ikFolder:
        if (const QDomElement Folder = FLibrary.GetFolder(Item.Name, Item.Folder);
            !Folder.isNull()) {
            From.Folders << Folder.text();
            From.Counted = true;
        }
        break;
    case TOVItemKind::ikSet:
        FLibrary.GetSetFonts(Item.Name, &From.Paths);
        From.Counted = true;
        break;
    case TOVItemKind::ikNone:
        break;
    }
    return From;
}

QStringList TOVLibraryFill::GatherPaths(const TOVLibraryItem &Item, bool *Counted) {
    TSources From = Sources(Item);
    for (const QString &Folder : std::as_const(From.Folders))
        ListFolderFonts(Folder, &From.Paths);
    if (Counted)
        *Counted = From.Counted;
    return From.Paths;
}

bool TOVLibraryFill::WaitAside(std::function<void()> Work, const QString &Label,
                               TOVFillProgress &Progress, bool &Started) {
    struct TAside {
        QMutex Lock;
        QWaitCondition Done;
        bool Finished = false;
        std::exception_ptr Error;
    };
    // The thread holds what it shares with this one for as long as it runs; nobody waits
    // for a folder that never answers.
    const auto Aside = std::make_shared<TAside>();
    const auto Run = [Aside, Work = std::move(Work)] {
        std::exception_ptr Error;
        try {
            Work();
        } catch (...) {
            Error = std::current_exception();
        }
        const QMutexLocker Lock(&Aside->Lock);
        Aside->Error = Error;
        Aside->Finished = true;
        Aside->Done.wakeAll();
    };
    try {
        std::thread(Run).detach();
    } catch (const std::system_error &) {
        Run();
    }
    QMutexLocker Lock(&Aside->Lock);
    while (!Aside->Finished) {
        if (Aside->Done.wait(&Aside->Lock, EventSliceMs) || Aside->Finished)
            break;
        Lock.unlock();
        if (!Started) {
            Progress.Start(-1);
            Started = true;
        }
        Progress.Step(Label, 0);
        if (Progress.Cancelled())
            return false;
        Lock.relock();
    }
    if (Aside->Error)
        std::rethrow_exception(Aside->Error);
    return true;
}

bool TOVLibraryFill::Show(
    const TOVLibraryItem &Item, TOVFillProgress &Progress,
    const std::function<void(const QStringList &Paths, bool Counted)> &Gathered) {
    bool Started = false;
    // Until the load takes the progress over, it is closed here however this ends.
    auto Close = qScopeGuard([&] {
        if (Started)
            Progress.Finish();
    });
    const auto Cancelled = [&] {
        // Cancelled before a file was read: nothing is listed.
        FMaster.Clear();
        ClearFailedFiles();
        return false;
    };
    // The library looks at its folders as it hands them out: a folder that does not
    // answer is first seen to answer aside.
    QStringList Stored;
    if (Item.Kind == TOVItemKind::ikGroup || Item.Kind == TOVItemKind::ikFolder) {
        for (int i = Item.Kind == TOVItemKind::ikFolder ? Item.Folder : 0;; ++i) {
            const QString Path = FLibrary.FolderPath(Item.Name, i);
            if (Path.isEmpty() || (Item.Kind == TOVItemKind::ikFolder && i > Item.Folder))
                break;
            Stored << Path;
        }
    }
    if (!Stored.isEmpty() && !WaitAside(
                                 [Stored] {
                                     for (const QString &Path : Stored)
                                         QFileInfo::exists(Path);
                                 },
                                 Stored.first(), Progress, Started))
        return Cancelled();
    TSources From = Sources(Item);
    if (!From.Folders.isEmpty()) {
        const auto Listed = std::make_shared<QStringList>();
        if (!WaitAside(
                [Listed, Folders = From.Folders] {
                    for (const QString &Folder : Folders)
                        ListFolderFonts(Folder, Listed.get());
                },
                From.Folders.first(), Progress, Started))
            return Cancelled();
        From.Paths = std::move(*Listed);
    }
    if (Gathered)
        Gathered(From.Paths, From.Counted);
    Close.dismiss();
    LoadPaths(From.Paths, true, Progress, Started);
    return true;
}

// --- Loading ------------------------------------------------------------------------------

void TOVLibraryFill::Load(const QStringList &Paths, bool Replace, TOVFillProgress &Progress) {
    LoadPaths(Paths, Replace, Progress, false);
}

void TOVLibraryFill::LoadPaths(const QStringList &Paths, bool Replace, TOVFillProgress &Progress,
                               bool Started) {
    FLoading = true;
    FMaster.BeginUpdate();
    if (Started)
        Progress.SetCount(int(Paths.size()));
    else
        Progress.Start(int(Paths.size()));
    ClearFailedFiles();
    if (Replace)
        FMaster.Clear();
    FLoadedPaths.clear();
    for (int i = 0; i < FMaster.Count(); ++i)
        FLoadedPaths.insert(FMaster.GetItems(i)->FileName());

    const auto Finish = qScopeGuard([&] {
        FLoadedPaths.clear();
        FLoading = false;
        FMaster.EndUpdate(); // sorts
        Progress.Finish();
    });
    // The files are read on threads of their own and added here in the order of Paths:
    // the list, its order and what failed are what one thread reading them would give.
    TOVFontReadAhead Reader(Paths);
    QElapsedTimer Slice;
    Slice.start();
    for (int i = 0; i < Paths.size(); ++i) {
        if (Progress.Cancelled())
            break;
        if (i == 0 || Slice.elapsed() >= EventSliceMs) {
            Progress.Step(FileNamePart(Paths[i]), i + 1);
            Slice.restart();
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
        std::optional<TOVFontFileRead> Read;
        while (!(Read = Reader.Take(i, int(std::max<qint64>(1, EventSliceMs - Slice.elapsed()))))) {
            Progress.Step(FileNamePart(Paths[i]), i + 1);
            Slice.restart();
            if (Progress.Cancelled())
                return;
        }
        AddRead(std::move(*Read), FMaster);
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
    const QString Path = Read.FileName;
    if (Listed(Path, List))
        return 0;
    std::vector<TOVFontInfo *> Added;
    TOVFontInfo *Record = nullptr;
    try {
        Record = List.AddRead(std::move(Read), &Added);
    } catch (const EOVFontError &E) {
        AddFailedFile(E.FileName.isEmpty() ? Path : E.FileName);
        return 0;
    }
    if (!Record)
        return 0; // a file without names
    if (&List == &FMaster && FLoading)
        FLoadedPaths.insert(Record->FileName());

    const bool Installed = FLibrary.IsInstalled(Record->FileName());
    Record->SetInstalled(Installed);
    Record->SetAutoUnload(!Installed);
    Record->SetLoaded(Installed);
    if (!Installed)
        Record->LoadFont(); // sets Loaded when the face table took the file

    const int Collection =
        Record->Format() == TFontFileFormat::ffTrueTypeCollection ? Record->CollectionIndex() : -1;
    if (Record->Loaded()) {
        if (!FUndrawable.isEmpty() && FUndrawable.contains(Record->FileName()))
            AddFailedFile(Record->FileName());
        const QString Tags = FTags ? FTags->GetTags(Record->FileName()) : QString();
        Record->SetTags(Tags);
        if (Collection < 0)
            return 1;
        // One resource stands for the whole file; only the record that added it removes
        // it, the other faces merely share its flags. The faces of the collection are
        // the ones just added: collection numbers are handed out once per file.
        for (TOVFontInfo *Member : Added) {
            Member->SetInstalled(Installed);
            Member->SetAutoUnload(!Installed);
            Member->SetTags(Tags); // the tags belong to the file
            if (Installed)
                Member->SetLoaded(true);
        }
        return int(Added.size());
    }
    // The face table refused the file: nothing of it is listed.
    AddFailedFile(Record->FileName());
    for (int i = List.Count() - 1; i >= 0; --i) {
        TOVFontInfo *Other = List.GetItems(i);
        if (Other == Record || (Collection >= 0 && Other->CollectionIndex() == Collection))
            List.Delete(i);
    }
    return 0;
}

// --- What the preview list shows --------------------------------------------------------------

void TOVLibraryFill::CopyPassing(TOVFontList &Rows, const TOVFontFilter &Filter) {
    TUpdate Update(Rows);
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
    for (auto &copy : copies)
        if (copy)
            Rows.Add(std::move(copy));
    Rows.PreventUnloadAll();
}

void TOVLibraryFill::RemoveFont(int Index, TOVFontList &List, TOVFontList &Rows) {
    if (Index < 0 || Index >= List.Count())
        throw EOVRangeError(QStringLiteral("Index out of bounds; FFontList"));
    TOVFontInfo *Record = List.GetItems(Index);
    const int Collection = Record->CollectionIndex();
    TUpdate Update(Rows);
    if (Collection < 0) {
        const int Row = Rows.IndexOfFileName(Record->FileName());
        if (Row >= 0)
            Rows.Delete(Row);
        List.Delete(Index);
        return;
    }
    // The copies of one collection carry the master's collection number.
    for (int i = Rows.Count() - 1; i >= 0; --i)
        if (Rows.GetItems(i)->CollectionIndex() == Collection)
            Rows.Delete(i);
    TUpdate MasterUpdate(List);
    for (int i = List.Count() - 1; i >= 0; --i)
        if (List.GetItems(i)->CollectionIndex() == Collection)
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
    const auto Idle = qScopeGuard([this] { FBusy = false; });
    std::exception_ptr First;
    for (;;) {
        try {
            Work();
        } catch (...) {
            if (!First)
                First = std::current_exception();
        }
        if (FWaiting.empty())
            break;
        Work = std::move(FWaiting.front().Work);
        FWaiting.pop_front();
    }
    if (First)
        std::rethrow_exception(First);
}
