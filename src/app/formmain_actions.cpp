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
    const auto Alt = [](Qt::Key Key) {
        return K(Qt::ALT | Key);
    };
    const auto Ctrl = [](Qt::Key Key) {
        return K(Qt::CTRL | Key);
    };
    const auto CtrlAlt = [](Qt::Key Key) {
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
    const TActionRow Rows[] = {
        // Font
        {&TfMain::acInstall,
         "acInstall",
         "&Install...",
         {Alt(Qt::Key_I)},
         &TfMain::acInstallExecute},
        {&TfMain::acUninstall,
         "acUninstall",
         "&Uninstall...",
         {Alt(Qt::Key_U)},
         &TfMain::acUninstallExecute},
        {&TfMain::acEditTags,
         "acEditTags",
         "Edit &Tags",
         {Alt(Qt::Key_G)},
         &TfMain::acEditTagsExecute},
        {&TfMain::acCharMap, "acCharMap", "&Charmap", {Alt(Qt::Key_C)}, &TfMain::acCharMapExecute},
        {&TfMain::acExploreFolder,
         "acExploreFolder",
         "Open &Folder",
         {Ctrl(Qt::Key_Return), CtrlAlt(Qt::Key_E)},
         &TfMain::acExploreFontFolderExecute},
        {&TfMain::acProperties,
         "acProperties",
         "P&roperties",
         {Alt(Qt::Key_Return)},
         &TfMain::acPropertiesExecute},
        {&TfMain::acPrint, "acPrint", "&Print...", {Ctrl(Qt::Key_P)}, &TfMain::acPrintExecute},
        {&TfMain::acExportAsImage,
         "acExportAsImage",
         "Export a&s Image...",
         {Ctrl(Qt::Key_S)},
         &TfMain::acExportAsImageExecute},
        {&TfMain::acPreview, "acPreview", "Pre&view", {Alt(Qt::Key_P)}},
        {&TfMain::acExportAsHtml, "acExportAsHtml", "Export as &Html...", {Ctrl(Qt::Key_H)}},
        {&TfMain::acExit, "acExit", "E&xit", {Alt(Qt::Key_X)}, &TfMain::acExitExecute},
        // Edit
        {&TfMain::acSelect, "acSelect", "&Select\tSpacebar", {}, &TfMain::acSelectExecute},
        {&TfMain::acSelectAll,
         "acSelectAll",
         "Select &All",
         {Ctrl(Qt::Key_A)},
         &TfMain::acSelectAllExecute},
        {&TfMain::acDeselectAll,
         "acDeselectAll",
         "Deselect All(&U)",
         {Ctrl(Qt::Key_U)},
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
         {CtrlAlt(Qt::Key_C)},
         &TfMain::acCopyToSelectExecute},
        {&TfMain::acMoveToFolder,
         "acMoveToFolder",
         "&Browse...",
         {CtrlAlt(Qt::Key_M)},
         &TfMain::acMoveToSelectExecute},
        // Delete as well, but that key belongs to the list (the edit boxes keep their own).
        {&TfMain::acDelete,
         "acDelete",
         "&Delete Font File",
         {CtrlAlt(Qt::Key_D)},
         &TfMain::acDeleteExecute},
        {&TfMain::acFind, "acFind", "&Find", {Ctrl(Qt::Key_F)}, &TfMain::acFindExecute},
        {&TfMain::acFindNext,
         "acFindNext",
         "Find &Next",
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
        {&TfMain::acBold, "acBold", "&Bold", {Ctrl(Qt::Key_B)}, &TfMain::acBoldExecute, true},
        {&TfMain::acItalic,
         "acItalic",
         "&Italic",
         {Ctrl(Qt::Key_I)},
         &TfMain::acItalicExecute,
         true},
        {&TfMain::acUnderline,
         "acUnderline",
         "&Underline",
         {Ctrl(Qt::Key_L)},
         &TfMain::acUnderlineExecute,
         true},
        {&TfMain::acAntiAliasing,
         "acAntiAliasing",
         "&Anti-Aliasing",
         {Ctrl(Qt::Key_T)},
         &TfMain::acAntiAliasingExecute,
         true},
        {&TfMain::acFontColor,
         "acFontColor",
         "Font &Color",
         {K(Qt::Key_F6)},
         &TfMain::acFontColorExecute},
        {&TfMain::acBackColor,
         "acBackColor",
         "&Background Color",
         {K(Qt::Key_F7)},
         &TfMain::acBackColorExecute},
        {&TfMain::acFontSize,
         "acFontSize",
         "Font Size",
         {K(Qt::Key_F8), Alt(Qt::Key_S)},
         &TfMain::acFontSizeExecute},
        {&TfMain::acIncFontSize,
         "acIncFontSize",
         "Increase Font Size",
         {Ctrl(Qt::Key_Up)},
         &TfMain::acIncFontSizeExecute},
        {&TfMain::acDecFontSize,
         "acDecFontSize",
         "Decrease Font Size",
         {Ctrl(Qt::Key_Down)},
         &TfMain::acDecFontSizeExecute},
        {&TfMain::acFocusSampleText,
         "acFocusSampleText",
         "",
         {Alt(Qt::Key_D)},
         &TfMain::acFocusSampleTextExecute},
        {&TfMain::acSortByName,
         "acSortByName",
         "N&ame",
         {CtrlAlt(Qt::Key_N)},
         &TfMain::acSortExecute,
         true},
        {&TfMain::acSortByFile,
         "acSortByFile",
         "&Filename",
         {CtrlAlt(Qt::Key_F)},
         &TfMain::acSortExecute,
         true},
        {&TfMain::acSortByPath,
         "acSortByPath",
         "&Path",
         {CtrlAlt(Qt::Key_P)},
         &TfMain::acSortExecute,
         true},
        // Ctrl+Alt+S stays the system font folder's, as the first action of the list
        // holding the key always had it: whoever knows the key expects the folder, and
        // sorting by size is one menu pick away.
        {&TfMain::acSortBySize, "acSortBySize", "File &Size", {}, &TfMain::acSortExecute, true},
        {&TfMain::acSortByType,
         "acSortByType",
         "Font &Type",
         {CtrlAlt(Qt::Key_T)},
         &TfMain::acSortExecute,
         true},
        {&TfMain::acRefresh, "acRefresh", "&Refresh", {K(Qt::Key_F5)}, &TfMain::acRefreshExecute},
        // Tools
        {&TfMain::acExploreSysFolder,
         "acExploreSysFolder",
         "Open &System Font Folder",
         {CtrlAlt(Qt::Key_S)},
         &TfMain::acExploreSysFolderExecute},
        {&TfMain::acWindowsCharMap,
         "acWindowsCharMap",
         "Windows &Charmap",
         {CtrlAlt(Qt::Key_A)},
         &TfMain::acWindowsCharMapExecute},
        {&TfMain::acFindDuplicate,
         "acFindDuplicate",
         "Find &Duplicates",
         {Ctrl(Qt::Key_D)},
         &TfMain::acFindDuplicateExecute},
        {&TfMain::acRenameFile,
         "acRenameFile",
         "&Rename Font Files",
         {CtrlAlt(Qt::Key_R), K(Qt::Key_F2)},
         &TfMain::acRenameFileExecute},
        {&TfMain::acViewBackupFolder,
         "acViewBackupFolder",
         "Open &Backup Folder",
         {CtrlAlt(Qt::Key_B)},
         &TfMain::acViewBackupFolderExecute},
        // Help
        {&TfMain::acHelp, "acHelp", "&Help", {K(Qt::Key_F1)}, &TfMain::acHelpExecute},
        {&TfMain::acHomepage, "acHomepage", "&Homepage", {}, &TfMain::acHomepageExecute},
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
    for (const TActionRow &Row : Rows) {
        auto *Action = new QAction(QString::fromUtf8(Row.Caption), this);
        Action->setObjectName(QString::fromLatin1(Row.Name));
        Action->setShortcuts(Row.Keys);
        Action->setShortcutContext(Qt::WindowShortcut);
        Action->setCheckable(Row.Checkable);
        addAction(Action);
        ActionList << Action;
        this->*Row.Member = Action;
        if (Row.Execute) {
            connect(Action, &QAction::triggered, this, Row.Execute);
        } else {
            FUnbuilt << Action;
            Action->setEnabled(false);
        }
    }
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

// While a menu is open it has the mouse, so a title whose menu closes by a click elsewhere
// never hears the pointer leave and stays lit. It is told once the menu is gone, unless
// the pointer is over it.
void ReleaseTitleWhenMenuCloses(QToolButton *Title) {
    QObject::connect(Title->menu(), &QMenu::aboutToHide, Title, [Title] {
        QTimer::singleShot(0, Title, [Title] {
            if (Title->rect().contains(Title->mapFromGlobal(QCursor::pos())))
                return;
            const QPointF Outside(-1, -1);
            QHoverEvent HoverLeave(QEvent::HoverLeave, Outside, Title->mapToGlobal(Outside),
                                   Outside);
            QCoreApplication::sendEvent(Title, &HoverLeave);
            QEvent Leave(QEvent::Leave);
            QCoreApplication::sendEvent(Title, &Leave);
        });
    });
}

} // namespace

void TfMain::CreateMenus() {
    // Recent destinations: six hidden items before "Browse...", in each of four menus;
    // item k copies or moves to entry k.
    auto FavDests = [this](QMenu *Menu, const char *Prefix, QAction *Browse,
                           void (TfMain::*Click)(int)) {
        for (int i = 0; i < 6; ++i) {
            QAction *Item = NewItem(
                Menu,
                QStringLiteral("%1%2").arg(QLatin1String(Prefix)).arg(i + 1).toLatin1().constData(),
                QString());
            Item->setVisible(false);
            connect(Item, &QAction::triggered, this, [this, Click, i] { (this->*Click)(i); });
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
    FavDests(miCopyTo, "miCopyToDest", acCopyToFolder, &TfMain::miCopyToDestClick);
    miMoveTo = NewMenu(pmEdit, "miMoveTo", QStringLiteral("&Move to"));
    FavDests(miMoveTo, "miMoveToDest", acMoveToFolder, &TfMain::miMoveToDestClick);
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
    connect(miDonate, &QAction::triggered, this, &TfMain::miDonateClick);
    pmHelp->addAction(miDonate);
    pmHelp->addAction(acAbout);
    pmHelp->addSeparator();
    pmHelp->addAction(acCheckUpdate);
    pmHelp->addSeparator();
    pmHelp->addAction(acShowLog);
    tbHelp->setMenu(pmHelp);
    for (QToolButton *Title : {tbFont, tbEdit, tbView, tbTools, tbHelp})
        ReleaseTitleWhenMenuCloses(Title);
    connect(tbDonation, &QToolButton::clicked, this, &TfMain::miDonateClick);

    // The font list's menu.
    pmFontList = NewMenu(this, "pmFontList");
    pmFontList->addActions({acInstall, acUninstall});
    pmFontList->addSeparator();
    pmFontList->addAction(acEditTags);
    pmiCopyTo = NewMenu(pmFontList, "pmiCopyTo", QStringLiteral("Copy &To"));
    auto *PopupCopyBrowse = NewItem(pmiCopyTo, "pmiCopyToFolder", QStringLiteral("&Browse..."));
    connect(PopupCopyBrowse, &QAction::triggered, this, &TfMain::acCopyToSelectExecute);
    FavDests(pmiCopyTo, "pmiCopyToDest", PopupCopyBrowse, &TfMain::miCopyToDestClick);
    pmiMoveTo = NewMenu(pmFontList, "pmiMoveTo", QStringLiteral("&Move To"));
    auto *PopupMoveBrowse = NewItem(pmiMoveTo, "pmiMoveToFolder", QStringLiteral("&Browse..."));
    connect(PopupMoveBrowse, &QAction::triggered, this, &TfMain::acMoveToSelectExecute);
    FavDests(pmiMoveTo, "pmiMoveToDest", PopupMoveBrowse, &TfMain::miMoveToDestClick);
    pmFontList->addMenu(pmiCopyTo);
    pmFontList->addMenu(pmiMoveTo);
    pmFontList->addAction(acDelete);
    connect(pmFontList, &QMenu::aboutToShow, this, &TfMain::FontListMenuShowing);
    connect(pmFontList, &QMenu::aboutToHide, this, &TfMain::FontListMenuHidden);
    // The list's own Delete key deletes too (Shift+Delete for good); the edit boxes keep
    // theirs.
    for (const QKeySequence &Key :
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::SHIFT | Qt::Key_Delete)})
        connect(new QShortcut(Key, FontListView, nullptr, nullptr, Qt::WidgetShortcut),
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
    pmSelect->addActions({SelectAllItem, DeselectAllItem});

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
    const QString FileName =
        QFileDialog::getOpenFileName(this, miImportOldSettings->text().remove(u'&'), QString(),
                                     QStringLiteral("OrvelFont 2 Settings (*.list)"));
    if (FileName.isEmpty())
        return;
    Library->ImportOldSettings(FileName);
    OVRebuildLibraryPane(*pLibrary, *Library, [](const QString &Folder) {
        return TOVLibraryFill::ListFolderFonts(Folder);
    });
}
