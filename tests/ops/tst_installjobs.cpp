// The rules of the install and uninstall jobs: registration names, which selected fonts
// go into a job and in which glyphdrop run, protected.lst, the folder arguments, the log
// lines and the log file, and glyphdrop's command line.

#include "fontfixtures.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "ops/glyphdroprunner.h"
#include "ops/installjobs.h"
#include "ops/installlog.h"
#include "platform/fontsfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <vector>

namespace {

QList<TOVInstallJobLine> Lines(const QStringList &PathValues) {
    QList<TOVInstallJobLine> lines;
    for (const QString &pv : PathValues)
        lines.append({pv.section(u'=', 0, 0), pv.section(u'=', 1)});
    return lines;
}

// The log lines without their time stamps, which must be there.
QStringList Bodies(const QStringList &LogLines) {
    static const QRegularExpression stamp(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\]: \\t"));
    QStringList bodies;
    for (QString line : LogLines) {
        if (!stamp.match(line).hasMatch())
            return {"no stamp: " + line};
        bodies << line.remove(stamp);
    }
    return bodies;
}

QStringList Describe(const TOVJobItems &Items) {
    const char *scopes[] = {"none", "user", "system"};
    QStringList out;
    for (const TOVJobItem &item : Items)
        out << QFileInfo(item.Line.FileName).fileName() + u'=' + item.Line.Value + u'@' +
                   scopes[int(item.Scope)];
    return out;
}

QByteArray Raw(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestInstallJobs : public QObject {
    Q_OBJECT

private slots:
    void registrationName_data();
    void registrationName();
    void installJob();
    void uninstallJob();
    void scope_data();
    void scope();
    void defaultFolderIsGlyphdrops();
    void protectedList_data();
    void protectedList();
    void protectedListUnreadable();
    void folderArguments_data();
    void folderArguments();
    void backupFolder_data();
    void backupFolder();
    void installLog_data();
    void installLog();
    void uninstallLog_data();
    void uninstallLog();
    void appendLogKeepsWhatWasThere_data();
    void appendLogKeepsWhatWasThere();
    void appendLogFailureKeepsTheFile();
    void copiesAndRemovedFiles();
    void command_data();
    void command();
};

void TestInstallJobs::registrationName_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("value");
    QTest::newRow("TrueType") << "a.ttf"
                              << "Alpha" << false << false << "Alpha (TrueType)";
    QTest::newRow("OpenType") << "a.otf"
                              << "Alpha Pro" << false << false << "Alpha Pro (TrueType)";
    QTest::newRow("Type 1 bold italic") << "b.pfm"
                                        << "Beta" << true << true << "Beta Bolditalic";
    QTest::newRow("Type 1 italic") << "b.pfm"
                                   << "Beta" << false << true << "Beta Italic";
    QTest::newRow("Type 1 bold") << "b.pfm"
                                 << "Beta" << true << false << "Beta Bold";
    QTest::newRow("Type 1 plain") << "b.pfm"
                                  << "Beta" << false << false << "Beta";
    // A name is whatever the file says; a job line cannot carry these.
    QTest::newRow("tab and line break")
        << "a.ttf"
        << "Al\tpha\r\nX" << false << false << "Al pha  X (TrueType)";
}

void TestInstallJobs::registrationName() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, value);
    TTestDir dir;
    const QString path = file.endsWith(".pfm")
                             ? WriteType1(dir, file, name.toLatin1(), bold, italic)
                             : WriteSfnt(dir, file, name);
    QCOMPARE(OVRegistrationName(*ReadRecord(path)), value);
}

// Installed fonts are left out, the order is the selection's, and a path no job line
// can carry is left out rather than spoiling the whole block.
void TestInstallJobs::installJob() {
    TTestDir dir;
    std::vector<std::unique_ptr<TOVFontInfo>> records;
    QList<TOVSelectedFont> selection;
    for (const char *file : {"c.ttf", "a.ttf", "b.otf", "line\nbreak.ttf"}) {
        records.push_back(ReadRecord(WriteSfnt(dir, file, QString(file).left(1).toUpper())));
        selection.append({records.back()->FileName(), records.back().get()});
    }
    records[1]->SetInstalled(true);
    QCOMPARE(Describe(OVBuildInstallJob(selection, TOVInstallScope::isSystem)),
             QStringList({"c.ttf=C (TrueType)@system", "b.otf=B (TrueType)@system"}));
    records[0]->SetInstalled(true);
    records[2]->SetInstalled(true);
    QVERIFY(OVBuildInstallJob(selection, TOVInstallScope::isUser).isEmpty());
}

// Registered in the user's folder (file or link): the user's run; in the system-wide
// folder: the elevated run; anywhere else, not installed, or protected: left out.
void TestInstallJobs::uninstallJob() {
    TTestDir dir;
    const TOVFontsFolders folders{dir.MakeDir("user"), dir.MakeDir("system")};
    dir.MakeDir("elsewhere");
    const auto font = [&](const QString &Relative) {
        return WriteSfnt(dir, Relative, QFileInfo(Relative).baseName());
    };
    const QStringList paths = {
        font("user/inuser.ttf"),          font("system/insystem.ttf"),
        font("elsewhere/linkeduser.ttf"), font("elsewhere/linkedsystem.ttf"),
        font("elsewhere/package.ttf"),    font("user/protected.ttf"),
        font("user/notinstalled.ttf"),    font("user/sub/deeper.ttf"),
    };
    QVERIFY(QFile::link(paths[2], dir.Path("user/linkeduser.ttf")));
    // Relative, as a user may make one by hand.
    QVERIFY(QFile::link("../elsewhere/linkedsystem.ttf", dir.Path("system/ls.ttf")));

    std::vector<std::unique_ptr<TOVFontInfo>> records;
    QList<TOVSelectedFont> selection;
    for (const QString &path : paths) {
        records.push_back(ReadRecord(path));
        records.back()->SetInstalled(!path.contains("notinstalled"));
        selection.append({path, records.back().get()});
    }
    const QStringList protectedFonts = {folders.User + "/protected.ttf"};
    const TOVJobItems job =
        OVBuildUninstallJob(selection, protectedFonts, TOVRegistrations::Scan(folders), folders);
    QCOMPARE(Describe(job),
             QStringList({"inuser.ttf=inuser@user", "insystem.ttf=insystem@system",
                          "linkeduser.ttf=linkeduser@user", "linkedsystem.ttf=linkedsystem@system",
                          "deeper.ttf=deeper@user"}));
}

void TestInstallJobs::scope_data() {
    QTest::addColumn<bool>("install");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("scope");
    const int none = int(TOVInstallScope::isNone), user = int(TOVInstallScope::isUser),
              system = int(TOVInstallScope::isSystem);
    QTest::newRow("install in place") << true << "" << user;
    QTest::newRow("install into the user's folder") << true << "/home/u/.local/share/fonts" << user;
    QTest::newRow("install into the system folder") << true << "/usr/local/share/fonts" << system;
    QTest::newRow("install into it, trailing slash") << true << "/usr/local/share/fonts/" << system;
    QTest::newRow("install into it, roundabout")
        << true << "/usr/local/share/../share/fonts" << system;
    QTest::newRow("install into another folder") << true << "/home/u/My Fonts" << user;
    QTest::newRow("install into the packages' folder") << true << "/usr/share/fonts" << user;
    QTest::newRow("uninstall from the user's folder")
        << false << "/home/u/.local/share/fonts" << user;
    QTest::newRow("uninstall below it") << false << "/home/u/.local/share/fonts/sub" << user;
    QTest::newRow("uninstall from the system folder")
        << false << "/usr/local/share/fonts" << system;
    QTest::newRow("uninstall a package's font")
        << false << "/usr/share/fonts/truetype/dejavu" << none;
    QTest::newRow("uninstall a look-alike folder") << false << "/usr/local/share/fonts2" << none;
    QTest::newRow("uninstall from elsewhere") << false << "/home/u/My Fonts" << none;
    QTest::newRow("uninstall without a folder") << false << "" << none;
}

void TestInstallJobs::scope() {
    QFETCH(bool, install);
    QFETCH(QString, folder);
    QFETCH(int, scope);
    const TOVFontsFolders folders{"/home/u/.local/share/fonts", "/usr/local/share/fonts"};
    QCOMPARE(int(OVChooseScope(install ? TOVJobVerb::jvInstall : TOVJobVerb::jvUninstall, folder,
                               folders)),
             scope);
}

// The install dialog's default is the folder glyphdrop works in when started as this
// process. Run as root with the system-wide folder read by fontconfig, that folder: the
// copy runs without elevation, into the folder glyphdrop takes for its own.
void TestInstallJobs::defaultFolderIsGlyphdrops() {
    if (!OVIsFolderWritable(OVSystemFontsFolder()))
        QSKIP("the system-wide fonts folder is writable only as root");
    TTestDir dir;
    const QString conf =
        dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" +
                                    OVSystemFontsFolder().toUtf8() + "</dir></fontconfig>\n");
    const QByteArray oldConf = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
    const TOVFontsFolders folders = TOVFontsFolders::Current();
    const QString glyphdrops = OVFontsFolder();
    qputenv("FONTCONFIG_FILE", oldConf);
    QCOMPARE(glyphdrops, OVSystemFontsFolder());
    const QString destination = OVInstallDestination(0, {}, folders);
    QCOMPARE(destination, glyphdrops);
    QCOMPARE(int(OVChooseScope(TOVJobVerb::jvInstall, destination, folders)),
             int(TOVInstallScope::isUser));
    QCOMPARE(int(OVChooseScope(TOVJobVerb::jvUninstall, destination, folders)),
             int(TOVInstallScope::isUser));
}

void TestInstallJobs::protectedList_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("UTF-8, CR LF, empty lines")
        << QByteArray("arial.ttf\r\n\r\n\xeb\x82\x98\xeb\x88\x94.ttf\r\n")
        << QStringList{"arial.ttf", u"나눔.ttf"_qs};
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "a.ttf\n")
                                                << QStringList{"a.ttf"};
    QTest::newRow("UTF-16 with byte-order mark")
        << QByteArray("\xFF\xFEx\0.\0t\0t\0f\0\r\0\n\0", 16) << QStringList{"x.ttf"};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

// Each line stands for that name in both fonts folders.
void TestInstallJobs::protectedList() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    TTestDir dir;
    dir.Write("protected.lst", bytes);
    const TOVFontsFolders folders{"/u/fonts", "/s/fonts"};
    QStringList expected;
    for (const QString &name : names)
        expected << "/u/fonts/" + name << "/s/fonts/" + name;
    QCOMPARE(OVLoadProtectedFonts(dir.Path(), folders), expected);
    QVERIFY(OVLoadProtectedFonts(dir.Path("nowhere"), folders).isEmpty());
}

void TestInstallJobs::protectedListUnreadable() {
    TTestDir dir;
    dir.MakeDir("protected.lst");
    QVERIFY_THROWS_EXCEPTION(EOVFileError, OVLoadProtectedFonts(dir.Path(), {"/u", "/s"}));
}

void TestInstallJobs::folderArguments_data() {
    QTest::addColumn<bool>("install");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("argument");
    QTest::newRow("install, copy to the fonts folder") << true << 0 << "/u/fonts";
    QTest::newRow("install, leave") << true << 1 << "";
    QTest::newRow("install, copy to the typed folder") << true << 2 << "/typed";
    QTest::newRow("uninstall, delete") << false << 0 << "-";
    QTest::newRow("uninstall, leave") << false << 1 << "";
    QTest::newRow("uninstall, back up") << false << 2 << "/data/backup";
}

void TestInstallJobs::folderArguments() {
    QFETCH(bool, install);
    QFETCH(int, mode);
    QFETCH(QString, argument);
    QCOMPARE(install ? OVInstallDestination(mode, "/typed", {"/u/fonts", "/s/fonts"})
                     : OVUninstallFolderArgument(mode, "/data/backup"),
             argument);
}

void TestInstallJobs::backupFolder_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << ""
                           << "/data/backup";
    QTest::newRow("bare name") << "old fonts"
                               << "/data/old fonts";
    QTest::newRow("relative path") << "a/b"
                                   << "/data/a/b";
    QTest::newRow("absolute path") << "/mnt/stick/backup/"
                                   << "/mnt/stick/backup";
}

void TestInstallJobs::backupFolder() {
    QFETCH(QString, setting);
    QFETCH(QString, folder);
    QCOMPARE(OVBackupFolder(setting, "/data"), folder);
}

void TestInstallJobs::installLog_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QStringList>("bodies");
    QTest::newRow("copied") << "/u/fonts"
                            << QStringList{"Installed - /s/a.ttf (/u/fonts)",
                                           "Install Failed - /s/b.ttf (/u/fonts)",
                                           "Installed - /s/d.ttf (/u/fonts)"};
    QTest::newRow("in place") << ""
                              << QStringList{"Installed - /s/a.ttf ()",
                                             "Install Failed - /s/b.ttf ()",
                                             "Installed - /s/d.ttf ()"};
}

// One line per answered font; a line that came back unchanged gets none.
void TestInstallJobs::installLog() {
    QFETCH(QString, destination);
    QFETCH(QStringList, bodies);
    QStringList log;
    const int done = OVLogInstallResults(
        log, Lines({"/s/a.ttf=1", "/s/b.ttf=0", "/s/c.ttf=C (TrueType)", "/s/d.ttf=1"}),
        destination);
    QCOMPARE(done, 2);
    QCOMPARE(Bodies(log), bodies);
}

void TestInstallJobs::uninstallLog_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("note");
    QTest::newRow("delete") << "-"
                            << " (File Deleted)";
    QTest::newRow("leave") << ""
                           << " ";
    QTest::newRow("back up") << "/data/backup"
                             << " (File Backup Folder: /data/backup)";
}

void TestInstallJobs::uninstallLog() {
    QFETCH(QString, folder);
    QFETCH(QString, note);
    QStringList log;
    const int done = OVLogUninstallResults(
        log, Lines({"/f/a.ttf=1", "/f/b.ttf=2", "/f/c.ttf=0", "/f/d.ttf=Delta"}), folder);
    QCOMPARE(done, 2);
    QCOMPARE(Bodies(log),
             QStringList({"Uninstalled - /f/a.ttf" + note, "Uninstalled - /f/b.ttf" + note,
                          "Uninstall Failed - /f/c.ttf" + note}));
}

void TestInstallJobs::appendLogKeepsWhatWasThere_data() {
    QTest::addColumn<QByteArray>("before"); // "-" no file
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("no log yet") << QByteArray("-") << QStringList();
    QTest::newRow("our own log")
        << QByteArray("\xEF\xBB\xBF[2020-01-01 10:00:00]: \tInstalled - /a.ttf ()\r\n")
        << QStringList{"[2020-01-01 10:00:00]: \tInstalled - /a.ttf ()"};
    QTest::newRow("UTF-8 without mark, LF, no last line end")
        << QByteArray("first\n\xeb\x82\x98\xeb\x88\x94") << QStringList{"first", u"나눔"_qs};
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEo\0l\0d\0", 8) << QStringList{"old"};
}

void TestInstallJobs::appendLogKeepsWhatWasThere() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, kept);
    TTestDir dir;
    const QString log = dir.Path("install.log");
    if (before != "-")
        dir.Write("install.log", before);
    OVAppendLogFile(log, {"new 1", "new 2"});
    QCOMPARE(Raw(log), OVEncodeTextLines(kept + QStringList{"new 1", "new 2"}));
    // Nothing to add: the file is not touched.
    const QDateTime written = QFileInfo(log).lastModified();
    QFile::setPermissions(log, QFileDevice::ReadOwner);
    OVAppendLogFile(log, {});
    QCOMPARE(QFileInfo(log).lastModified(), written);
}

// A log that cannot be read is not replaced by one holding only the new lines.
void TestInstallJobs::appendLogFailureKeepsTheFile() {
    TTestDir dir;
    dir.MakeDir("install.log");
    QVERIFY_THROWS_EXCEPTION(EOVFileError, OVAppendLogFile(dir.Path("install.log"), {"line"}));
    QVERIFY(QFileInfo(dir.Path("install.log")).isDir());
    QVERIFY_THROWS_EXCEPTION(EOVFileError, OVAppendLogFile(dir.Path("gone/install.log"), {"line"}));
}

void TestInstallJobs::copiesAndRemovedFiles() {
    TTestDir dir;
    const QString kept = dir.Write("kept.pfm", "x");
    const QList<TOVInstallJobLine> installed =
        Lines({"/s/a.ttf=1", "/s/b.ttf=0", "/s/c.ttf=C (TrueType)"});
    QCOMPARE(OVInstalledCopies(installed, "/u/fonts/"),
             (QList<std::pair<QString, QString>>{{"/s/a.ttf", "/u/fonts/a.ttf"}}));
    QVERIFY(OVInstalledCopies(installed, "").isEmpty());

    // "2": unregistered, but the file step failed; a file still there keeps its tags.
    const QList<TOVInstallJobLine> removed =
        Lines({"/gone/a.ttf=1", "/gone/b.ttf=2", kept + "=2", "/gone/c.ttf=0", "/gone/d.ttf=D"});
    QCOMPARE(OVRemovedFiles(removed, "-"), QStringList({"/gone/a.ttf", "/gone/b.ttf"}));
    QVERIFY(OVRemovedFiles(removed, "").isEmpty());
}

void TestInstallJobs::command_data() {
    QTest::addColumn<bool>("elevated");
    QTest::addColumn<bool>("install");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    const QString glyphdrop = "/opt/orvelfont/glyphdrop";
    const QStringList tail = {"Installing Fonts", "Cancel", "10,-20,800,600"};
    QTest::newRow("install, as the user")
        << false << true << "/home/u/.local/share/fonts" << glyphdrop
        << QStringList{"install", "/OrvelFontMappedFile_77", "/home/u/.local/share/fonts"} + tail;
    QTest::newRow("install in place, empty argument kept")
        << false << true << "" << glyphdrop
        << QStringList{"install", "/OrvelFontMappedFile_77", ""} + tail;
    QTest::newRow("uninstall, elevated")
        << true << false << "-"
        << "/usr/bin/pkexec"
        << QStringList{glyphdrop, "uninstall", "/OrvelFontMappedFile_77", "-"} + tail;
    QTest::newRow("a folder with quotes and a trailing slash passes whole")
        << false << false << "/b \"x\"/" << glyphdrop
        << QStringList{"uninstall", "/OrvelFontMappedFile_77", "/b \"x\"/"} + tail;
}

void TestInstallJobs::command() {
    QFETCH(bool, elevated);
    QFETCH(bool, install);
    QFETCH(QString, folder);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // Without a display there is none to carry over to the elevated run.
    qunsetenv("DISPLAY");
    qunsetenv("XAUTHORITY");
    const TOVGlyphdropCommand command = OVGlyphdropCommand(
        "/opt/orvelfont/glyphdrop", "/usr/bin/pkexec", elevated,
        install ? TOVJobVerb::jvInstall : TOVJobVerb::jvUninstall, "/OrvelFontMappedFile_77",
        folder, "Installing Fonts", "Cancel", QRect(10, -20, 800, 600));
    QCOMPARE(command.Program, program);
    QCOMPARE(command.Arguments, arguments);
}

QTEST_GUILESS_MAIN(TestInstallJobs)
#include "tst_installjobs.moc"
