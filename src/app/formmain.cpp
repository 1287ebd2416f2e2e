#include "app/formmain.h"

#include "app/formscanning.h"
#include "app/library/librarymedia.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "app/versioncheck.h"
#include "app/windowplacement.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "platform/fontchange.h"
#include "platform/textcompare.h"
#include "ui/datafolder.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/languagemenu.h"
#include "ui/message.h"
#include "ui/modaldismiss.h"
#include "ui/ovmenustyle.h"
#include "ui/qttranslations.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

TfMain *fMain = nullptr;

QColor OVColorFromInt(int Value) {
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

int OVColorToInt(const QColor &Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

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
    setMinimumSize(MinWindowWidth, 400);
    resize(DesignedSize);

    ProgramFolder = ProgramFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                    : QDir::cleanPath(ProgramFolderOverride);
    // lang/ and skin/ come from the installed data folder unless the program's folder (or
    // the one given) holds them.
    FLangFolder = ProgramFolderOverride.isEmpty() ? QString() : ProgramFolder;

    CreateControls();
    ConstructObjects(std::move(Media));
    DropDonationAccessKey();
    ShowWebCaptions();
}

void TfMain::ConstructObjects(std::unique_ptr<TOVLibraryMedia> Media) {
    // 1. The restore request arrives over the instance channel (program entry).
    OpenMenuIndex = -1;
    // 2. Where the program runs and keeps its data.
    SetProgramDrive(ProgramFolder);
    DataFolder = GetUserDataFolder(ProgramFolder);
    // 3. Lists; the master font list is the fill's, which reads the library (loaded in 10).
    Library = std::make_unique<TOVOrvelFontLibrary>();
    if (Media)
        Library->SetMedia(std::move(Media));
    FFill = std::make_unique<TOVLibraryFill>(*Library);
    FFill->SetCache(TOVFontCache(TOVFontCache::DefaultFolder(ProgramFolder, DataFolder)));
    SelectedFiles.clear();
    LogLines.clear();
    TagFilter.clear();
    // 4. Settings, taken over from a portable copy's folder on the first start.
    FSetting = std::make_unique<TOrvelFontSetting>();
    OFSetting = FSetting.get();
    OFSetting->LoadFromFolder(DataFolder, ProgramFolder);
    OVDialogFolders() = OFSetting->LastFolders;
    // 5. The tags database. One that cannot be read keeps its file: the database then
    // refuses to save over it, and the user is told once the window is up. Tagged files
    // on the program's memory stick are looked for where the stick is mounted now, as the
    // library's paths are.
    TagsDatabase = std::make_unique<TOVTags>();
    FFill->SetTagsDatabase(TagsDatabase.get());
    try {
        const TOVLibraryMedia &media = Library->GetMedia();
        TagsDatabase->Load(
            QDir(DataFolder).filePath(QStringLiteral("tags.list")),
            [&media](const QString &Path) { return media.Reroot(Path); }, media.ProgramMedium());
    } catch (const EOVFileError &e) {
        FTagsLoadError = e.Message + u": "_qs + e.FileName;
    }
    // 6. The skin, beside the language files.
    SkinFolder = QFileInfo(OVSkinFile(FLangFolder.isEmpty() ? OVDataFolder() : FLangFolder)).path();
    LoadSkin();
    // 7. Language (Qt's own dialogs too), then the window in it.
    FLang = std::make_unique<TOVLangManager>(OFSetting->Language, FLangFolder);
    OFLang = FLang.get();
    OVFollowLanguage(*OFLang);
    OFLang->TranslateForm(QString::fromLatin1(LF_formMain), this);
    // 8. What the rows' titles show.
    FontListView->SetShowFileName(OFSetting->ShowFileName != 0);
    FontListView->SetShowFullPath(OFSetting->ShowFullPath != 0);
    FontListView->SetShowEngName(OFSetting->ShowEngName != 0);
    // 9. The language menu.
    FLanguageGroup =
        OVBuildLanguageMenu(miLanguage, *OFLang, OFSetting->Language, [this](const QString &Name) {
            OFSetting->Language = Name;
            OVApplyLanguage(this, Name);
            DropDonationAccessKey();
            ShowWebCaptions();
        });
    // 10. The library; on its first start the old version's lists come over.
    const QString libraryPath = QDir(DataFolder).filePath(QStringLiteral("library.xml"));
    if (!Library->Load(libraryPath))
        Library->ImportFromFolder(ProgramFolder);
    // 11. The skin on the controls, before the pane is filled with its pictures.
    ApplySkin();
    // 12. The pane from the library, groups folded or unfolded as left. A folder's count
    // comes from its record cache when it has one, which costs no look at its files: the
    // folders are counted again aside once the window is up.
    OVBuildLibraryPane(*pLibrary, *Library, [this](const QString &Folder) {
        bool cached = false;
        const int count = FFill->CountFolderFonts(Folder, &cached);
        FCountsToCheck = FCountsToCheck || cached;
        return count;
    });
    OVLoadExpandStates(*pLibrary, *Library);
    pLibrary->SetChangeDelay(TOVTreePanel::DefaultChangeDelay);
    pLibrary->OnChange = [this](TOVTreePanel *) {
        LibraryItemChanged();
    };
    // 13. The preview list's scroll bar moves the rows one at a time.
    if (FontListView->ScrollBar())
        FontListView->ScrollBar()->SetSmallChange(1);
}

TfMain::~TfMain() {
    // The library keeps the groups' fold states for the next start; a window that was
    // closed saved it then, where a failure could still be told.
    if (!FSavedAtClose && !OVSaveExpandStates(*pLibrary, *Library))
        std::fprintf(stderr, "orvelfont: %s\n", Library->LastError().toLocal8Bit().constData());
    pLibrary->OnChange = nullptr;
    SelectedFiles.clear();
    LogLines.clear();
    TagFilter.clear();
    // The preview list's copies never remove resources; the master records do.
    FontListView->Fonts().Clear();
    FFill.reset();
    TagsDatabase.reset();
    OFSetting = nullptr;
    FSetting.reset();
    Library.reset();
    NotifyFontChange();
    if (OFLang == FLang.get()) {
        OFLang = nullptr;
        OVLoadQtTranslations(QLocale::c());
    }
    FLang.reset();
    if (fMain == this)
        fMain = nullptr;
}

// --- The working selection ------------------------------------------------------------

int TfMain::GatherSelectedFonts() {
    SelectedFiles.clear();
    const int current = FontListView->ItemIndex();
    if (current < 0 || current >= FontListView->Fonts().Count())
        return 0;
    if (!FontListView->Selection().isEmpty())
        SelectedFiles = FontListView->Selection();
    else
        SelectedFiles << TOVMarkedFont::Of(*FontListView->Fonts()[current], current);
    return int(SelectedFiles.size());
}

TOVFontInfo *TfMain::SelectedRecord(const TOVMarkedFont &Entry) const {
    const TOVFontList &rows = FontListView->Fonts();
    return Entry.Index >= 0 && Entry.Index < rows.Count() ? rows[Entry.Index] : nullptr;
}

TOVSelectionList TfMain::SelectedFileEntries() const {
    TOVSelectionList entries;
    QSet<QString> files;
    for (const TOVMarkedFont &entry : SelectedFiles)
        if (const QString key = OVFileNameKey(entry.FileName); !files.contains(key)) {
            files.insert(key);
            entries << entry;
        }
    return entries;
}

// --- Show, close ----------------------------------------------------------------------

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
    // 4. Display values.
    FontListView->SetFontColor(OVColorFromInt(s.FontColor));
    FontListView->SetBackColor(OVColorFromInt(s.BackColor));
    FontListView->SetFontSize(s.FontSize);
    FontListView->SetFontStyle(s.FontStyle);
    FontListView->SetAntiAlias(s.AntiAlias != 0);
    ShowColors();
    FollowFontSize();
    acBold->setChecked(s.FontStyle.testFlag(TFontStyle::fsBold));
    acItalic->setChecked(s.FontStyle.testFlag(TFontStyle::fsItalic));
    acUnderline->setChecked(s.FontStyle.testFlag(TFontStyle::fsUnderline));
    acAntiAliasing->setChecked(s.AntiAlias != 0);
    // 5. Sample text.
    if (s.LastTextIndex >= 0 && s.LastTextIndex < s.Samples.size())
        ShowSampleText(s.Samples[s.LastTextIndex]);
    FontListView->SetText(mSampleText->toPlainText());
    // 6. History and recent destinations; the tray choice.
    ShowSampleItems();
    ShowRecentDestinations();
    miHideWhenMinimized->setChecked(s.HideWhenMinimized == 1);
    // 7. The library item shown last.
    RestoreLastShowing();
    // 8. The silent update check; the program does not wait for it.
    if (s.CheckUpdate != 0)
        StartVersionCheck(true, s.Language);
    // 9.
    FontListView->setFocus();
    ShowSkinProblems();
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

TOVTreePanelItem *TfMain::GroupItem(int Section, const QString &Caption) const {
    if (Section >= pLibrary->Sections().Count())
        return nullptr;
    TOVTreePanelItems &items = pLibrary->GetSections(Section)->Items();
    for (int i = 0; i < items.Count(); ++i) {
        TOVTreePanelItem *item = items.Items(i);
        // "Installed" is the first item of the first section, never a group.
        if (item->Level() == 0 && item->Caption() == Caption && !(Section == 0 && i == 0))
            return item;
    }
    return nullptr;
}

void TfMain::RestoreLastShowing() {
    const QString name = OFSetting->LastShowingName;
    TOVTreePanelItem *target = nullptr;
    switch (OVItemKindFromName(OFSetting->LastShowing)) {
    case TOVItemKind::ikInstalled:
        if (pLibrary->Sections().Count() > 0 && pLibrary->GetSections(0)->Items().Count() > 0)
            target = pLibrary->GetSections(0)->Items().Items(0);
        break;
    case TOVItemKind::ikGroup:
        target = GroupItem(0, name);
        break;
    case TOVItemKind::ikSet:
        target = GroupItem(1, name);
        break;
    case TOVItemKind::ikFolder: {
        const qsizetype colon = name.indexOf(u':');
        const QString group = colon < 0 ? name : name.left(colon);
        const QString path = colon < 0 ? QString() : name.mid(colon + 1).left(512);
        if (TOVTreePanelItem *groupRow = GroupItem(0, group)) {
            const int children = groupRow->ChildCount();
            for (int i = 0; i < children && !target; ++i) {
                const QDomElement folder = Library->GetFolder(group, i);
                if (!folder.isNull() && folder.text().compare(path, Qt::CaseInsensitive) == 0)
                    target = groupRow->Owner()->Items(groupRow->Index() + i + 1);
            }
        }
        break;
    }
    case TOVItemKind::ikNone:
        break;
    }
    if (!target) {
        RecountFoldersAside();
        return;
    }
    // The item shown last comes at once, not after the pane's delay for a user moving
    // through it; once the window has painted, so the progress shows over it.
    auto change = std::exchange(pLibrary->OnChange, nullptr);
    pLibrary->SetFocusedItem(target);
    pLibrary->OnChange = std::move(change);
    QTimer::singleShot(0, this, &TfMain::LibraryItemChanged);
}

void TfMain::closeEvent(QCloseEvent *Event) {
    if (HoldCloseForGlyphdrop(Event))
        return;
    if (FFill->Loading()) {
        // The files read so far stay consistent; the window closes once the fill is out.
        Scanning()->SetCancelled(true);
        FFill->Request(TOVFillRequest::frClose, [this] { close(); });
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
    // A size typed but not yet taken counts, so that what is kept is what the box shows.
    if (cbFontSize->lineEdit()->isModified())
        ApplyFontSizeText();
    // So is the sample text shown, whether or not its box was left.
    CommitSampleText();
    const QRect bounds(pos(), size());
    s.Left = bounds.left();
    s.Top = bounds.top();
    s.Width = bounds.width();
    s.Height = bounds.height();
    s.Maximized = isMaximized() ? 1 : 0;
    s.ShowLeftPane = pLeftPane->isHidden() ? 0 : 1;
    s.LeftPaneWidth = pLeftPane->width();
    s.FontColor = OVColorToInt(FontListView->FontColor());
    s.BackColor = OVColorToInt(FontListView->BackColor());
    s.FontSize = FontListView->FontSize();
    s.FontStyle = FontListView->FontStyle() &
                  (TFontStyle::fsBold | TFontStyle::fsItalic | TFontStyle::fsUnderline);
    s.AntiAlias = FontListView->AntiAlias() ? 1 : 0;
    s.LastFolders = OVDialogFolders();

    const TOVLibraryItem item = LibraryItem(pLibrary->FocusedItem());
    s.LastShowing = OVItemKindName(item.Kind);
    s.LastShowingName.clear();
    if (item.Kind == TOVItemKind::ikGroup || item.Kind == TOVItemKind::ikSet) {
        s.LastShowingName = item.Name;
    } else if (item.Kind == TOVItemKind::ikFolder) {
        const QDomElement folder = Library->GetFolder(item.Name, item.Folder);
        s.LastShowingName = item.Name + u':' + (folder.isNull() ? QString() : folder.text());
    }

    // Each file is written whatever became of the other.
    QStringList failures;
    try {
        s.Save();
    } catch (const EOVFileError &e) {
        failures << LangFormat(QString::fromLatin1(LK_OVSTR_SAVE_FAILED), {e.FileName, e.Message});
    }
    FSavedAtClose = true;
    if (!OVSaveExpandStates(*pLibrary, *Library)) {
        // The library's error names its file first.
        QString reason = Library->LastError();
        const QString prefix = Library->GetFileName() + QStringLiteral(": ");
        if (reason.startsWith(prefix))
            reason.remove(0, prefix.size());
        failures << LangFormat(QString::fromLatin1(LK_OVSTR_SAVE_FAILED),
                               {Library->GetFileName(), reason});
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

// --- Operations ---------------------------------------------------------------------------

TOVItemKind TfMain::ItemKind(const TOVTreePanelItem *Item) const {
    if (!Item)
        return TOVItemKind::ikNone;
    const TOVTreePanelSection *section = pLibrary->SectionOf(Item);
    if (section && section->SectionIndex() == 1)
        return TOVItemKind::ikSet;
    if (Item->Level() > 0)
        return TOVItemKind::ikFolder;
    if (section && section->SectionIndex() == 0 && Item->Index() == 0)
        return TOVItemKind::ikInstalled;
    return TOVItemKind::ikGroup;
}

TOVItemKind TfMain::FocusedKind() const {
    return ItemKind(pLibrary->FocusedItem());
}

TOVLibraryItem TfMain::LibraryItem(const TOVTreePanelItem *Item) const {
    TOVLibraryItem result;
    result.Kind = ItemKind(Item);
    switch (result.Kind) {
    case TOVItemKind::ikGroup:
    case TOVItemKind::ikSet:
        result.Name = Item->Caption();
        break;
    case TOVItemKind::ikFolder:
        result.Name = Item->Owner()->Items(Item->ParentIndex())->Caption();
        result.Folder = Item->Owner()->PositionAmongSiblings(Item);
        break;
    case TOVItemKind::ikInstalled:
    case TOVItemKind::ikNone:
        break;
    }
    return result;
}

void TfMain::RefreshInstalledCount() {
    Library->RefreshInstalled();
    if (pLibrary->Sections().Count() > 0 && pLibrary->GetSections(0)->Items().Count() > 0)
        pLibrary->GetSections(0)->Items().Items(0)->SetInfo(
            QString::number(Library->GetInstalled().size()));
}

void TfMain::RecountFoldersAside() {
    if (!std::exchange(FCountsToCheck, false) || pLibrary->Sections().Count() == 0)
        return;
    // Each folder item as group and position, with its path as the library holds it.
    struct TFolderItem {
        QString Group;
        int Position = 0;
        QString Path;
        int Count = 0;
    };
    auto folders = std::make_shared<std::vector<TFolderItem>>();
    TOVTreePanelItems &items = pLibrary->GetSections(0)->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TOVTreePanelItem *item = items.Items(i);
        if (item->Level() == 0)
            continue;
        const QString group = items.Items(item->ParentIndex())->Caption();
        const int position = items.PositionAmongSiblings(item);
        folders->push_back({group, position, Library->FolderPath(group, position)});
    }
    // Counted on a thread of its own: a folder may take long to answer, and nobody waits.
    const QPointer<TfMain> self(this);
    const auto count = [self, folders] {
        for (TFolderItem &f : *folders)
            f.Count = TOVLibraryFill::ListFolderFonts(f.Path);
        QMetaObject::invokeMethod(
            qApp,
            [self, folders] {
                if (!self || self->pLibrary->Sections().Count() == 0)
                    return;
                TOVTreePanelItems &shown = self->pLibrary->GetSections(0)->Items();
                shown.BeginUpdate();
                for (const TFolderItem &f : *folders) {
                    // Only an item that still stands for the same folder.
                    if (self->Library->FolderPath(f.Group, f.Position) != f.Path)
                        continue;
                    for (int i = 0; i < shown.Count(); ++i) {
                        TOVTreePanelItem *item = shown.Items(i);
                        if (item->Level() > 0 && shown.PositionAmongSiblings(item) == f.Position &&
                            shown.Items(item->ParentIndex())->Caption() == f.Group) {
                            item->SetInfo(QString::number(f.Count));
                            break;
                        }
                    }
                }
                shown.EndUpdate();
            },
            Qt::QueuedConnection);
    };
    try {
        std::thread(count).detach();
    } catch (const std::system_error &) {
        count();
    }
}

void TfMain::RefreshPaneCounts() {
    if (pLibrary->Sections().Count() > 0) {
        TOVTreePanelItems &items = pLibrary->GetSections(0)->Items();
        items.BeginUpdate();
        for (int i = 0; i < items.Count(); ++i) {
            TOVTreePanelItem *item = items.Items(i);
            if (item->Level() == 0)
                continue;
            const TOVTreePanelItem *groupRow = items.Items(item->ParentIndex());
            const QDomElement folder =
                Library->GetFolder(groupRow->Caption(), items.PositionAmongSiblings(item));
            item->SetInfo(QString::number(
                folder.isNull() ? 0 : TOVLibraryFill::ListFolderFonts(folder.text())));
        }
        items.EndUpdate();
    }
    if (pLibrary->Sections().Count() > 1) {
        TOVTreePanelItems &items = pLibrary->GetSections(1)->Items();
        items.BeginUpdate();
        for (int i = 0; i < items.Count(); ++i)
            items.Items(i)->SetInfo(
                QString::number(Library->GetSetFonts(items.Items(i)->Caption())));
        items.EndUpdate();
    }
}

void TfMain::NotifyFontChange() {
    // Fonts shown from folders live in the program's own face table, which no other
    // program reads; what can have changed for the system is its font configuration.
    OVNotifyFontChange();
}

void TfMain::ShowNotice(const QString &Text, int Milliseconds) {
    ::ShowNotice(this, Text, Milliseconds);
    activateWindow();
}

void TfMain::RestoreRequest() {
    if (!isVisible())
        return; // hidden in the tray: stays there
    setWindowState(Qt::WindowNoState);
    showNormal();
    raise();
    activateWindow();
}

void TfMain::LibraryItemChanged() {
    ShowLibraryItem();
    const bool installed = FocusedKind() == TOVItemKind::ikInstalled;
    SetCommandEnabled(acInstall, !installed);
    SetCommandEnabled(acRenameFile, !installed);
    UpdateFontCommands();
}

void TfMain::UpdateFontCommands() {
    if (!acUninstall)
        return; // the list speaks before the actions exist
    // Uninstall from any view, as soon as the working selection holds an installed font.
    const TOVFontList &rows = FontListView->Fonts();
    const auto installed = [&rows](int Row) {
        return Row >= 0 && Row < rows.Count() && rows.GetItems(Row)->Installed();
    };
    const TOVSelectionList &marks = FontListView->Selection();
    const bool any = marks.isEmpty()
                         ? installed(FontListView->ItemIndex())
                         : std::any_of(marks.begin(), marks.end(), [&](const TOVMarkedFont &Mark) {
                               return installed(Mark.Index);
                           });
    SetCommandEnabled(acUninstall, any);
}

void TfMain::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange)
        FollowPalette();
    if (Event->type() == QEvent::WindowStateChange && isMinimized() && OFSetting &&
        OFSetting->HideWhenMinimized == 1)
        // Hiding from inside the state change confuses some window managers.
        QTimer::singleShot(0, this, [this] { HideToTray(); });
}

TfScanning *TfMain::Scanning() {
    if (!fScanning)
        fScanning = new TfScanning(this);
    return fScanning;
}
