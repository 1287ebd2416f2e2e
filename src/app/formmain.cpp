#include "app/formmain.h"

#include "app/fill/ovlibraryfill.h"
#include "app/library/librarymedia.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/parts/display/displaypart.h"
#include "app/parts/fileops/fileopspart.h"
#include "app/parts/find/findpart.h"
#include "app/parts/install/installpart.h"
#include "app/parts/library/librarypart.h"
#include "app/parts/preview/formscanning.h"
#include "app/parts/preview/previewpart.h"
#include "app/parts/skin/skinpart.h"
#include "app/parts/tagbar/tagbarpart.h"
#include "app/parts/tools/toolspart.h"
#include "app/parts/web/webpart.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "app/versioncheck/versioncheck.h"
#include "app/windowplacement.h"
#include "fontlib/common.h"
#include "fontlib/ovfontcache.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "platform/activation.h"
#include "platform/fontchange.h"
#include "ui/datafolder.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/languagemenu.h"
#include "ui/message.h"
#include "ui/modaldismiss.h"
#include "ui/qttranslations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>

TfMain *fMain = nullptr;

TfMain::TfMain(const QString &ProgramFolderOverride, QWidget *Parent)
    : TfMain(ProgramFolderOverride, nullptr, Parent) {}

TfMain::TfMain(const QString &ProgramFolderOverride, std::unique_ptr<TOVLibraryMedia> Media,
               QWidget *Parent)
    : QWidget(Parent) {
    if (!fMain)
        fMain = this;
    setObjectName(QString::fromLatin1(LF_formMain));
    setWindowTitle(QStringLiteral("OrvelFont"));
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setMinimumSize(TOVDisplayPart::MinToolbarWidth, 400);
    resize(DesignedSize);

    // 1. The restore request arrives over the instance channel (program entry).
    // 2. Where the program runs and keeps its data.
    FProgramFolder = ProgramFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : QDir::cleanPath(ProgramFolderOverride);
    // lang/ and skin/ come from the installed data folder unless the program's folder (or
    // the one given) holds them.
    FLangFolder = ProgramFolderOverride.isEmpty() ? QString() : FProgramFolder;
    SetProgramDrive(FProgramFolder);
    FDataFolder = GetUserDataFolder(FProgramFolder);
    // 3. The documents the parts share, empty until they are read; the master font list is
    // the preview's fill.
    FLibrary = std::make_unique<TOVOrvelFontLibrary>();
    if (Media)
        FLibrary->SetMedia(std::move(Media));
    FTags = std::make_unique<TOVTags>();

    CreateControls();
    // The fill reads the folders' records through their cache.
    FPreview->Fill().SetCache(
        TOVFontCache(TOVFontCache::DefaultFolder(FProgramFolder, FDataFolder)));
    ConstructObjects();
    DropDonationAccessKey();
    FWeb->ShowWebCaptions();
}

void TfMain::ConstructObjects() {
    // 4. Settings, taken over from a portable copy's folder on the first start.
    FSetting = std::make_unique<TOrvelFontSetting>();
    OFSetting = FSetting.get();
    OFSetting->LoadFromFolder(FDataFolder, FProgramFolder);
    OVDialogFolders() = OFSetting->LastFolders;
    // 5. The tags database. One that cannot be read keeps its file: the database then
    // refuses to save over it, and the user is told once the window is up. Tagged files
    // on the program's memory stick are looked for where the stick is mounted now, as the
    // library's paths are.
    try {
        const TOVLibraryMedia &media = FLibrary->GetMedia();
        FTags->Load(
            QDir(FDataFolder).filePath(QStringLiteral("tags.list")),
            [&media](const QString &Path) { return media.Reroot(Path); }, media.ProgramMedium());
    } catch (const EOVFileError &e) {
        FTagsLoadError = e.Message + u": "_qs + e.FileName;
    }
    // 6. The skin, beside the language files.
    FSkin->Load(QFileInfo(OVSkinFile(FLangFolder.isEmpty() ? OVDataFolder() : FLangFolder)).path());
    // 7. Language (Qt's own dialogs too), then the window in it.
    FLang = std::make_unique<TOVLangManager>(OFSetting->Language, FLangFolder);
    OFLang = FLang.get();
    OVFollowLanguage(*OFLang);
    OFLang->TranslateForm(QString::fromLatin1(LF_formMain), this);
    // 8. What the rows' titles show.
    FDisplay->ShowTitleOptions();
    // 9. The language menu.
    FLanguageGroup =
        OVBuildLanguageMenu(miLanguage, *OFLang, OFSetting->Language, [this](const QString &Name) {
            OFSetting->Language = Name;
            OVApplyLanguage(this, Name);
            DropDonationAccessKey();
            FWeb->ShowWebCaptions();
        });
    // 10. The library; on its first start the old version's lists come over.
    const QString libraryPath = QDir(FDataFolder).filePath(QStringLiteral("library.xml"));
    if (!FLibrary->Load(libraryPath))
        FLibrary->ImportFromFolder(FProgramFolder);
    // 11. The skin on the controls, before the pane is filled with its pictures.
    FSkin->Apply();
    // 12. The pane from the library, groups folded or unfolded as left (folder counts from
    // the record cache where it has them, counted again once the window is up).
    FLibraryPart->BuildPane();
    // 13. The preview list's scroll bar moves the rows one at a time (the preview's own).
}

TfMain::~TfMain() {
    // The library keeps the groups' fold states for the next start; a window that was
    // closed saved it then, where a failure could still be told.
    if (!FSavedAtClose && !FLibraryPart->SaveExpandStates())
        std::fprintf(stderr, "orvelfont: %s\n", FLibrary->LastError().toLocal8Bit().constData());
    // The parts go before the documents they share; the preview's rows before the master
    // records, which remove the faces they added.
    FSkin.reset();
    FWeb.reset();
    FTools.reset();
    FFileOps.reset();
    FInstall.reset();
    FFind.reset();
    FDisplay.reset();
    FTagBar.reset();
    FLibraryPart.reset();
    FPreview.reset();
    FTags.reset();
    OFSetting = nullptr;
    FSetting.reset();
    FLibrary.reset();
    NotifyFontChange();
    if (OFLang == FLang.get()) {
        OFLang = nullptr;
        OVLoadQtTranslations(QLocale::c());
    }
    FLang.reset();
    if (fMain == this)
        fMain = nullptr;
}

// --- Show, close ----------------------------------------------------------------------------

void TfMain::showEvent(QShowEvent *Event) {
    QWidget::showEvent(Event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    FirstShow();
}

void TfMain::FirstShow() {
    TOrvelFontSetting &s = *OFSetting;
    // 1-2. Geometry, kept on a monitor that is still attached.
    PlaceWindow();
    // 3. Pane and status bar.
    pLeftPane->setVisible(s.ShowLeftPane != 0);
    // A saved pane width leaves the list room, whatever the file says.
    const int paneWidth = std::clamp(s.LeftPaneWidth, pLeftPane->minimumWidth(),
                                     std::max(pLeftPane->minimumWidth(), width() - MinListWidth));
    Splitter1->setSizes({paneWidth, qMax(1, width() - paneWidth)});
    LayoutStatusBar();
    // 4-5. Display values and the sample text; 6. the history, the recent destinations
    // and the tray choice.
    FDisplay->ShowSettings();
    FFileOps->ShowRecentDestinations();
    miHideWhenMinimized->setChecked(s.HideWhenMinimized == 1);
    // 7. The library item shown last, or the files the program was started with (the
    // library item is then focused for the settings alone).
    if (FPendingOpen.isEmpty()) {
        RestoreLastShowing();
    } else {
        FLibraryPart->FocusStored(s.LastShowing, s.LastShowingName);
        QTimer::singleShot(0, this, [this] { OpenFiles(std::exchange(FPendingOpen, {})); });
    }
    // 8. The silent update check; the program does not wait for it.
    if (s.CheckUpdate != 0)
        StartVersionCheck(true, s.Language);
    // 9.
    FPreview->View().setFocus();
    FSkin->ShowProblems();
    if (!FTagsLoadError.isEmpty()) {
        const QString error = std::exchange(FTagsLoadError, QString());
        QTimer::singleShot(0, this, [this, error] {
            QMessageBox::warning(this, windowTitle(),
                                 LangFormat(LK_OVSTR_TAGS_UNREADABLE, {error}));
        });
    }
}

void TfMain::PlaceWindow() {
    const TOrvelFontSetting &s = *OFSetting;
    if (s.Maximized) {
        showMaximized();
        return;
    }
    QList<QRect> workAreas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        workAreas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            workAreas << screen->availableGeometry();
    const QRect place = OVPlaceWindow({s.Left, s.Top, s.Width, s.Height}, minimumSize(),
                                      DesignedSize, workAreas, frameGeometry().size() - size());
    resize(place.size());
    move(place.topLeft());
}

void TfMain::RestoreLastShowing() {
    // The item shown last comes at once, not after the pane's delay; once the window has
    // painted, so the progress shows over it.
    if (FLibraryPart->FocusStored(OFSetting->LastShowing, OFSetting->LastShowingName))
        QTimer::singleShot(0, this, &TfMain::LibraryItemChanged);
    else
        FLibraryPart->RecountFoldersAside();
}

void TfMain::closeEvent(QCloseEvent *Event) {
    if (FInstall->HoldClose(Event))
        return;
    TOVLibraryFill &fill = FPreview->Fill();
    if (fill.Loading()) {
        // The files read so far stay consistent; the window closes once the fill is out.
        FPreview->Scanning()->SetCancelled(true);
        fill.Request(TOVFillRequest::frClose, [this] { close(); });
        Event->ignore();
        return;
    }
    const QStringList failures = SaveState();
    Event->accept();
    if (FTrayIcon)
        FTrayIcon->hide();
    // What could not be saved is told once; the run ends all the same, so that no
    // window-less process stays behind, and the files keep what they held before.
    if (!failures.isEmpty())
        ReportSaveFailure(failures);
    emit MainClosed();
}

void TfMain::SessionEnding() {
    // Whatever waits for the user is answered no, now and until the window has closed
    // (a message that a fill shows as it unwinds), so that nothing holds the end up.
    if (!std::exchange(FQuietClose, true)) {
        auto *dismiss = new QTimer(this);
        connect(dismiss, &QTimer::timeout, this, [] { OVDismissModalWindows(); });
        dismiss->start(ModalDismissInterval);
    }
    OVDismissModalWindows();
    acExit->trigger();
}

QStringList TfMain::SaveState() {
    TOrvelFontSetting &s = *OFSetting;
    // The display values, the size typed and the sample text shown included.
    FDisplay->StoreSettings();
    const QRect bounds(pos(), size());
    s.Left = bounds.left();
    s.Top = bounds.top();
    s.Width = bounds.width();
    s.Height = bounds.height();
    s.Maximized = isMaximized() ? 1 : 0;
    s.ShowLeftPane = pLeftPane->isHidden() ? 0 : 1;
    s.LeftPaneWidth = pLeftPane->width();
    s.LastFolders = OVDialogFolders();
    FLibraryPart->StoreFocused(s.LastShowing, s.LastShowingName);

    // Each file is written whatever became of the other.
    QStringList failures;
    try {
        s.Save();
    } catch (const EOVFileError &e) {
        failures << LangFormat(QString::fromLatin1(LK_OVSTR_SAVE_FAILED), {e.FileName, e.Message});
    }
    FSavedAtClose = true;
    if (!FLibraryPart->SaveExpandStates()) {
        // The library's error names its file first.
        QString reason = FLibrary->LastError();
        const QString prefix = FLibrary->GetFileName() + QStringLiteral(": ");
        if (reason.startsWith(prefix))
            reason.remove(0, prefix.size());
        failures << LangFormat(QString::fromLatin1(LK_OVSTR_SAVE_FAILED),
                               {FLibrary->GetFileName(), reason});
    }
    return failures;
}

void TfMain::ReportSaveFailure(const QStringList &Failures) {
    FSaveFailed = true;
    for (const QString &failure : Failures)
        std::fprintf(stderr, "orvelfont: %s\n",
                     QString(failure).replace(u'\n', u' ').toLocal8Bit().constData());
    if (!FQuietClose)
        QMessageBox::warning(this, windowTitle(), Failures.join(QStringLiteral("\n\n")));
}

// --- Operations -----------------------------------------------------------------------------

TOVItemKind TfMain::ItemKind(const TOVTreePanelItem *Item) const {
    return FLibraryPart->ItemKind(Item);
}

TOVItemKind TfMain::FocusedKind() const {
    return FLibraryPart->FocusedKind();
}

void TfMain::RefreshInstalledCount() {
    FLibraryPart->RefreshInstalledCount();
}

void TfMain::RefreshPaneCounts() {
    FLibraryPart->RefreshPaneCounts();
}

void TfMain::NotifyFontChange() {
    // Fonts shown from folders live in the program's own face table, which no other
    // program reads; what can have changed for the system is its font configuration.
    OVNotifyFontChange();
}

void TfMain::ShowNotice(const QString &Text, int Milliseconds) {
    ShowWindowNotice(*this, Text, Milliseconds);
}

void TfMain::ShowLibraryItem() {
    // A pane change while files are read is shown once the running fill is out.
    FPreview->Fill().Request(TOVFillRequest::frShow, [this] {
        const TOVLibraryItem item = FLibraryPart->FocusedItem();
        FPreview->Show(item, FLibraryPart->FocusedItemCounter());
        if (item.Kind == TOVItemKind::ikOpened)
            FPreview->MakeCurrent(std::exchange(FOpenedCurrent, {}));
        NotifyFontChange();
        FLibraryPart->RecountFoldersAside();
        emit LibraryItemShown();
    });
}

void TfMain::ApplyFilter(bool KeepCurrent, bool KeepMarks) {
    FPreview->ApplyFilter(KeepCurrent, KeepMarks);
}

int TfMain::AddFontFile(const QString &Path, TOVFontList &List) {
    return FPreview->Fill().AddFontFile(Path, List);
}

void TfMain::RemoveFont(int Index, TOVFontList &List) {
    FPreview->RemoveFont(Index, List);
}

int TfMain::ListFolderFonts(const QString &Folder, QStringList *List) {
    return TOVLibraryFill::ListFolderFonts(Folder, List);
}

void TfMain::AddFilesToMaster(const QStringList &Paths) {
    FPreview->Fill().Request(TOVFillRequest::frCommand,
                             [this, Paths] { FPreview->LoadFiles(Paths, false); });
}

TOVFontList &TfMain::MasterFonts() {
    return FPreview->Fill().MasterFonts();
}

void TfMain::OpenFiles(const QStringList &Paths) {
    if (!FShownOnce) {
        FPendingOpen += Paths;
        return;
    }
    if (QApplication::activeModalWidget()) {
        FPendingOpen += Paths;
        if (!FPendingOpenTimer) {
            FPendingOpenTimer = new QTimer(this);
            FPendingOpenTimer->setInterval(PendingOpenInterval);
            connect(FPendingOpenTimer, &QTimer::timeout, this, [this] {
                if (QApplication::activeModalWidget())
                    return;
                FPendingOpenTimer->stop();
                OpenFiles(std::exchange(FPendingOpen, {}));
            });
        }
        FPendingOpenTimer->start();
        return;
    }
    FOpenedCurrent = Paths;
    // The item is shown at once (ShowLibraryItem through the pane's change).
    FLibraryPart->Open(Paths);
}

void TfMain::RestoreRequest(const TOVInstanceRequest &Request) {
    if (!Request.Paths.isEmpty() && !isVisible() && FShownOnce) {
        RestoreFromTray();
        Activate(Request.Token);
    } else if (isVisible()) {
        setWindowState(Qt::WindowNoState);
        showNormal();
        raise();
        Activate(Request.Token);
    } // else hidden in the tray: stays there
    // The second start is answered first: reading the files takes its time.
    if (!Request.Paths.isEmpty())
        QTimer::singleShot(0, this, [this, paths = Request.Paths] { OpenFiles(paths); });
}

void TfMain::Activate(const TOVActivationToken &Token) {
    if (QWindow *window = windowHandle())
        OVActivateWindow(*window, Token);
    else
        activateWindow();
}

void TfMain::LibraryItemChanged() {
    ShowLibraryItem();
    FInstall->FollowShownItem();
}

void TfMain::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
    // The skin drawn for the palette's ground (light or dark) takes over when the desktop's
    // palette turns from one to the other.
    if (Event->type() == QEvent::PaletteChange && FSkin)
        FSkin->FollowPalette();
    if (Event->type() == QEvent::WindowStateChange && isMinimized() && OFSetting &&
        OFSetting->HideWhenMinimized == 1)
        // Hiding from inside the state change confuses some window managers.
        QTimer::singleShot(0, this, [this] { HideToTray(); });
}
