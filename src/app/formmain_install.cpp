// The file commands of the Font and Tools menus: Install and Uninstall through glyphdrop,
// Rename Font Files, the install log and the backup folder. The job rules, glyphdrop's
// runs, the log lines and the renames are ops/'s; here they meet the window's lists, the
// tags database and the user.

#include "app/formmain.h"

#include "app/library/orvelfontdata.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "ops/forminstall.h"
#include "ops/formrename.h"
#include "ops/formuninstall.h"
#include "ops/glyphdroprunner.h"
#include "ops/installjobs.h"
#include "ops/installlog.h"
#include "ops/renamefonts.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

QString FileErrorText(const EOVFileError &E) {
    return E.Message + u": "_qs + E.FileName;
}

// The hourglass while a command works on its results; the messages after it.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { Restore(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
    void Restore() {
        if (std::exchange(FOn, false))
            QApplication::restoreOverrideCursor();
    }

private:
    bool FOn = true;
};

QString LogFileName(const QString &DataFolder) {
    return QDir(DataFolder).filePath(QStringLiteral("install.log"));
}

} // namespace

// --- Running a command ------------------------------------------------------------------

void TfMain::acInstallExecute() {
    RunFileCommand(&TfMain::InstallSelectedFonts);
}

void TfMain::acUninstallExecute() {
    RunFileCommand(&TfMain::UninstallSelectedFonts);
}

void TfMain::acRenameFileExecute() {
    RunFileCommand(&TfMain::RenameSelectedFiles);
}

void TfMain::RunFileCommand(void (TfMain::*Command)()) {
    // The commands hold pointers to the preview list's records across their dialogs and
    // glyphdrop's run, while events run: no fill may replace the records meanwhile.
    FFill->Request(TOVFillRequest::frCommand, [this, Command] {
        const auto CloseIfAsked = qScopeGuard([this] {
            if (std::exchange(FCloseAfterCommand, false))
                QTimer::singleShot(0, this, &QWidget::close);
        });
        (this->*Command)();
    });
}

bool TfMain::HoldCloseForGlyphdrop(QCloseEvent *Event) {
    // glyphdrop owns the job's block until it ends and its answers are still to be
    // logged: the window closes once the command is through.
    if (!FGlyphdropRunning)
        return false;
    FCloseAfterCommand = true;
    Event->ignore();
    return true;
}

QList<TOVSelectedFont> TfMain::SelectedFonts() const {
    QList<TOVSelectedFont> Fonts;
    for (const TOVMarkedFont &Entry : SelectedFiles)
        Fonts.append({Entry.FileName, SelectedRecord(Entry)});
    return Fonts;
}

TOVGlyphdropResult TfMain::RunGlyphdrop(TOVJobVerb Verb, const QList<TOVJobItem> &Job,
                                        const QString &Folder, const char *CaptionKey) {
    TOVGlyphdropRunner Runner(ProgramFolder, this);
    Runner.Caption = LangStr(QString::fromLatin1(CaptionKey));
    Runner.CancelCaption = LangStr(QString::fromLatin1(LK_CAPTION_CANCEL));
    Runner.OnStarted = [this](const TOVGlyphdropCommand &) {
        FontListView->ClearSelection();
    };
    FGlyphdropRunning = true;
    const auto Done = qScopeGuard([this] { FGlyphdropRunning = false; });
    return Runner.Run(Verb, Job, Folder);
}

// --- What a command leaves behind -----------------------------------------------------------

void TfMain::AppendInstallLog(QStringList &Problems) {
    try {
        OVAppendLogFile(LogFileName(DataFolder), LogLines);
    } catch (const EOVFileError &E) {
        Problems << LangFormat(QString::fromLatin1(LK_OVSTR_MSG_LOG_NOT_SAVED), {FileErrorText(E)});
    }
}

void TfMain::SaveTags(QStringList &Problems) {
    try {
        TagsDatabase->Save();
    } catch (const EOVFileError &E) {
        Problems << LangFormat(QString::fromLatin1(LK_OVSTR_MSG_TAGS_NOT_SAVED),
                               {FileErrorText(E)});
    }
}

bool TfMain::CopyTags(const QString &From, const QString &To, bool Keep) {
    const QString Tags = TagsDatabase->GetTags(From);
    if (Tags.isEmpty())
        return false;
    if (!Keep)
        TagsDatabase->ClearTags(From);
    // A line the new path may have had would only be shadowed by the new one.
    TagsDatabase->ClearTags(To);
    TagsDatabase->AddEntry(To, Tags);
    return true;
}

void TfMain::TellProblems(const QStringList &Problems) {
    if (!Problems.isEmpty())
        QMessageBox::warning(this, windowTitle(), Problems.join(QStringLiteral("\n\n")));
}

// --- Install ------------------------------------------------------------------------------

void TfMain::InstallSelectedFonts() {
    if (GatherSelectedFonts() == 0)
        return;
    TOrvelFontSetting &S = *OFSetting;
    const TOVFontsFolders Folders = TOVFontsFolders::Current();
    QString Destination;
    {
        TfInstall Dialog(this);
        Dialog.SetMode(S.InstallMode);
        Dialog.eDestFolder->setText(S.InstallFolder);
        if (Dialog.exec() != QDialog::Accepted)
            return;
        Destination = OVInstallDestination(Dialog.Mode(), Dialog.eDestFolder->text(), Folders);
        S.InstallMode = Dialog.Mode();
        S.InstallFolder = Dialog.eDestFolder->text();
    }
    const TOVJobItems Job = OVBuildInstallJob(
        SelectedFonts(), OVChooseScope(TOVJobVerb::jvInstall, Destination, Folders));
    if (Job.isEmpty()) {
        ShowNotice(LangStr(QString::fromLatin1(LK_NOFONT_TO_INSTALL)));
        return;
    }
    const TOVGlyphdropResult Result =
        RunGlyphdrop(TOVJobVerb::jvInstall, Job, Destination, LK_TITLE_INSTALLING);
    if (!Result.Started)
        return;

    TWaitCursor Wait;
    QStringList Problems;
    LogLines.clear();
    const int Count = OVLogInstallResults(LogLines, Result.Lines, Destination);
    AppendInstallLog(Problems);
    RefreshInstalledCount();

    // Where each installed font now is: its copy, or the file itself registered in place.
    const QList<std::pair<QString, QString>> Copies = OVInstalledCopies(Result.Lines, Destination);
    TOVFontList &Master = FFill->MasterFonts();
    if (FocusedKind() == TOVItemKind::ikInstalled) {
        QStringList Installed;
        if (Destination.isEmpty()) {
            for (const TOVInstallJobLine &Line : Result.Lines)
                if (Line.Value == OVResultDone)
                    Installed << Line.FileName;
        } else {
            for (const auto &[Source, Copy] : Copies)
                Installed << Copy;
        }
        for (const QString &Path : Installed)
            if (Master.IndexOfFileName(Path) < 0)
                FFill->AddFontFile(Path, Master);
    } else {
        for (int i = 0; i < Master.Count(); ++i)
            Master[i]->SetInstalled(Library->IsInstalled(Master[i]->FileName()));
    }

    // The copies carry the tags of their originals.
    bool Tagged = false;
    for (const auto &[Source, Copy] : Copies)
        Tagged = CopyTags(Source, Copy, true) || Tagged;
    if (Tagged)
        SaveTags(Problems);

    ApplyFilter(true, false);
    NotifyFontChange();
    Wait.Restore();
    TellProblems(Problems);
    if (Count > 0)
        ShowNotice(LangFormat(QString::fromLatin1(LK_INSTALL_DONE), {Count}));
}

// --- Uninstall ----------------------------------------------------------------------------

void TfMain::UninstallSelectedFonts() {
    if (GatherSelectedFonts() == 0)
        return;
    TOrvelFontSetting &S = *OFSetting;
    const QString Backup = OVBackupFolder(S.BackupPath, DataFolder);
    int Mode = 0;
    {
        TfUninstall Dialog(this);
        Dialog.lBackupPath->SetPath(Backup);
        Dialog.SetMode(S.UninstallMode);
        if (Dialog.exec() != QDialog::Accepted)
            return;
        Mode = Dialog.Mode();
        S.UninstallMode = Mode;
    }
    const QString FolderArg = OVUninstallFolderArgument(Mode, Backup);
    if (Mode == 2)
        QDir().mkdir(Backup); // one level: glyphdrop refuses a folder it cannot use

    const TOVFontsFolders Folders = TOVFontsFolders::Current();
    QStringList Protected;
    try {
        Protected = OVLoadProtectedFonts(ProgramFolder, Folders);
    } catch (const EOVFileError &E) {
        TellProblems({LangFormat(QString::fromLatin1(LK_OVSTR_MSG_PROTECTED_UNREADABLE),
                                 {FileErrorText(E)})});
        return;
    }
    const TOVJobItems Job =
        OVBuildUninstallJob(SelectedFonts(), Protected, TOVRegistrations::Scan(Folders), Folders);
    if (Job.isEmpty()) {
        ShowNotice(LangStr(QString::fromLatin1(LK_NOFONT_TO_UNINSTALL)));
        return;
    }
    const TOVGlyphdropResult Result =
        RunGlyphdrop(TOVJobVerb::jvUninstall, Job, FolderArg, LK_TITLE_UNINSTALLING);
    if (!Result.Started)
        return;

    TWaitCursor Wait;
    QStringList Problems;
    LogLines.clear();
    const int Count = OVLogUninstallResults(LogLines, Result.Lines, FolderArg);
    AppendInstallLog(Problems);
    RefreshInstalledCount();

    if (FocusedKind() == TOVItemKind::ikInstalled) {
        TOVFontList &Master = FFill->MasterFonts();
        for (int i = 0; i < Master.Count(); ++i)
            Master[i]->SetInstalled(Library->IsInstalled(Master[i]->FileName()));
        // From the end: a collection's faces go together, all at once.
        for (int i = Master.Count() - 1; i >= 0; --i)
            if (i < Master.Count() && !Master[i]->Installed())
                RemoveFont(i, Master);
        ApplyFilter(true, false);
    }

    // Files deleted or moved away take their tags with them.
    bool Cleared = false;
    for (const QString &Removed : OVRemovedFiles(Result.Lines, FolderArg))
        Cleared = TagsDatabase->ClearTags(Removed) || Cleared;
    if (Cleared)
        SaveTags(Problems);

    NotifyFontChange();
    Wait.Restore();
    TellProblems(Problems);
    if (Count > 0)
        ShowNotice(LangFormat(QString::fromLatin1(LK_UNINSTALL_DONE), {Count}));
}

// --- Rename -------------------------------------------------------------------------------

void TfMain::RenameSelectedFiles() {
    if (FocusedKind() == TOVItemKind::ikInstalled || GatherSelectedFonts() == 0)
        return;
    QList<TOVFontInfo *> Records;
    QHash<const TOVFontInfo *, int> Rows;
    for (const TOVMarkedFont &Entry : SelectedFiles)
        if (TOVFontInfo *Record = SelectedRecord(Entry)) {
            Records << Record;
            Rows.insert(Record, Entry.Index);
        }
    QList<TOVRenameItem> Items;
    {
        TfRename Dialog(this);
        Dialog.Fill(Records);
        if (Dialog.exec() != QDialog::Accepted)
            return;
        Items = Dialog.Items();
    }

    TWaitCursor Wait;
    bool TagsMoved = false;
    const TOVRenameOutcome Outcome =
        OVRenameFontFiles(Items, [&](TOVFontInfo &Record, const QString &OldPath) {
            if (const int Row = Rows.value(&Record, -1); Row >= 0)
                FontListView->Select(Row, false, false);
            OVFollowRename(FFill->MasterFonts(), Record, OldPath);
            TagsMoved = CopyTags(OldPath, Record.FileName(), false) || TagsMoved;
        });
    if (Outcome.Status != TOVRenameStatus::rsDone) {
        Wait.Restore();
        QMessageBox Box(QMessageBox::Critical, LangStr(QString::fromLatin1(LK_OVSTR_TITLE_ERROR)),
                        OVRenameErrorText(Outcome), QMessageBox::Ok, this);
        Box.exec();
    }

    FontListView->update();
    FontListView->ClearSelection();
    QStringList Problems;
    if (TagsMoved)
        SaveTags(Problems);
    NotifyFontChange();
    Wait.Restore();
    TellProblems(Problems);
    if (Outcome.Renamed > 0)
        ShowNotice(LangFormat(QString::fromLatin1(LK_RENAME_DONE), {Outcome.Renamed}));
}

// --- The log and the backup folder --------------------------------------------------------

void TfMain::acShowLogExecute() {
    const QString Log = LogFileName(DataFolder);
    if (QFileInfo::exists(Log))
        QDesktopServices::openUrl(QUrl::fromLocalFile(Log));
    else
        ShowNotice(LangStr(QString::fromLatin1(LK_NO_LOG_FOUND)));
}

void TfMain::acViewBackupFolderExecute() {
    // The folder uninstall backs up into, so what the user opens is where the files went.
    const QString Folder = OVBackupFolder(OFSetting->BackupPath, DataFolder);
    QDir().mkpath(Folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(Folder));
}
