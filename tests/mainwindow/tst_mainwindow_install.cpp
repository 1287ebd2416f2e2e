// Install, uninstall and rename from the real main window (offscreen), with the real
// glyphdrop copied into a throw-away program folder, in a sandboxed user whose own
// fontconfig configuration reads the sandbox's fonts folder and a folder standing for the
// distribution's fonts. Every outcome is checked against what fc-list then lists, as well
// as the files, install.log, tags.list and the window's lists.

#include "app/fill/ovlibraryfill.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "ops/forminstall.h"
#include "ops/formrename.h"
#include "ops/formuninstall.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/testdir.h"
#include "ui/langmanager.h"
#include "ui/message.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

void EmptyFolder(const QString &Folder) {
    for (const QFileInfo &Entry : QDir(Folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
        if (Entry.isDir() && !Entry.isSymLink())
            QDir(Entry.filePath()).removeRecursively();
        else
            QFile::remove(Entry.filePath());
    }
}

QStringList Entries(const QString &Folder) {
    QStringList Names =
        QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    Names.sort();
    return Names;
}

// The Installed item of the pane.
TOVTreePanelItem *InstalledItem(TfMain &Main) {
    return Main.pLibrary->GetSections(0)->Items().Items(0);
}

QString NoticeText() {
    return fMessage ? fMessage->Text() : QString();
}

// An executable shell script.
bool WriteScript(const QString &Path, const QString &Body) {
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly))
        return false;
    File.write(("#!/bin/sh\n" + Body + "\n").toUtf8());
    File.close();
    return File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

} // namespace

class TestMainWindowInstall : public QObject {
    Q_OBJECT
public:
    explicit TestMainWindowInstall(const TSandbox &Box)
        : FBox(Box) {}

public slots:
    // QDesktopServices hands the "file" URLs it is asked to open here.
    void Opened(const QUrl &Url) { FOpened << Url.toLocalFile(); }

private:
    const TSandbox &FBox;
    QString FProgram;    // the program folder: lang/ and glyphdrop
    QString FSystemFont; // a font of the folder standing for the distribution's fonts
    QString FSans, FSerif, FMono, FRoman;
    QString FDataFolder;
    QStringList FOpened;

    std::unique_ptr<TfMain> NewWindow(const QString &Program = {}) {
        auto Main = std::make_unique<TfMain>(Program.isEmpty() ? FProgram : Program);
        FDataFolder = Main->DataFolder;
        return Main;
    }

    // A folder of fonts copied in: file name -> source font.
    QString Sources(const QList<std::pair<QString, QString>> &Files) {
        const QString Folder = FBox.MakeDir(QStringLiteral("src"));
        for (const auto &[Name, Font] : Files)
            FBox.Copy(Font, QStringLiteral("src/") + Name);
        return Folder;
    }

    [[nodiscard]] bool Shows(TfMain &Main, TOVTreePanelItem *Item) {
        QSignalSpy Shown(&Main, &TfMain::LibraryItemShown);
        Main.pLibrary->SetFocusedItem(Item);
        return QTest::qWaitFor([&] { return !Shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    [[nodiscard]] bool ShowFolder(TfMain &Main, const QString &Folder) {
        const QString Group = QStringLiteral("Fonts");
        if (Main.Library->FindGroup(Group).isNull())
            Main.Library->AddGroup(Group);
        Main.Library->AddFolder(Group, Folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &Items = Main.pLibrary->GetSections(0)->Items();
        return Shows(Main, Items.Items(Items.IndexOfCaption(Group)));
    }

    [[nodiscard]] bool ShowInstalled(TfMain &Main) { return Shows(Main, InstalledItem(Main)); }

    // Marks the rows of Paths in this order; false when one is not listed.
    [[nodiscard]] bool Mark(TfMain &Main, const QStringList &Paths) {
        Main.FontListView->ClearSelection();
        for (const QString &Path : Paths) {
            const int Row = Main.FontListView->Fonts().IndexOfFileName(Path);
            if (Row < 0)
                return false;
            Main.FontListView->Select(Row, true, true);
        }
        return true;
    }

    const TOVFontInfo *Row(TfMain &Main, const QString &Path) {
        const int Index = Main.FontListView->Fonts().IndexOfFileName(Path);
        return Index < 0 ? nullptr : Main.FontListView->Fonts()[Index];
    }

    // What fc-list lists under the sandbox's configuration, links resolved, sorted.
    QStringList FcInstalled() const {
        QStringList Files;
        for (const QString &File : FBox.FcList())
            Files << QFileInfo(File).canonicalFilePath();
        Files.removeDuplicates();
        Files.sort();
        return Files;
    }

    // The installed list the window holds is fontconfig's: the same files.
    void CompareWithFcList(TfMain &Main, QStringList Expected) {
        Expected << FSystemFont;
        Expected.sort();
        QCOMPARE(FcInstalled(), Expected);
        QStringList Window = Main.Library->GetInstalled();
        Window.sort();
        QCOMPARE(Window, Expected);
        QCOMPARE(InstalledItem(Main)->Info(), QString::number(Expected.size()));
    }

    // install.log's lines without their time stamps.
    QStringList LogBodies() const {
        const QString Log = FDataFolder + QStringLiteral("/install.log");
        if (!QFileInfo::exists(Log))
            return {};
        QStringList Bodies;
        static const QRegularExpression Stamp(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\]: \\t"));
        for (QString Line : OVLoadTextLines(Log, TOVTextFallback::tfUtf8)) {
            if (!Line.contains(Stamp))
                return {QStringLiteral("line without its time: ") + Line};
            Bodies << Line.remove(Stamp);
        }
        return Bodies;
    }

    QString SavedTags(const QString &Path) const {
        TOVTags Saved;
        Saved.Load(FDataFolder + QStringLiteral("/tags.list"));
        return Saved.GetTags(Path);
    }

    // Runs Install with TfInstall answered in Mode (Folder typed for mode 2).
    [[nodiscard]] bool Install(TfMain &Main, int Mode, const QString &Folder = {}) {
        const TWindowAnswer<TfInstall> Answer([&](TfInstall &Dialog) {
            const QList<QRadioButton *> Modes{Dialog.rbSystem, Dialog.rbLeave, Dialog.rbUser};
            Modes[Mode]->click();
            if (Mode == 2)
                Dialog.eDestFolder->setText(Folder);
            Dialog.btnInstall->click();
        });
        Main.acInstall->trigger();
        return Answer.Answered();
    }

    // Runs Uninstall with TfUninstall answered in Mode.
    [[nodiscard]] bool Uninstall(TfMain &Main, int Mode) {
        const TWindowAnswer<TfUninstall> Answer([&](TfUninstall &Dialog) {
            const QList<QRadioButton *> Modes{Dialog.rbDelete, Dialog.rbLeave, Dialog.rbBackup};
            Modes[Mode]->click();
            Dialog.btnOk->click();
        });
        Main.acUninstall->trigger();
        return Answer.Answered();
    }

private slots:
    void initTestCase() {
        FSans = DejaVuSans();
        FSerif = DejaVuSerif();
        FMono = DejaVuSansMono();
        FRoman = UrwOpenType();
        if (FSans.isEmpty() || FSerif.isEmpty() || FMono.isEmpty() || FRoman.isEmpty())
            QSKIP("fonts-dejavu-core and fonts-urw-base35 are needed");
        FProgram = FBox.MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));
        QVERIFY(QFile::copy(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop"),
                            FProgram + QStringLiteral("/glyphdrop")));
        FSystemFont = FBox.Path(QStringLiteral("system-fonts/mono.ttf"));
        QVERIFY(QFileInfo::exists(FSystemFont));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Opened");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void cleanup() {
        // Each case starts from a first run with an empty fonts folder.
        if (!FDataFolder.isEmpty())
            QDir(FDataFolder).removeRecursively();
        QFile::remove(FProgram + QStringLiteral("/protected.lst"));
        for (const QString &Folder :
             {FBox.Fonts, FBox.ConfD, FBox.Sources, FBox.Data + QStringLiteral("/Trash")})
            EmptyFolder(Folder);
        FOpened.clear();
    }

    // Two marked fonts installed in each mode: the files where the mode puts them, the
    // log lines in marking order, the tags on the copies, the count and the notice.
    void install_data() {
        QTest::addColumn<int>("Mode");
        QTest::addColumn<QString>("Where"); // "fonts", "src" or "chosen": the installed files
        QTest::newRow("copied into the fonts folder") << 0 << "fonts";
        QTest::newRow("in place") << 1 << "src";
        QTest::newRow("copied into a chosen folder") << 2 << "chosen";
    }

    void install() {
        QFETCH(int, Mode);
        QFETCH(QString, Where);
        const QString Src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}, {"c.otf", FRoman}});
        const QString Chosen = FBox.MakeDir(QStringLiteral("chosen"));
        EmptyFolder(Chosen);
        const QString Folder = Where == u"fonts" ? FBox.Fonts : Where == u"src" ? Src : Chosen;
        const QString Destination = Mode == 1 ? QString() : Folder;

        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowFolder(*Main, Src));
        Main->TagsDatabase->AddEntry(Src + QStringLiteral("/a.ttf"), QStringLiteral("serif,old"));
        QVERIFY(Mark(*Main, {Src + QStringLiteral("/b.ttf"), Src + QStringLiteral("/a.ttf")}));
        QVERIFY(Install(*Main, Mode, Chosen));

        CompareWithFcList(*Main,
                          {Folder + QStringLiteral("/a.ttf"), Folder + QStringLiteral("/b.ttf")});
        QCOMPARE(LogBodies(),
                 QStringList({QStringLiteral("Installed - %1/b.ttf (%2)").arg(Src, Destination),
                              QStringLiteral("Installed - %1/a.ttf (%2)").arg(Src, Destination)}));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("INSTALL_DONE"), {2}));
        QCOMPARE(OFSetting->InstallMode, Mode);
        QVERIFY(Main->isEnabled());
        QVERIFY(Main->FontListView->Selection().isEmpty());
        // A file registered in place is installed itself; a copy is, its original is not.
        QCOMPARE(Row(*Main, Src + QStringLiteral("/a.ttf"))->Installed(), Mode == 1);
        QVERIFY(!Row(*Main, Src + QStringLiteral("/c.otf"))->Installed());
        if (Mode == 1) {
            QVERIFY(!QFileInfo::exists(FDataFolder + QStringLiteral("/tags.list")));
        } else {
            QCOMPARE(SavedTags(Folder + QStringLiteral("/a.ttf")), QStringLiteral("serif,old"));
            QCOMPARE(SavedTags(Src + QStringLiteral("/a.ttf")), QStringLiteral("serif,old"));
            QCOMPARE(SavedTags(Folder + QStringLiteral("/b.ttf")), QString());
        }
    }

    // Installed fonts are not sent again; when nothing is left, nothing is started.
    void alreadyInstalledIsLeftOut() {
        const QString Src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}, {"c.otf", FRoman}});
        QVERIFY(
            QFile::link(Src + QStringLiteral("/a.ttf"), FBox.FontPath(QStringLiteral("a.ttf"))));
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowFolder(*Main, Src));
        QVERIFY(Row(*Main, Src + QStringLiteral("/a.ttf"))->Installed());

        const QStringList All = {Src + QStringLiteral("/a.ttf"), Src + QStringLiteral("/b.ttf"),
                                 Src + QStringLiteral("/c.otf")};
        QVERIFY(Mark(*Main, All));
        QVERIFY(Install(*Main, 0));
        CompareWithFcList(*Main, {All[0], FBox.FontPath(QStringLiteral("b.ttf")),
                                  FBox.FontPath(QStringLiteral("c.otf"))});
        QCOMPARE(LogBodies(),
                 QStringList({QStringLiteral("Installed - %1 (%2)").arg(All[1], FBox.Fonts),
                              QStringLiteral("Installed - %1 (%2)").arg(All[2], FBox.Fonts)}));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("INSTALL_DONE"), {2}));

        QVERIFY(Mark(*Main, {All[0]}));
        QVERIFY(Install(*Main, 1));
        QCOMPARE(NoticeText(), LangStr(QStringLiteral("NOFONT_TO_INSTALL")));
        QCOMPARE(LogBodies().size(), 2);
    }

    // Two fonts uninstalled from the Installed item, one lying in the fonts folder and one
    // registered in place: their files go where the mode says, their tags go with files
    // that left, and the list shows only what is still installed.
    void uninstall_data() {
        QTest::addColumn<int>("Mode");
        QTest::addColumn<QString>("Note");
        QTest::addColumn<QString>("FileA"); // where each file is afterwards
        QTest::addColumn<QString>("FileB");
        QTest::addColumn<bool>("TagsCleared");
        QTest::newRow("deleted") << 0 << "(File Deleted)"
                                 << "%TRASH/a.ttf"
                                 << "%TRASH/b.ttf" << true;
        QTest::newRow("left") << 1 << ""
                              << "%FONTS/a.ttf"
                              << "%SRC/b.ttf" << false;
        QTest::newRow("backed up") << 2 << "(File Backup Folder: %BACKUP)"
                                   << "%BACKUP/a.ttf"
                                   << "%BACKUP/b.ttf" << true;
    }

    void uninstall() {
        QFETCH(int, Mode);
        QFETCH(QString, Note);
        QFETCH(QString, FileA);
        QFETCH(QString, FileB);
        QFETCH(bool, TagsCleared);
        const QString Src = Sources({{"b.ttf", FSerif}});
        const QString A = FBox.CopyFont(FSans, QStringLiteral("a.ttf"));
        const QString B = Src + QStringLiteral("/b.ttf");
        QVERIFY(QFile::link(B, FBox.FontPath(QStringLiteral("b.ttf"))));

        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowInstalled(*Main));
        Main->TagsDatabase->AddEntry(A, QStringLiteral("kept"));
        Main->TagsDatabase->AddEntry(B, QStringLiteral("linked"));
        QVERIFY(Mark(*Main, {A, B}));
        QVERIFY(Uninstall(*Main, Mode));

        const auto Resolve = [&](QString Path) {
            return Path
                .replace(QStringLiteral("%TRASH"), FBox.Data + QStringLiteral("/Trash/files"))
                .replace(QStringLiteral("%FONTS"), FBox.Fonts)
                .replace(QStringLiteral("%SRC"), Src)
                .replace(QStringLiteral("%BACKUP"), FDataFolder + QStringLiteral("/backup"));
        };
        QCOMPARE(QFileInfo(Resolve(FileA)).size(), QFileInfo(FSans).size());
        QCOMPARE(QFileInfo(Resolve(FileB)).size(), QFileInfo(FSerif).size());
        QCOMPARE(Entries(FBox.Fonts), Mode == 1 ? QStringList{"a.ttf"} : QStringList{});
        CompareWithFcList(*Main, {});
        QCOMPARE(LogBodies(),
                 QStringList({QStringLiteral("Uninstalled - %1 ").arg(A) + Resolve(Note),
                              QStringLiteral("Uninstalled - %1 ").arg(B) + Resolve(Note)}));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("UNINSTALL_DONE"), {2}));
        QCOMPARE(OFSetting->UninstallMode, Mode);
        // The list holds what is still installed: the distribution's font.
        QCOMPARE(Main->Fill().MasterFonts().Count(), 1);
        QCOMPARE(Main->FontListView->Fonts().Count(), 1);
        QCOMPARE(Main->FontListView->Fonts()[0]->FileName(), FSystemFont);
        if (TagsCleared) {
            QCOMPARE(Main->TagsDatabase->GetTags(A), QString());
            QCOMPARE(SavedTags(A), QString());
            QCOMPARE(SavedTags(B), QString());
            QVERIFY(QFileInfo::exists(FDataFolder + QStringLiteral("/tags.list")));
        } else {
            QCOMPARE(Main->TagsDatabase->GetTags(A), QStringLiteral("kept"));
            QVERIFY(!QFileInfo::exists(FDataFolder + QStringLiteral("/tags.list")));
        }
    }

    // Fonts of protected.lst and the distribution's fonts are passed over; with nothing
    // else selected, nothing is started and the notice says so.
    void protectedAndSystemFontsArePassedOver() {
        FBox.Write(QStringLiteral("program/protected.lst"), "\xEF\xBB\xBFp.ttf\r\n\r\n");
        const QString Protected = FBox.CopyFont(FSerif, QStringLiteral("p.ttf"));
        const QString A = FBox.CopyFont(FSans, QStringLiteral("a.ttf"));
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowInstalled(*Main));
        QVERIFY(Mark(*Main, {Protected, FSystemFont, A}));
        QVERIFY(Uninstall(*Main, 0));
        CompareWithFcList(*Main, {Protected});
        QCOMPARE(LogBodies(),
                 QStringList{QStringLiteral("Uninstalled - %1 (File Deleted)").arg(A)});
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("UNINSTALL_DONE"), {1}));

        QVERIFY(Mark(*Main, {Protected, FSystemFont}));
        QVERIFY(Uninstall(*Main, 0));
        QCOMPARE(NoticeText(), LangStr(QStringLiteral("NOFONT_TO_UNINSTALL")));
        CompareWithFcList(*Main, {Protected});
        QCOMPARE(LogBodies().size(), 1);

        // A list that cannot be read protects nothing it names: nothing is uninstalled.
        QVERIFY(QFile::remove(FProgram + QStringLiteral("/protected.lst")));
        QVERIFY(QDir().mkdir(FProgram + QStringLiteral("/protected.lst")));
        QString Told;
        const TWindowAnswer<QMessageBox> Error([&](QMessageBox &Box) {
            Told = Box.text();
            Box.accept();
        });
        QVERIFY(Mark(*Main, {Protected}));
        QVERIFY(Uninstall(*Main, 0));
        QVERIFY(Error.Answered());
        QVERIFY2(Told.startsWith(
                     LangFormat(QStringLiteral("OVSTR_MSG_PROTECTED_UNREADABLE"), {QString()})),
                 qPrintable(Told));
        CompareWithFcList(*Main, {Protected});
        QCOMPARE(LogBodies().size(), 1);
        QDir().rmdir(FProgram + QStringLiteral("/protected.lst"));
    }

    // install.log and tags.list that cannot be written keep what they hold, and the user
    // is told once, after the fonts were installed all the same.
    void unwritableFilesAreToldOnce() {
        const QString Src = Sources({{"a.ttf", FSans}});
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowFolder(*Main, Src));
        Main->TagsDatabase->AddEntry(Src + QStringLiteral("/a.ttf"), QStringLiteral("sans"));
        // Folders where the files go: neither can be replaced.
        QVERIFY(QDir().mkdir(FDataFolder + QStringLiteral("/install.log")));
        QVERIFY(QDir().mkdir(FDataFolder + QStringLiteral("/tags.list")));
        QStringList Told;
        const TWindowAnswer<QMessageBox> Error([&](QMessageBox &Box) {
            Told << Box.text();
            Box.accept();
        });
        QVERIFY(Install(*Main, 0));
        QVERIFY(Error.Answered());
        QCOMPARE(Told.size(), 1);
        const QString Message = Told.value(0);
        for (const char *Key : {"OVSTR_MSG_LOG_NOT_SAVED", "OVSTR_MSG_TAGS_NOT_SAVED"})
            QVERIFY2(Message.contains(
                         LangFormat(QString::fromLatin1(Key), {QString()}).section(u'\n', 0, 0)),
                     qPrintable(Message));
        CompareWithFcList(*Main, {FBox.FontPath(QStringLiteral("a.ttf"))});
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("INSTALL_DONE"), {1}));
        // Kept for the next save.
        QCOMPARE(Main->TagsDatabase->GetTags(FBox.FontPath(QStringLiteral("a.ttf"))),
                 QStringLiteral("sans"));
        QVERIFY(QFileInfo(FDataFolder + QStringLiteral("/install.log")).isDir());
        QVERIFY(QFileInfo(FDataFolder + QStringLiteral("/tags.list")).isDir());
    }

    // Two fonts renamed to their names, the second name taken by a file already there:
    // the first is renamed with its tags, the batch stops at the second with the message
    // naming it, and the file that was there is untouched.
    void renameStopsAtATakenName() {
        const QString Src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}});
        const QString Taken = FBox.Write(QStringLiteral("src/DejaVu Serif.ttf"), "not a font");
        const QString A = Src + QStringLiteral("/a.ttf");
        const QString B = Src + QStringLiteral("/b.ttf");
        const QString NewA = Src + QStringLiteral("/DejaVu Sans.ttf");
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowFolder(*Main, Src));
        Main->TagsDatabase->AddEntry(A, QStringLiteral("sans"));
        Main->TagsDatabase->AddEntry(B, QStringLiteral("serif"));
        QVERIFY(Mark(*Main, {A, B}));

        QString Title, Told;
        const TWindowAnswer<TfRename> Review([](TfRename &Dialog) { Dialog.btnOk->click(); });
        const TWindowAnswer<QMessageBox> Error([&](QMessageBox &Box) {
            Title = Box.windowTitle();
            Told = Box.text();
            Box.accept();
        });
        Main->acRenameFile->trigger();
        QVERIFY(Review.Answered());
        QVERIFY(Error.Answered());

        QCOMPARE(Told,
                 LangFormat(QStringLiteral("OVSTR_MSG_ALREADY_EXISTS"), {QStringLiteral("b.ttf")}));
        QCOMPARE(Title, LangStr(QStringLiteral("OVSTR_TITLE_ERROR")));
        QCOMPARE(Entries(Src), QStringList({"DejaVu Sans.ttf", "DejaVu Serif.ttf", "b.ttf"}));
        QCOMPARE(QFileInfo(NewA).size(), QFileInfo(FSans).size());
        QCOMPARE(QFileInfo(Taken).size(), qint64(10));
        // The records follow their files; the tags too, in memory and in tags.list.
        QVERIFY(Row(*Main, NewA));
        QVERIFY(Main->Fill().MasterFonts().IndexOfFileName(NewA) >= 0);
        QCOMPARE(Main->Fill().MasterFonts().IndexOfFileName(A), -1);
        QCOMPARE(SavedTags(NewA), QStringLiteral("sans"));
        QCOMPARE(SavedTags(A), QString());
        QCOMPARE(SavedTags(B), QStringLiteral("serif"));
        QVERIFY(Main->FontListView->Selection().isEmpty());
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("RENAME_DONE"), {1}));
        CompareWithFcList(*Main, {});
    }

    // While glyphdrop runs the window is disabled and a close (the user's, or a session
    // ending) is held: the job's block exists then and the window stays open; once the
    // command is through, its results are logged, the block is gone, and the window
    // closes.
    void closeWaitsForGlyphdrop_data() {
        QTest::addColumn<bool>("SessionEnding");
        QTest::newRow("closed by the user") << false;
        QTest::newRow("session ending") << true;
    }

    void closeWaitsForGlyphdrop() {
        QFETCH(bool, SessionEnding);
        // glyphdrop held at its start until the test lets it go.
        const QString Program = FBox.MakeDir(QStringLiteral("program-held"));
        CopyTree(FProgram + QStringLiteral("/lang"), Program + QStringLiteral("/lang"));
        CopyTree(FProgram + QStringLiteral("/skin"), Program + QStringLiteral("/skin"));
        const QString Started = FBox.Path(QStringLiteral("held-block"));
        const QString Go = FBox.Path(QStringLiteral("held-go"));
        QFile::remove(Started);
        QFile::remove(Go);
        QVERIFY(WriteScript(Program + QStringLiteral("/glyphdrop"),
                            QStringLiteral("echo \"$2\" > '%1'\n"
                                           "while [ ! -e '%2' ]; do sleep 0.01; done\n"
                                           "exec '%3/glyphdrop' \"$@\"")
                                .arg(Started, Go, FProgram)));
        const QString Src = Sources({{"a.ttf", FSans}});
        auto Main = NewWindow(Program);
        Main->show();
        QVERIFY(ShowFolder(*Main, Src));
        QSignalSpy Closed(Main.get(), &TfMain::MainClosed);

        QString Block;
        bool Disabled = false, BlockWhileRunning = false, Refused = false, OpenWhileRunning = false;
        QTimer Watch;
        connect(&Watch, &QTimer::timeout, this, [&] {
            QFile Name(Started);
            if (!Name.open(QIODevice::ReadOnly))
                return;
            Block = QString::fromLocal8Bit(Name.readAll()).trimmed();
            if (Block.isEmpty())
                return;
            Watch.stop();
            Disabled = !Main->isEnabled();
            BlockWhileRunning = QFileInfo::exists(QStringLiteral("/dev/shm") + Block);
            if (SessionEnding)
                Main->SessionEnding();
            else
                Refused = !Main->close();
            OpenWhileRunning = Main->isVisible() && Closed.isEmpty();
            QFile(Go).open(QIODevice::WriteOnly);
        });
        Watch.start(5);
        const TWindowAnswer<TfInstall> Answer(
            [](TfInstall &Dialog) { Dialog.btnInstall->click(); });
        Main->acInstall->trigger();
        QVERIFY(Answer.Answered());

        QVERIFY(Disabled);
        QVERIFY(BlockWhileRunning);
        QVERIFY(OpenWhileRunning);
        QCOMPARE(Refused, !SessionEnding);
        QTRY_COMPARE(Closed.count(), 1);
        QVERIFY(!Main->isVisible());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/shm") + Block));
        QCOMPARE(LogBodies(),
                 QStringList{QStringLiteral("Installed - %1/a.ttf (%2)").arg(Src, FBox.Fonts)});
        QCOMPARE(FcInstalled(), QStringList({FBox.FontPath(QStringLiteral("a.ttf")), FSystemFont}));
    }

    // A glyphdrop that cannot be started changes nothing: the window is usable, nothing
    // is logged or installed, and the marks stay.
    void glyphdropMissing() {
        const QString Program = FBox.MakeDir(QStringLiteral("program-without"));
        CopyTree(FProgram + QStringLiteral("/lang"), Program + QStringLiteral("/lang"));
        CopyTree(FProgram + QStringLiteral("/skin"), Program + QStringLiteral("/skin"));
        const QString Src = Sources({{"a.ttf", FSans}});
        auto Main = NewWindow(Program);
        Main->show();
        QVERIFY(ShowFolder(*Main, Src));
        QVERIFY(Mark(*Main, {Src + QStringLiteral("/a.ttf")}));
        QVERIFY(Install(*Main, 0));
        QVERIFY(Main->isEnabled());
        QVERIFY(!QFileInfo::exists(FDataFolder + QStringLiteral("/install.log")));
        QCOMPARE(Main->FontListView->Selection().size(), 1);
        CompareWithFcList(*Main, {});
    }

    // Show Log opens install.log once there is one; Open Backup Folder makes and opens the
    // folder uninstall backs up into.
    void logAndBackupFolder() {
        auto Main = NewWindow();
        Main->show();
        Main->acShowLog->trigger();
        QCOMPARE(NoticeText(), LangStr(QStringLiteral("NO_LOG_FOUND")));
        QVERIFY(FOpened.isEmpty());
        FBox.Write(QStringLiteral("program/userdata/install.log"), "x\r\n");
        Main->acShowLog->trigger();
        QCOMPARE(FOpened, QStringList{FDataFolder + QStringLiteral("/install.log")});

        FOpened.clear();
        OFSetting->BackupPath = QStringLiteral("old fonts");
        Main->acViewBackupFolder->trigger();
        QCOMPARE(FOpened, QStringList{FDataFolder + QStringLiteral("/old fonts")});
        QVERIFY(QFileInfo(FOpened[0]).isDir());
    }
};

int main(int argc, char *argv[]) {
    // The sandbox's user and font configuration are in place before anything reads them.
    TSandbox Box;
    // The distribution's fonts: installed, but not this program's to uninstall.
    Box.MakeDir(QStringLiteral("system-fonts"));
    Box.Copy(DejaVuSansMono(), QStringLiteral("system-fonts/mono.ttf"));
    Box.WriteFontsConf({Box.Fonts, Box.Path(QStringLiteral("system-fonts"))}, {Box.ConfD});
    Box.Apply();
    QApplication App(argc, argv);
    TestMainWindowInstall Test(Box);
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_mainwindow_install.moc"
