// Copy To, Move To, Delete, Open Folder and Find Duplicates from the main window, under the
// offscreen platform: a sandboxed user (its trash in the sandbox's data folder, its fonts
// folder the only installed fonts), a private session bus, real font files, and the real
// dialogs answered as they come up.

#include "app/fill/ovlibraryfill.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/libraryxml.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "fontview/ovfontlistview.h"
#include "ops/formdelwarning.h"
#include "ops/formfindduplicate.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/testdir.h"
#include "support/urlcatcher.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/ovlabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// The file manager's side of Open Folder, on the private session bus.
class TFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList Shown;
public slots:
    void ShowItems(const QStringList &Uris, const QString &) { Shown << Uris; }
};

// Answers the folder chooser with Folder (empty: cancels it).
void ChooseFolder(const QString &Folder, bool *Asked = nullptr) {
    WhenModal<QFileDialog>([Folder, Asked](QFileDialog *Dialog) {
        if (Asked)
            *Asked = true;
        if (Folder.isEmpty()) {
            Dialog->reject();
            return;
        }
        Dialog->setDirectory(Folder);
        Dialog->selectFile(Folder);
        QMetaObject::invokeMethod(Dialog, "accept");
    });
}

QString Notice() {
    return fMessage && fMessage->isVisible() ? fMessage->Text() : QString();
}

} // namespace

class TestMainWindowFileOps : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FBox;
    std::unique_ptr<TTestDir> FCase; // the folders of one case
    QString FProgram;
    QString FInstalled; // a font of the sandbox user's fonts folder
    QProcess FBus;
    QString FBusAddress;
    // Whatever the file commands open goes to the suite, never to the desktop.
    TUrlCatcher FHandler{{QStringLiteral("file")}};

    std::unique_ptr<TfMain> NewWindow(const QStringList &FavDests = {}) {
        auto main = std::make_unique<TfMain>(FProgram);
        OFSetting->FavDests = FavDests;
        return main;
    }

    // A folder of this case holding copies of real fonts under the given names.
    QString Folder(const QString &Name, const QStringList &Files = {}) {
        const QString path = FCase->MakeDir(Name);
        for (const QString &file : Files)
            QFile::copy(DejaVuSans(), path + u'/' + file);
        return path;
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    // Shows the window, then a group Name holding Folders.
    [[nodiscard]] bool ShowGroup(TfMain &Main, const QStringList &Folders,
                                 const QString &Name = QStringLiteral("Work")) {
        if (!Main.isVisible())
            Main.show();
        Main.Library->AddGroup(Name);
        for (const QString &f : Folders)
            Main.Library->AddFolder(Name, f);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
        return Shows(
            Main, [&] { Main.pLibrary->SetFocusedItem(items.Items(items.IndexOfCaption(Name))); });
    }

    [[nodiscard]] bool ShowInstalled(TfMain &Main) {
        return Shows(Main, [&] {
            Main.pLibrary->SetFocusedItem(Main.pLibrary->GetSections(0)->Items().Items(0));
        });
    }

    static QStringList MasterFiles(TfMain &Main) {
        QStringList files;
        for (int i = 0; i < Main.Fill().MasterFonts().Count(); ++i)
            files << Main.Fill().MasterFonts().GetItems(i)->FileName();
        files.sort();
        return files;
    }

    static QStringList ShownFiles(TfMain &Main) {
        QStringList files;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            files << Main.FontListView->Fonts().GetItems(i)->FileName();
        files.sort();
        return files;
    }

    // Makes the row of File current (and the only one meant).
    static void MakeCurrent(TfMain &Main, const QString &File) {
        Main.FontListView->SetItemIndex(Main.FontListView->Fonts().IndexOfFileName(File));
    }

    static void Mark(TfMain &Main, const QString &File) {
        Main.FontListView->Select(Main.FontListView->Fonts().IndexOfFileName(File), true, true);
    }

    // The paths the set's document element holds, vanished ones too.
    static QStringList SetEntries(TfMain &Main, const QString &Set) {
        QStringList paths;
        for (QDomElement font = Main.Library->FindSet(Set).firstChildElement(OVLibraryXml::Font);
             !font.isNull(); font = font.nextSiblingElement(OVLibraryXml::Font))
            paths << font.text();
        paths.sort();
        return paths;
    }

    QString Trashed(const QString &Name) const {
        return FBox->Data + QStringLiteral("/Trash/files/") + Name;
    }

    // What each case's menus offer: item k of the four recent-destination menus.
    static QStringList MenuEntries(TfMain &Main, int Menu) {
        QStringList texts;
        for (int k = 0; k < 6; ++k) {
            const QAction *item = Main.FavDestItems[Menu * 6 + k];
            if (item->isVisible() && item->isEnabled())
                texts << item->text();
        }
        return texts;
    }

private slots:
    void initTestCase() {
        if (DejaVuSans().isEmpty() || DejaVuSerif().isEmpty())
            QSKIP("fonts-dejavu-core is needed");
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        FBox = std::make_unique<TSandbox>();
        FBox->Apply();
        // The user's only installed font, there before the font configuration reads.
        FInstalled = FBox->CopyFont(DejaVuSerif(), QStringLiteral("installed.ttf"));
        FBox->Activate();
        FProgram = FBox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));
        // A session bus of the suite's own, so no file manager of the machine is asked.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        FBus.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
        if (FBus.waitForStarted() && FBus.waitForReadyRead(10000)) {
            FBusAddress = QString::fromLatin1(FBus.readLine()).trimmed();
            qputenv("DBUS_SESSION_BUS_ADDRESS", FBusAddress.toLatin1());
        }
    }

    void cleanupTestCase() {
        if (FBus.state() != QProcess::NotRunning) {
            FBus.kill();
            FBus.waitForFinished();
        }
    }

    void init() { FCase = std::make_unique<TTestDir>(); }

    void cleanup() {
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
        FCase.reset();
    }

    // Every file command needs a font to work on; without one it only says so.
    void commandsWithoutSelectionOnlyTell() {
        const QString dest = Folder(QStringLiteral("dest"));
        auto main = NewWindow({dest});
        QVERIFY(ShowGroup(*main, {Folder(QStringLiteral("empty"))}));
        // A chooser or message opened by mistake is closed and noted.
        bool asked = false;
        QTimer guard;
        connect(&guard, &QTimer::timeout, [&] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                asked = true;
                window->close();
            }
        });
        guard.start(10);
        const QList<QAction *> commands = {main->acCopyToFolder, main->acMoveToFolder,
                                           main->acDelete, main->FavDestItems[0],
                                           main->FavDestItems[6]};
        for (QAction *command : commands) {
            if (fMessage)
                fMessage->hide();
            command->trigger();
            QCOMPARE(Notice(), LangStr(LK_NO_SELECTED));
        }
        QVERIFY(!asked);
        QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList());
    }

    // To a recent destination and to a chosen one, with the source's tags; a cancelled
    // choice copies nothing and changes no list.
    void copyToRecentAndChosenFolder() {
        const QString source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        const QString recent = Folder(QStringLiteral("recent"));
        const QString chosen = Folder(QStringLiteral("chosen"));
        const QString file = source + QStringLiteral("/a.ttf");
        auto main = NewWindow({recent});
        main->TagsDatabase->AddEntry(file, QStringLiteral("serif"));
        QVERIFY(ShowGroup(*main, {source}));
        for (int menu = 0; menu < 4; ++menu)
            QCOMPARE(MenuEntries(*main, menu), QStringList{recent});

        main->FavDestItems[12]->trigger(); // the font list's Copy To, item 1
        QVERIFY(QFile::exists(recent + QStringLiteral("/a.ttf")));
        QCOMPARE(QFileInfo(recent + QStringLiteral("/a.ttf")).lastModified(),
                 QFileInfo(file).lastModified());
        QCOMPARE(Notice(), LangFormat(LK_COPY_DONE_ONE, {1}));
        QCOMPARE(main->TagsDatabase->GetTags(recent + QStringLiteral("/a.ttf")),
                 QStringLiteral("serif"));
        QCOMPARE(OFSetting->FavDests, QStringList{recent});

        ChooseFolder(QString());
        main->acCopyToFolder->trigger();
        QCOMPARE(QDir(chosen).entryList(QDir::Files), QStringList());
        QCOMPARE(OFSetting->FavDests, QStringList{recent});

        bool asked = false;
        ChooseFolder(chosen, &asked);
        main->acCopyToFolder->trigger();
        QVERIFY(asked);
        QVERIFY(QFile::exists(chosen + QStringLiteral("/a.ttf")));
        QVERIFY(QFile::exists(file));
        QCOMPARE(OFSetting->FavDests, (QStringList{chosen, recent}));
        for (int menu = 0; menu < 4; ++menu)
            QCOMPARE(MenuEntries(*main, menu), (QStringList{chosen, recent}));
        // The shown group does not hold either folder: its list is as it was.
        QCOMPARE(MasterFiles(*main), QStringList{file});
    }

    // A copy into a folder the shown group holds keeps both files and lists the new one.
    void copyIntoShownFolderListsRenamedCopy() {
        const QString source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        const QString file = source + QStringLiteral("/a.ttf");
        const QString copy = source + QStringLiteral("/a (2).ttf");
        auto main = NewWindow({source});
        main->TagsDatabase->AddEntry(file, QStringLiteral("serif"));
        QVERIFY(ShowGroup(*main, {source}));
        main->FavDestItems[0]->trigger(); // Edit > Copy To, item 1
        QCOMPARE(Notice(), LangFormat(LK_COPY_DONE_ONE, {1}));
        QCOMPARE(MasterFiles(*main), (QStringList{copy, file}));
        QCOMPARE(ShownFiles(*main), (QStringList{copy, file}));
        const TOVFontList &rows = main->FontListView->Fonts();
        QCOMPARE(rows.GetItems(rows.IndexOfFileName(copy))->Tags(), QStringLiteral("serif"));
        // The folder's count in the pane.
        TOVTreePanelItems &items = main->pLibrary->GetSections(0)->Items();
        QCOMPARE(items.Items(items.IndexOfCaption(QStringLiteral("Work")) + 1)->Info(),
                 QStringLiteral("2"));
    }

    // An installed font is never moved: of two marked fonts one moves, and the sets and
    // tags follow it. Shown as "Installed", the list's menu offers neither Move To nor
    // Delete.
    void moveLeavesInstalledFont() {
        const QString source = Folder(QStringLiteral("src"), {QStringLiteral("free.ttf")});
        const QString dest = Folder(QStringLiteral("dest"));
        const QString free = source + QStringLiteral("/free.ttf");
        auto main = NewWindow({dest});
        main->TagsDatabase->AddEntry(free, QStringLiteral("mine"));
        main->Library->AddSet(QStringLiteral("Picked"));
        main->Library->AddFontToSet(QStringLiteral("Picked"), free, QStringLiteral("DejaVu Sans"));
        QVERIFY(ShowGroup(*main, {source, FBox->Fonts}));
        // The two lie in folders of random names: compared as sorted lists.
        QStringList both{FInstalled, free};
        both.sort();
        QCOMPARE(MasterFiles(*main), both);
        Mark(*main, FInstalled);
        Mark(*main, free);

        main->FavDestItems[18]->trigger(); // the font list's Move To, item 1
        QCOMPARE(Notice(), LangFormat(LK_MOVE_DONE_ONE, {1}));
        QVERIFY(!QFile::exists(free));
        QVERIFY(QFile::exists(dest + QStringLiteral("/free.ttf")));
        QVERIFY(QFile::exists(FInstalled));
        QCOMPARE(MasterFiles(*main), QStringList{FInstalled});
        QCOMPARE(SetEntries(*main, QStringLiteral("Picked")),
                 QStringList{dest + QStringLiteral("/free.ttf")});
        QCOMPARE(main->TagsDatabase->GetTags(dest + QStringLiteral("/free.ttf")),
                 QStringLiteral("mine"));
        QCOMPARE(main->TagsDatabase->IndexOfFont(free), -1);
        QVERIFY(main->FontListView->Selection().isEmpty());

        // Only the installed font left: nothing to move, and the user is told.
        bool told = false;
        WhenModal<QMessageBox>([&](QMessageBox *Box) {
            told = Box->text() == LangStr(LK_NO_FILETOPROCESS);
            Box->accept();
        });
        main->FavDestItems[6]->trigger();
        QVERIFY(told);

        const auto offered = [&] {
            main->pmFontList->popup(main->FontListView->mapToGlobal(QPoint(40, 10)));
            const QList<bool> enabled = {main->pmiCopyTo->menuAction()->isEnabled(),
                                         main->pmiMoveTo->menuAction()->isEnabled(),
                                         main->acDelete->isEnabled()};
            main->pmFontList->hide();
            return enabled;
        };
        QCOMPARE(offered(), (QList<bool>{true, true, true}));
        QVERIFY(ShowInstalled(*main));
        QCOMPARE(MasterFiles(*main), QStringList{FInstalled});
        QCOMPARE(offered(), (QList<bool>{true, false, false}));
        // Closed, the menu leaves Delete to the other ways of asking for it.
        QVERIFY(main->acDelete->isEnabled());
    }

    // The tool button's delete goes to the user's trash; the list, the tags and the sets
    // let go of the file.
    void deleteGoesToTrash() {
        const QString source =
            Folder(QStringLiteral("src"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        const QString a = source + QStringLiteral("/a.ttf"), b = source + QStringLiteral("/b.ttf");
        auto main = NewWindow();
        main->TagsDatabase->AddEntry(a, QStringLiteral("old"));
        main->Library->AddSet(QStringLiteral("Picked"));
        main->Library->AddFontToSet(QStringLiteral("Picked"), a, QStringLiteral("DejaVu Sans"));
        main->Library->AddFontToSet(QStringLiteral("Picked"), b, QStringLiteral("DejaVu Sans"));
        QVERIFY(ShowGroup(*main, {source}));
        MakeCurrent(*main, a);
        QString asked;
        WhenModal<TfDelWarning>([&](TfDelWarning *Warning) {
            asked = Warning->lMsg->Caption();
            Warning->btnYes->click();
        });
        main->btnTrash->Click();
        QCOMPARE(asked, LangFormat(LK_OVSTR_MSG_DELWARNING1, {QStringLiteral("a.ttf")}));
        QCOMPARE(Notice(), LangFormat(LK_DELETE_DONE_ONE, {1}));
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(Trashed(QStringLiteral("a.ttf"))));
        QCOMPARE(MasterFiles(*main), QStringList{b});
        QCOMPARE(ShownFiles(*main), QStringList{b});
        QCOMPARE(main->TagsDatabase->IndexOfFont(a), -1);
        QCOMPARE(SetEntries(*main, QStringLiteral("Picked")), QStringList{b});
    }

    // The pane's counts follow what a move and a delete did to the folders of the library.
    void paneCountsFollowMoveAndDelete() {
        const QString source =
            Folder(QStringLiteral("src"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        const QString dest = Folder(QStringLiteral("dest"));
        auto main = NewWindow({dest});
        QVERIFY(ShowGroup(*main, {source, dest}));
        TOVTreePanelItems &items = main->pLibrary->GetSections(0)->Items();
        const int group = items.IndexOfCaption(QStringLiteral("Work"));
        const auto counts = [&] {
            return QStringList{items.Items(group + 1)->Info(), items.Items(group + 2)->Info()};
        };
        QCOMPARE(counts(), (QStringList{"2", "0"}));
        MakeCurrent(*main, source + QStringLiteral("/a.ttf"));
        main->FavDestItems[6]->trigger(); // Edit > Move To, item 1
        QCOMPARE(Notice(), LangFormat(LK_MOVE_DONE_ONE, {1}));
        QCOMPARE(counts(), (QStringList{"1", "1"}));
        MakeCurrent(*main, source + QStringLiteral("/b.ttf"));
        WhenModal<TfDelWarning>([](TfDelWarning *Warning) { Warning->btnYes->click(); });
        main->acDelete->trigger();
        QCOMPARE(Notice(), LangFormat(LK_DELETE_DONE_ONE, {1}));
        QCOMPARE(counts(), (QStringList{"0", "1"}));
    }

    // Delete asks first, in the delete confirmation with No focused: Escape answers no,
    // and every marked file stays, listed.
    void deleteDeclinedWithEscape() {
        const QString source =
            Folder(QStringLiteral("src"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        const QString a = source + QStringLiteral("/a.ttf"), b = source + QStringLiteral("/b.ttf");
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, {source}));
        Mark(*main, a);
        Mark(*main, b);
        QString asked;
        WhenModal<TfDelWarning>([&](TfDelWarning *Warning) {
            asked = Warning->lMsg->Caption();
            QTest::keyClick(Warning->focusWidget(), Qt::Key_Escape);
        });
        QApplication::setActiveWindow(main.get());
        main->FontListView->setFocus();
        QTest::keyClick(main->FontListView, Qt::Key_Delete);
        QCOMPARE(asked, LangFormat(LK_OVSTR_MSG_DELWARNING3, {2}));
        QVERIFY(QFile::exists(a) && QFile::exists(b));
        QCOMPARE(MasterFiles(*main), (QStringList{a, b}));
        QCOMPARE(main->FontListView->Selection().size(), 2);
        QCOMPARE(Notice(), QString());
    }

    // Shift+Delete on the list deletes for good once the user confirms it; declined,
    // the file stays, listed and drawable.
    void shiftDeleteAsksFirst_data() {
        QTest::addColumn<bool>("Confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }

    void shiftDeleteAsksFirst() {
        QFETCH(bool, Confirm);
        const QString source = Folder(QStringLiteral("src"), {QStringLiteral("gone.ttf")});
        const QString file = source + QStringLiteral("/gone.ttf");
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, {source}));
        MakeCurrent(*main, file);
        bool asked = false;
        WhenModal<QMessageBox>([&](QMessageBox *Box) {
            asked = true;
            Box->button(Confirm ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // The list's keys work in the active window only, which offscreen is set by hand.
        QApplication::setActiveWindow(main.get());
        main->FontListView->setFocus();
        QTest::keyClick(main->FontListView, Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(asked);
        QCOMPARE(QFile::exists(file), !Confirm);
        QVERIFY(!QFile::exists(Trashed(QStringLiteral("gone.ttf"))));
        QCOMPARE(MasterFiles(*main), Confirm ? QStringList() : QStringList{file});
        if (Confirm)
            QCOMPARE(Notice(), LangFormat(LK_DELETE_DONE_ONE, {1}));
        else
            QVERIFY(main->Fill().MasterFonts().GetItems(0)->Loaded());
    }

    // The seventh destination pushes the oldest out of all four menus; going to one that
    // is listed leaves the order alone.
    void seventhDestinationInAllMenus() {
        const QString source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        QStringList six;
        for (int i = 6; i >= 1; --i)
            six << Folder(QStringLiteral("d%1").arg(i));
        const QString seventh = Folder(QStringLiteral("d7"));
        auto main = NewWindow(six);
        QVERIFY(ShowGroup(*main, {source}));
        ChooseFolder(seventh);
        main->acCopyToFolder->trigger();
        const QStringList expected = QStringList{seventh} + six.mid(0, 5);
        QCOMPARE(OFSetting->FavDests, expected);
        for (int menu = 0; menu < 4; ++menu)
            QCOMPARE(MenuEntries(*main, menu), expected);
        QVERIFY(!QFile::exists(six.last() + QStringLiteral("/a.ttf")));

        main->FavDestItems[12 + 3]->trigger(); // the fourth entry of the list's Copy To
        QVERIFY(QFile::exists(expected[3] + QStringLiteral("/a.ttf")));
        QCOMPARE(OFSetting->FavDests, expected);
        QCOMPARE(MenuEntries(*main, 1), expected);
    }

    // Open Folder asks the file manager to show the current font's file; Open System
    // Font Folder opens the user's fonts folder.
    void openFolders() {
        if (FBusAddress.isEmpty())
            QSKIP("needs dbus-daemon for a session bus of the suite's own");
        QDBusConnection bus = QDBusConnection::connectToBus(FBusAddress, QStringLiteral("fm"));
        TFileManager manager;
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        const QString source =
            Folder(QStringLiteral("src"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, {source}));
        MakeCurrent(*main, source + QStringLiteral("/b.ttf"));
        Mark(*main, source + QStringLiteral("/a.ttf")); // the marks do not matter
        MakeCurrent(*main, source + QStringLiteral("/b.ttf"));
        FHandler.Opened.clear();
        main->acExploreFolder->trigger();
        QTRY_COMPARE(
            manager.Shown,
            QStringList{QUrl::fromLocalFile(source + QStringLiteral("/b.ttf")).toString()});
        main->acExploreSysFolder->trigger();
        QCOMPARE(FHandler.Opened, QList{QUrl::fromLocalFile(FBox->Fonts)});
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fm"));
    }

    // Where no program of the desktop takes what a command opens, one message names it,
    // selectable, and its Copy button puts it on the clipboard.
    void desktopWithoutHandlers_data() {
        QTest::addColumn<QString>("Command");
        QTest::addColumn<QString>("Named"); // %SRC, %FONTS, %DATA: the case's folders
        QTest::newRow("Open Folder") << "acExploreFolder"
                                     << "%SRC";
        QTest::newRow("Open System Font Folder") << "acExploreSysFolder"
                                                 << "%FONTS";
        QTest::newRow("Open Backup Folder") << "acViewBackupFolder"
                                            << "%DATA/backup";
        QTest::newRow("Show Log") << "acShowLog"
                                  << "%DATA/install.log";
        QTest::newRow("Help") << "acHelp"
                              << "https://orvelfont.org/help/orvelfont";
        QTest::newRow("Homepage") << "acHomepage"
                                  << "https://orvelfont.org/";
        QTest::newRow("E-mail") << "acEmail"
                                << "contact@orvelfont.org";
        QTest::newRow("Donation") << "miDonate"
                                  << "https://orvelfont.org/donation";
    }

    void desktopWithoutHandlers() {
        QFETCH(QString, Command);
        QFETCH(QString, Named);
        const QString source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, {source}));
        MakeCurrent(*main, source + QStringLiteral("/a.ttf"));
        OFSetting->BackupPath = QStringLiteral("backup");
        QVERIFY(QDir().mkpath(main->DataFolder));
        QFile log(main->DataFolder + QStringLiteral("/install.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        Named.replace(QStringLiteral("%SRC"), source)
            .replace(QStringLiteral("%FONTS"), FBox->Fonts)
            .replace(QStringLiteral("%DATA"), main->DataFolder);
        QGuiApplication::clipboard()->clear();
        QString told;
        bool selectable = false;
        WhenModal<QMessageBox>([&](QMessageBox *Box) {
            told = Box->text();
            selectable = Box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            Box->findChild<QPushButton *>(QStringLiteral("btnCopy"))->click();
        });
        // No handler of files either, for this case.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        main->findChild<QAction *>(Command)->trigger();
        QTRY_COMPARE(told, LangFormat(LK_DESKTOP_NOT_OPENED, {Named}));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FHandler, "Open");
        QVERIFY(selectable);
        QCOMPARE(QGuiApplication::clipboard()->text(), Named);
    }

    // What the duplicate finder deletes leaves the list, the tags and the sets; what it
    // keeps stays as it was.
    void findDuplicatesDropsDeletedFiles() {
        const QString dups =
            Folder(QStringLiteral("dups"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        const QStringList files = {dups + QStringLiteral("/a.ttf"),
                                   dups + QStringLiteral("/b.ttf")};
        auto main = NewWindow();
        OFSetting->FindDuplicateFolders = {dups};
        main->Library->AddSet(QStringLiteral("Picked"));
        for (const QString &file : files) {
            main->TagsDatabase->AddEntry(file, QStringLiteral("twin"));
            main->Library->AddFontToSet(QStringLiteral("Picked"), file,
                                        QStringLiteral("DejaVu Sans"));
        }
        QVERIFY(ShowGroup(*main, {dups}));
        int groups = -1;
        bool confirmed = false;
        WhenModal<TfFindDuplicate>([&](TfFindDuplicate *Finder) {
            Finder->btnFindClick();
            groups = int(Finder->Groups().size());
            Finder->btnSelectAllClick();
            WhenModal<TfDelWarning>([&](TfDelWarning *Warning) {
                confirmed = true;
                Warning->btnYes->click();
            });
            Finder->btnDeleteSelectedClick();
            Finder->btnCancel->click();
        });
        main->acFindDuplicate->trigger();
        QCOMPARE(groups, 1);
        QVERIFY(confirmed);
        const QString gone = QFile::exists(files[0]) ? files[1] : files[0];
        const QString kept = gone == files[0] ? files[1] : files[0];
        QVERIFY(!QFile::exists(gone));
        QVERIFY(QFile::exists(kept));
        QCOMPARE(MasterFiles(*main), QStringList{kept});
        QCOMPARE(ShownFiles(*main), QStringList{kept});
        QCOMPARE(main->TagsDatabase->IndexOfFont(gone), -1);
        QCOMPARE(main->TagsDatabase->GetTags(kept), QStringLiteral("twin"));
        QCOMPARE(SetEntries(*main, QStringLiteral("Picked")), QStringList{kept});
        QCOMPARE(OFSetting->FindDuplicateFolders, QStringList{dups});
    }
};

QTEST_MAIN(TestMainWindowFileOps)
#include "tst_mainwindow_fileops.moc"
