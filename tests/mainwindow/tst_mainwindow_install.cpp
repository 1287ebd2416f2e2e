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
    for (const QFileInfo &entry : QDir(Folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QStringList Entries(const QString &Folder) {
    QStringList names =
        QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    names.sort();
    return names;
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
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(("#!/bin/sh\n" + Body + "\n").toUtf8());
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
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
        auto main = std::make_unique<TfMain>(Program.isEmpty() ? FProgram : Program);
        FDataFolder = main->DataFolder;
        return main;
    }

    // A folder of fonts copied in: file name -> source font.
    QString Sources(const QList<std::pair<QString, QString>> &Files) {
        const QString folder = FBox.MakeDir(QStringLiteral("src"));
        for (const auto &[name, font] : Files)
            FBox.Copy(font, QStringLiteral("src/") + name);
        return folder;
    }

    [[nodiscard]] bool Shows(TfMain &Main, TOVTreePanelItem *Item) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Main.pLibrary->SetFocusedItem(Item);
        return QTest::qWaitFor([&] { return !shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    [[nodiscard]] bool ShowFolder(TfMain &Main, const QString &Folder) {
        const QString group = QStringLiteral("Fonts");
        if (Main.Library->FindGroup(group).isNull())
            Main.Library->AddGroup(group);
        Main.Library->AddFolder(group, Folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
        return Shows(Main, items.Items(items.IndexOfCaption(group)));
    }

    [[nodiscard]] bool ShowInstalled(TfMain &Main) { return Shows(Main, InstalledItem(Main)); }

    // Marks the rows of Paths in this order; false when one is not listed.
    [[nodiscard]] bool Mark(TfMain &Main, const QStringList &Paths) {
        Main.FontListView->ClearSelection();
        for (const QString &path : Paths) {
            const int row = Main.FontListView->Fonts().IndexOfFileName(path);
            if (row < 0)
                return false;
            Main.FontListView->Select(row, true, true);
        }
        return true;
    }

    const TOVFontInfo *Row(TfMain &Main, const QString &Path) {
        const int index = Main.FontListView->Fonts().IndexOfFileName(Path);
        return index < 0 ? nullptr : Main.FontListView->Fonts()[index];
    }

    // What fc-list lists under the sandbox's configuration, links resolved, sorted.
    QStringList FcInstalled() const {
        QStringList files;
        for (const QString &file : FBox.FcList())
            files << QFileInfo(file).canonicalFilePath();
        files.removeDuplicates();
        files.sort();
        return files;
    }

    // The installed list the window holds is fontconfig's: the same files.
    void CompareWithFcList(TfMain &Main, QStringList Expected) {
        Expected << FSystemFont;
        Expected.sort();
        QCOMPARE(FcInstalled(), Expected);
        QStringList window = Main.Library->GetInstalled();
        window.sort();
        QCOMPARE(window, Expected);
        QCOMPARE(InstalledItem(Main)->Info(), QString::number(Expected.size()));
    }

    // install.log's lines without their time stamps.
    QStringList LogBodies() const {
        const QString log = FDataFolder + QStringLiteral("/install.log");
        if (!QFileInfo::exists(log))
            return {};
        QStringList bodies;
        static const QRegularExpression stamp(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\]: \\t"));
        for (QString line : OVLoadTextLines(log, TOVTextFallback::tfUtf8)) {
            if (!line.contains(stamp))
                return {QStringLiteral("line without its time: ") + line};
            bodies << line.remove(stamp);
        }
        return bodies;
    }

    QString SavedTags(const QString &Path) const {
        TOVTags saved;
        saved.Load(FDataFolder + QStringLiteral("/tags.list"));
        return saved.GetTags(Path);
    }

    // Runs Install with TfInstall answered in Mode (Folder typed for mode 2).
    [[nodiscard]] bool Install(TfMain &Main, int Mode, const QString &Folder = {}) {
        const TWindowAnswer<TfInstall> answer([&](TfInstall &Dialog) {
            const QList<QRadioButton *> modes{Dialog.rbSystem, Dialog.rbLeave, Dialog.rbUser};
            modes[Mode]->click();
            if (Mode == 2)
                Dialog.eDestFolder->setText(Folder);
            Dialog.btnInstall->click();
        });
        Main.acInstall->trigger();
        return answer.Answered();
    }

    // Runs Uninstall with TfUninstall answered in Mode.
    [[nodiscard]] bool Uninstall(TfMain &Main, int Mode) {
        const TWindowAnswer<TfUninstall> answer([&](TfUninstall &Dialog) {
            const QList<QRadioButton *> modes{Dialog.rbDelete, Dialog.rbLeave, Dialog.rbBackup};
            modes[Mode]->click();
            Dialog.btnOk->click();
        });
        Main.acUninstall->trigger();
        return answer.Answered();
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
        for (const QString &folder :
             {FBox.Fonts, FBox.ConfD, FBox.Sources, FBox.Data + QStringLiteral("/Trash")})
            EmptyFolder(folder);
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
        const QString src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}, {"c.otf", FRoman}});
        const QString chosen = FBox.MakeDir(QStringLiteral("chosen"));
        EmptyFolder(chosen);
        const QString folder = Where == u"fonts" ? FBox.Fonts : Where == u"src" ? src : chosen;
        const QString destination = Mode == 1 ? QString() : folder;

        auto main = NewWindow();
        main->show();
        QVERIFY(ShowFolder(*main, src));
        main->TagsDatabase->AddEntry(src + QStringLiteral("/a.ttf"), QStringLiteral("serif,old"));
        QVERIFY(Mark(*main, {src + QStringLiteral("/b.ttf"), src + QStringLiteral("/a.ttf")}));
        QVERIFY(Install(*main, Mode, chosen));

        CompareWithFcList(*main,
                          {folder + QStringLiteral("/a.ttf"), folder + QStringLiteral("/b.ttf")});
        QCOMPARE(LogBodies(),
                 QStringList({QStringLiteral("Installed - %1/b.ttf (%2)").arg(src, destination),
                              QStringLiteral("Installed - %1/a.ttf (%2)").arg(src, destination)}));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("INSTALL_DONE"), {2}));
        QCOMPARE(OFSetting->InstallMode, Mode);
        QVERIFY(main->isEnabled());
        QVERIFY(main->FontListView->Selection().isEmpty());
        // A file registered in place is installed itself; a copy is, its original is not.
        QCOMPARE(Row(*main, src + QStringLiteral("/a.ttf"))->Installed(), Mode == 1);
        QVERIFY(!Row(*main, src + QStringLiteral("/c.otf"))->Installed());
        if (Mode == 1) {
            QVERIFY(!QFileInfo::exists(FDataFolder + QStringLiteral("/tags.list")));
        } else {
            QCOMPARE(SavedTags(folder + QStringLiteral("/a.ttf")), QStringLiteral("serif,old"));
            QCOMPARE(SavedTags(src + QStringLiteral("/a.ttf")), QStringLiteral("serif,old"));
            QCOMPARE(SavedTags(folder + QStringLiteral("/b.ttf")), QString());
        }
    }

    // Installed fonts are not sent again; when nothing is left, nothing is started.
    void alreadyInstalledIsLeftOut() {
        const QString src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}, {"c.otf", FRoman}});
        QVERIFY(
            QFile::link(src + QStringLiteral("/a.ttf"), FBox.FontPath(QStringLiteral("a.ttf"))));
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowFolder(*main, src));
        QVERIFY(Row(*main, src + QStringLiteral("/a.ttf"))->Installed());

        const QStringList all = {src + QStringLiteral("/a.ttf"), src + QStringLiteral("/b.ttf"),
                                 src + QStringLiteral("/c.otf")};
        QVERIFY(Mark(*main, all));
        QVERIFY(Install(*main, 0));
        CompareWithFcList(*main, {all[0], FBox.FontPath(QStringLiteral("b.ttf")),
                                  FBox.FontPath(QStringLiteral("c.otf"))});
        QCOMPARE(LogBodies(),
                 QStringList({QStringLiteral("Installed - %1 (%2)").arg(all[1], FBox.Fonts),
                              QStringLiteral("Installed - %1 (%2)").arg(all[2], FBox.Fonts)}));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("INSTALL_DONE"), {2}));

        QVERIFY(Mark(*main, {all[0]}));
        QVERIFY(Install(*main, 1));
        QCOMPARE(NoticeText(), LangStr(QStringLiteral("NOFONT_TO_INSTALL")));
        QCOMPARE(LogBodies().size(), 2);
    }

    // Uninstall is offered wherever the working selection holds an installed font: here a
    // folder's font registered in place. Deleted, it leaves the list and the folder's count.
    void uninstallFromAFolderView() {
        const QString src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}});
        const QString a = src + QStringLiteral("/a.ttf"), b = src + QStringLiteral("/b.ttf");
        QVERIFY(QFile::link(a, FBox.FontPath(QStringLiteral("a.ttf"))));
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowFolder(*main, src));
        TOVTreePanelItems &items = main->pLibrary->GetSections(0)->Items();
        TOVTreePanelItem *folder = items.Items(items.IndexOfCaption(QStringLiteral("Fonts")) + 1);
        QCOMPARE(folder->Info(), QStringLiteral("2"));
        main->FontListView->SetItemIndex(main->FontListView->Fonts().IndexOfFileName(b));
        QVERIFY(!main->acUninstall->isEnabled());
        QVERIFY(Mark(*main, {a}));
        QVERIFY(main->acUninstall->isEnabled());
        main->FontListView->ClearSelection();
        QVERIFY(!main->acUninstall->isEnabled());
        main->FontListView->SetItemIndex(main->FontListView->Fonts().IndexOfFileName(a));
        QVERIFY(main->acUninstall->isEnabled());

        QVERIFY(Uninstall(*main, 0));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("UNINSTALL_DONE_ONE"), {1}));
        QVERIFY(!QFileInfo::exists(a));
        CompareWithFcList(*main, {});
        QCOMPARE(main->Fill().MasterFonts().Count(), 1);
        QCOMPARE(main->FontListView->Fonts().Count(), 1);
        QCOMPARE(main->FontListView->Fonts()[0]->FileName(), b);
        QCOMPARE(folder->Info(), QStringLiteral("1"));
        QVERIFY(!main->acUninstall->isEnabled());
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
        const QString src = Sources({{"b.ttf", FSerif}});
        const QString a = FBox.CopyFont(FSans, QStringLiteral("a.ttf"));
        const QString b = src + QStringLiteral("/b.ttf");
        QVERIFY(QFile::link(b, FBox.FontPath(QStringLiteral("b.ttf"))));

        auto main = NewWindow();
        main->show();
        QVERIFY(ShowInstalled(*main));
        main->TagsDatabase->AddEntry(a, QStringLiteral("kept"));
        main->TagsDatabase->AddEntry(b, QStringLiteral("linked"));
        QVERIFY(Mark(*main, {a, b}));
        QVERIFY(Uninstall(*main, Mode));

        const auto resolve = [&](QString Path) {
            return Path
                .replace(QStringLiteral("%TRASH"), FBox.Data + QStringLiteral("/Trash/files"))
                .replace(QStringLiteral("%FONTS"), FBox.Fonts)
                .replace(QStringLiteral("%SRC"), src)
                .replace(QStringLiteral("%BACKUP"), FDataFolder + QStringLiteral("/backup"));
        };
        QCOMPARE(QFileInfo(resolve(FileA)).size(), QFileInfo(FSans).size());
        QCOMPARE(QFileInfo(resolve(FileB)).size(), QFileInfo(FSerif).size());
        QCOMPARE(Entries(FBox.Fonts), Mode == 1 ? QStringList{"a.ttf"} : QStringList{});
        CompareWithFcList(*main, {});
        QCOMPARE(LogBodies(),
                 QStringList({QStringLiteral("Uninstalled - %1 ").arg(a) + resolve(Note),
                              QStringLiteral("Uninstalled - %1 ").arg(b) + resolve(Note)}));
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("UNINSTALL_DONE"), {2}));
        QCOMPARE(OFSetting->UninstallMode, Mode);
        // The list holds what is still installed: the distribution's font.
        QCOMPARE(main->Fill().MasterFonts().Count(), 1);
        QCOMPARE(main->FontListView->Fonts().Count(), 1);
        QCOMPARE(main->FontListView->Fonts()[0]->FileName(), FSystemFont);
        if (TagsCleared) {
            QCOMPARE(main->TagsDatabase->GetTags(a), QString());
            QCOMPARE(SavedTags(a), QString());
            QCOMPARE(SavedTags(b), QString());
            QVERIFY(QFileInfo::exists(FDataFolder + QStringLiteral("/tags.list")));
        } else {
            QCOMPARE(main->TagsDatabase->GetTags(a), QStringLiteral("kept"));
            QVERIFY(!QFileInfo::exists(FDataFolder + QStringLiteral("/tags.list")));
        }
    }

    // Fonts of protected.lst and the distribution's fonts are passed over; with nothing
    // else selected, nothing is started and the notice says so.
    void protectedAndSystemFontsArePassedOver() {
        FBox.Write(QStringLiteral("program/protected.lst"), "\xEF\xBB\xBFp.ttf\r\n\r\n");
        const QString protectedFont = FBox.CopyFont(FSerif, QStringLiteral("p.ttf"));
        const QString a = FBox.CopyFont(FSans, QStringLiteral("a.ttf"));
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowInstalled(*main));
        QVERIFY(Mark(*main, {protectedFont, FSystemFont, a}));
        QVERIFY(Uninstall(*main, 0));
        CompareWithFcList(*main, {protectedFont});
        QCOMPARE(LogBodies(),
                 QStringList{QStringLiteral("Uninstalled - %1 (File Deleted)").arg(a)});
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("UNINSTALL_DONE_ONE"), {1}));

        QVERIFY(Mark(*main, {protectedFont, FSystemFont}));
        QVERIFY(Uninstall(*main, 0));
        QCOMPARE(NoticeText(), LangStr(QStringLiteral("NOFONT_TO_UNINSTALL")));
        CompareWithFcList(*main, {protectedFont});
        QCOMPARE(LogBodies().size(), 1);

        // A list that cannot be read protects nothing it names: nothing is uninstalled.
        QVERIFY(QFile::remove(FProgram + QStringLiteral("/protected.lst")));
        QVERIFY(QDir().mkdir(FProgram + QStringLiteral("/protected.lst")));
        QString told;
        const TWindowAnswer<QMessageBox> error([&](QMessageBox &Box) {
            told = Box.text();
            Box.accept();
        });
        QVERIFY(Mark(*main, {protectedFont}));
        QVERIFY(Uninstall(*main, 0));
        QVERIFY(error.Answered());
        QVERIFY2(told.startsWith(
                     LangFormat(QStringLiteral("OVSTR_MSG_PROTECTED_UNREADABLE"), {QString()})),
                 qPrintable(told));
        CompareWithFcList(*main, {protectedFont});
        QCOMPARE(LogBodies().size(), 1);
        QDir().rmdir(FProgram + QStringLiteral("/protected.lst"));
    }

    // install.log and tags.list that cannot be written keep what they hold, and the user
    // is told once, after the fonts were installed all the same.
    void unwritableFilesAreToldOnce() {
        const QString src = Sources({{"a.ttf", FSans}});
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowFolder(*main, src));
        main->TagsDatabase->AddEntry(src + QStringLiteral("/a.ttf"), QStringLiteral("sans"));
        // Folders where the files go: neither can be replaced.
        QVERIFY(QDir().mkdir(FDataFolder + QStringLiteral("/install.log")));
        QVERIFY(QDir().mkdir(FDataFolder + QStringLiteral("/tags.list")));
        QStringList told;
        const TWindowAnswer<QMessageBox> error([&](QMessageBox &Box) {
            told << Box.text();
            Box.accept();
        });
        QVERIFY(Install(*main, 0));
        QVERIFY(error.Answered());
        QCOMPARE(told.size(), 1);
        const QString message = told.value(0);
        for (const char *key : {"OVSTR_MSG_LOG_NOT_SAVED", "OVSTR_MSG_TAGS_NOT_SAVED"})
            QVERIFY2(message.contains(
                         LangFormat(QString::fromLatin1(key), {QString()}).section(u'\n', 0, 0)),
                     qPrintable(message));
        CompareWithFcList(*main, {FBox.FontPath(QStringLiteral("a.ttf"))});
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("INSTALL_DONE_ONE"), {1}));
        // Kept for the next save.
        QCOMPARE(main->TagsDatabase->GetTags(FBox.FontPath(QStringLiteral("a.ttf"))),
                 QStringLiteral("sans"));
        QVERIFY(QFileInfo(FDataFolder + QStringLiteral("/install.log")).isDir());
        QVERIFY(QFileInfo(FDataFolder + QStringLiteral("/tags.list")).isDir());
    }

    // Two fonts renamed to their names, the second name taken by a file already there:
    // the first is renamed with its tags, the batch stops at the second with the message
    // naming it, and the file that was there is untouched.
    void renameStopsAtATakenName() {
        const QString src = Sources({{"a.ttf", FSans}, {"b.ttf", FSerif}});
        const QString taken = FBox.Write(QStringLiteral("src/DejaVu Serif.ttf"), "not a font");
        const QString a = src + QStringLiteral("/a.ttf");
        const QString b = src + QStringLiteral("/b.ttf");
        const QString newA = src + QStringLiteral("/DejaVu Sans.ttf");
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowFolder(*main, src));
        main->TagsDatabase->AddEntry(a, QStringLiteral("sans"));
        main->TagsDatabase->AddEntry(b, QStringLiteral("serif"));
        QVERIFY(Mark(*main, {a, b}));

        QString title, told;
        const TWindowAnswer<TfRename> review([](TfRename &Dialog) { Dialog.btnOk->click(); });
        const TWindowAnswer<QMessageBox> error([&](QMessageBox &Box) {
            title = Box.windowTitle();
            told = Box.text();
            Box.accept();
        });
        main->acRenameFile->trigger();
        QVERIFY(review.Answered());
        QVERIFY(error.Answered());

        QCOMPARE(told,
                 LangFormat(QStringLiteral("OVSTR_MSG_ALREADY_EXISTS"), {QStringLiteral("b.ttf")}));
        QCOMPARE(title, LangStr(QStringLiteral("OVSTR_TITLE_ERROR")));
        QCOMPARE(Entries(src), QStringList({"DejaVu Sans.ttf", "DejaVu Serif.ttf", "b.ttf"}));
        QCOMPARE(QFileInfo(newA).size(), QFileInfo(FSans).size());
        QCOMPARE(QFileInfo(taken).size(), qint64(10));
        // The records follow their files; the tags too, in memory and in tags.list.
        QVERIFY(Row(*main, newA));
        QVERIFY(main->Fill().MasterFonts().IndexOfFileName(newA) >= 0);
        QCOMPARE(main->Fill().MasterFonts().IndexOfFileName(a), -1);
        QCOMPARE(SavedTags(newA), QStringLiteral("sans"));
        QCOMPARE(SavedTags(a), QString());
        QCOMPARE(SavedTags(b), QStringLiteral("serif"));
        QVERIFY(main->FontListView->Selection().isEmpty());
        QCOMPARE(NoticeText(), LangFormat(QStringLiteral("RENAME_DONE_ONE"), {1}));
        CompareWithFcList(*main, {});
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
        const QString program = FBox.MakeDir(QStringLiteral("program-held"));
        CopyTree(FProgram + QStringLiteral("/lang"), program + QStringLiteral("/lang"));
        CopyTree(FProgram + QStringLiteral("/skin"), program + QStringLiteral("/skin"));
        const QString started = FBox.Path(QStringLiteral("held-block"));
        const QString go = FBox.Path(QStringLiteral("held-go"));
        QFile::remove(started);
        QFile::remove(go);
        QVERIFY(WriteScript(program + QStringLiteral("/glyphdrop"),
                            QStringLiteral("echo \"$2\" > '%1'\n"
                                           "while [ ! -e '%2' ]; do sleep 0.01; done\n"
                                           "exec '%3/glyphdrop' \"$@\"")
                                .arg(started, go, FProgram)));
        const QString src = Sources({{"a.ttf", FSans}});
        auto main = NewWindow(program);
        main->show();
        QVERIFY(ShowFolder(*main, src));
        QSignalSpy closed(main.get(), &TfMain::MainClosed);

        QString block;
        bool disabled = false, blockWhileRunning = false, refused = false, openWhileRunning = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            QFile name(started);
            if (!name.open(QIODevice::ReadOnly))
                return;
            block = QString::fromLocal8Bit(name.readAll()).trimmed();
            if (block.isEmpty())
                return;
            watch.stop();
            disabled = !main->isEnabled();
            blockWhileRunning = QFileInfo::exists(QStringLiteral("/dev/shm") + block);
            if (SessionEnding)
                main->SessionEnding();
            else
                refused = !main->close();
            openWhileRunning = main->isVisible() && closed.isEmpty();
            QFile(go).open(QIODevice::WriteOnly);
        });
        watch.start(5);
        const TWindowAnswer<TfInstall> answer(
            [](TfInstall &Dialog) { Dialog.btnInstall->click(); });
        main->acInstall->trigger();
        QVERIFY(answer.Answered());

        QVERIFY(disabled);
        QVERIFY(blockWhileRunning);
        QVERIFY(openWhileRunning);
        QCOMPARE(refused, !SessionEnding);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!main->isVisible());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/shm") + block));
        QCOMPARE(LogBodies(),
                 QStringList{QStringLiteral("Installed - %1/a.ttf (%2)").arg(src, FBox.Fonts)});
        QCOMPARE(FcInstalled(), QStringList({FBox.FontPath(QStringLiteral("a.ttf")), FSystemFont}));
    }

    // A glyphdrop that cannot be started changes nothing, and says so: one message with
    // the program and the system's reason, the same in install.log; the window is usable
    // and the marks stay.
    void glyphdropNotStarted_data() {
        QTest::addColumn<QString>("Glyphdrop"); // "" none; else a file not executable
        QTest::addColumn<bool>("Installing");
        QTest::newRow("missing, install") << QString() << true;
        QTest::newRow("not executable, uninstall") << QStringLiteral("exit 0") << false;
    }

    void glyphdropNotStarted() {
        QFETCH(QString, Glyphdrop);
        QFETCH(bool, Installing);
        QDir(FBox.Path(QStringLiteral("program-without"))).removeRecursively();
        const QString program = FBox.MakeDir(QStringLiteral("program-without"));
        CopyTree(FProgram + QStringLiteral("/lang"), program + QStringLiteral("/lang"));
        CopyTree(FProgram + QStringLiteral("/skin"), program + QStringLiteral("/skin"));
        const QString glyphdrop = program + QStringLiteral("/glyphdrop");
        if (!Glyphdrop.isEmpty())
            FBox.Write(QStringLiteral("program-without/glyphdrop"), Glyphdrop.toUtf8());
        const QString src = Sources({{"a.ttf", FSans}});
        const QString font =
            Installing ? src + QStringLiteral("/a.ttf") : FBox.CopyFont(FSans, "a.ttf");
        auto main = NewWindow(program);
        main->show();
        QVERIFY(Installing ? ShowFolder(*main, src) : ShowInstalled(*main));
        QVERIFY(Mark(*main, {font}));
        QString told;
        const TWindowAnswer<QMessageBox> box([&](QMessageBox &Box) {
            told = Box.text();
            Box.accept();
        });
        QVERIFY(Installing ? Install(*main, 0) : Uninstall(*main, 0));
        QTRY_VERIFY(box.Answered());
        const QStringList log = LogBodies();
        QCOMPARE(log.size(), 1);
        static const QRegularExpression line(
            QStringLiteral("^Installer Not Started - (.+) \\((.+)\\)$"));
        const QRegularExpressionMatch parts = line.match(log.value(0));
        QVERIFY2(parts.hasMatch(), qPrintable(log.value(0)));
        QCOMPARE(parts.captured(1), glyphdrop);
        QCOMPARE(told, LangFormat(QStringLiteral("GLYPHDROP_NOT_STARTED"),
                                  {glyphdrop, parts.captured(2)}));
        QVERIFY(main->isEnabled());
        QCOMPARE(main->FontListView->Selection().size(), 1);
        CompareWithFcList(*main, Installing ? QStringList{} : QStringList{font});
    }

    // Show Log opens install.log once there is one; Open Backup Folder makes and opens the
    // folder uninstall backs up into.
    void logAndBackupFolder() {
        auto main = NewWindow();
        main->show();
        main->acShowLog->trigger();
        QCOMPARE(NoticeText(), LangStr(QStringLiteral("NO_LOG_FOUND")));
        QVERIFY(FOpened.isEmpty());
        FBox.Write(QStringLiteral("program/userdata/install.log"), "x\r\n");
        main->acShowLog->trigger();
        QCOMPARE(FOpened, QStringList{FDataFolder + QStringLiteral("/install.log")});

        FOpened.clear();
        OFSetting->BackupPath = QStringLiteral("old fonts");
        main->acViewBackupFolder->trigger();
        QCOMPARE(FOpened, QStringList{FDataFolder + QStringLiteral("/old fonts")});
        QVERIFY(QFileInfo(FOpened[0]).isDir());
    }
};

int main(int argc, char *argv[]) {
    // The sandbox's user and font configuration are in place before anything reads them.
    TSandbox box;
    // The distribution's fonts: installed, but not this program's to uninstall.
    box.MakeDir(QStringLiteral("system-fonts"));
    box.Copy(DejaVuSansMono(), QStringLiteral("system-fonts/mono.ttf"));
    box.WriteFontsConf({box.Fonts, box.Path(QStringLiteral("system-fonts"))}, {box.ConfD});
    box.Apply();
    QApplication app(argc, argv);
    TestMainWindowInstall test(box);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow_install.moc"
