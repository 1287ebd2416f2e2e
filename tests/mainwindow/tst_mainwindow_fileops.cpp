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
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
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

// The desktop's handler of file URLs: nothing of the machine's opens.
class TUrlHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl &Url) { Opened << Url; }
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
    TUrlHandler FHandler;

    std::unique_ptr<TfMain> NewWindow(const QStringList &FavDests = {}) {
        auto Main = std::make_unique<TfMain>(FProgram);
        OFSetting->FavDests = FavDests;
        return Main;
    }

    // A folder of this case holding copies of real fonts under the given names.
    QString Folder(const QString &Name, const QStringList &Files = {}) {
        const QString Path = FCase->MakeDir(Name);
        for (const QString &File : Files)
            QFile::copy(DejaVuSans(), Path + u'/' + File);
        return Path;
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy Shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !Shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    // Shows the window, then a group Name holding Folders.
    [[nodiscard]] bool ShowGroup(TfMain &Main, const QStringList &Folders,
                                 const QString &Name = QStringLiteral("Work")) {
        if (!Main.isVisible())
            Main.show();
        Main.Library->AddGroup(Name);
        for (const QString &F : Folders)
            Main.Library->AddFolder(Name, F);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &Items = Main.pLibrary->GetSections(0)->Items();
        return Shows(
            Main, [&] { Main.pLibrary->SetFocusedItem(Items.Items(Items.IndexOfCaption(Name))); });
    }

    [[nodiscard]] bool ShowInstalled(TfMain &Main) {
        return Shows(Main, [&] {
            Main.pLibrary->SetFocusedItem(Main.pLibrary->GetSections(0)->Items().Items(0));
        });
    }

    static QStringList MasterFiles(TfMain &Main) {
        QStringList Files;
        for (int i = 0; i < Main.Fill().MasterFonts().Count(); ++i)
            Files << Main.Fill().MasterFonts().GetItems(i)->FileName();
        Files.sort();
        return Files;
    }

    static QStringList ShownFiles(TfMain &Main) {
        QStringList Files;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            Files << Main.FontListView->Fonts().GetItems(i)->FileName();
        Files.sort();
        return Files;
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
        QStringList Paths;
        for (QDomElement Font = Main.Library->FindSet(Set).firstChildElement(OVLibraryXml::Font);
             !Font.isNull(); Font = Font.nextSiblingElement(OVLibraryXml::Font))
            Paths << Font.text();
        Paths.sort();
        return Paths;
    }

    QString Trashed(const QString &Name) const {
        return FBox->Data + QStringLiteral("/Trash/files/") + Name;
    }

    // What each case's menus offer: item k of the four recent-destination menus.
    static QStringList MenuEntries(TfMain &Main, int Menu) {
        QStringList Texts;
        for (int k = 0; k < 6; ++k) {
            const QAction *Item = Main.FavDestItems[Menu * 6 + k];
            if (Item->isVisible() && Item->isEnabled())
                Texts << Item->text();
        }
        return Texts;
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
        // Whatever the file commands open goes to the suite, never to the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FHandler, "Open");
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
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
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
        const QString Dest = Folder(QStringLiteral("dest"));
        auto Main = NewWindow({Dest});
        QVERIFY(ShowGroup(*Main, {Folder(QStringLiteral("empty"))}));
        // A chooser or message opened by mistake is closed and noted.
        bool Asked = false;
        QTimer Guard;
        connect(&Guard, &QTimer::timeout, [&] {
            if (QWidget *Window = QApplication::activeModalWidget()) {
                Asked = true;
                Window->close();
            }
        });
        Guard.start(10);
        const QList<QAction *> Commands = {Main->acCopyToFolder, Main->acMoveToFolder,
                                           Main->acDelete, Main->FavDestItems[0],
                                           Main->FavDestItems[6]};
        for (QAction *Command : Commands) {
            if (fMessage)
                fMessage->hide();
            Command->trigger();
            QCOMPARE(Notice(), LangStr(LK_NO_SELECTED));
        }
        QVERIFY(!Asked);
        QCOMPARE(QDir(Dest).entryList(QDir::Files), QStringList());
    }

    // To a recent destination and to a chosen one, with the source's tags; a cancelled
    // choice copies nothing and changes no list.
    void copyToRecentAndChosenFolder() {
        const QString Source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        const QString Recent = Folder(QStringLiteral("recent"));
        const QString Chosen = Folder(QStringLiteral("chosen"));
        const QString File = Source + QStringLiteral("/a.ttf");
        auto Main = NewWindow({Recent});
        Main->TagsDatabase->AddEntry(File, QStringLiteral("serif"));
        QVERIFY(ShowGroup(*Main, {Source}));
        for (int Menu = 0; Menu < 4; ++Menu)
            QCOMPARE(MenuEntries(*Main, Menu), QStringList{Recent});

        Main->FavDestItems[12]->trigger(); // the font list's Copy To, item 1
        QVERIFY(QFile::exists(Recent + QStringLiteral("/a.ttf")));
        QCOMPARE(QFileInfo(Recent + QStringLiteral("/a.ttf")).lastModified(),
                 QFileInfo(File).lastModified());
        QCOMPARE(Notice(), LangFormat(LK_COPY_DONE, {1}));
        QCOMPARE(Main->TagsDatabase->GetTags(Recent + QStringLiteral("/a.ttf")),
                 QStringLiteral("serif"));
        QCOMPARE(OFSetting->FavDests, QStringList{Recent});

        ChooseFolder(QString());
        Main->acCopyToFolder->trigger();
        QCOMPARE(QDir(Chosen).entryList(QDir::Files), QStringList());
        QCOMPARE(OFSetting->FavDests, QStringList{Recent});

        bool Asked = false;
        ChooseFolder(Chosen, &Asked);
        Main->acCopyToFolder->trigger();
        QVERIFY(Asked);
        QVERIFY(QFile::exists(Chosen + QStringLiteral("/a.ttf")));
        QVERIFY(QFile::exists(File));
        QCOMPARE(OFSetting->FavDests, (QStringList{Chosen, Recent}));
        for (int Menu = 0; Menu < 4; ++Menu)
            QCOMPARE(MenuEntries(*Main, Menu), (QStringList{Chosen, Recent}));
        // The shown group does not hold either folder: its list is as it was.
        QCOMPARE(MasterFiles(*Main), QStringList{File});
    }

    // A copy into a folder the shown group holds keeps both files and lists the new one.
    void copyIntoShownFolderListsRenamedCopy() {
        const QString Source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        const QString File = Source + QStringLiteral("/a.ttf");
        const QString Copy = Source + QStringLiteral("/a (2).ttf");
        auto Main = NewWindow({Source});
        Main->TagsDatabase->AddEntry(File, QStringLiteral("serif"));
        QVERIFY(ShowGroup(*Main, {Source}));
        Main->FavDestItems[0]->trigger(); // Edit > Copy To, item 1
        QCOMPARE(Notice(), LangFormat(LK_COPY_DONE, {1}));
        QCOMPARE(MasterFiles(*Main), (QStringList{Copy, File}));
        QCOMPARE(ShownFiles(*Main), (QStringList{Copy, File}));
        const TOVFontList &Rows = Main->FontListView->Fonts();
        QCOMPARE(Rows.GetItems(Rows.IndexOfFileName(Copy))->Tags(), QStringLiteral("serif"));
        // The folder's count in the pane.
        TOVTreePanelItems &Items = Main->pLibrary->GetSections(0)->Items();
        QCOMPARE(Items.Items(Items.IndexOfCaption(QStringLiteral("Work")) + 1)->Info(),
                 QStringLiteral("2"));
    }

    // An installed font is never moved: of two marked fonts one moves, and the sets and
    // tags follow it. Shown as "Installed", the list's menu offers neither Move To nor
    // Delete.
    void moveLeavesInstalledFont() {
        const QString Source = Folder(QStringLiteral("src"), {QStringLiteral("free.ttf")});
        const QString Dest = Folder(QStringLiteral("dest"));
        const QString Free = Source + QStringLiteral("/free.ttf");
        auto Main = NewWindow({Dest});
        Main->TagsDatabase->AddEntry(Free, QStringLiteral("mine"));
        Main->Library->AddSet(QStringLiteral("Picked"));
        Main->Library->AddFontToSet(QStringLiteral("Picked"), Free, QStringLiteral("DejaVu Sans"));
        QVERIFY(ShowGroup(*Main, {Source, FBox->Fonts}));
        // The two lie in folders of random names: compared as sorted lists.
        QStringList Both{FInstalled, Free};
        Both.sort();
        QCOMPARE(MasterFiles(*Main), Both);
        Mark(*Main, FInstalled);
        Mark(*Main, Free);

        Main->FavDestItems[18]->trigger(); // the font list's Move To, item 1
        QCOMPARE(Notice(), LangFormat(LK_MOVE_DONE, {1}));
        QVERIFY(!QFile::exists(Free));
        QVERIFY(QFile::exists(Dest + QStringLiteral("/free.ttf")));
        QVERIFY(QFile::exists(FInstalled));
        QCOMPARE(MasterFiles(*Main), QStringList{FInstalled});
        QCOMPARE(SetEntries(*Main, QStringLiteral("Picked")),
                 QStringList{Dest + QStringLiteral("/free.ttf")});
        QCOMPARE(Main->TagsDatabase->GetTags(Dest + QStringLiteral("/free.ttf")),
                 QStringLiteral("mine"));
        QCOMPARE(Main->TagsDatabase->IndexOfFont(Free), -1);
        QVERIFY(Main->FontListView->Selection().isEmpty());

        // Only the installed font left: nothing to move, and the user is told.
        bool Told = false;
        WhenModal<QMessageBox>([&](QMessageBox *Box) {
            Told = Box->text() == LangStr(LK_NO_FILETOPROCESS);
            Box->accept();
        });
        Main->FavDestItems[6]->trigger();
        QVERIFY(Told);

        const auto Offered = [&] {
            Main->pmFontList->popup(Main->FontListView->mapToGlobal(QPoint(40, 10)));
            const QList<bool> Enabled = {Main->pmiCopyTo->menuAction()->isEnabled(),
                                         Main->pmiMoveTo->menuAction()->isEnabled(),
                                         Main->acDelete->isEnabled()};
            Main->pmFontList->hide();
            return Enabled;
        };
        QCOMPARE(Offered(), (QList<bool>{true, true, true}));
        QVERIFY(ShowInstalled(*Main));
        QCOMPARE(MasterFiles(*Main), QStringList{FInstalled});
        QCOMPARE(Offered(), (QList<bool>{true, false, false}));
        // Closed, the menu leaves Delete to the other ways of asking for it.
        QVERIFY(Main->acDelete->isEnabled());
    }

    // The tool button's delete goes to the user's trash; the list, the tags and the sets
    // let go of the file.
    void deleteGoesToTrash() {
        const QString Source =
            Folder(QStringLiteral("src"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        const QString A = Source + QStringLiteral("/a.ttf"), B = Source + QStringLiteral("/b.ttf");
        auto Main = NewWindow();
        Main->TagsDatabase->AddEntry(A, QStringLiteral("old"));
        Main->Library->AddSet(QStringLiteral("Picked"));
        Main->Library->AddFontToSet(QStringLiteral("Picked"), A, QStringLiteral("DejaVu Sans"));
        Main->Library->AddFontToSet(QStringLiteral("Picked"), B, QStringLiteral("DejaVu Sans"));
        QVERIFY(ShowGroup(*Main, {Source}));
        MakeCurrent(*Main, A);
        Main->btnTrash->Click();
        QCOMPARE(Notice(), LangFormat(LK_DELETE_DONE, {1}));
        QVERIFY(!QFile::exists(A));
        QVERIFY(QFile::exists(Trashed(QStringLiteral("a.ttf"))));
        QCOMPARE(MasterFiles(*Main), QStringList{B});
        QCOMPARE(ShownFiles(*Main), QStringList{B});
        QCOMPARE(Main->TagsDatabase->IndexOfFont(A), -1);
        QCOMPARE(SetEntries(*Main, QStringLiteral("Picked")), QStringList{B});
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
        const QString Source = Folder(QStringLiteral("src"), {QStringLiteral("gone.ttf")});
        const QString File = Source + QStringLiteral("/gone.ttf");
        auto Main = NewWindow();
        QVERIFY(ShowGroup(*Main, {Source}));
        MakeCurrent(*Main, File);
        bool Asked = false;
        WhenModal<QMessageBox>([&](QMessageBox *Box) {
            Asked = true;
            Box->button(Confirm ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // The list's keys work in the active window only, which offscreen is set by hand.
        QApplication::setActiveWindow(Main.get());
        Main->FontListView->setFocus();
        QTest::keyClick(Main->FontListView, Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(Asked);
        QCOMPARE(QFile::exists(File), !Confirm);
        QVERIFY(!QFile::exists(Trashed(QStringLiteral("gone.ttf"))));
        QCOMPARE(MasterFiles(*Main), Confirm ? QStringList() : QStringList{File});
        if (Confirm)
            QCOMPARE(Notice(), LangFormat(LK_DELETE_DONE, {1}));
        else
            QVERIFY(Main->Fill().MasterFonts().GetItems(0)->Loaded());
    }

    // The seventh destination pushes the oldest out of all four menus; going to one that
    // is listed leaves the order alone.
    void seventhDestinationInAllMenus() {
        const QString Source = Folder(QStringLiteral("src"), {QStringLiteral("a.ttf")});
        QStringList Six;
        for (int i = 6; i >= 1; --i)
            Six << Folder(QStringLiteral("d%1").arg(i));
        const QString Seventh = Folder(QStringLiteral("d7"));
        auto Main = NewWindow(Six);
        QVERIFY(ShowGroup(*Main, {Source}));
        ChooseFolder(Seventh);
        Main->acCopyToFolder->trigger();
        const QStringList Expected = QStringList{Seventh} + Six.mid(0, 5);
        QCOMPARE(OFSetting->FavDests, Expected);
        for (int Menu = 0; Menu < 4; ++Menu)
            QCOMPARE(MenuEntries(*Main, Menu), Expected);
        QVERIFY(!QFile::exists(Six.last() + QStringLiteral("/a.ttf")));

        Main->FavDestItems[12 + 3]->trigger(); // the fourth entry of the list's Copy To
        QVERIFY(QFile::exists(Expected[3] + QStringLiteral("/a.ttf")));
        QCOMPARE(OFSetting->FavDests, Expected);
        QCOMPARE(MenuEntries(*Main, 1), Expected);
    }

    // Open Folder asks the file manager to show the current font's file; Open System
    // Font Folder opens the user's fonts folder.
    void openFolders() {
        if (FBusAddress.isEmpty())
            QSKIP("needs dbus-daemon for a session bus of the suite's own");
        QDBusConnection Bus = QDBusConnection::connectToBus(FBusAddress, QStringLiteral("fm"));
        TFileManager Manager;
        QVERIFY(Bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &Manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(Bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        const QString Source =
            Folder(QStringLiteral("src"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        auto Main = NewWindow();
        QVERIFY(ShowGroup(*Main, {Source}));
        MakeCurrent(*Main, Source + QStringLiteral("/b.ttf"));
        Mark(*Main, Source + QStringLiteral("/a.ttf")); // the marks do not matter
        MakeCurrent(*Main, Source + QStringLiteral("/b.ttf"));
        FHandler.Opened.clear();
        Main->acExploreFolder->trigger();
        QTRY_COMPARE(
            Manager.Shown,
            QStringList{QUrl::fromLocalFile(Source + QStringLiteral("/b.ttf")).toString()});
        Main->acExploreSysFolder->trigger();
        QCOMPARE(FHandler.Opened, QList{QUrl::fromLocalFile(FBox->Fonts)});
        Bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fm"));
    }

    // What the duplicate finder deletes leaves the list, the tags and the sets; what it
    // keeps stays as it was.
    void findDuplicatesDropsDeletedFiles() {
        const QString Dups =
            Folder(QStringLiteral("dups"), {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        const QStringList Files = {Dups + QStringLiteral("/a.ttf"),
                                   Dups + QStringLiteral("/b.ttf")};
        auto Main = NewWindow();
        OFSetting->FindDuplicateFolders = {Dups};
        Main->Library->AddSet(QStringLiteral("Picked"));
        for (const QString &File : Files) {
            Main->TagsDatabase->AddEntry(File, QStringLiteral("twin"));
            Main->Library->AddFontToSet(QStringLiteral("Picked"), File,
                                        QStringLiteral("DejaVu Sans"));
        }
        QVERIFY(ShowGroup(*Main, {Dups}));
        int Groups = -1;
        bool Confirmed = false;
        WhenModal<TfFindDuplicate>([&](TfFindDuplicate *Finder) {
            Finder->btnFindClick();
            Groups = int(Finder->Groups().size());
            Finder->btnSelectAllClick();
            WhenModal<TfDelWarning>([&](TfDelWarning *Warning) {
                Confirmed = true;
                Warning->btnYes->click();
            });
            Finder->btnDeleteSelectedClick();
            Finder->btnCancel->click();
        });
        Main->acFindDuplicate->trigger();
        QCOMPARE(Groups, 1);
        QVERIFY(Confirmed);
        const QString Gone = QFile::exists(Files[0]) ? Files[1] : Files[0];
        const QString Kept = Gone == Files[0] ? Files[1] : Files[0];
        QVERIFY(!QFile::exists(Gone));
        QVERIFY(QFile::exists(Kept));
        QCOMPARE(MasterFiles(*Main), QStringList{Kept});
        QCOMPARE(ShownFiles(*Main), QStringList{Kept});
        QCOMPARE(Main->TagsDatabase->IndexOfFont(Gone), -1);
        QCOMPARE(Main->TagsDatabase->GetTags(Kept), QStringLiteral("twin"));
        QCOMPARE(SetEntries(*Main, QStringLiteral("Picked")), QStringList{Kept});
        QCOMPARE(OFSetting->FindDuplicateFolders, QStringList{Dups});
    }
};

QTEST_MAIN(TestMainWindowFileOps)
#include "tst_mainwindow_fileops.moc"
