// The main window's own commands (Exit, Refresh, Hide When Minimized), the menus made of
// every part's commands, and the tray. Each part makes its actions as the window's, so
// that their keys work wherever the focus is; the menus here only put them in order.

#include "app/formmain.h"

#include "app/parts/display/displaypart.h"
#include "app/parts/fileops/fileopspart.h"
#include "app/parts/find/findpart.h"
#include "app/parts/library/librarypart.h"
#include "app/parts/preview/previewpart.h"
#include "app/settings/setting.h"
#include "ui/actiontable.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

namespace {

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

void TfMain::CreateActions() {
    OVCreateActions(*this, *this,
                    {
                        {&acExit,
                         "acExit",
                         "E&xit",
                         {QKeySequence(Qt::ALT | Qt::Key_X)},
                         [this] {
                             close();
                         }},
                        {&acRefresh,
                         "acRefresh",
                         "&Refresh",
                         {QKeySequence(Qt::Key_F5)},
                         [this] {
                             ShowLibraryItem();
                         }},
                    });
    miHideWhenMinimized = OVNewMenuItem(this, QStringLiteral("miHideWhenMinimized"),
                                        QStringLiteral("Hide When Minimized"));
    miHideWhenMinimized->setCheckable(true);
    connect(miHideWhenMinimized, &QAction::triggered, this, &TfMain::ToggleHideWhenMinimized);
}

void TfMain::AddMenuEntries(QMenu *Menu, std::initializer_list<const char *> Names) {
    for (const char *name : Names) {
        if (qstrcmp(name, "-") == 0) {
            Menu->addSeparator();
            continue;
        }
        const QString objectName = QString::fromLatin1(name);
        if (auto *submenu = findChild<QMenu *>(objectName))
            Menu->addMenu(submenu);
        else if (auto *action = findChild<QAction *>(objectName))
            Menu->addAction(action);
        else
            qFatal("the main window has no command %s", name);
    }
}

void TfMain::CreateMenus() {
    pmFont = OVNewMenu(this, QStringLiteral("pmFont"));
    AddMenuEntries(pmFont, {"acInstall", "acUninstall", "-", "acEditTags", "-", "acCharMap",
                            "acExploreFolder", "acProperties", "-", "acPrint", "acExportAsImage"});
    // "Preview" and "Export as Html" have no command: their items stay hidden.
    for (const auto &[item, action] :
         {std::pair{"miPreview", "acPreview"}, std::pair{"miExportAsHtml", "acExportAsHtml"}}) {
        QAction *hidden =
            pmFont->addAction(findChild<QAction *>(QString::fromLatin1(action))->text());
        hidden->setObjectName(QString::fromLatin1(item));
        hidden->setVisible(false);
    }
    AddMenuEntries(pmFont, {"-", "acExit"});
    tbFont->setMenu(pmFont);

    pmEdit = OVNewMenu(this, QStringLiteral("pmEdit"));
    AddMenuEntries(pmEdit, {"acSelect", "acSelectAll", "acDeselectAll", "-", "acCopyFontName",
                            "acCopyFileName", "-", "miCopyTo", "miMoveTo", "acDelete", "-",
                            "acFind", "acFindNext", "-", "acPrevSelected", "acNextSelected"});
    connect(pmEdit, &QMenu::aboutToShow, FFind.get(), &TOVFindPart::UpdateEditMenu);
    tbEdit->setMenu(pmEdit);

    pmView = OVNewMenu(this, QStringLiteral("pmView"));
    AddMenuEntries(pmView, {"acBold", "acItalic", "acUnderline", "acAntiAliasing", "-",
                            "acFontColor", "acBackColor", "-", "miShowFileName", "miShowFullPath",
                            "miShowEngName", "miSortBy", "-"});
    QAction *refreshItem = pmView->addAction(acRefresh->text());
    refreshItem->setObjectName(QStringLiteral("miRefresh"));
    refreshItem->setVisible(false); // the key works through the action
    miLanguage = OVNewMenu(this, QStringLiteral("miLanguage"), QStringLiteral("UI &Language"));
    pmView->addMenu(miLanguage);
    connect(pmView, &QMenu::aboutToShow, FDisplay.get(), &TOVDisplayPart::UpdateViewMenu);
    tbView->setMenu(pmView);

    pmTools = OVNewMenu(this, QStringLiteral("pmTools"));
    AddMenuEntries(pmTools, {"acExploreSysFolder", "acWindowsCharMap", "-", "acFindDuplicate",
                             "acRenameFile", "-", "acViewBackupFolder", "-", "miHideWhenMinimized",
                             "miImportOldSettings", "miClearFontCache"});
    tbTools->setMenu(pmTools);

    pmHelp = OVNewMenu(this, QStringLiteral("pmHelp"));
    AddMenuEntries(pmHelp, {"acHelp", "acHomepage", "acEmail", "miDonate", "acAbout", "-",
                            "acCheckUpdate", "-", "acShowLog"});
    tbHelp->setMenu(pmHelp);
    for (QToolButton *title : {tbFont, tbEdit, tbView, tbTools, tbHelp})
        ReleaseTitleWhenMenuCloses(title);

    // The font list's menu; the check column has its own.
    pmFontList = OVNewMenu(this, QStringLiteral("pmFontList"));
    AddMenuEntries(pmFontList, {"acInstall", "acUninstall", "-", "acEditTags", "pmiCopyTo",
                                "pmiMoveTo", "acDelete", "-", "pmiAddToSet", "pmiRemoveFromSet",
                                "-", "acCharMap", "acProperties"});
    connect(pmFontList, &QMenu::aboutToShow, FLibraryPart.get(), &TOVLibraryPart::FontMenuShowing);
    connect(pmFontList, &QMenu::aboutToShow, FFileOps.get(), &TOVFileOpsPart::FontMenuShowing);
    connect(pmFontList, &QMenu::aboutToHide, FFileOps.get(), &TOVFileOpsPart::FontMenuHidden);
    FPreview->SetMenus(FFind->CheckColumnMenu(), pmFontList);

    // Tray.
    pmTray = OVNewMenu(this, QStringLiteral("pmTray"));
    QAction *trayOpen =
        OVNewMenuItem(pmTray, QStringLiteral("pmiTrayOpen"), QStringLiteral("&Open"));
    QAction *trayExit =
        OVNewMenuItem(pmTray, QStringLiteral("pmiTrayExit"), QStringLiteral("E&xit"));
    connect(trayOpen, &QAction::triggered, this, &TfMain::RestoreFromTray);
    connect(trayExit, &QAction::triggered, acExit, &QAction::trigger);
    pmTray->addActions({trayOpen, trayExit});
}

// --- Tray -----------------------------------------------------------------------------------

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
