#pragma once
// TOVFileOperation: copying, moving and deleting a list of files with the safety of a
// file manager, for the Copy To, Move To and Delete commands and the duplicate finder.
//
// - A copy is written to a hidden temporary file in the destination folder and takes
//   its name only when complete, so a cancelled or failed copy leaves no half file.
//   Copies keep their source's modification time.
// - A move within one file system is one rename that never replaces a file; across file
//   systems the file is copied so, and its source deleted only once the copy is in place.
// - A file of the same name in the destination is never overwritten without the user's
//   answer: replace (the new file is written beside it and then takes its name), skip,
//   keep both (the new one gets a free name "stem (2).ext", reported in Mappings), or
//   cancel; "apply to all" answers the rest alike. Copying a file into its own folder
//   keeps both without asking; moving it there does nothing.
// - Delete goes to the user's trash; a file no trash takes is deleted for good only when
//   the user says so. Without AllowUndo the files are deleted for good once the user
//   confirmed it for all of them.
// - A Type 1 font's outline file (.pfb) is a source's Companion: it goes where its
//   metrics file goes, under the same answer, and takes the same new name; when either
//   of the two cannot be done, neither is.
//
// The run is synchronous: events run between the pieces of work, and a progress window
// with Cancel appears when the work takes longer than ShowDelay.
//
//     TOVFileOperation Op(Window, TOVFileOpCode::foCopy);
//     Op.Sources = {{"/a/x.ttf"}, {"/a/y.pfm", "/a/y.pfb"}};
//     Op.Destination = "/b";
//     Op.ProgressTitle = LangStr(LK_OVSTR_COPYING);
//     const TOVFileOpResult R = Op.Execute();

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class TfFileProgress;

// The operation codes of the file commands.
enum class TOVFileOpCode : quint8 { foMove = 1, foCopy = 2, foDelete = 3 };

// Result codes of a run: done, cancelled by the user, or (any other value) the
// errno-style code of the first file that failed.
inline constexpr int OVFileOpDone = 0;
inline constexpr int OVFileOpCancelled = 1223;

struct TOVFileOpSource {
    QString Path;
    QString Companion; // the .pfb of a .pfm, or empty
};

enum class TOVFileState : quint8 {
    fsNotReached, // not tried: the run was cancelled before it
    fsDone,
    fsSkipped, // by the user's answer, or moved into its own folder
    fsFailed,  // Error says why
};

struct TOVFileOutcome {
    QString Source;
    QString Target; // copy and move: the path it went to (or was to go to)
    TOVFileState State = TOVFileState::fsNotReached;
    int Error = 0;
};

// A file that got another name than its source's (keep both).
struct TOVNameMapping {
    QString OldPath; // the source
    QString NewPath;
    bool operator==(const TOVNameMapping &) const = default;
};

struct TOVFileOpResult {
    int Code = OVFileOpDone;
    // One per path: each source, its companion right after it.
    QList<TOVFileOutcome> Files;
    QList<TOVNameMapping> Mappings;

    // The outcome of the path Source; nullptr when it was not in the run.
    const TOVFileOutcome *Find(const QString &Source) const;
    bool IsDone(const QString &Source) const;
};

// The answers to the questions of a run.
enum class TOVFileAnswer : quint8 { faReplace, faSkip, faKeepBoth, faDelete, faCancel };
struct TOVFileReply {
    TOVFileAnswer Answer = TOVFileAnswer::faCancel;
    bool ApplyToAll = false; // the same answer for every later question of this kind
};

// Who answers a run's questions: the dialogs (TOVDialogAnswerer, formfilequestion.h), or
// whatever a caller puts in their place.
class TOVFileOpAnswerer {
public:
    virtual ~TOVFileOpAnswerer() = default;
    // Existing has the name Source is to get: faReplace, faSkip, faKeepBoth or faCancel.
    virtual TOVFileReply AskReplace(TOVFileOpCode Operation, const QString &Source,
                                    const QString &Existing) = 0;
    // Source could not be processed: faSkip or faCancel.
    virtual TOVFileReply AskSkip(TOVFileOpCode Operation, const QString &Source, int Error) = 0;
    // No trash took Path: faDelete (for good), faSkip or faCancel.
    virtual TOVFileReply AskDeleteForGood(const QString &Path) = 0;
    // Asked once before deleting Paths for good (a delete without AllowUndo).
    virtual bool ConfirmDeleteForGood(const QStringList &Paths) = 0;
    // Asked once before the selected fonts' Paths go to the trash (Delete).
    virtual bool ConfirmTrash(const QStringList &Paths) = 0;
};

class TOVFileOperation {
public:
    // Parent: the window the progress window and the questions belong to (may be null).
    TOVFileOperation(QWidget *Parent, TOVFileOpCode Operation);
    ~TOVFileOperation();
    TOVFileOperation(const TOVFileOperation &) = delete;
    TOVFileOperation &operator=(const TOVFileOperation &) = delete;

    QList<TOVFileOpSource> Sources;
    QString Destination; // copy and move: an existing folder
    // Delete: to the trash. Off, the files are deleted for good after a confirmation.
    bool AllowUndo = true;
    QString ProgressTitle;
    // Milliseconds of work before the progress window appears.
    int ShowDelay = 500;
    // Null: the dialogs ask.
    TOVFileOpAnswerer *Answerer = nullptr;
    // Called between the pieces of work with the file at hand and the bytes of the run
    // done so far (a watcher, a test).
    std::function<void(const QString &File, qint64 Done)> OnStep;

    TOVFileOpResult Execute();
    // Stops the run at its next step; the file at hand is left as it was.
    void Cancel() { FCancelled = true; }
    bool Cancelled() const { return FCancelled; }
    // The progress window while it is shown.
    TfFileProgress *ProgressWindow() const;

    // The name a kept copy of FileName gets: "stem (N).ext", where a stem that ends in
    // " (K)" counts on from K + 1 (N at least 2). Exposed for tests.
    static QString NumberedName(const QString &FileName, int Number);

private:
    struct TUnit;
    // What became of one file of a unit, for undoing it when its partner fails.
    struct TStep;

    void RunTransfer(TUnit &Unit);
    void RunDelete(TUnit &Unit);
    // Copies or moves the unit's files to their targets; on failure undoes what it did.
    bool Transfer(TUnit &Unit, bool Replace);
    // Copy to a temporary file in Destination, then place it at Target. 0 or a code.
    int CopyIn(const QString &Source, const QString &Target, bool Replace);
    void Undo(const QList<TStep> &Steps);
    bool ChooseFreeNames(TUnit &Unit);
    // Records Error for the unit and asks whether to go on.
    void Fail(TUnit &Unit, int Error);
    TOVFileReply Ask(std::optional<TOVFileReply> &Remembered,
                     const std::function<TOVFileReply()> &Question);
    // Lets events run (and shows the progress window when due); false once cancelled.
    bool Pump(const QString &File, qint64 Done);
    TOVFileOpAnswerer &Answers();

    QPointer<QWidget> FParent;
    TOVFileOpCode FOperation;
    TOVFileOpResult FResult;
    std::unique_ptr<TOVFileOpAnswerer> FDialogs;
    QPointer<TfFileProgress> FProgress;
    QElapsedTimer FClock;
    qint64 FLastEvents = -1;
    qint64 FTotal = 0;
    qint64 FDoneBytes = 0;
    bool FCancelled = false;
    std::optional<TOVFileReply> FReplaceAnswer, FSkipAnswer, FNoTrashAnswer;
};
