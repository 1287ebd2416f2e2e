#include "app/parts/fileops/processfontfiles.h"

#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/textfile.h"
#include "ops/formfilequestion.h"
#include "platform/fileops.h"
#include "platform/pathstatus.h"
#include "platform/textcompare.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSet>
#include <QWidget>

namespace {

// The coarsest modification time a file system we copy to keeps: FAT's two seconds.
constexpr qint64 TimeGrain = 2000;

// The check of a copy: a file at Target written at Source's time, so a file that was
// there and stayed (a declined overwrite) does not count.
bool CopiedWithSourceTime(const QString &Source, const QString &Target) {
    const QFileInfo source(Source), target(Target);
    if (!target.exists() || !source.exists())
        return false;
    return qAbs(source.lastModified().toMSecsSinceEpoch() -
                target.lastModified().toMSecsSinceEpoch()) < TimeGrain;
}

bool IsOutlineFile(const QString &Path) {
    return OVHasFileExtension(Path, QLatin1String(".pfb"));
}

} // namespace

bool OVAddRecentDestination(QStringList &FavDests, const QString &Destination) {
    for (const QString &listed : std::as_const(FavDests)) {
        if (OVSameFileName(QDir::cleanPath(listed), QDir::cleanPath(Destination)))
            return false;
    }
    while (FavDests.size() >= OVMaxFavDests)
        FavDests.removeLast();
    FavDests.prepend(Destination);
    return true;
}

void OVShowRecentDestinations(const QList<QAction *> &Items, const QStringList &FavDests) {
    for (qsizetype i = 0; i < Items.size(); ++i) {
        const qsizetype k = i % OVMaxFavDests;
        const bool shown = k < FavDests.size();
        Items[i]->setVisible(shown);
        Items[i]->setEnabled(shown);
        // A folder name's "&" is a character, not a mnemonic.
        Items[i]->setText(shown ? QString(FavDests[k]).replace(u'&', QLatin1String("&&"))
                                : QString());
    }
}

QList<TOVFileOpSource> OVFontFileSources(TOVFileOpCode Operation,
                                         const QList<TOVSelectedFont> &Selection) {
    QList<TOVFileOpSource> sources;
    QSet<QString> listed;
    for (const TOVSelectedFont &font : Selection) {
        if (Operation != TOVFileOpCode::foCopy && font.Record && font.Record->Installed())
            continue;
        // The faces of one collection are one file.
        if (listed.contains(font.FileName))
            continue;
        listed.insert(font.FileName);
        TOVFileOpSource source{font.FileName, {}};
        if (font.Record && font.Record->Format() == TFontFileFormat::ffType1 &&
            font.Record->Type1Info())
            source.Companion = font.Record->Type1Info()->PfbFileName;
        sources << source;
    }
    return sources;
}

TOVFontFileCommand::TOVFontFileCommand(TOVFontFilesHost &Host, TOVOrvelFontLibrary &Library,
                                       TOVTags *Tags, QStringList &FavDests)
    : FHost(Host)
    , FLibrary(Library)
    , FTags(Tags)
    , FFavDests(FavDests) {}

void TOVFontFileCommand::Message(int Icon, const QString &Text) {
    QWidget *window = FHost.Window();
    QMessageBox box(QMessageBox::Icon(Icon), window ? window->window()->windowTitle() : QString(),
                    Text, QMessageBox::Ok, window);
    box.exec();
}

TOVProcessOutcome TOVFontFileCommand::ProcessFontFiles(TOVFileOpCode Operation,
                                                       const QString &Destination,
                                                       const QList<TOVSelectedFont> &Selection) {
    TOVProcessOutcome outcome;
    const bool copy = Operation == TOVFileOpCode::foCopy;
    const bool move = Operation == TOVFileOpCode::foMove;
    const QString dest = copy || move ? QDir::cleanPath(Destination) : QString();
    if ((copy || move) && Destination.isEmpty())
        return outcome;
    if ((copy || move) && !OVIsFolder(dest)) {
        Message(QMessageBox::Warning, LangStr(LK_OVSTR_MSG_INVALIDPATH));
        return outcome;
    }
    if (copy || move) {
        OVAddRecentDestination(FFavDests, dest);
        FHost.RecentDestinationsChanged();
    }

    const QList<TOVFileOpSource> sources = OVFontFileSources(Operation, Selection);
    if (sources.isEmpty()) {
        Message(QMessageBox::Information, LangStr(LK_NO_FILETOPROCESS));
        return outcome;
    }
    // Shift is read as the files go: held then, they skip the trash (and the file
    // operation asks before it deletes them for good).
    const bool allowUndo =
        !(ShiftHeld ? ShiftHeld()
                    : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    if (Operation == TOVFileOpCode::foDelete && allowUndo) {
        TOVDialogAnswerer dialogs(FHost.Window());
        QStringList paths;
        for (const TOVFileOpSource &source : sources)
            paths << source.Path;
        if (!(Answerer ? Answerer->ConfirmTrash(paths) : dialogs.ConfirmTrash(paths)))
            return outcome;
    }
    // The files are withdrawn from the font table before they move or go.
    if (!copy) {
        for (const TOVFileOpSource &source : sources)
            OVRemoveFontResource(source.Path);
    }

    TOVFileOperation operation(FHost.Window(), Operation);
    operation.Sources = sources;
    operation.Destination = dest;
    operation.AllowUndo = allowUndo;
    operation.ProgressTitle = LangStr(copy   ? LK_OVSTR_COPYING
                                      : move ? LK_OVSTR_MOVING
                                             : LK_OVSTR_DELETING);
    operation.Answerer = Answerer;
    operation.ShowDelay = ShowDelay;
    operation.OnStep = OnStep;
    const TOVFileOpResult result = operation.Execute();
    outcome.Ran = true;
    outcome.Code = result.Code;

    // What really happened, file by file; a failed or cancelled run has done some of its
    // work too, and the views follow that part.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool anyDone = false;
    for (const TOVFileOutcome &file : result.Files)
        anyDone = anyDone || file.State == TOVFileState::fsDone;
    if (result.Code == OVFileOpDone || anyDone)
        FHost.ClearMarks();
    for (const TOVFileOutcome &file : result.Files) {
        const bool done = file.State == TOVFileState::fsDone;
        if (copy) {
            if (done && CopiedWithSourceTime(file.Source, file.Target)) {
                outcome.Files << file.Source;
                outcome.NewPaths << file.Target;
            }
            continue;
        }
        if (IsOutlineFile(file.Source))
            continue; // counted with its .pfm
        if (OVPathStatus(file.Source) != TOVPathStatus::psMissing) {
            OVAddFontResource(file.Source); // it stayed: drawable again
            continue;
        }
        FHost.RemoveFont(file.Source);
        if (done) {
            outcome.Files << file.Source;
            if (move)
                outcome.NewPaths << file.Target;
        }
    }

    if (!copy && !outcome.Files.isEmpty())
        FLibrary.UpdateSetFonts(move ? TOVOrvelFontLibrary::umMoved
                                     : TOVOrvelFontLibrary::umDeleted,
                                outcome.Files, dest, outcome.NewPaths);
    if (FTags && !outcome.Files.isEmpty())
        MoveTags(Operation, outcome.Files, outcome.NewPaths);
    const bool opened =
        !copy && !outcome.Files.isEmpty() && FHost.FollowOpened(outcome.Files, outcome.NewPaths);

    FHost.RefreshPaneCounts();
    if (!outcome.NewPaths.isEmpty()) {
        const QString kind = FHost.FocusedKind();
        if (((kind == u"group" || kind == u"folder") && FHost.ShowsFolder(dest)) ||
            ((kind == u"set" || opened) && move)) {
            for (const QString &path : std::as_const(outcome.NewPaths)) {
                if (!IsOutlineFile(path))
                    FHost.AddFontFile(path);
            }
            FHost.ApplyFilter();
        }
    }
    if (anyDone)
        FHost.TagsChanged();
    QGuiApplication::restoreOverrideCursor();

    if (result.Code == OVFileOpDone)
        FHost.ShowNotice(LangCount(copy   ? LK_COPY_DONE
                                   : move ? LK_MOVE_DONE
                                          : LK_DELETE_DONE,
                                   int(outcome.Files.size())));
    else if (result.Code != OVFileOpCancelled)
        FHost.ShowNotice(LangStr(LK_ERROR_OCCURRED));
    FHost.NotifyFontChange();
    return outcome;
}

void TOVFontFileCommand::MoveTags(TOVFileOpCode Operation, const QStringList &Files,
                                  const QStringList &NewPaths) {
    bool changed = false;
    for (qsizetype i = 0; i < Files.size(); ++i) {
        const QString tags = FTags->GetTags(Files[i]);
        switch (Operation) {
        case TOVFileOpCode::foMove:
            if (FTags->IndexOfFont(Files[i]) >= 0) {
                FTags->ClearTags(Files[i]);
                FTags->AddEntry(NewPaths[i], tags);
                changed = true;
            }
            break;
        case TOVFileOpCode::foDelete:
            changed = FTags->ClearTags(Files[i]) || changed;
            break;
        case TOVFileOpCode::foCopy:
            if (!tags.isEmpty()) {
                FTags->AddEntry(NewPaths[i], tags);
                changed = true;
            }
            break;
        }
    }
    // Written only when a tag moved: an unchanged database is not written again.
    if (!changed)
        return;
    try {
        FTags->Save();
    } catch (const EOVFileError &e) {
        Message(QMessageBox::Warning, QString::fromUtf8(e.what()));
    }
}
