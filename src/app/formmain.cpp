#include "app/formmain.h"

#include "app/formscanning.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "app/versioncheck.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "platform/fontchange.h"
#include "ui/datafolder.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/languagemenu.h"
#include "ui/message.h"
#include "ui/ovmenustyle.h"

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
#include <QScreen>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <utility>

TfMain *fMain = nullptr;

QColor OVColorFromInt(int Value) {
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

int OVColorToInt(const QColor &Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

TfMain::TfMain(const QString &ProgramFolderOverride, QWidget *Parent)
    : QWidget(Parent) {
    if (!fMain)
        fMain = this;
    setObjectName(QString::fromLatin1(LF_formMain));
    setWindowTitle(QStringLiteral("OrvelFont"));
    QFont WindowFont(QStringLiteral("Tahoma"));
    WindowFont.setPixelSize(11);
    setFont(WindowFont);
    setMinimumSize(MinWindowWidth, 400);
    resize(997, 737);

    ProgramFolder = ProgramFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                    : QDir::cleanPath(ProgramFolderOverride);
    // lang/ and skin/ come from the installed data folder unless the program's folder (or
    // the one given) holds them.
    FLangFolder = ProgramFolderOverride.isEmpty() ? QString() : ProgramFolder;

    CreateControls();
    ConstructObjects();
    DropDonationAccessKey();
    ShowWebCaptions();
}

void TfMain::ConstructObjects() {
    // 1. The restore request arrives over the instance channel (program entry).
    OpenMenuIndex = -1;
    // 2. Where the program runs and keeps its data.
    SetProgramDrive(ProgramFolder);
    DataFolder = GetUserDataFolder(ProgramFolder);
    // 3. Lists; the master font list is the fill's, which reads the library (loaded in 10).
    Library = std::make_unique<TOVOrvelFontLibrary>();
    FFill = std::make_unique<TOVLibraryFill>(*Library);
    SelectedFiles.clear();
    LogLines.clear();
    TagFilter.clear();
    // 4. Settings, taken over from a portable copy's folder on the first start.
    FSetting = std::make_unique<TOrvelFontSetting>();
    OFSetting = FSetting.get();
    OFSetting->LoadFromFolder(DataFolder, ProgramFolder);
    // 5. The tags database. One that cannot be read keeps its file: the database then
    // refuses to save over it, and the user is told once the window is up.
    TagsDatabase = std::make_unique<TOVTags>();
    FFill->SetTagsDatabase(TagsDatabase.get());
    try {
        TagsDatabase->Load(QDir(DataFolder).filePath(QStringLiteral("tags.list")));
    } catch (const EOVFileError &E) {
        FTagsLoadError = E.Message + u": "_qs + E.FileName;
    }
    // 6. The skin, beside the language files.
    SkinFolder = QFileInfo(OVSkinFile(FLangFolder.isEmpty() ? OVDataFolder() : FLangFolder)).path();
    LoadSkin();
    // 7. Language, then the window in it.
    FLang = std::make_unique<TOVLangManager>(OFSetting->Language, FLangFolder);
    OFLang = FLang.get();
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
    const QString LibraryPath = QDir(DataFolder).filePath(QStringLiteral("library.xml"));
    if (!Library->Load(LibraryPath))
        Library->ImportFromFolder(ProgramFolder);
    // 11. The skin on the controls, before the pane is filled with its pictures.
    ApplySkin();
    // 12. The pane from the library, groups folded or unfolded as left.
    OVBuildLibraryPane(*pLibrary, *Library, [](const QString &Folder) {
        return TOVLibraryFill::ListFolderFonts(Folder);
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
    if (OFLang == FLang.get())
        OFLang = nullptr;
    FLang.reset();
    if (fMain == this)
        fMain = nullptr;
}

// --- The working selection ------------------------------------------------------------

int TfMain::GatherSelectedFonts() {
    SelectedFiles.clear();
    const int Current = FontListView->ItemIndex();
    if (Current < 0 || Current >= FontListView->Fonts().Count())
        return 0;
    if (!FontListView->Selection().isEmpty())
        SelectedFiles = FontListView->Selection();
    else
        SelectedFiles << TOVMarkedFont{FontListView->Fonts()[Current]->FileName(), Current};
    return int(SelectedFiles.size());
}

TOVFontInfo *TfMain::SelectedRecord(const TOVMarkedFont &Entry) const {
    const TOVFontList &Rows = FontListView->Fonts();
    return Entry.Index >= 0 && Entry.Index < Rows.Count() ? Rows[Entry.Index] : nullptr;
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
    TOrvelFontSetting &S = *OFSetting;
    // 1-2. Geometry, kept on a monitor that is still attached.
    PlaceWindow();
    // 3. Pane and status bar.
    pLeftPane->setVisible(S.ShowLeftPane != 0);
    Splitter1->setSizes(
        {qMax(S.LeftPaneWidth, pLeftPane->minimumWidth()), qMax(1, width() - S.LeftPaneWidth)});
    LayoutStatusBar();
    // 4. Display values.
    FontListView->SetFontColor(OVColorFromInt(S.FontColor));
    FontListView->SetBackColor(OVColorFromInt(S.BackColor));
    FontListView->SetFontSize(S.FontSize);
    FontListView->SetFontStyle(S.FontStyle);
    FontListView->SetAntiAlias(S.AntiAlias != 0);
    ShowColors();
    FollowFontSize();
    acBold->setChecked(S.FontStyle.testFlag(TFontStyle::fsBold));
    acItalic->setChecked(S.FontStyle.testFlag(TFontStyle::fsItalic));
    acUnderline->setChecked(S.FontStyle.testFlag(TFontStyle::fsUnderline));
    acAntiAliasing->setChecked(S.AntiAlias != 0);
    // 5. Sample text.
    if (S.LastTextIndex >= 0 && S.LastTextIndex < S.Samples.size())
        mSampleText->setPlainText(S.Samples[S.LastTextIndex]);
    FontListView->SetText(mSampleText->toPlainText());
    // 6. History and recent destinations; the tray choice.
    ShowSampleItems();
    ShowRecentDestinations();
    miHideWhenMinimized->setChecked(S.HideWhenMinimized == 1);
    // 7. The library item shown last.
    RestoreLastShowing();
    // 8. The silent update check; the program does not wait for it.
    if (S.CheckUpdate != 0)
        StartVersionCheck(true, S.Language);
    // 9.
    FontListView->setFocus();
    ShowSkinProblems();
    if (!FTagsLoadError.isEmpty()) {
        const QString Error = std::exchange(FTagsLoadError, QString());
        QTimer::singleShot(0, this, [this, Error] {
            QMessageBox::warning(this, windowTitle(),
                                 LangFormat(LK_OVSTR_TAGS_UNREADABLE, {Error}));
        });
    }
}

void TfMain::PlaceWindow() {
    const TOrvelFontSetting &S = *OFSetting;
    if (S.Maximized) {
        showMaximized();
        return;
    }
    move(S.Left, S.Top);
    resize(qMax(S.Width, minimumWidth()), qMax(S.Height, minimumHeight()));
    const QPoint TopLeft(S.Left, S.Top);
    bool OnAMonitor = false;
    for (const QScreen *Screen : QGuiApplication::screens())
        if (Screen->availableGeometry().contains(TopLeft))
            OnAMonitor = true;
    if (!OnAMonitor)
        if (const QScreen *Primary = QGuiApplication::primaryScreen()) {
            const QRect Work = Primary->availableGeometry();
            const QSize Outer = frameGeometry().size();
            move(Work.left() + (Work.width() - Outer.width()) / 2,
                 Work.top() + (Work.height() - Outer.height()) / 2);
        }
}

TOVTreePanelItem *TfMain::GroupItem(int Section, const QString &Caption) const {
    if (Section >= pLibrary->Sections().Count())
        return nullptr;
    TOVTreePanelItems &Items = pLibrary->GetSections(Section)->Items();
    for (int i = 0; i < Items.Count(); ++i) {
        TOVTreePanelItem *Item = Items.Items(i);
        // "Installed" is the first item of the first section, never a group.
        if (Item->Level() == 0 && Item->Caption() == Caption && !(Section == 0 && i == 0))
            return Item;
    }
    return nullptr;
}

void TfMain::RestoreLastShowing() {
    const QString Name = OFSetting->LastShowingName;
    TOVTreePanelItem *Target = nullptr;
    switch (OVItemKindFromName(OFSetting->LastShowing)) {
    case TOVItemKind::ikInstalled:
        if (pLibrary->Sections().Count() > 0 && pLibrary->GetSections(0)->Items().Count() > 0)
            Target = pLibrary->GetSections(0)->Items().Items(0);
        break;
    case TOVItemKind::ikGroup:
        Target = GroupItem(0, Name);
        break;
    case TOVItemKind::ikSet:
        Target = GroupItem(1, Name);
        break;
    case TOVItemKind::ikFolder: {
        const qsizetype Colon = Name.indexOf(u':');
        const QString Group = Colon < 0 ? Name : Name.left(Colon);
        const QString Path = Colon < 0 ? QString() : Name.mid(Colon + 1).left(512);
        if (TOVTreePanelItem *GroupRow = GroupItem(0, Group)) {
            const int Children = GroupRow->ChildCount();
            for (int i = 0; i < Children && !Target; ++i) {
                const QDomElement Folder = Library->GetFolder(Group, i);
                if (!Folder.isNull() && Folder.text().compare(Path, Qt::CaseInsensitive) == 0)
                    Target = GroupRow->Owner()->Items(GroupRow->Index() + i + 1);
            }
        }
        break;
    }
    case TOVItemKind::ikNone:
        break;
    }
    if (!Target)
        return;
    // The item shown last comes at once, not after the pane's delay for a user moving
    // through it; once the window has painted, so the progress shows over it.
    auto Change = std::exchange(pLibrary->OnChange, nullptr);
    pLibrary->SetFocusedItem(Target);
    pLibrary->OnChange = std::move(Change);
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
    const QStringList Failures = SaveState();
    Event->accept();
    if (FTrayIcon)
        FTrayIcon->hide();
    // What could not be saved is told once; the run ends all the same, so that no
    // window-less process stays behind, and the files keep what they held before.
    if (!Failures.isEmpty())
        ReportSaveFailure(Failures);
    emit MainClosed();
}

void TfMain::SessionEnding() {
    FQuietClose = true;
    acExit->trigger();
}

QStringList TfMain::SaveState() {
    TOrvelFontSetting &S = *OFSetting;
    // A size typed but not yet taken counts, so that what is kept is what the box shows.
    if (cbFontSize->lineEdit()->isModified())
        ApplyFontSizeText();
    // So is the sample text shown, whether or not its box was left.
    CommitSampleText();
    const QRect Bounds(pos(), size());
    S.Left = Bounds.left();
    S.Top = Bounds.top();
    S.Width = Bounds.width();
    S.Height = Bounds.height();
    S.Maximized = isMaximized() ? 1 : 0;
    S.ShowLeftPane = pLeftPane->isHidden() ? 0 : 1;
    S.LeftPaneWidth = pLeftPane->width();
    S.FontColor = OVColorToInt(FontListView->FontColor());
    S.BackColor = OVColorToInt(FontListView->BackColor());
    S.FontSize = FontListView->FontSize();
    S.FontStyle = FontListView->FontStyle() &
                  (TFontStyle::fsBold | TFontStyle::fsItalic | TFontStyle::fsUnderline);
    S.AntiAlias = FontListView->AntiAlias() ? 1 : 0;

    const TOVLibraryItem Item = LibraryItem(pLibrary->FocusedItem());
    S.LastShowing = OVItemKindName(Item.Kind);
    S.LastShowingName.clear();
    if (Item.Kind == TOVItemKind::ikGroup || Item.Kind == TOVItemKind::ikSet) {
        S.LastShowingName = Item.Name;
    } else if (Item.Kind == TOVItemKind::ikFolder) {
        const QDomElement Folder = Library->GetFolder(Item.Name, Item.Folder);
        S.LastShowingName = Item.Name + u':' + (Folder.isNull() ? QString() : Folder.text());
    }

    // Each file is written whatever became of the other.
    QStringList Failures;
    try {
        S.Save();
    } catch (const EOVFileError &E) {
        Failures << LangFormat(QString::fromLatin1(LK_OVSTR_SAVE_FAILED), {E.FileName, E.Message});
    }
    FSavedAtClose = true;
    if (!OVSaveExpandStates(*pLibrary, *Library)) {
        // The library's error names its file first.
        QString Reason = Library->LastError();
        const QString Prefix = Library->GetFileName() + QStringLiteral(": ");
        if (Reason.startsWith(Prefix))
            Reason.remove(0, Prefix.size());
        Failures << LangFormat(QString::fromLatin1(LK_OVSTR_SAVE_FAILED),
                               {Library->GetFileName(), Reason});
    }
    return Failures;
}

void TfMain::ReportSaveFailure(const QStringList &Failures) {
    FSaveFailed = true;
    for (const QString &Failure : Failures)
        std::fprintf(stderr, "orvelfont: %s\n",
                     QString(Failure).replace(u'\n', u' ').toLocal8Bit().constData());
    if (!FQuietClose)
        QMessageBox::warning(this, windowTitle(), Failures.join(QStringLiteral("\n\n")));
}

// --- Operations ---------------------------------------------------------------------------

TOVItemKind TfMain::ItemKind(const TOVTreePanelItem *Item) const {
    if (!Item)
        return TOVItemKind::ikNone;
    const TOVTreePanelSection *Section = pLibrary->SectionOf(Item);
    if (Section && Section->SectionIndex() == 1)
        return TOVItemKind::ikSet;
    if (Item->Level() > 0)
        return TOVItemKind::ikFolder;
    if (Section && Section->SectionIndex() == 0 && Item->Index() == 0)
        return TOVItemKind::ikInstalled;
    return TOVItemKind::ikGroup;
}

TOVItemKind TfMain::FocusedKind() const {
    return ItemKind(pLibrary->FocusedItem());
}

TOVLibraryItem TfMain::LibraryItem(const TOVTreePanelItem *Item) const {
    TOVLibraryItem Result;
    Result.Kind = ItemKind(Item);
    switch (Result.Kind) {
    case TOVItemKind::ikGroup:
    case TOVItemKind::ikSet:
        Result.Name = Item->Caption();
        break;
    case TOVItemKind::ikFolder:
        Result.Name = Item->Owner()->Items(Item->ParentIndex())->Caption();
        Result.Folder = Item->Owner()->PositionAmongSiblings(Item);
        break;
    case TOVItemKind::ikInstalled:
    case TOVItemKind::ikNone:
        break;
    }
    return Result;
}

void TfMain::RefreshInstalledCount() {
    Library->RefreshInstalled();
    if (pLibrary->Sections().Count() > 0 && pLibrary->GetSections(0)->Items().Count() > 0)
        pLibrary->GetSections(0)->Items().Items(0)->SetInfo(
            QString::number(Library->GetInstalled().size()));
}

void TfMain::RefreshPaneCounts() {
    if (pLibrary->Sections().Count() > 0) {
        TOVTreePanelItems &Items = pLibrary->GetSections(0)->Items();
        Items.BeginUpdate();
        for (int i = 0; i < Items.Count(); ++i) {
            TOVTreePanelItem *Item = Items.Items(i);
            if (Item->Level() == 0)
                continue;
            const TOVTreePanelItem *GroupRow = Items.Items(Item->ParentIndex());
            const QDomElement Folder =
                Library->GetFolder(GroupRow->Caption(), Items.PositionAmongSiblings(Item));
            Item->SetInfo(QString::number(
                Folder.isNull() ? 0 : TOVLibraryFill::ListFolderFonts(Folder.text())));
        }
        Items.EndUpdate();
    }
    if (pLibrary->Sections().Count() > 1) {
        TOVTreePanelItems &Items = pLibrary->GetSections(1)->Items();
        Items.BeginUpdate();
        for (int i = 0; i < Items.Count(); ++i)
            Items.Items(i)->SetInfo(
                QString::number(Library->GetSetFonts(Items.Items(i)->Caption())));
        Items.EndUpdate();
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
    const bool Installed = FocusedKind() == TOVItemKind::ikInstalled;
    SetCommandEnabled(acInstall, !Installed);
    SetCommandEnabled(acUninstall, Installed);
    SetCommandEnabled(acRenameFile, !Installed);
}

void TfMain::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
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
