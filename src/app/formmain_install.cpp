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
#include "ui/desktopopen.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QCloseEvent>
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
        const auto closeIfAsked = qScopeGuard([this] {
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
    // A file goes into a job once, however many of its faces are marked.
    QList<TOVSelectedFont> fonts;
    for (const TOVMarkedFont &entry : SelectedFileEntries())
        fonts.append({entry.FileName, SelectedRecord(entry)});
    return fonts;
}

TOVGlyphdropResult TfMain::RunGlyphdrop(TOVJobVerb Verb, const QList<TOVJobItem> &Job,
                                        const QString &Folder, const char *CaptionKey) {
    TOVGlyphdropRunner runner(ProgramFolder, this);
    runner.Caption = LangStr(QString::fromLatin1(CaptionKey));
    runner.CancelCaption = LangStr(QString::fromLatin1(LK_CAPTION_CANCEL));
    runner.OnStarted = [this](const TOVGlyphdropCommand &) {
        FontListView->ClearSelection();
    };
    FGlyphdropRunning = true;
    const auto done = qScopeGuard([this] { FGlyphdropRunning = false; });
    TOVGlyphdropResult result = runner.Run(Verb, Job, Folder);
    if (!result.StartError.isEmpty())
        TellGlyphdropNotStarted(runner.GlyphdropPath(), result.StartError);
    return result;
}

void TfMain::TellGlyphdropNotStarted(const QString &Program, const QString &Reason) {
    QStringList problems;
    LogLines.clear();
    AddLogLine(LogLines, QStringLiteral("Installer Not Started - %s (%s)"), Program, Reason);
    AppendInstallLog(problems);
    problems.prepend(LangFormat(QString::fromLatin1(LK_GLYPHDROP_NOT_STARTED), {Program, Reason}));
    TellProblems(problems);
}

// --- What a command leaves behind -----------------------------------------------------------

void TfMain::AppendInstallLog(QStringList &Problems) {
    try {
        OVAppendLogFile(LogFileName(DataFolder), LogLines);
    } catch (const EOVFileError &e) {
        Problems << LangFormat(QString::fromLatin1(LK_OVSTR_MSG_LOG_NOT_SAVED), {FileErrorText(e)});
    }
}

void TfMain::SaveTags(QStringList &Problems) {
    try {
        TagsDatabase->Save();
    } catch (const EOVFileError &e) {
        Problems << LangFormat(QString::fromLatin1(LK_OVSTR_MSG_TAGS_NOT_SAVED),
                               {FileErrorText(e)});
    }
}

bool TfMain::CopyTags(const QString &From, const QString &To, bool Keep) {
    const QString tags = TagsDatabase->GetTags(From);
    if (tags.isEmpty())
        return false;
    if (!Keep)
        TagsDatabase->ClearTags(From);
    // A line the new path may have had would only be shadowed by the new one.
    TagsDatabase->ClearTags(To);
    TagsDatabase->AddEntry(To, tags);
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
    TOrvelFontSetting &s = *OFSetting;
    const TOVFontsFolders folders = TOVFontsFolders::Current();
    QString destination;
    {
        TfInstall dialog(this);
        dialog.SetMode(s.InstallMode);
        dialog.eDestFolder->setText(s.InstallFolder);
        if (dialog.exec() != QDialog::Accepted)
            return;
        destination = OVInstallDestination(dialog.Mode(), dialog.eDestFolder->text(), folders);
        s.InstallMode = dialog.Mode();
        s.InstallFolder = dialog.eDestFolder->text();
    }
    const TOVJobItems job = OVBuildInstallJob(
        SelectedFonts(), OVChooseScope(TOVJobVerb::jvInstall, destination, folders));
    if (job.isEmpty()) {
        ShowNotice(LangStr(QString::fromLatin1(LK_NOFONT_TO_INSTALL)));
        return;
    }
    const TOVGlyphdropResult result =
        RunGlyphdrop(TOVJobVerb::jvInstall, job, destination, LK_TITLE_INSTALLING);
    if (!result.Started)
        return;

    TWaitCursor wait;
    QStringList problems;
    LogLines.clear();
    const int count = OVLogInstallResults(LogLines, result.Lines, destination);
    AppendInstallLog(problems);
    RefreshInstalledCount();

    // Where each installed font now is: its copy, or the file itself registered in place.
    const QList<std::pair<QString, QString>> copies = OVInstalledCopies(result.Lines, destination);
    TOVFontList &master = FFill->MasterFonts();
    if (FocusedKind() == TOVItemKind::ikInstalled) {
        QStringList installed;
        if (destination.isEmpty()) {
            for (const TOVInstallJobLine &line : result.Lines)
                if (line.Value == OVResultDone)
                    installed << line.FileName;
        } else {
            for (const auto &[source, copy] : copies)
                installed << copy;
        }
        for (const QString &path : installed)
            if (master.IndexOfFileName(path) < 0)
                FFill->AddFontFile(path, master);
    } else {
        for (int i = 0; i < master.Count(); ++i)
            master[i]->SetInstalled(Library->IsInstalled(master[i]->FileName()));
    }

    // The copies carry the tags of their originals.
    bool tagged = false;
    for (const auto &[source, copy] : copies)
        tagged = CopyTags(source, copy, true) || tagged;
    if (tagged)
        SaveTags(problems);

    ApplyFilter(true, false);
    NotifyFontChange();
    wait.Restore();
    TellProblems(problems);
    if (count > 0)
        ShowNotice(LangCount(LK_INSTALL_DONE, count));
}

// --- Uninstall ----------------------------------------------------------------------------

void TfMain::UninstallSelectedFonts() {
    if (GatherSelectedFonts() == 0)
        return;
    TOrvelFontSetting &s = *OFSetting;
    const QString backup = OVBackupFolder(s.BackupPath, DataFolder);
    int mode = 0;
    {
        TfUninstall dialog(this);
        dialog.lBackupPath->SetPath(backup);
        dialog.SetMode(s.UninstallMode);
        if (dialog.exec() != QDialog::Accepted)
            return;
        mode = dialog.Mode();
        s.UninstallMode = mode;
    }
    const QString folderArg = OVUninstallFolderArgument(mode, backup);
    if (mode == 2)
        QDir().mkdir(backup); // one level: glyphdrop refuses a folder it cannot use

    const TOVFontsFolders folders = TOVFontsFolders::Current();
    QStringList Protected;
    try {
        Protected = OVLoadProtectedFonts(ProgramFolder, folders);
    } catch (const EOVFileError &e) {
        TellProblems({LangFormat(QString::fromLatin1(LK_OVSTR_MSG_PROTECTED_UNREADABLE),
                                 {FileErrorText(e)})});
        return;
    }
    const TOVJobItems job =
        OVBuildUninstallJob(SelectedFonts(), Protected, TOVRegistrations::Scan(folders), folders);
    if (job.isEmpty()) {
        ShowNotice(LangStr(QString::fromLatin1(LK_NOFONT_TO_UNINSTALL)));
        return;
    }
    const TOVGlyphdropResult result =
        RunGlyphdrop(TOVJobVerb::jvUninstall, job, folderArg, LK_TITLE_UNINSTALLING);
    if (!result.Started)
        return;

    TWaitCursor wait;
    QStringList problems;
    LogLines.clear();
    const int count = OVLogUninstallResults(LogLines, result.Lines, folderArg);
    AppendInstallLog(problems);
    RefreshInstalledCount();

    // "Installed" keeps what is still installed; any other view what is still there (a
    // font uninstalled from a folder view may have been deleted or backed up).
    const bool installedShown = FocusedKind() == TOVItemKind::ikInstalled;
    TOVFontList &master = FFill->MasterFonts();
    for (int i = 0; i < master.Count(); ++i)
        master[i]->SetInstalled(Library->IsInstalled(master[i]->FileName()));
    // From the end: a collection's faces go together, all at once.
    for (int i = master.Count() - 1; i >= 0; --i)
        if (i < master.Count() &&
            (installedShown ? !master[i]->Installed() : !QFileInfo::exists(master[i]->FileName())))
            RemoveFont(i, master);
    ApplyFilter(true, false);
    if (!folderArg.isEmpty())
        RefreshPaneCounts(); // the files went away from their folders

    // Files deleted or moved away take their tags with them.
    bool cleared = false;
    for (const QString &removed : OVRemovedFiles(result.Lines, folderArg))
        cleared = TagsDatabase->ClearTags(removed) || cleared;
    if (cleared)
        SaveTags(problems);

    NotifyFontChange();
    wait.Restore();
    TellProblems(problems);
    if (count > 0)
        ShowNotice(LangCount(LK_UNINSTALL_DONE, count));
}

// --- Rename -------------------------------------------------------------------------------

void TfMain::RenameSelectedFiles() {
    if (FocusedKind() == TOVItemKind::ikInstalled || GatherSelectedFonts() == 0)
        return;
    QList<TOVFontInfo *> records;
    QHash<const TOVFontInfo *, int> Rows;
    // A file is renamed once, whichever of its faces are marked.
    for (const TOVMarkedFont &entry : SelectedFileEntries())
        if (TOVFontInfo *record = SelectedRecord(entry)) {
            records << record;
            Rows.insert(record, entry.Index);
        }
    QList<TOVRenameItem> items;
    {
        TfRename dialog(this);
        dialog.Fill(records);
        if (dialog.exec() != QDialog::Accepted)
            return;
        items = dialog.Items();
    }

    TWaitCursor wait;
    bool tagsMoved = false;
    const TOVRenameOutcome outcome =
        OVRenameFontFiles(items, [&](TOVFontInfo &Record, const QString &OldPath) {
            if (const int row = Rows.value(&Record, -1); row >= 0)
                FontListView->Select(row, false, false);
            OVFollowRename(FFill->MasterFonts(), Record, OldPath);
            tagsMoved = CopyTags(OldPath, Record.FileName(), false) || tagsMoved;
        });
    if (!outcome.Failures.isEmpty()) {
        wait.Restore();
        QMessageBox box(QMessageBox::Critical, LangStr(QString::fromLatin1(LK_OVSTR_TITLE_ERROR)),
                        OVRenameErrorText(outcome), QMessageBox::Ok, this);
        box.exec();
    }

    FontListView->update();
    FontListView->ClearSelection();
    QStringList problems;
    if (tagsMoved)
        SaveTags(problems);
    NotifyFontChange();
    wait.Restore();
    TellProblems(problems);
    if (outcome.Renamed > 0)
        ShowNotice(LangCount(LK_RENAME_DONE, outcome.Renamed));
}

// --- The log and the backup folder --------------------------------------------------------

void TfMain::acShowLogExecute() {
    const QString log = LogFileName(DataFolder);
    if (QFileInfo::exists(log))
        OVOpenOnDesktop(this, QUrl::fromLocalFile(log));
    else
        ShowNotice(LangStr(QString::fromLatin1(LK_NO_LOG_FOUND)));
}

void TfMain::acViewBackupFolderExecute() {
    // The folder uninstall backs up into, so what the user opens is where the files went.
    const QString folder = OVBackupFolder(OFSetting->BackupPath, DataFolder);
    QDir().mkpath(folder);
    OVOpenOnDesktop(this, QUrl::fromLocalFile(folder));
}
