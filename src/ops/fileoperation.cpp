#include "ops/fileoperation.h"

#include "fontlib/fontfile.h"
#include "ops/formfileprogress.h"
#include "ops/formfilequestion.h"
#include "platform/fileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

// How often events run during a run, in milliseconds: often enough for a smooth bar and
// a prompt Cancel, rarely enough to cost nothing next to the file work.
constexpr qint64 EventInterval = 20;

QString FileNameOf(const QString &Path) {
    return QFileInfo(Path).fileName();
}

} // namespace

// The files that go together: a source and its companion, as positions in Files.
struct TOVFileOperation::TUnit {
    QList<int> Files;
    qint64 Bytes = 0;
};

struct TOVFileOperation::TStep {
    int File = 0;
    bool Renamed = false;  // moved by a rename (else copied)
    bool Replaced = false; // it took the place of a file that was there
    bool SourceDeleted = false;
};

const TOVFileOutcome *TOVFileOpResult::Find(const QString &Source) const {
    for (const TOVFileOutcome &file : Files) {
        if (file.Source == Source)
            return &file;
    }
    return nullptr;
}

bool TOVFileOpResult::IsDone(const QString &Source) const {
    const TOVFileOutcome *file = Find(Source);
    return file && file->State == TOVFileState::fsDone;
}

TOVFileOperation::TOVFileOperation(QWidget *Parent, TOVFileOpCode Operation)
    : FParent(Parent)
    , FOperation(Operation) {}

TOVFileOperation::~TOVFileOperation() {
    delete FProgress;
}

TfFileProgress *TOVFileOperation::ProgressWindow() const {
    return FProgress;
}

QString TOVFileOperation::NumberedName(const QString &FileName, int Number) {
    const QString ext = OVFileExtension(FileName);
    QString stem = FileName.chopped(ext.size());
    static const QRegularExpression numbered(QStringLiteral(" \\((\\d{1,6})\\)$"));
    const QRegularExpressionMatch match = numbered.match(stem);
    int first = 2;
    if (match.hasMatch()) {
        first = match.captured(1).toInt() + 1;
        stem.chop(match.capturedLength());
    }
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(qMax(first, 2) + Number - 2).arg(ext);
}

TOVFileOpAnswerer &TOVFileOperation::Answers() {
    if (Answerer)
        return *Answerer;
    if (!FDialogs)
        FDialogs = std::make_unique<TOVDialogAnswerer>(FParent);
    return *FDialogs;
}

TOVFileOpResult TOVFileOperation::Execute() {
    FResult = {};
    FCancelled = false;
    FTotal = FDoneBytes = 0;
    FReplaceAnswer = FSkipAnswer = FNoTrashAnswer = std::nullopt;
    QList<TUnit> units;
    for (const TOVFileOpSource &source : std::as_const(Sources)) {
        TUnit unit;
        for (const QString &path : {source.Path, source.Companion}) {
            if (path.isEmpty())
                continue;
            unit.Files << int(FResult.Files.size());
            FResult.Files.append({QDir::cleanPath(QFileInfo(path).absoluteFilePath()), {}});
            unit.Bytes += QFileInfo(path).size();
        }
        FTotal += unit.Bytes;
        if (!unit.Files.isEmpty())
            units << unit;
    }

    const bool transfer = FOperation != TOVFileOpCode::foDelete;
    if (transfer && !OVIsFolder(Destination)) {
        // A destination that vanished or never was: nothing is tried.
        for (TOVFileOutcome &file : FResult.Files) {
            file.State = TOVFileState::fsFailed;
            file.Error = ENOENT;
        }
        FResult.Code = ENOENT;
        return FResult;
    }
    if (!transfer && !AllowUndo) {
        QStringList paths;
        for (const TOVFileOutcome &file : std::as_const(FResult.Files))
            paths << file.Source;
        if (!paths.isEmpty() && !Answers().ConfirmDeleteForGood(paths)) {
            FResult.Code = OVFileOpCancelled;
            return FResult;
        }
    }

    FClock.start();
    FLastEvents = -1;
    for (TUnit &unit : units) {
        const qint64 start = FDoneBytes;
        if (!Pump(FResult.Files[unit.Files.first()].Source, FDoneBytes))
            break;
        if (transfer)
            RunTransfer(unit);
        else
            RunDelete(unit);
        FDoneBytes = start + unit.Bytes;
        if (FCancelled)
            break;
    }
    delete FProgress;

    if (FCancelled) {
        FResult.Code = OVFileOpCancelled;
    } else {
        for (const TOVFileOutcome &file : std::as_const(FResult.Files)) {
            if (file.State == TOVFileState::fsFailed) {
                FResult.Code = file.Error ? file.Error : EIO;
                break;
            }
        }
    }
    return FResult;
}

void TOVFileOperation::RunTransfer(TUnit &Unit) {
    bool conflict = false, same = false;
    QString existing;
    for (const int i : std::as_const(Unit.Files)) {
        TOVFileOutcome &file = FResult.Files[i];
        file.Target = QDir(Destination).filePath(FileNameOf(file.Source));
        if (OVEntryExists(file.Target)) {
            if (!conflict)
                existing = file.Target;
            conflict = true;
            same = same || OVIsSameFile(file.Source, file.Target);
        }
    }

    bool replace = false;
    if (conflict) {
        TOVFileReply reply{TOVFileAnswer::faKeepBoth, false};
        if (same && FOperation == TOVFileOpCode::foMove) {
            // Moved into its own folder: there is nothing to do.
            for (const int i : std::as_const(Unit.Files))
                FResult.Files[i].State = TOVFileState::fsSkipped;
            return;
        }
        // A copy into its own folder keeps both without asking, as a file manager does.
        if (!same) {
            const QString source = FResult.Files[Unit.Files.first()].Source;
            reply = Ask(FReplaceAnswer,
                        [&] { return Answers().AskReplace(FOperation, source, existing); });
        }
        switch (reply.Answer) {
        case TOVFileAnswer::faReplace:
            replace = true;
            break;
        case TOVFileAnswer::faKeepBoth:
            if (!ChooseFreeNames(Unit)) {
                Fail(Unit, EEXIST);
                return;
            }
            break;
        case TOVFileAnswer::faSkip:
            for (const int i : std::as_const(Unit.Files))
                FResult.Files[i].State = TOVFileState::fsSkipped;
            return;
        default:
            FCancelled = true;
            return;
        }
    }

    if (!Transfer(Unit, replace))
        return;
    for (const int i : std::as_const(Unit.Files)) {
        TOVFileOutcome &file = FResult.Files[i];
        file.State = TOVFileState::fsDone;
        if (FileNameOf(file.Target) != FileNameOf(file.Source))
            FResult.Mappings.append({file.Source, file.Target});
    }
}

bool TOVFileOperation::ChooseFreeNames(TUnit &Unit) {
    // The companion takes the new stem of its metrics file, so the pair stays a pair.
    const QString main = FileNameOf(FResult.Files[Unit.Files.first()].Source);
    for (int n = 2; n < 10000; ++n) {
        const QString name = NumberedName(main, n);
        const QString stem = name.chopped(OVFileExtension(name).size());
        QStringList targets;
        bool free = true;
        for (const int i : std::as_const(Unit.Files)) {
            const QString own = FileNameOf(FResult.Files[i].Source);
            targets << QDir(Destination)
                           .filePath(targets.isEmpty() ? name : stem + OVFileExtension(own));
            free = free && !OVEntryExists(targets.last());
        }
        if (free) {
            for (qsizetype k = 0; k < targets.size(); ++k)
                FResult.Files[Unit.Files[k]].Target = targets[k];
            return true;
        }
    }
    return false;
}

bool TOVFileOperation::Transfer(TUnit &Unit, bool Replace) {
    QList<TStep> steps;
    for (const int i : std::as_const(Unit.Files)) {
        const TOVFileOutcome &file = FResult.Files[i];
        int error = 0;
        if (FOperation == TOVFileOpCode::foMove) {
            error = OVRenameFile(file.Source, file.Target, Replace);
            if (!error) {
                steps.append({i, true, Replace, false});
                continue;
            }
        }
        // A copy, or a move to another file system, which is a copy first.
        if (FOperation == TOVFileOpCode::foCopy || error == EXDEV)
            error = CopyIn(file.Source, file.Target, Replace);
        if (error) {
            Undo(steps);
            if (error == ECANCELED)
                FCancelled = true;
            else
                Fail(Unit, error);
            return false;
        }
        steps.append({i, false, Replace, false});
    }
    if (FOperation == TOVFileOpCode::foMove) {
        // Sources of copies go only now that every file of the unit is in place.
        for (TStep &step : steps) {
            if (step.Renamed)
                continue;
            if (const int error = OVDeleteFile(FResult.Files[step.File].Source)) {
                Undo(steps);
                Fail(Unit, error);
                return false;
            }
            step.SourceDeleted = true;
        }
    }
    return true;
}

int TOVFileOperation::CopyIn(const QString &Source, const QString &Target, bool Replace) {
    QString temporary;
    const qint64 before = FDoneBytes;
    int error = OVCopyToTemporary(Source, Destination, temporary,
                                  [&](qint64 Done) { return Pump(Source, before + Done); });
    if (error)
        return error;
    error = OVRenameFile(temporary, Target, Replace);
    if (error)
        OVDeleteFile(temporary);
    return error;
}

void TOVFileOperation::Undo(const QList<TStep> &Steps) {
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) {
        TOVFileOutcome &file = FResult.Files[step->File];
        if (step->Renamed) {
            // Back under its old name; when that fails it stays moved, and is reported so.
            if (OVRenameFile(file.Target, file.Source, false) != 0)
                file.State = TOVFileState::fsDone;
        } else if (step->SourceDeleted) {
            file.State = TOVFileState::fsDone; // its copy is the file now
        } else if (!step->Replaced) {
            OVDeleteFile(file.Target);
        }
        // A copy that replaced a file stays: the file it replaced is gone either way.
    }
}

void TOVFileOperation::Fail(TUnit &Unit, int Error) {
    QString first;
    for (const int i : std::as_const(Unit.Files)) {
        TOVFileOutcome &file = FResult.Files[i];
        if (file.State == TOVFileState::fsDone)
            continue;
        file.State = TOVFileState::fsFailed;
        file.Error = Error;
        if (first.isEmpty())
            first = file.Source;
    }
    if (first.isEmpty())
        return;
    const TOVFileReply reply =
        Ask(FSkipAnswer, [&] { return Answers().AskSkip(FOperation, first, Error); });
    if (reply.Answer != TOVFileAnswer::faSkip)
        FCancelled = true;
}

void TOVFileOperation::RunDelete(TUnit &Unit) {
    // One answer for the files of a unit: they lie side by side.
    std::optional<TOVFileAnswer> unitAnswer;
    for (qsizetype k = 0; k < Unit.Files.size(); ++k) {
        TOVFileOutcome &file = FResult.Files[Unit.Files[k]];
        int error = 0;
        if (AllowUndo) {
            error = OVMoveFileToTrash(file.Source);
            if (error && OVEntryExists(file.Source)) {
                if (!unitAnswer) {
                    unitAnswer = Ask(FNoTrashAnswer, [&] {
                                     return Answers().AskDeleteForGood(file.Source);
                                 }).Answer;
                }
                if (*unitAnswer == TOVFileAnswer::faDelete) {
                    error = OVDeleteFile(file.Source);
                } else {
                    for (qsizetype r = k; r < Unit.Files.size(); ++r)
                        FResult.Files[Unit.Files[r]].State = *unitAnswer == TOVFileAnswer::faSkip
                                                                 ? TOVFileState::fsSkipped
                                                                 : TOVFileState::fsNotReached;
                    if (*unitAnswer != TOVFileAnswer::faSkip)
                        FCancelled = true;
                    return;
                }
            }
        } else {
            error = OVDeleteFile(file.Source);
        }
        if (error) {
            Fail(Unit, error);
            return;
        }
        file.State = TOVFileState::fsDone;
    }
}

TOVFileReply TOVFileOperation::Ask(std::optional<TOVFileReply> &Remembered,
                                   const std::function<TOVFileReply()> &Question) {
    if (Remembered)
        return *Remembered;
    const TOVFileReply reply = Question();
    if (reply.ApplyToAll && reply.Answer != TOVFileAnswer::faCancel)
        Remembered = reply;
    return reply;
}

bool TOVFileOperation::Pump(const QString &File, qint64 Done) {
    if (OnStep)
        OnStep(File, Done);
    const qint64 now = FClock.elapsed();
    if (!FProgress && now >= ShowDelay) {
        FProgress = new TfFileProgress(FParent);
        FProgress->setWindowTitle(ProgressTitle);
        FProgress->OnCancel = [this] {
            Cancel();
        };
        FProgress->show();
        FLastEvents = -1;
    }
    if (FLastEvents < 0 || now - FLastEvents >= EventInterval) {
        FLastEvents = now;
        if (FProgress)
            FProgress->ShowProgress(File, Destination,
                                    FTotal > 0 ? int(qMin<qint64>(Done * 1000 / FTotal, 1000)) : 0);
        // Until the progress window shows, what the user does waits for the run's end,
        // so no other command starts on the files meanwhile.
        QCoreApplication::processEvents(FProgress ? QEventLoop::AllEvents
                                                  : QEventLoop::ExcludeUserInputEvents);
    }
    return !FCancelled;
}
