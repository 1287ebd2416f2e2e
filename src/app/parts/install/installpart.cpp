#include "app/parts/install/installpart.h"

#include "app/library/orvelfontdata.h"
#include "app/parts/library/librarypart.h"
#include "app/parts/preview/previewpart.h"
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
#include "platform/fontchange.h"
#include "ui/actiontable.h"
#include "ui/desktopopen.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/windowcontrols.h"

#include <QAction>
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

} // namespace

TOVInstallPart::TOVInstallPart(QWidget &Window, QWidget &Toolbar, TOVPreviewPart &Preview,
                               TOVLibraryPart &Library, TOVTags &Tags, const QString &ProgramFolder,
                               const QString &DataFolder)
    : QObject(&Window)
    , FWindow(Window)
    , FPreview(Preview)
    , FLibrary(Library)
    , FTags(Tags)
    , FProgramFolder(ProgramFolder)
    , FDataFolder(DataFolder) {
    setObjectName(QStringLiteral("InstallPart"));
    using K = QKeySequence;
    OVCreateActions(Window, *this,
                    {
                        {&acInstall,
                         "acInstall",
                         "&Install...",
                         {K(Qt::ALT | Qt::Key_I)},
                         [this] {
                             RunFileCommand(&TOVInstallPart::InstallSelectedFonts);
                         }},
                        {&acUninstall,
                         "acUninstall",
                         "&Uninstall...",
                         {K(Qt::ALT | Qt::Key_U)},
                         [this] {
                             RunFileCommand(&TOVInstallPart::UninstallSelectedFonts);
                         }},
                        {&acRenameFile,
                         "acRenameFile",
                         "&Rename Font Files",
                         {K(Qt::CTRL | Qt::ALT | Qt::Key_R), K(Qt::Key_F2)},
                         [this] {
                             RunFileCommand(&TOVInstallPart::RenameSelectedFiles);
                         }},
                        {&acViewBackupFolder,
                         "acViewBackupFolder",
                         "Open &Backup Folder",
                         {K(Qt::CTRL | Qt::ALT | Qt::Key_B)},
                         [this] {
                             acViewBackupFolderExecute();
                         }},
                        {&acShowLog,
                         "acShowLog",
                         "Install/Uninstall &Log",
                         {},
                         [this] {
                             acShowLogExecute();
                         }},
                    });
    btnInstall =
        OVNewToolbarButton(&Toolbar, "btnInstall", 53, acInstall, QStyle::SP_DialogApplyButton,
                           "list-add", "+", QStringLiteral("Install"));
    btnUninstall =
        OVNewToolbarButton(&Toolbar, "btnUninstall", 98, acUninstall, QStyle::SP_DialogCancelButton,
                           "list-remove", "-", QStringLiteral("Uninstall"));
    connect(&Preview, &TOVPreviewPart::RowsChanged, this, &TOVInstallPart::FollowSelection);
    connect(&Preview, &TOVPreviewPart::MarksChanged, this, &TOVInstallPart::FollowSelection);
}

TOVInstallPart::~TOVInstallPart() = default;

void TOVInstallPart::FollowShownItem() {
    const bool installed = FLibrary.FocusedKind() == TOVItemKind::ikInstalled;
    OVSetCommandEnabled(acInstall, !installed);
    OVSetCommandEnabled(acRenameFile, !installed);
    FollowSelection();
}

void TOVInstallPart::FollowSelection() {
    OVSetCommandEnabled(acUninstall, FPreview.SelectionHasInstalled());
}

void TOVInstallPart::ShowNotice(const QString &Text) {
    ShowWindowNotice(FWindow, Text);
}

QString TOVInstallPart::LogFileName() const {
    return QDir(FDataFolder).filePath(QStringLiteral("install.log"));
}

// --- Running a command ----------------------------------------------------------------------

void TOVInstallPart::RunFileCommand(void (TOVInstallPart::*Command)()) {
    // The commands hold pointers to the preview list's records across their dialogs and
    // glyphdrop's run, while events run: no fill may replace the records meanwhile.
    FPreview.Fill().Request(TOVFillRequest::frCommand, [this, Command] {
        const auto closeIfAsked = qScopeGuard([this] {
            if (std::exchange(FCloseAfterCommand, false))
                QTimer::singleShot(0, &FWindow, &QWidget::close);
        });
        (this->*Command)();
    });
}

bool TOVInstallPart::HoldClose(QCloseEvent *Event) {
    if (!FGlyphdropRunning)
        return false;
    FCloseAfterCommand = true;
    Event->ignore();
    return true;
}

TOVGlyphdropResult TOVInstallPart::RunGlyphdrop(TOVJobVerb Verb, const QList<TOVJobItem> &Job,
                                                const QString &Folder, const char *CaptionKey) {
    TOVGlyphdropRunner runner(FProgramFolder, &FWindow);
    runner.Caption = LangStr(QString::fromLatin1(CaptionKey));
    runner.CancelCaption = LangStr(QString::fromLatin1(LK_CAPTION_CANCEL));
    runner.OnStarted = [this](const TOVGlyphdropCommand &) {
        FPreview.View().ClearSelection();
    };
    FGlyphdropRunning = true;
    const auto done = qScopeGuard([this] { FGlyphdropRunning = false; });
    TOVGlyphdropResult result = runner.Run(Verb, Job, Folder);
    if (!result.StartError.isEmpty())
        TellGlyphdropNotStarted(runner.GlyphdropPath(), result.StartError);
    return result;
}

void TOVInstallPart::TellGlyphdropNotStarted(const QString &Program, const QString &Reason) {
    QStringList problems;
    FLogLines.clear();
    AddLogLine(FLogLines, QStringLiteral("Installer Not Started - %s (%s)"), Program, Reason);
    AppendInstallLog(problems);
    problems.prepend(LangFormat(QString::fromLatin1(LK_GLYPHDROP_NOT_STARTED), {Program, Reason}));
    TellProblems(problems);
}

// --- What a command leaves behind -----------------------------------------------------------

void TOVInstallPart::AppendInstallLog(QStringList &Problems) {
    try {
        OVAppendLogFile(LogFileName(), FLogLines);
    } catch (const EOVFileError &e) {
        Problems << LangFormat(QString::fromLatin1(LK_OVSTR_MSG_LOG_NOT_SAVED), {FileErrorText(e)});
    }
}

void TOVInstallPart::SaveTags(QStringList &Problems) {
    try {
        FTags.Save();
    } catch (const EOVFileError &e) {
        Problems << LangFormat(QString::fromLatin1(LK_OVSTR_MSG_TAGS_NOT_SAVED),
                               {FileErrorText(e)});
    }
}

bool TOVInstallPart::CopyTags(const QString &From, const QString &To, bool Keep) {
    const QString tags = FTags.GetTags(From);
    if (tags.isEmpty())
        return false;
    if (!Keep)
        FTags.ClearTags(From);
    // A line the new path may have had would only be shadowed by the new one.
    FTags.ClearTags(To);
    FTags.AddEntry(To, tags);
    return true;
}

void TOVInstallPart::TellProblems(const QStringList &Problems) {
    if (!Problems.isEmpty())
        QMessageBox::warning(&FWindow, FWindow.windowTitle(),
                             Problems.join(QStringLiteral("\n\n")));
}

// --- Install --------------------------------------------------------------------------------

void TOVInstallPart::InstallSelectedFonts() {
    if (FPreview.GatherSelectedFonts() == 0)
        return;
    TOrvelFontSetting &s = *OFSetting;
    const TOVFontsFolders folders = TOVFontsFolders::Current();
    QString destination;
    {
        TfInstall dialog(&FWindow);
        dialog.SetMode(s.InstallMode);
        dialog.eDestFolder->setText(s.InstallFolder);
        if (dialog.exec() != QDialog::Accepted)
            return;
        destination = OVInstallDestination(dialog.Mode(), dialog.eDestFolder->text(), folders);
        s.InstallMode = dialog.Mode();
        s.InstallFolder = dialog.eDestFolder->text();
    }
    const TOVJobItems job = OVBuildInstallJob(
        FPreview.SelectedFonts(), OVChooseScope(TOVJobVerb::jvInstall, destination, folders));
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
    FLogLines.clear();
    const int count = OVLogInstallResults(FLogLines, result.Lines, destination);
    AppendInstallLog(problems);
    FLibrary.RefreshInstalledCount();

    // Where each installed font now is: its copy, or the file itself registered in place.
    const QList<std::pair<QString, QString>> copies = OVInstalledCopies(result.Lines, destination);
    TOVFontList &master = FPreview.Fill().MasterFonts();
    if (FLibrary.FocusedKind() == TOVItemKind::ikInstalled) {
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
                FPreview.Fill().AddFontFile(path, master);
    } else {
        for (int i = 0; i < master.Count(); ++i)
            master[i]->SetInstalled(FLibrary.Library().IsInstalled(master[i]->FileName()));
    }

    // The copies carry the tags of their originals.
    bool tagged = false;
    for (const auto &[source, copy] : copies)
        tagged = CopyTags(source, copy, true) || tagged;
    if (tagged)
        SaveTags(problems);

    FPreview.ApplyFilter(true, false);
    OVNotifyFontChange();
    wait.Restore();
    TellProblems(problems);
    if (count > 0)
        ShowNotice(LangCount(LK_INSTALL_DONE, count));
}

// --- Uninstall ------------------------------------------------------------------------------

void TOVInstallPart::UninstallSelectedFonts() {
    if (FPreview.GatherSelectedFonts() == 0)
        return;
    TOrvelFontSetting &s = *OFSetting;
    const QString backup = OVBackupFolder(s.BackupPath, FDataFolder);
    int mode = 0;
    {
        TfUninstall dialog(&FWindow);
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
        Protected = OVLoadProtectedFonts(FProgramFolder, folders);
    } catch (const EOVFileError &e) {
        TellProblems({LangFormat(QString::fromLatin1(LK_OVSTR_MSG_PROTECTED_UNREADABLE),
                                 {FileErrorText(e)})});
        return;
    }
    const TOVJobItems job = OVBuildUninstallJob(FPreview.SelectedFonts(), Protected,
                                                TOVRegistrations::Scan(folders), folders);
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
    FLogLines.clear();
    const int count = OVLogUninstallResults(FLogLines, result.Lines, folderArg);
    AppendInstallLog(problems);
    FLibrary.RefreshInstalledCount();

    // "Installed" keeps what is still installed; any other view what is still there (a
    // font uninstalled from a folder view may have been deleted or backed up).
    const bool installedShown = FLibrary.FocusedKind() == TOVItemKind::ikInstalled;
    TOVFontList &master = FPreview.Fill().MasterFonts();
    for (int i = 0; i < master.Count(); ++i)
        master[i]->SetInstalled(FLibrary.Library().IsInstalled(master[i]->FileName()));
    // From the end: a collection's faces go together, all at once.
    for (int i = master.Count() - 1; i >= 0; --i)
        if (i < master.Count() &&
            (installedShown ? !master[i]->Installed() : !QFileInfo::exists(master[i]->FileName())))
            FPreview.RemoveFont(i, master);
    FPreview.ApplyFilter(true, false);
    if (!folderArg.isEmpty())
        FLibrary.RefreshPaneCounts(); // the files went away from their folders

    // Files deleted or moved away take their tags with them.
    bool cleared = false;
    for (const QString &removed : OVRemovedFiles(result.Lines, folderArg))
        cleared = FTags.ClearTags(removed) || cleared;
    if (cleared)
        SaveTags(problems);

    OVNotifyFontChange();
    wait.Restore();
    TellProblems(problems);
    if (count > 0)
        ShowNotice(LangCount(LK_UNINSTALL_DONE, count));
}

// --- Rename ---------------------------------------------------------------------------------

void TOVInstallPart::RenameSelectedFiles() {
    if (FLibrary.FocusedKind() == TOVItemKind::ikInstalled || FPreview.GatherSelectedFonts() == 0)
        return;
    QList<TOVFontInfo *> records;
    QHash<const TOVFontInfo *, int> Rows;
    // A file is renamed once, whichever of its faces are marked.
    for (const TOVMarkedFont &entry : FPreview.SelectedFileEntries())
        if (TOVFontInfo *record = FPreview.SelectedRecord(entry)) {
            records << record;
            Rows.insert(record, entry.Index);
        }
    QList<TOVRenameItem> items;
    {
        TfRename dialog(&FWindow);
        dialog.Fill(records);
        if (dialog.exec() != QDialog::Accepted)
            return;
        items = dialog.Items();
    }

    TWaitCursor wait;
    bool tagsMoved = false;
    TOVFontListView &view = FPreview.View();
    const TOVRenameOutcome outcome =
        OVRenameFontFiles(items, [&](TOVFontInfo &Record, const QString &OldPath) {
            if (const int row = Rows.value(&Record, -1); row >= 0)
                view.Select(row, false, false);
            OVFollowRename(FPreview.Fill().MasterFonts(), Record, OldPath);
            FPreview.Fill().FollowOpened({OldPath}, {Record.FileName()});
            tagsMoved = CopyTags(OldPath, Record.FileName(), false) || tagsMoved;
        });
    if (!outcome.Failures.isEmpty()) {
        wait.Restore();
        QMessageBox box(QMessageBox::Critical, LangStr(QString::fromLatin1(LK_OVSTR_TITLE_ERROR)),
                        OVRenameErrorText(outcome), QMessageBox::Ok, &FWindow);
        box.exec();
    }

    view.update();
    view.ClearSelection();
    QStringList problems;
    if (tagsMoved)
        SaveTags(problems);
    OVNotifyFontChange();
    wait.Restore();
    TellProblems(problems);
    if (outcome.Renamed > 0)
        ShowNotice(LangCount(LK_RENAME_DONE, outcome.Renamed));
}

// --- The log and the backup folder ----------------------------------------------------------

void TOVInstallPart::acShowLogExecute() {
    const QString log = LogFileName();
    if (QFileInfo::exists(log))
        OVOpenOnDesktop(&FWindow, QUrl::fromLocalFile(log));
    else
        ShowNotice(LangStr(QString::fromLatin1(LK_NO_LOG_FOUND)));
}

void TOVInstallPart::acViewBackupFolderExecute() {
    // The folder uninstall backs up into, so what the user opens is where the files went.
    const QString folder = OVBackupFolder(OFSetting->BackupPath, FDataFolder);
    QDir().mkpath(folder);
    OVOpenOnDesktop(&FWindow, QUrl::fromLocalFile(folder));
}

// --- Skin -----------------------------------------------------------------------------------

void TOVInstallPart::ApplySkin(const TOVSkin &Skin, qreal Ratio) {
    OVSkinControlButton(*btnInstall, Skin.FindElement(OVSkinXml::ToolBtnInstall), Ratio);
    OVSkinControlButton(*btnUninstall, Skin.FindElement(OVSkinXml::ToolBtnUninstall), Ratio);
}
