// The main window's action list and menus. Every command is an action of the window, so
// its key works wherever the focus is. Commands whose work is not built yet are listed
// as not built: they exist with caption, key and name, and stay disabled.

#include "app/formmain.h"

#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>

QAction *TfMain::NewAction(const char *Name, const QString &Caption,
                           const QList<QKeySequence> &Keys, bool Built) {
    auto *Action = new QAction(Caption, this);
    Action->setObjectName(QString::fromLatin1(Name));
    Action->setShortcuts(Keys);
    Action->setShortcutContext(Qt::WindowShortcut);
    addAction(Action);
    ActionList << Action;
    if (!Built) {
        FUnbuilt << Action;
        Action->setEnabled(false);
    }
    return Action;
}

bool TfMain::IsCommandBuilt(const QAction *Action) const {
    return !FUnbuilt.contains(Action);
}

void TfMain::SetCommandEnabled(QAction *Action, bool On) {
    Action->setEnabled(On && IsCommandBuilt(Action));
}

void TfMain::CreateActions() {
    using K = QKeySequence;
    const auto Alt = [](Qt::Key Key) {
        return K(Qt::ALT | Key);
    };
    const auto Ctrl = [](Qt::Key Key) {
        return K(Qt::CTRL | Key);
    };
    const auto CtrlAlt = [](Qt::Key Key) {
        return K(Qt::CTRL | Qt::ALT | Key);
    };

    // Font
    acInstall = NewAction("acInstall", QStringLiteral("&Install..."), {Alt(Qt::Key_I)});
    acUninstall = NewAction("acUninstall", QStringLiteral("&Uninstall..."), {Alt(Qt::Key_U)});
    acEditTags = NewAction("acEditTags", QStringLiteral("Edit &Tags"), {Alt(Qt::Key_G)});
    acCharMap = NewAction("acCharMap", QStringLiteral("&Charmap"), {Alt(Qt::Key_C)});
    acExploreFolder = NewAction("acExploreFolder", QStringLiteral("Open &Folder"),
                                {Ctrl(Qt::Key_Return), CtrlAlt(Qt::Key_E)});
    acProperties = NewAction("acProperties", QStringLiteral("P&roperties"), {Alt(Qt::Key_Return)});
    acPrint = NewAction("acPrint", QStringLiteral("&Print..."), {Ctrl(Qt::Key_P)});
    acExportAsImage =
        NewAction("acExportAsImage", QStringLiteral("Export a&s Image..."), {Ctrl(Qt::Key_S)});
    acPreview = NewAction("acPreview", QStringLiteral("Pre&view"), {Alt(Qt::Key_P)});
    acExportAsHtml =
        NewAction("acExportAsHtml", QStringLiteral("Export as &Html..."), {Ctrl(Qt::Key_H)});
    acExit = NewAction("acExit", QStringLiteral("E&xit"), {Alt(Qt::Key_X)}, true);
    connect(acExit, &QAction::triggered, this, &QWidget::close);

    // Edit
    acSelect = NewAction("acSelect", QStringLiteral("&Select\tSpacebar"));
    acSelectAll = NewAction("acSelectAll", QStringLiteral("Select &All"), {Ctrl(Qt::Key_A)});
    acDeselectAll =
        NewAction("acDeselectAll", QStringLiteral("Deselect All(&U)"), {Ctrl(Qt::Key_U)});
    acCopyFontName = NewAction("acCopyFontName", QStringLiteral("Copy Font &Name"));
    acCopyFileName = NewAction("acCopyFileName", QStringLiteral("Copy Fil&e Name"));
    acCopyToFolder =
        NewAction("acCopyToFolder", QStringLiteral("&Browse..."), {CtrlAlt(Qt::Key_C)});
    acMoveToFolder =
        NewAction("acMoveToFolder", QStringLiteral("&Browse..."), {CtrlAlt(Qt::Key_M)});
    acDelete = NewAction("acDelete", QStringLiteral("&Delete Font File"),
                         {CtrlAlt(Qt::Key_D), K(Qt::Key_Delete)});
    // Delete belongs to the list (and the edit boxes keep their own).
    acDelete->setShortcuts({CtrlAlt(Qt::Key_D)});
    acFind = NewAction("acFind", QStringLiteral("&Find"), {Ctrl(Qt::Key_F)});
    acFindNext = NewAction("acFindNext", QStringLiteral("Find &Next"), {K(Qt::Key_F3)});
    acPrevSelected = NewAction("acPrevSelected", QStringLiteral("&Previous Selected\tAlt+Up"));
    acNextSelected = NewAction("acNextSelected", QStringLiteral("Ne&xt Selected\tAlt+Down"));

    // View
    acBold = NewAction("acBold", QStringLiteral("&Bold"), {Ctrl(Qt::Key_B)});
    acItalic = NewAction("acItalic", QStringLiteral("&Italic"), {Ctrl(Qt::Key_I)});
    acUnderline = NewAction("acUnderline", QStringLiteral("&Underline"), {Ctrl(Qt::Key_L)});
    acAntiAliasing =
        NewAction("acAntiAliasing", QStringLiteral("&Anti-Aliasing"), {Ctrl(Qt::Key_T)});
    for (QAction *Toggle : {acBold, acItalic, acUnderline, acAntiAliasing})
        Toggle->setCheckable(true);
    acFontColor = NewAction("acFontColor", QStringLiteral("Font &Color"), {K(Qt::Key_F6)});
    acBackColor = NewAction("acBackColor", QStringLiteral("&Background Color"), {K(Qt::Key_F7)});
    acFontSize =
        NewAction("acFontSize", QStringLiteral("Font Size"), {K(Qt::Key_F8), Alt(Qt::Key_S)});
    acIncFontSize =
        NewAction("acIncFontSize", QStringLiteral("Increase Font Size"), {Ctrl(Qt::Key_Up)});
    acDecFontSize =
        NewAction("acDecFontSize", QStringLiteral("Decrease Font Size"), {Ctrl(Qt::Key_Down)});
    acFocusSampleText = NewAction("acFocusSampleText", QString(), {Alt(Qt::Key_D)});
    acSortByName = NewAction("acSortByName", QStringLiteral("N&ame"), {CtrlAlt(Qt::Key_N)});
    acSortByFile = NewAction("acSortByFile", QStringLiteral("&Filename"), {CtrlAlt(Qt::Key_F)});
    acSortByPath = NewAction("acSortByPath", QStringLiteral("&Path"), {CtrlAlt(Qt::Key_P)});
    // Ctrl+Alt+S is the system font folder's: the first action of the list holding a key
    // keeps it.
    acSortBySize = NewAction("acSortBySize", QStringLiteral("File &Size"));
    acSortByType = NewAction("acSortByType", QStringLiteral("Font &Type"), {CtrlAlt(Qt::Key_T)});
    for (QAction *Sort : {acSortByName, acSortByFile, acSortByPath, acSortBySize, acSortByType})
        Sort->setCheckable(true);
    acRefresh = NewAction("acRefresh", QStringLiteral("&Refresh"), {K(Qt::Key_F5)}, true);
    connect(acRefresh, &QAction::triggered, this, &TfMain::ShowLibraryItem);

    // Tools
    acExploreSysFolder = NewAction("acExploreSysFolder", QStringLiteral("Open &System Font Folder"),
                                   {CtrlAlt(Qt::Key_S)});
    acWindowsCharMap =
        NewAction("acWindowsCharMap", QStringLiteral("Windows &Charmap"), {CtrlAlt(Qt::Key_A)});
    acFindDuplicate =
        NewAction("acFindDuplicate", QStringLiteral("Find &Duplicates"), {Ctrl(Qt::Key_D)});
    acRenameFile = NewAction("acRenameFile", QStringLiteral("&Rename Font Files"),
                             {CtrlAlt(Qt::Key_R), K(Qt::Key_F2)});
    acViewBackupFolder = NewAction("acViewBackupFolder", QStringLiteral("Open &Backup Folder"),
                                   {CtrlAlt(Qt::Key_B)});

    // Help
    acHelp = NewAction("acHelp", QStringLiteral("&Help"), {K(Qt::Key_F1)});
    acHomepage = NewAction("acHomepage", QStringLiteral("&Homepage"));
    acEmail = NewAction("acEmail", QStringLiteral("&E-mail"));
    acAbout = NewAction("acAbout", QStringLiteral("&About..."));
    acCheckUpdate = NewAction("acCheckUpdate", QStringLiteral("Check &Update"));
    acShowLog = NewAction("acShowLog", QStringLiteral("Install/Uninstall &Log"));

    // Library
    acLibraryAddGroup = NewAction("acLibraryAddGroup", QStringLiteral("Add Group"));
    acLibraryAddSet = NewAction("acLibraryAddSet", QStringLiteral("Add Set"));
    acLibraryAddFolder = NewAction("acLibraryAddFolder", QStringLiteral("Add Folder"));
    acLibraryRename = NewAction("acLibraryRename", QStringLiteral("Rename"));
    acLibraryDeleteGroup = NewAction("acLibraryDeleteGroup", QStringLiteral("Delete Group"));
    acLibraryRemoveFolder = NewAction("acLibraryRemoveFolder", QStringLiteral("Remove Folder"));
    acLibraryDeleteSet = NewAction("acLibraryDeleteSet", QStringLiteral("Delete Set"));
    acLibraryAddFonts = NewAction("acLibraryAddFonts", QStringLiteral("Add Fonts"));
}

namespace {

QMenu *NewMenu(QWidget *Parent, const char *Name, const QString &Title = {}) {
    auto *Menu = new QMenu(Title, Parent);
    Menu->setObjectName(QString::fromLatin1(Name));
    return Menu;
}

QAction *NewItem(QObject *Parent, const char *Name, const QString &Caption) {
    auto *Item = new QAction(Caption, Parent);
    Item->setObjectName(QString::fromLatin1(Name));
    return Item;
}

} // namespace

void TfMain::CreateMenus() {
    // Recent destinations: six hidden items before "Browse...", in each of four menus.
    auto FavDests = [this](QMenu *Menu, const char *Prefix, QAction *Browse) {
        for (int i = 0; i < 6; ++i) {
            QAction *Item = NewItem(
                Menu,
                QStringLiteral("%1%2").arg(QLatin1String(Prefix)).arg(i + 1).toLatin1().constData(),
                QString());
            Item->setVisible(false);
            Item->setEnabled(false); // copying and moving are not built yet
            Menu->addAction(Item);
            FavDestItems << Item;
        }
        Menu->addSeparator();
        Menu->addAction(Browse);
    };

    pmFont = NewMenu(this, "pmFont");
    pmFont->addActions({acInstall, acUninstall});
    pmFont->addSeparator();
    pmFont->addAction(acEditTags);
    pmFont->addSeparator();
    pmFont->addActions({acCharMap, acExploreFolder, acProperties});
    pmFont->addSeparator();
    pmFont->addActions({acPrint, acExportAsImage});
    // "Preview" and "Export as Html" have no command: their items stay hidden.
    QAction *PreviewItem = pmFont->addAction(acPreview->text());
    PreviewItem->setObjectName(QStringLiteral("miPreview"));
    PreviewItem->setVisible(false);
    QAction *HtmlItem = pmFont->addAction(acExportAsHtml->text());
    HtmlItem->setObjectName(QStringLiteral("miExportAsHtml"));
    HtmlItem->setVisible(false);
    pmFont->addSeparator();
    pmFont->addAction(acExit);
    tbFont->setMenu(pmFont);

    pmEdit = NewMenu(this, "pmEdit");
    pmEdit->addActions({acSelect, acSelectAll, acDeselectAll});
    pmEdit->addSeparator();
    pmEdit->addActions({acCopyFontName, acCopyFileName});
    pmEdit->addSeparator();
    miCopyTo = NewMenu(pmEdit, "miCopyTo", QStringLiteral("Cop&y To"));
    FavDests(miCopyTo, "miCopyToDest", acCopyToFolder);
    miMoveTo = NewMenu(pmEdit, "miMoveTo", QStringLiteral("&Move to"));
    FavDests(miMoveTo, "miMoveToDest", acMoveToFolder);
    pmEdit->addMenu(miCopyTo);
    pmEdit->addMenu(miMoveTo);
    pmEdit->addAction(acDelete);
    pmEdit->addSeparator();
    pmEdit->addActions({acFind, acFindNext});
    pmEdit->addSeparator();
    pmEdit->addActions({acPrevSelected, acNextSelected});
    tbEdit->setMenu(pmEdit);

    pmView = NewMenu(this, "pmView");
    pmView->addActions({acBold, acItalic, acUnderline, acAntiAliasing});
    pmView->addSeparator();
    pmView->addActions({acFontColor, acBackColor});
    pmView->addSeparator();
    miShowFileName = NewItem(pmView, "miShowFileName", QStringLiteral("Show File Name"));
    miShowFullPath = NewItem(pmView, "miShowFullPath", QStringLiteral("Show Full Path"));
    miShowEngName = NewItem(pmView, "miShowEngName", QStringLiteral("Show Font Name In English"));
    for (QAction *Item : {miShowFileName, miShowFullPath, miShowEngName}) {
        Item->setCheckable(true);
        Item->setEnabled(false); // the display options come with the sample-text commands
        pmView->addAction(Item);
    }
    miSortBy = NewMenu(pmView, "miSortBy", QStringLiteral("S&ort By"));
    auto *SortGroup = new QActionGroup(miSortBy);
    for (QAction *Sort : {acSortByName, acSortByFile, acSortByPath, acSortBySize, acSortByType}) {
        SortGroup->addAction(Sort);
        miSortBy->addAction(Sort);
    }
    acSortByName->setChecked(true);
    pmView->addMenu(miSortBy);
    pmView->addSeparator();
    QAction *RefreshItem = pmView->addAction(acRefresh->text());
    RefreshItem->setObjectName(QStringLiteral("miRefresh"));
    RefreshItem->setVisible(false); // the key works through the action
    miLanguage = NewMenu(pmView, "miLanguage", QStringLiteral("UI &Language"));
    pmView->addMenu(miLanguage);
    tbView->setMenu(pmView);

    pmTools = NewMenu(this, "pmTools");
    pmTools->addActions({acExploreSysFolder, acWindowsCharMap});
    pmTools->addSeparator();
    pmTools->addActions({acFindDuplicate, acRenameFile});
    pmTools->addSeparator();
    pmTools->addAction(acViewBackupFolder);
    pmTools->addSeparator();
    miHideWhenMinimized =
        NewItem(pmTools, "miHideWhenMinimized", QStringLiteral("Hide When Minimized"));
    miHideWhenMinimized->setCheckable(true);
    connect(miHideWhenMinimized, &QAction::triggered, this, &TfMain::ToggleHideWhenMinimized);
    pmTools->addAction(miHideWhenMinimized);
    miImportOldSettings =
        NewItem(pmTools, "miImportOldSettings", QStringLiteral("Import Old Settings"));
    connect(miImportOldSettings, &QAction::triggered, this, &TfMain::ImportOldSettings);
    pmTools->addAction(miImportOldSettings);
    tbTools->setMenu(pmTools);

    pmHelp = NewMenu(this, "pmHelp");
    pmHelp->addActions({acHelp, acHomepage, acEmail});
    miDonate = NewItem(pmHelp, "miDonate", QStringLiteral("&Donation"));
    miDonate->setVisible(false);
    pmHelp->addAction(miDonate);
    pmHelp->addSeparator();
    pmHelp->addAction(acCheckUpdate);
    pmHelp->addAction(acShowLog);
    pmHelp->addSeparator();
    pmHelp->addAction(acAbout);
    tbHelp->setMenu(pmHelp);
    // The donation page opens with the web commands, not built yet.
    tbDonation->setEnabled(false);

    // The font list's menu.
    pmFontList = NewMenu(this, "pmFontList");
    pmFontList->addActions({acInstall, acUninstall});
    pmFontList->addSeparator();
    pmFontList->addAction(acEditTags);
    pmiCopyTo = NewMenu(pmFontList, "pmiCopyTo", QStringLiteral("Copy &To"));
    auto *PopupCopyBrowse = NewItem(pmiCopyTo, "pmiCopyToFolder", QStringLiteral("&Browse..."));
    PopupCopyBrowse->setEnabled(false);
    FavDests(pmiCopyTo, "pmiCopyToDest", PopupCopyBrowse);
    pmiMoveTo = NewMenu(pmFontList, "pmiMoveTo", QStringLiteral("&Move To"));
    auto *PopupMoveBrowse = NewItem(pmiMoveTo, "pmiMoveToFolder", QStringLiteral("&Browse..."));
    PopupMoveBrowse->setEnabled(false);
    FavDests(pmiMoveTo, "pmiMoveToDest", PopupMoveBrowse);
    pmFontList->addMenu(pmiCopyTo);
    pmFontList->addMenu(pmiMoveTo);
    pmFontList->addAction(acDelete);
    pmFontList->addSeparator();
    pmiAddToSet = NewMenu(pmFontList, "pmiAddToSet", QStringLiteral("&Add to Set"));
    pmiAddToSet->addSeparator();
    pmiAddSet = NewItem(pmiAddToSet, "pmiAddSet", QStringLiteral("&Add Set..."));
    pmiAddSet->setEnabled(false);
    pmiAddToSet->addAction(pmiAddSet);
    pmiAddToSet->setEnabled(false); // the set commands are not built yet
    pmFontList->addMenu(pmiAddToSet);
    pmiRemoveFromSet = NewItem(pmFontList, "pmiRemoveFromSet", QStringLiteral("Remove From &Set"));
    pmiRemoveFromSet->setEnabled(false);
    pmFontList->addAction(pmiRemoveFromSet);
    pmFontList->addSeparator();
    pmFontList->addActions({acCharMap, acProperties});

    // Sample history: eight entries and "Clear History", opened by its button.
    pmSamples = NewMenu(this, "pmSamples");
    for (int i = 0; i < 8; ++i) {
        QAction *Item = NewItem(
            pmSamples, QStringLiteral("mSample%1").arg(i + 1).toLatin1().constData(), QString());
        Item->setData(i);
        Item->setVisible(false);
        pmSamples->addAction(Item);
        SampleItems << Item;
    }
    pmSamples->addSeparator();
    mClearHistory = NewItem(pmSamples, "mClearHistory", QStringLiteral("Clear History"));
    mClearHistory->setData(9);
    mClearHistory->setEnabled(false);
    pmSamples->addAction(mClearHistory);

    pmSelect = NewMenu(this, "pmSelect");
    auto *SelectAllItem = NewItem(pmSelect, "pmiSelectAll", QStringLiteral("Select All"));
    auto *DeselectAllItem = NewItem(pmSelect, "pmiDeselectAll", QStringLiteral("Deselect All"));
    SelectAllItem->setEnabled(false);
    DeselectAllItem->setEnabled(false);
    pmSelect->addActions({SelectAllItem, DeselectAllItem});

    // The pane's menu and the "+" button's.
    pmLibrary = NewMenu(this, "pmLibrary");
    pmLibrary->addActions({acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder});
    pmLibrary->addSeparator();
    pmLibrary->addActions(
        {acLibraryRename, acLibraryDeleteGroup, acLibraryRemoveFolder, acLibraryDeleteSet});
    pLibrary->SetPopupMenu(pmLibrary);
    pmLibraryAdd = NewMenu(this, "pmLibraryAdd");
    pmLibraryAdd->addActions({acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder});
    btnLibraryAdd->setMenu(pmLibraryAdd);
    btnLibraryAdd->setEnabled(false);

    pmMoreTags = NewMenu(this, "pmMoreTags");
    btnMoreTags->setMenu(pmMoreTags);
    btnMoreTags->setPopupMode(QToolButton::InstantPopup);

    // Tray.
    pmTray = NewMenu(this, "pmTray");
    pmiTrayOpen = NewItem(pmTray, "pmiTrayOpen", QStringLiteral("&Open"));
    pmiTrayExit = NewItem(pmTray, "pmiTrayExit", QStringLiteral("E&xit"));
    connect(pmiTrayOpen, &QAction::triggered, this, &TfMain::RestoreFromTray);
    connect(pmiTrayExit, &QAction::triggered, acExit, &QAction::trigger);
    pmTray->addActions({pmiTrayOpen, pmiTrayExit});
}

// --- Tray --------------------------------------------------------------------------------

void TfMain::ShowTrayIcon() {
    if (!FTrayIcon) {
        FTrayIcon = new QSystemTrayIcon(
            windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon) : windowIcon(),
            this);
        FTrayIcon->setObjectName(QStringLiteral("TrayIcon1"));
        FTrayIcon->setToolTip(windowTitle());
        FTrayIcon->setContextMenu(pmTray);
        connect(FTrayIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason Reason) {
                    if (Reason == QSystemTrayIcon::DoubleClick)
                        RestoreFromTray();
                });
    }
    FTrayIcon->show();
}

void TfMain::HideToTray() {
    if (!isMinimized() || !OFSetting || OFSetting->HideWhenMinimized != 1)
        return;
    // Without a tray the window would be out of reach: it stays minimized instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    ShowTrayIcon();
    hide();
    setWindowState(Qt::WindowMinimized);
}

void TfMain::RestoreFromTray() {
    showNormal();
    if (FTrayIcon)
        FTrayIcon->hide();
    setWindowState(Qt::WindowNoState);
    raise();
    activateWindow();
}

void TfMain::ToggleHideWhenMinimized() {
    OFSetting->HideWhenMinimized = OFSetting->HideWhenMinimized <= 0 ? 1 : 0;
    miHideWhenMinimized->setChecked(OFSetting->HideWhenMinimized == 1);
}

// --- Import of the previous version's lists ---------------------------------------------

void TfMain::ImportOldSettings() {
    const QString FileName =
        QFileDialog::getOpenFileName(this, miImportOldSettings->text().remove(u'&'), QString(),
                                     QStringLiteral("OrvelFont 2 Settings (*.list)"));
    if (FileName.isEmpty())
        return;
    Library->ImportOldSettings(FileName);
    OVRebuildLibraryPane(*pLibrary, *Library,
                         [](const QString &Folder) { return ListFolderFonts(Folder); });
}
