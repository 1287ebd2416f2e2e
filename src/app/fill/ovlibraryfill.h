#pragma once
// TOVLibraryFill: the pipeline that turns a library item into the records of the master
// list, without the window. It gathers the item's font file paths from the library
// document, reads each file into MasterFonts while a progress shows the file being read
// and offers Cancel, keeps the files that failed, and copies the records that pass the
// filter into the preview list's own list.
//
// The files are read on threads of their own (TOVFontReadAhead); everything else runs on
// the user-interface thread, which adds the records in the order of the paths. The
// progress lets events run meanwhile, also while a read takes long, so the window may
// ask for another fill while one runs. Requests therefore go through Request, which runs
// one at a time and lets the others wait their turn.
//
// With a record cache (SetCache), a file whose cache entry still stands for it is not
// read, and the caches are written anew in the background after each fill. A folder item
// whose folders all have caches of their listings is shown from them first, without a
// look at any file; its folders are then looked at aside, and what changed since
// replaces what the cache gave, so the fill ends exactly as it would without the cache.

#include "app/fill/ovfontfilter.h"
#include "app/fill/ovlibraryitem.h"
#include "fontlib/ovcachedreadahead.h"
#include "fontlib/ovfontcache.h"
#include "fontlib/ovfontlist.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

class TOVOrvelFontLibrary;
class TOVTags;

// What the window shows while files are read.
class TOVFillProgress {
public:
    virtual ~TOVFillProgress() = default;
    // Before the first of Count files; clears Cancelled. Count is -1 while folders are
    // still being listed; SetCount follows once they are.
    virtual void Start(int Count) = 0;
    // After Start(-1): the files are known, Count of them; nothing was read yet.
    virtual void SetCount(int Count) = 0;
    // Before file number Position (from 1) is read: for the first file and then at least
    // every TOVLibraryFill::EventSliceMs. The window shows the name and lets events run.
    virtual void Step(const QString &FileName, int Position) = 0;
    // Read before every file; the files read so far are kept. Also asked while nothing
    // shows yet: closing the window cancels so.
    virtual bool Cancelled() const = 0;
    // Clears Cancelled without showing anything: at the start of a fill that may show its
    // progress later, or never.
    virtual void ClearCancelled() = 0;
    // Lets pending events run once, without showing anything: while the fill waits on
    // work aside that is not worth a progress window yet.
    virtual void Idle() {}
    // After the last file read, also when an exception ends the fill.
    virtual void Finish() = 0;
};

// How a request waits behind the one that runs.
enum class TOVFillRequest : quint8 {
    frShow,    // show the focused item afresh: what waited before it is dropped
    frCommand, // anything else that needs the fill to be idle: waits its turn
    frClose,   // the window closes: whatever waited is dropped, nothing asked later runs
};

class TOVLibraryFill {
public:
    // Events run at least this often while files are read: Cancel answers well within
    // 100 ms and the window repaints, without paying an event round for each of
    // thousands of files.
    static constexpr int EventSliceMs = 15;
    // Work that shows its result from the cache first shows a progress only once it has
    // taken this long: a look at the folders, or the few files that changed.
    static constexpr int QuietMs = 400;
    // The caches of a fill are written this long after it ends: not while the window
    // shows its first rows.
    static constexpr int CacheWriteDelayMs = 2000;

    explicit TOVLibraryFill(TOVOrvelFontLibrary &Library);
    ~TOVLibraryFill();
    TOVLibraryFill(const TOVLibraryFill &) = delete;
    TOVLibraryFill &operator=(const TOVLibraryFill &) = delete;

    // Every font of the shown item, unfiltered and sorted; its records own the faces they
    // added to the face table.
    TOVFontList &MasterFonts() { return FMaster; }
    // Font files that failed to load or to draw since the last fill began, in the order met.
    const QStringList &FailedFiles() const { return FFailedFiles; }
    // A shown face of FileName could not be drawn: the file counts as failed now and at
    // every later showing, since the preview list tells of a face only the first time.
    void FaceFailed(const QString &FileName);

    // --- Gathering ----------------------------------------------------------------------
    // The number of font files lying directly in Folder (a size whose low 32 bits are not
    // 0 and a font extension); their paths are appended to List when given, and their
    // statuses to Statuses.
    static int ListFolderFonts(const QString &Folder, QStringList *List = nullptr,
                               std::vector<TOVFileStatus> *Statuses = nullptr);
    // ListFolderFonts, or the number of files the cache of the folder's listing holds:
    // for counts shown until the folder is listed again (Cached tells which it was).
    int CountFolderFonts(const QString &Folder, bool *Cached = nullptr) const;
    // The files and folders opened in this run (absolute), which the item ikOpened shows,
    // each once in the order first opened; Open adds to them.
    const QStringList &Opened() const { return FOpened; }
    void Open(const QStringList &Paths);
    void CloseOpened() { FOpened.clear(); }
    // The opened files follow files that moved or were renamed (Files[i] to NewPaths[i]),
    // or went (NewPaths empty): a Type 1 outline opened follows its metrics file.
    void FollowOpened(const QStringList &Files, const QStringList &NewPaths);
    // The font file paths of Item. Counted (when given) tells whether the item's own count
    // text is to show their number: a set, or a folder the library still holds.
    QStringList GatherPaths(const TOVLibraryItem &Item, bool *Counted = nullptr);
    // Item shown afresh: its paths gathered and read into MasterFonts in place of what it
    // held, with Progress throughout. Folders are listed on a thread of their own while
    // events run: one that takes long to answer (a slow or hung network mount) shows
    // Progress with no count yet, and Cancel ends the fill with nothing listed (false).
    // Gathered runs once the paths are known, before any is read.
    //
    // With ShownEarly, a folder item with a cache of each folder's listing is first filled
    // from the cache alone: ShownEarly runs then (the window shows the rows), and events
    // run while the folders are looked at aside. What changed since is read (a progress
    // shows only when that takes long) and MasterFonts filled again as without the cache,
    // which ChangedSinceShown then tells; Gathered runs again with the paths as they are.
    bool Show(const TOVLibraryItem &Item, TOVFillProgress &Progress,
              const std::function<void(const QStringList &Paths, bool Counted)> &Gathered = {},
              const std::function<void()> &ShownEarly = {});
    // The last Show filled MasterFonts again after ShownEarly.
    bool ChangedSinceShown() const { return FChangedSinceShown; }
    // Records MasterFonts held before it was filled again are kept until this is called
    // (or the next fill begins): copies of them may still be shown, and draw through the
    // faces they added.
    void ReleaseRetired();

    // --- The record cache ---------------------------------------------------------------
    // Where the records read are kept between runs; none (the default) reads every file.
    void SetCache(TOVFontCache Cache) { FCache = std::move(Cache); }
    const TOVFontCache &Cache() const { return FCache; }
    // Drops, in the background, the caches of folders the library no longer holds: its
    // groups' folders, the folders of its sets' files and of the installed fonts keep
    // theirs. After each save of the library.
    void PruneCache();

    // --- Loading ------------------------------------------------------------------------
    // Reads Paths into MasterFonts with Progress, emptying it first when Replace. Starts
    // FailedFiles afresh. MasterFonts is sorted and its update closed however this ends.
    void Load(const QStringList &Paths, bool Replace, TOVFillProgress &Progress);
    // Loads one font file into List; the number of records added (0 for a file already
    // listed, unreadable, without names or refused by the face table).
    int AddFontFile(const QString &Path, TOVFontList &List);
    // The tags database the records take their tags from as they are added; none gives
    // every record no tags.
    void SetTagsDatabase(const TOVTags *Tags) { FTags = Tags; }
    // True while Load reads files (events run in between).
    bool Loading() const { return FLoading; }
    // Of the files the last load took, those whose records came from the cache.
    int FilesFromCache() const { return FFromCache; }
    // Called before each file is read, with its index and the number of files; lets a
    // watcher (a test, a measurement) follow or cancel the fill.
    std::function<void(int Index, int Count)> OnStep;

    // --- What the preview list shows ----------------------------------------------------
    // Rows := copies of the records of MasterFonts that pass Filter, in one update of
    // Rows; copies never withdraw a face.
    void CopyPassing(TOVFontList &Rows, const TOVFontFilter &Filter);
    // Removes the record at Index of List with every face of the same collection file,
    // from List and from Rows. EOVRangeError for an index outside List.
    void RemoveFont(int Index, TOVFontList &List, TOVFontList &Rows);

    // --- One at a time ------------------------------------------------------------------
    // Runs Work at once when no request runs. Asked while one runs (from an event let
    // through by the progress), Work waits as Kind says and runs after it, never inside
    // it. An exception of one request does not keep the waiting ones from running; the
    // first is raised again once all have run.
    void Request(TOVFillRequest Kind, std::function<void()> Work);
    // A request runs (or waits).
    bool Busy() const { return FBusy; }

private:
    struct TWaiting {
        TOVFillRequest Kind;
        std::function<void()> Work;
    };
    // Where Item's fonts come from: its folders to list, or its paths as they stand.
    struct TSources {
        QStringList Folders;
        QStringList Paths;
        bool Counted = false;
        // The user named the files and folders: one that gives no font is told as failed.
        bool Told = false;
    };
    TSources Sources(const TOVLibraryItem &Item);
    // Runs Work on a thread of its own and waits for it while events run: Progress starts
    // (Started), with Label, once Work takes longer than ShowAfterMs. False when Cancel
    // was pressed meanwhile, or Abandon (when given) said so; Work then ends on its own, so
    // it must own what it touches.
    bool WaitAside(std::function<void()> Work, const QString &Label, TOVFillProgress &Progress,
                   bool &Started, int ShowAfterMs = EventSliceMs,
                   const std::function<bool()> &Abandon = {});
    // What a load reads through.
    struct TLoadFrom {
        // Made already (from the cache's listings); else made for the paths.
        std::unique_ptr<TOVCachedReadAhead> Reader;
        // The paths' statuses as their folders were listed, at LookedAtNs; the folders
        // listed whole; the caches read already.
        std::vector<TOVFileStatus> Statuses;
        qint64 LookedAtNs = 0;
        QStringList Listed;
        TOVCachedReadAhead::TLoaded *Loaded = nullptr;
        // The progress starts only once the load has taken QuietMs.
        bool Quiet = false;
        // What MasterFonts held is kept until ReleaseRetired.
        bool Retire = false;
        // Paths that give no font are failed files; Failed are failed already.
        QSet<QString> Told;
        QStringList Failed;
    };
    // Load with Progress started already (Started) or not.
    void LoadPaths(const QStringList &Paths, bool Replace, TOVFillProgress &Progress, bool Started,
                   TLoadFrom From);
    enum class TCachedShow : quint8 { csNone, csCancelled, csShown };
    // Show's part for a folder item whose folders all have caches of their listings.
    TCachedShow
    ShowFromCache(const TSources &From, TOVFillProgress &Progress, bool &Started,
                  const std::function<void(const QStringList &Paths, bool Counted)> &Gathered,
                  const std::function<void()> &ShownEarly);
    // A request waits that makes the running one pointless: another showing, or the close.
    bool Superseded() const;
    void AddFailedFile(const QString &FileName);
    void ClearFailedFiles();
    // Path is in List already (compared as IndexOfFileName does).
    bool Listed(const QString &Path, const TOVFontList &List) const;
    // AddFontFile for a file read already.
    int AddRead(TOVFontFileRead Read, TOVFontList &List);

    TOVOrvelFontLibrary &FLibrary;
    const TOVTags *FTags = nullptr;
    TOVFontCache FCache;
    TOVFontList FMaster;
    QStringList FOpened;
    std::vector<std::unique_ptr<TOVFontInfo>> FRetired;
    bool FChangedSinceShown = false;
    int FFromCache = 0;
    QStringList FFailedFiles;
    QSet<QString> FFailedSet;  // FFailedFiles, to look up: ten thousand may fail in one fill
    QSet<QString> FUndrawable; // files a face of which could not be drawn in this run
    // Paths of MasterFonts while Load runs, so that a repeated path is found at once.
    QSet<QString> FLoadedPaths;
    bool FLoading = false;
    bool FBusy = false;
    std::deque<TWaiting> FWaiting;
};
