// The main window's action list and menus. Every command is an action of the window, so
// its key works wherever the focus is. Commands whose work is not built yet are listed
// as not built: they exist with caption, key and name, and stay disabled.

#include "app/formmain.h"

#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/versioncheck.h"
#include "fontview/ovfontlistview.h"
#include "ui/dialogfolders.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHoverEvent>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

bool TfMain::IsCommandBuilt(const QAction *Action) const {
    return !FUnbuilt.contains(Action);
}

void TfMain::SetCommandEnabled(QAction *Action, bool On) {
    Action->setEnabled(On && IsCommandBuilt(Action));
}

void TfMain::acExitExecute() {
    close();
}

void TfMain::acRefreshExecute() {
    ShowLibraryItem();
}

void TfMain::acCheckUpdateExecute() {
    // Told either way: a newer release, or that this one is the newest.
    StartVersionCheck(false, OFSetting->Language);
}

void TfMain::CreateActions() {
    using K = QKeySequence;
    const auto alt = [](Qt::Key Key) {
        return K(Qt::ALT | Key);
    };
    const auto ctrl = [](Qt::Key Key) {
        return K(Qt::CTRL | Key);
    };
    const auto ctrlAlt = [](Qt::Key Key) {
        return K(Qt::CTRL | Qt::ALT | Key);
    };
    // One row per action, in menu order: where it is kept, its object name (which the
    // language files translate), caption, keys, handler (none: not built yet, the action
    // stays disabled) and whether it toggles.
    struct TActionRow {
        QAction *TfMain::*Member;
        const char *Name;
        const char *Caption;
        QList<QKeySequence> Keys;
        void (TfMain::*Execute)() = nullptr;
        bool Checkable = false;
    };
    const TActionRow rows[] = {
        // Font
        {&TfMain::acInstall,
         "acInstall",
         "&Install...",
         {alt(Qt::Key_I)},
         &TfMain::acInstallExecute},
        {&TfMain::acUninstall,
         "acUninstall",
         "&Uninstall...",
         {alt(Qt::Key_U)},
         &TfMain::acUninstallExecute},
        {&TfMain::acEditTags,
         "acEditTags",
         "Edit &Tags",
         {alt(Qt::Key_G)},
         &TfMain::acEditTagsExecute},
        {&TfMain::acCharMap, "acCharMap", "&Charmap", {alt(Qt::Key_C)}, &TfMain::acCharMapExecute},
        {&TfMain::acExploreFolder,
         "acExploreFolder",
         "Open &Folder",
         {ctrl(Qt::Key_Return), ctrlAlt(Qt::Key_E)},
         &TfMain::acExploreFontFolderExecute},
        {&TfMain::acProperties,
         "acProperties",
         "P&roperties",
         {alt(Qt::Key_Return)},
         &TfMain::acPropertiesExecute},
        {&TfMain::acPrint, "acPrint", "&Print...", {ctrl(Qt::Key_P)}, &TfMain::acPrintExecute},
        {&TfMain::acExportAsImage,
         "acExportAsImage",
         "Export a&s Image...",
         {ctrl(Qt::Key_S)},
         &TfMain::acExportAsImageExecute},
        {&TfMain::acPreview, "acPreview", "Pre&view", {alt(Qt::Key_P)}},
        {&TfMain::acExportAsHtml, "acExportAsHtml", "Export as &Html...", {ctrl(Qt::Key_H)}},
        {&TfMain::acExit, "acExit", "E&xit", {alt(Qt::Key_X)}, &TfMain::acExitExecute},
        // Edit
        {&TfMain::acSelect, "acSelect", "&Select\tSpacebar", {}, &TfMain::acSelectExecute},
        {&TfMain::acSelectAll,
         "acSelectAll",
         "Select &All",
         {ctrl(Qt::Key_A)},
         &TfMain::acSelectAllExecute},
        {&TfMain::acDeselectAll,
         "acDeselectAll",
         "Deselect All(&U)",
         {ctrl(Qt::Key_U)},
         &TfMain::acDeselectAllExecute},
        {&TfMain::acCopyFontName,
         "acCopyFontName",
         "Copy Font &Name",
         {},
         &TfMain::acCopyFontNameExecute},
        {&TfMain::acCopyFileName,
         "acCopyFileName",
         "Copy Fil&e Name",
         {},
         &TfMain::acCopyFileNameExecute},
        {&TfMain::acCopyToFolder,
         "acCopyToFolder",
         "&Browse...",
         {ctrlAlt(Qt::Key_C)},
         &TfMain::acCopyToSelectExecute},
        {&TfMain::acMoveToFolder,
         "acMoveToFolder",
         "&Browse...",
         {ctrlAlt(Qt::Key_M)},
         &TfMain::acMoveToSelectExecute},
        // Delete as well, but that key belongs to the list (the edit boxes keep their own).
        {&TfMain::acDelete,
         "acDelete",
         "&Delete Font File",
         {ctrlAlt(Qt::Key_D)},
         &TfMain::acDeleteExecute},
        {&TfMain::acFind, "acFind", "&Find", {ctrl(Qt::Key_F)}, &TfMain::acFindExecute},
        {&TfMain::acFindNext,
         "acFindNext",
         "Find Nex&t",
         {K(Qt::Key_F3)},
         &TfMain::acFindNextExecute},
        {&TfMain::acPrevSelected,
         "acPrevSelected",
         "&Previous Selected\tAlt+Up",
         {},
         &TfMain::acPrevSelectedExecute},
        {&TfMain::acNextSelected,
         "acNextSelected",
         "Ne&xt Selected\tAlt+Down",
         {},
         &TfMain::acNextSelectedExecute},
        // View
        {&TfMain::acBold, "acBold", "&Bold", {ctrl(Qt::Key_B)}, &TfMain::acBoldExecute, true},
        {&TfMain::acItalic,
         "acItalic",
         "&Italic",
         {ctrl(Qt::Key_I)},
         &TfMain::acItalicExecute,
         true},
        {&TfMain::acUnderline,
         "acUnderline",
         "&Underline",
         {ctrl(Qt::Key_L)},
         &TfMain::acUnderlineExecute,
         true},
        {&TfMain::acAntiAliasing,
         "acAntiAliasing",
         "&Anti-Aliasing",
         {ctrl(Qt::Key_T)},
         &TfMain::acAntiAliasingExecute,
         true},
        {&TfMain::acFontColor,
         "acFontColor",
         "Font &Color",
         {K(Qt::Key_F6)},
         &TfMain::acFontColorExecute},
        {&TfMain::acBackColor,
         "acBackColor",
         "Back&ground Color",
         {K(Qt::Key_F7)},
         &TfMain::acBackColorExecute},
        {&TfMain::acFontSize,
         "acFontSize",
         "Font Size",
         {K(Qt::Key_F8), alt(Qt::Key_S)},
         &TfMain::acFontSizeExecute},
        {&TfMain::acIncFontSize,
         "acIncFontSize",
         "Increase Font Size",
         {ctrl(Qt::Key_Up)},
         &TfMain::acIncFontSizeExecute},
        {&TfMain::acDecFontSize,
         "acDecFontSize",
         "Decrease Font Size",
         {ctrl(Qt::Key_Down)},
         &TfMain::acDecFontSizeExecute},
        {&TfMain::acFocusSampleText,
         "acFocusSampleText",
         "",
         {alt(Qt::Key_D)},
         &TfMain::acFocusSampleTextExecute},
        {&TfMain::acSortByName,
         "acSortByName",
         "N&ame",
         {ctrlAlt(Qt::Key_N)},
         &TfMain::acSortExecute,
         true},
        {&TfMain::acSortByFile,
         "acSortByFile",
         "&Filename",
         {ctrlAlt(Qt::Key_F)},
         &TfMain::acSortExecute,
         true},
        {&TfMain::acSortByPath,
         "acSortByPath",
         "&Path",
         {ctrlAlt(Qt::Key_P)},
         &TfMain::acSortExecute,
         true},
        // Ctrl+Alt+S stays the system font folder's, as the first action of the list
        // holding the key always had it: whoever knows the key expects the folder, and
        // sorting by size is one menu pick away.
        {&TfMain::acSortBySize, "acSortBySize", "File &Size", {}, &TfMain::acSortExecute, true},
        {&TfMain::acSortByType,
         "acSortByType",
         "Font &Type",
         {ctrlAlt(Qt::Key_T)},
         &TfMain::acSortExecute,
         true},
        {&TfMain::acRefresh, "acRefresh", "&Refresh", {K(Qt::Key_F5)}, &TfMain::acRefreshExecute},
        // Tools
        {&TfMain::acExploreSysFolder,
         "acExploreSysFolder",
         "Open &System Font Folder",
         {ctrlAlt(Qt::Key_S)},
         &TfMain::acExploreSysFolderExecute},
        {&TfMain::acWindowsCharMap,
         "acWindowsCharMap",
         "Windows &Charmap",
         {ctrlAlt(Qt::Key_A)},
         &TfMain::acWindowsCharMapExecute},
        {&TfMain::acFindDuplicate,
         "acFindDuplicate",
         "Find &Duplicates",
         {ctrl(Qt::Key_D)},
         &TfMain::acFindDuplicateExecute},
        {&TfMain::acRenameFile,
         "acRenameFile",
         "&Rename Font Files",
         {ctrlAlt(Qt::Key_R), K(Qt::Key_F2)},
         &TfMain::acRenameFileExecute},
        {&TfMain::acViewBackupFolder,
         "acViewBackupFolder",
         "Open &Backup Folder",
         {ctrlAlt(Qt::Key_B)},
         &TfMain::acViewBackupFolderExecute},
        // Help
        {&TfMain::acHelp, "acHelp", "&Help", {K(Qt::Key_F1)}, &TfMain::acHelpExecute},
        {&TfMain::acHomepage, "acHomepage", "Home&page", {}, &TfMain::acHomepageExecute},
        {&TfMain::acEmail, "acEmail", "&E-mail", {}, &TfMain::acEmailExecute},
        {&TfMain::acAbout, "acAbout", "&About...", {}, &TfMain::acAboutExecute},
        {&TfMain::acCheckUpdate,
         "acCheckUpdate",
         "Check &Update",
         {},
         &TfMain::acCheckUpdateExecute},
        {&TfMain::acShowLog, "acShowLog", "Install/Uninstall &Log", {}, &TfMain::acShowLogExecute},
        // Library
        {&TfMain::acLibraryAddGroup,
         "acLibraryAddGroup",
         "Add Group",
         {},
         &TfMain::acLibraryAddGroupExecute},
        {&TfMain::acLibraryAddSet,
         "acLibraryAddSet",
         "Add Set",
         {},
         &TfMain::acLibraryAddSetExecute},
        {&TfMain::acLibraryAddFolder,
         "acLibraryAddFolder",
         "Add Folder",
         {},
         &TfMain::acLibraryAddFolderExecute},
        {&TfMain::acLibraryRename,
         "acLibraryRename",
         "Rename",
         {},
         &TfMain::acLibraryRenameExecute},
        {&TfMain::acLibraryDeleteGroup,
         "acLibraryDeleteGroup",
         "Delete Group",
         {},
         &TfMain::acLibraryDeleteExecute},
        {&TfMain::acLibraryRemoveFolder,
         "acLibraryRemoveFolder",
         "Remove Folder",
         {},
         &TfMain::acLibraryDeleteExecute},
        {&TfMain::acLibraryDeleteSet,
         "acLibraryDeleteSet",
         "Delete Set",
         {},
         &TfMain::acLibraryDeleteExecute},
        {&TfMain::acLibraryAddFonts, "acLibraryAddFonts", "Add Fonts", {}},
    };
    for (const TActionRow &row : rows) {
        auto *action = new QAction(QString::fromUtf8(row.Caption), this);
        action->setObjectName(QString::fromLatin1(row.Name));
        action->setShortcuts(row.Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(row.Checkable);
        addAction(action);
        ActionList << action;
        this->*row.Member = action;
        if (row.Execute) {
            connect(action, &QAction::triggered, this, row.Execute);
        } else {
            FUnbuilt << action;
            action->setEnabled(false);
        }
    }
}

namespace {

QMenu *NewMenu(QWidget *Parent, const char *Name, const QString &Title = {}) {
    auto *menu = new QMenu(Title, Parent);
    menu->setObjectName(QString::fromLatin1(Name));
    return menu;
}

QAction *NewItem(QObject *Parent, const char *Name, const QString &Caption) {
    auto *item = new QAction(Caption, Parent);
    item->setObjectName(QString::fromLatin1(Name));
    return item;
}

// While a menu is open it has the mouse, so a title whose menu closes by a click elsewhere
// never hears the pointer leave and stays lit. It is told once the menu is gone, unless
// the pointer is over it.
void ReleaseTitleWhenMenuCloses(QToolButton *Title) {
    QObject::connect(Title->menu(), &QMenu::aboutToHide, Title, [Title] {
        QTimer::singleShot(0, Title, [Title] {
            if (Title->rect().contains(Title->mapFromGlobal(QCursor::pos())))
                return;
            const QPointF outside(-1, -1);
            QHoverEvent hoverLeave(QEvent::HoverLeave, outside, Title->mapToGlobal(outside),
                                   outside);
            QCoreApplication::sendEvent(Title, &hoverLeave);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(Title, &leave);
        });
    });
}

} // namespace

void TfMain::CreateMenus() {
    // Recent destinations: six hidden items before "Browse...", in each of four menus;
    // item k copies or moves to entry k.
    auto favDests = [this](QMenu *Menu, const char *Prefix, QAction *Browse,
                           void (TfMain::*Click)(int)) {
        for (int i = 0; i < 6; ++i) {
            QAction *item = NewItem(
                Menu,
                QStringLiteral("%1%2").arg(QLatin1String(Prefix)).arg(i + 1).toLatin1().constData(),
                QString());
            item->setVisible(false);
            connect(item, &QAction::triggered, this, [this, Click, i] { (this->*Click)(i); });
            Menu->addAction(item);
            FavDestItems << item;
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
    QAction *previewItem = pmFont->addAction(acPreview->text());
    previewItem->setObjectName(QStringLiteral("miPreview"));
    previewItem->setVisible(false);
    QAction *htmlItem = pmFont->addAction(acExportAsHtml->text());
    htmlItem->setObjectName(QStringLiteral("miExportAsHtml"));
    htmlItem->setVisible(false);
    pmFont->addSeparator();
    pmFont->addAction(acExit);
    tbFont->setMenu(pmFont);

    pmEdit = NewMenu(this, "pmEdit");
    pmEdit->addActions({acSelect, acSelectAll, acDeselectAll});
    pmEdit->addSeparator();
    pmEdit->addActions({acCopyFontName, acCopyFileName});
    pmEdit->addSeparator();
    miCopyTo = NewMenu(pmEdit, "miCopyTo", QStringLiteral("Cop&y To"));
    favDests(miCopyTo, "miCopyToDest", acCopyToFolder, &TfMain::miCopyToDestClick);
    miMoveTo = NewMenu(pmEdit, "miMoveTo", QStringLiteral("&Move to"));
    favDests(miMoveTo, "miMoveToDest", acMoveToFolder, &TfMain::miMoveToDestClick);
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
    for (QAction *item : {miShowFileName, miShowFullPath, miShowEngName}) {
        item->setCheckable(true);
        pmView->addAction(item);
    }
    miSortBy = NewMenu(pmView, "miSortBy", QStringLiteral("S&ort By"));
    auto *sortGroup = new QActionGroup(miSortBy);
    for (QAction *sort : {acSortByName, acSortByFile, acSortByPath, acSortBySize, acSortByType}) {
        sortGroup->addAction(sort);
        miSortBy->addAction(sort);
    }
    acSortByName->setChecked(true);
    pmView->addMenu(miSortBy);
    pmView->addSeparator();
    QAction *refreshItem = pmView->addAction(acRefresh->text());
    refreshItem->setObjectName(QStringLiteral("miRefresh"));
    refreshItem->setVisible(false); // the key works through the action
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
    miClearFontCache = NewItem(pmTools, "miClearFontCache", QStringLiteral("Clear Font C&ache"));
    connect(miClearFontCache, &QAction::triggered, this, &TfMain::ClearFontCache);
    pmTools->addAction(miClearFontCache);
    tbTools->setMenu(pmTools);

    pmHelp = NewMenu(this, "pmHelp");
    pmHelp->addActions({acHelp, acHomepage, acEmail});
    miDonate = NewItem(pmHelp, "miDonate", QStringLiteral("&Donation"));
    miDonate->setVisible(false);
    connect(miDonate, &QAction::triggered, this, &TfMain::miDonateClick);
    pmHelp->addAction(miDonate);
    pmHelp->addAction(acAbout);
    pmHelp->addSeparator();
    pmHelp->addAction(acCheckUpdate);
    pmHelp->addSeparator();
    pmHelp->addAction(acShowLog);
    tbHelp->setMenu(pmHelp);
    for (QToolButton *title : {tbFont, tbEdit, tbView, tbTools, tbHelp})
        ReleaseTitleWhenMenuCloses(title);
    connect(tbDonation, &QToolButton::clicked, this, &TfMain::miDonateClick);

    // The font list's menu.
    pmFontList = NewMenu(this, "pmFontList");
    pmFontList->addActions({acInstall, acUninstall});
    pmFontList->addSeparator();
    pmFontList->addAction(acEditTags);
    pmiCopyTo = NewMenu(pmFontList, "pmiCopyTo", QStringLiteral("Cop&y To"));
    auto *popupCopyBrowse = NewItem(pmiCopyTo, "pmiCopyToFolder", QStringLiteral("&Browse..."));
    connect(popupCopyBrowse, &QAction::triggered, this, &TfMain::acCopyToSelectExecute);
    favDests(pmiCopyTo, "pmiCopyToDest", popupCopyBrowse, &TfMain::miCopyToDestClick);
    pmiMoveTo = NewMenu(pmFontList, "pmiMoveTo", QStringLiteral("&Move To"));
    auto *popupMoveBrowse = NewItem(pmiMoveTo, "pmiMoveToFolder", QStringLiteral("&Browse..."));
    connect(popupMoveBrowse, &QAction::triggered, this, &TfMain::acMoveToSelectExecute);
    favDests(pmiMoveTo, "pmiMoveToDest", popupMoveBrowse, &TfMain::miMoveToDestClick);
    pmFontList->addMenu(pmiCopyTo);
    pmFontList->addMenu(pmiMoveTo);
    pmFontList->addAction(acDelete);
    connect(pmFontList, &QMenu::aboutToShow, this, &TfMain::FontListMenuShowing);
    connect(pmFontList, &QMenu::aboutToHide, this, &TfMain::FontListMenuHidden);
    // The list's own Delete key deletes too (Shift+Delete for good); the edit boxes keep
    // theirs.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::SHIFT | Qt::Key_Delete)})
        connect(new QShortcut(key, FontListView, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, acDelete, &QAction::trigger);
    pmFontList->addSeparator();
    // The set items come before the separator when the submenu opens.
    pmiAddToSet = NewMenu(pmFontList, "pmiAddToSet", QStringLiteral("&Add to Set"));
    pmiAddToSet->addSeparator();
    pmiAddSet = NewItem(pmiAddToSet, "pmiAddSet", QStringLiteral("&Add Set..."));
    pmiAddToSet->addAction(pmiAddSet);
    pmFontList->addMenu(pmiAddToSet);
    pmiRemoveFromSet = NewItem(pmFontList, "pmiRemoveFromSet", QStringLiteral("Remove From &Set"));
    pmFontList->addAction(pmiRemoveFromSet);
    pmFontList->addSeparator();
    pmFontList->addActions({acCharMap, acProperties});

    // Sample history: eight entries and "Clear History", opened by its button.
    pmSamples = NewMenu(this, "pmSamples");
    for (int i = 0; i < 8; ++i) {
        QAction *item = NewItem(
            pmSamples, QStringLiteral("mSample%1").arg(i + 1).toLatin1().constData(), QString());
        item->setData(i);
        item->setVisible(false);
        pmSamples->addAction(item);
        SampleItems << item;
    }
    pmSamples->addSeparator();
    mClearHistory = NewItem(pmSamples, "mClearHistory", QStringLiteral("Clear History"));
    mClearHistory->setData(9);
    mClearHistory->setEnabled(false);
    pmSamples->addAction(mClearHistory);

    pmSelect = NewMenu(this, "pmSelect");
    auto *selectAllItem = NewItem(pmSelect, "pmiSelectAll", QStringLiteral("Select All"));
    auto *deselectAllItem = NewItem(pmSelect, "pmiDeselectAll", QStringLiteral("Deselect All"));
    pmSelect->addActions({selectAllItem, deselectAllItem});

    // The pane's menu and the "+" button's.
    pmLibrary = NewMenu(this, "pmLibrary");
    pmLibrary->addActions(
        {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder, acLibraryAddFonts});
    pmLibrary->addSeparator();
    pmLibrary->addActions(
        {acLibraryRename, acLibraryDeleteGroup, acLibraryRemoveFolder, acLibraryDeleteSet});
    pLibrary->SetPopupMenu(pmLibrary);
    // The "+" button opens its menu upward itself (btnLibraryAddClick).
    pmLibraryAdd = NewMenu(this, "pmLibraryAdd");
    pmLibraryAdd->addActions(
        {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder, acLibraryAddFonts});

    pmMoreTags = NewMenu(this, "pmMoreTags");
    btnMoreTags->SetDropDownMenu(pmMoreTags);
    CreateLibraryCommands();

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
    const QString fileName = QFileDialog::getOpenFileName(
        this, miImportOldSettings->text().remove(u'&'), OVDialogStartFolder(OVDialogImportSettings),
        QStringLiteral("OrvelFont 2 Settings (*.list)"));
    if (fileName.isEmpty())
        return;
    OVRememberDialogChoice(OVDialogImportSettings, fileName);
    Library->ImportOldSettings(fileName);
    OVRebuildLibraryPane(*pLibrary, *Library, [](const QString &Folder) {
        return TOVLibraryFill::ListFolderFonts(Folder);
    });
}
