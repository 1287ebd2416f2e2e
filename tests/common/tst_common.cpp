// Installed fonts, the folder-scan filter, install-log lines, the user data folder and
// the small helpers every part of the program shares.

#include "fontlib/common.h"
#include "fontlib/fontfile.h"
#include "fontlib/installedfonts.h"
#include "fontlib/ovfontlist.h"
#include "platform/installedfonts.h"
#include "platform/rejectedfonts.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QSet<QString> ToSet(const QStringList &List) {
    return QSet<QString>(List.begin(), List.end());
}

QString Suffix(const QString &Path) {
    return QFileInfo(Path).suffix().toLower();
}

// Runs the test's body with the given effective user, then switches back.
class TEffectiveUser {
public:
    explicit TEffectiveUser(uid_t User)
        : FOld(geteuid())
        , FOk(seteuid(User) == 0) {}
    ~TEffectiveUser() {
        if (FOk)
            (void)seteuid(FOld);
    }
    bool Ok() const { return FOk; }

private:
    uid_t FOld;
    bool FOk;
};

constexpr uid_t Nobody = 65534;

} // namespace

class TestCommon : public QObject {
    Q_OBJECT

private:
    TSandbox FHome;

private slots:
    void initTestCase() {
        // Before fontconfig or QStandardPaths first look: nothing of the real user's, but
        // the machine's own font configuration.
        FHome.Apply();
        qunsetenv("FONTCONFIG_FILE");
    }

    // The machine's own font configuration, as fc-list reports it.
    void installedMatchesFcList() {
        const QString fcList = QStandardPaths::findExecutable("fc-list");
        if (fcList.isEmpty())
            QSKIP("fc-list is not installed");
        QProcess p;
        p.start(fcList, {"--format", "%{file}\\n"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QSet<QString> expected;
        QSet<QString> kinds;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            QFileInfo info(QFile::decodeName(line));
            const QString path = info.isSymLink() ? info.canonicalFilePath() : info.filePath();
            const QString ext = Suffix(path);
            if (ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "woff" || ext == "woff2") {
                expected.insert(path);
                kinds.insert(ext);
            }
        }
        if (kinds.size() < 3)
            QSKIP("this machine lacks TrueType, OpenType or collection fonts");

        RefreshInstalledFonts();
        QStringList list{"left over"};
        EnumInstalledFonts(list);
        QCOMPARE(ToSet(list).size(), list.size()); // each file once, collections too
        QSet<QString> sfnt;
        for (const QString &path : std::as_const(list)) {
            QVERIFY2(IsFontFileExt(path), qPrintable(path));
            if (Suffix(path) != "pfm")
                sfnt.insert(path);
        }
        QCOMPARE(sfnt, expected);
    }

    // Every face fontconfig makes of a variable font is a row of the installed list: its
    // named instances, with the default instance standing for the one at its coordinates.
    void installedInstancesMatchFontconfig() {
        const QString fcList = QStandardPaths::findExecutable("fc-list");
        if (fcList.isEmpty())
            QSKIP("fc-list is not installed");
        QProcess p;
        // The whole variable font is a pattern of its own besides its instances.
        p.start(fcList, {"--format", "%{file}\\t%{index}\\t%{variable}\\t%{style[0]}\\n"});
        QVERIFY(p.waitForFinished(60000));
        QHash<QString, QStringList> styles;
        QSet<QString> variable;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() < 4 || f[2] == "True")
                continue;
            const QString file = QFile::decodeName(f[0]);
            styles[file] << QString::fromUtf8(f[3]);
            if (f[1].toLongLong() >= 0x10000)
                variable.insert(file);
        }
        if (variable.isEmpty())
            QSKIP("this machine has no variable fonts (Debian's fonts-inter-variable has some)");
        for (const QString &file : std::as_const(variable)) {
            TOVFontList list;
            list.Add(file);
            QStringList ours;
            for (int i = 0; i < list.Count(); ++i)
                ours << list[i]->GetDefaultName()->SubfamilyName;
            QStringList theirs = styles.value(file);
            ours.sort();
            theirs.sort();
            QCOMPARE(ours, theirs);
        }
    }

    // A fonts folder of the test's own: Type 1 by its .pfm, links by their targets,
    // and what a refresh shows after files come and go.
    void ownFontsFolderAfterRefresh() {
        const QString sans = DejaVuSans(), serif = DejaVuSerif(), mono = DejaVuSansMono();
        const QString otf = UrwOpenType(), pfb = Type1Outline();
        if (sans.isEmpty() || serif.isEmpty() || mono.isEmpty() || otf.isEmpty() || pfb.isEmpty())
            QSKIP("fonts-dejavu-core, fonts-urw-base35 or gsfonts is not installed");
        TSandbox fonts;
        const QString ttf = fonts.CopyFont(sans, "Sans.ttf");
        const QString upper = fonts.CopyFont(otf, "sub/Roman.OTF");
        fonts.CopyFont(pfb, "type1/Face.pfb");
        const QString pfm = fonts.Write("data/fonts/type1/Face.pfm", BuildPfm({}));
        fonts.CopyFont(pfb, "type1/Lonely.pfb"); // no metrics beside it: not listed
        // Registered in place: the link in the folder stands for the file elsewhere.
        const QString elsewhere = fonts.Copy(serif, "elsewhere/Serif.ttf");
        QVERIFY(QFile::link(elsewhere, fonts.FontPath("Serif-link.ttf")));
        QVERIFY(!ttf.isEmpty() && !upper.isEmpty() && !pfm.isEmpty() && !elsewhere.isEmpty());

        fonts.Activate();
        QStringList list;
        EnumInstalledFonts(list);
        QCOMPARE(ToSet(list), (QSet<QString>{ttf, upper, pfm, elsewhere}));
        QCOMPARE(list.size(), 4);

        // Files that come and go are seen after a refresh.
        const QString added = fonts.CopyFont(mono, "Mono.ttf");
        QVERIFY(QFile::remove(ttf));
        QVERIFY(QFile::remove(pfm));
        QVERIFY(RefreshInstalledFonts());
        EnumInstalledFonts(list);
        QCOMPARE(ToSet(list), (QSet<QString>{upper, added, elsewhere}));

        fonts.Deactivate();
        EnumInstalledFonts(list);
        QVERIFY(!list.contains(added));
    }

    // The installed list follows fonts that come and go, and fonts this program's list
    // of rejected fonts takes out of use, within the second of the last look (the font
    // configuration's own check sees whole seconds only, and only tells); nothing is
    // reloaded when nothing changed.
    void installedListFollowsChanges_data() {
        QTest::addColumn<QString>("add");    // copied into the fonts folder
        QTest::addColumn<QString>("remove"); // removed from it
        QTest::addColumn<QString>("reject"); // put on the user's list of rejected fonts
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("font added") << "Mono.ttf"
                                    << ""
                                    << "" << true << QStringList{"Sans.ttf", "Mono.ttf"};
        QTest::newRow("font removed") << ""
                                      << "Sans.ttf"
                                      << "" << true << QStringList{};
        QTest::newRow("font rejected") << ""
                                       << ""
                                       << "Sans.ttf" << true << QStringList{};
        QTest::newRow("nothing changed") << ""
                                         << ""
                                         << "" << false << QStringList{"Sans.ttf"};
    }
    void installedListFollowsChanges() {
        QFETCH(QString, add);
        QFETCH(QString, remove);
        QFETCH(QString, reject);
        QFETCH(bool, reloads);
        QFETCH(QStringList, listed);
        const QString sans = DejaVuSans(), mono = DejaVuSansMono();
        if (sans.isEmpty() || mono.isEmpty())
            QSKIP("fonts-dejavu-core is not installed");
        TSandbox fonts;
        const QString ttf = fonts.CopyFont(sans, "Sans.ttf");
        // The user's list of rejected fonts is the sandbox's, which its configuration reads.
        const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(fonts.Config));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", oldConfigHome); });
        fonts.Activate();
        QStringList list;
        EnumInstalledFonts(list);
        QCOMPARE(list, QStringList{ttf});

        if (!add.isEmpty())
            QVERIFY(!fonts.CopyFont(mono, add).isEmpty());
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(fonts.FontPath(remove)));
        if (!reject.isEmpty()) {
            TOVRejectedFonts rejected;
            QVERIFY(rejected.Load(TOVRejectedFonts::UserFile()));
            QVERIFY(rejected.Add({fonts.FontPath(reject)}));
        }
        QCOMPARE(OVRefreshSystemFontsIfChanged(), reloads);
        EnumInstalledFonts(list);
        QSet<QString> expected;
        for (const QString &name : std::as_const(listed))
            expected.insert(fonts.FontPath(name));
        QCOMPARE(ToSet(list), expected);
    }

    void isFontFileExt_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("font");
        QTest::newRow("ttf") << "/f/a.ttf" << true;
        QTest::newRow("upper-case TTF") << "/f/A.TTF" << true;
        QTest::newRow("mixed-case ttc") << "b.TtC" << true;
        QTest::newRow("otf") << "c.otf" << true;
        QTest::newRow("pfm") << "d.pfm" << true;
        QTest::newRow("woff") << "w.woff" << true;
        QTest::newRow("upper-case WOFF2") << "W.WOFF2" << true;
        QTest::newRow("woff3") << "w.woff3" << false;
        QTest::newRow("pfb is never listed") << "d.pfb" << false;
        QTest::newRow("fon") << "e.fon" << false;
        QTest::newRow("otc") << "e.otc" << false;
        QTest::newRow("no extension") << "/f/ttf" << false;
        QTest::newRow("dot in a folder name") << "/f/x.ttf/readme" << false;
        QTest::newRow("ttf inside the name") << "a.ttf.bak" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isFontFileExt() {
        QFETCH(QString, path);
        QFETCH(bool, font);
        QCOMPARE(IsFontFileExt(path), font);
    }

    void addLogLine() {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QStringList log{"earlier line"};
        QVERIFY(AddLogLine(log, "Installed - %s (%s)", QString("Nanum Gothic"),
                           QString("/f/NanumGothic.ttf")));
        QVERIFY(AddLogLine(log, "Uninstall Failed - %s %s", "Sans", QString::fromUtf8("한글")));
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0], QString("earlier line"));
        static const QRegularExpression form(R"(^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)\]: \t(.*)$)");
        const QRegularExpressionMatch m = form.match(log[1]);
        QVERIFY2(m.hasMatch(), qPrintable(log[1]));
        QCOMPARE(m.captured(2), QString("Installed - Nanum Gothic (/f/NanumGothic.ttf)"));
        const QDateTime stamp = QDateTime::fromString(m.captured(1), "yyyy-MM-dd hh:mm:ss");
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()));
        QVERIFY(stamp <= QDateTime::currentDateTime());
        QVERIFY(log[2].endsWith(QString::fromUtf8("]: \tUninstall Failed - Sans 한글")));

        // The whole line stops at 4095 characters.
        QVERIFY(AddLogLine(log, "%s", QString(5000, u'x')));
        QCOMPARE(log.last().size(), 4095);
    }

    void addLogLineFailureAppendsNothing_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("missing argument") << "Installed - %s (%s)";
        QTest::newRow("number for text") << "%d (%s)";
        QTest::newRow("unknown conversion") << "%s %y";
        QTest::newRow("format ends in %") << "%s 100%";
        QTest::newRow("absurd width") << "%99999s";
    }
    void addLogLineFailureAppendsNothing() {
        QFETCH(QString, format);
        QStringList log;
        QVERIFY(!AddLogLine(log, format, QString("only one")));
        QVERIFY(log.isEmpty());
    }

    void format_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("percent") << "100%% %s"
                                 << "100% x";
        QTest::newRow("widths") << "[%5s|%-5s|%.2s]"
                                << "[    x|x    |x]";
        QTest::newRow("integers") << "%d %5d %-4d| %03d %+d %i"
                                  << "-7    42 42  | 042 +42 42";
        QTest::newRow("unsigned of negative") << "%u %x %X"
                                              << "4294967295 ff FF";
        QTest::newRow("length modifiers") << "%ld %lld %hd"
                                          << "-7 42 42";
        QTest::newRow("floats") << "%.2f %e"
                                << "2.50 2.500000e+00";
        QTest::newRow("characters") << "%c%c"
                                    << "AB";
    }
    void format() {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QString out;
        bool ok = false;
        if (QTest::currentDataTag() == QLatin1String("percent"))
            ok = OVFormat(format, {"x"}, out);
        else if (QTest::currentDataTag() == QLatin1String("widths"))
            ok = OVFormat(format, {"x", QString("x"), QLatin1String("xyz").left(1)}, out);
        else if (QTest::currentDataTag() == QLatin1String("integers"))
            ok = OVFormat(format, {-7, 42, 42, 42, 42u, qint64(42)}, out);
        else if (QTest::currentDataTag() == QLatin1String("unsigned of negative"))
            ok = OVFormat(format, {-1, 255, quint8(255)}, out);
        else if (QTest::currentDataTag() == QLatin1String("length modifiers"))
            ok = OVFormat(format, {-7L, 42LL, short(42)}, out);
        else if (QTest::currentDataTag() == QLatin1String("floats"))
            ok = OVFormat(format, {2.5, 2.5f}, out);
        else
            ok = OVFormat(format, {QChar(u'A'), 66}, out);
        QVERIFY(ok);
        QCOMPARE(out, expected);
    }

    void getUserDataFolder_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("inProgramFolder");
        QTest::newRow("userdata made in a writable folder") << "missing" << true;
        QTest::newRow("writable userdata") << "writable" << true;
        QTest::newRow("userdata is a file") << "file" << false;
        QTest::newRow("read-only folder holding userdata") << "read-only" << false;
        QTest::newRow("read-only folder without userdata") << "read-only missing" << false;
    }
    void getUserDataFolder() {
        QFETCH(QString, setup);
        QFETCH(bool, inProgramFolder);
        TTestDir dir;
        const QString program = dir.MakeDir("program");
        const QString userdata = program + "/userdata";
        const QString perUser = dir.MakeDir("xdg-data") + "/OrvelFont";
        qputenv("XDG_DATA_HOME", QFile::encodeName(QFileInfo(perUser).path()));
        const bool readOnly = setup.startsWith("read-only");
        if (setup == "writable" || setup == "read-only")
            QVERIFY(QDir().mkdir(userdata));
        if (setup == "file")
            QVERIFY(!dir.Write("program/userdata", "not a folder").isEmpty());

        QString result;
        if (readOnly && geteuid() == 0) {
            // Root writes anywhere whatever the permission bits say; the folder is
            // read-only for an ordinary user, so ask as one. Everything the answer may
            // touch must be reachable by that user, the per-user folder writable.
            QVERIFY(chmod(QFile::encodeName(dir.Path()).constData(), 0755) == 0);
            QVERIFY(chown(QFile::encodeName(QFileInfo(perUser).path()).constData(), Nobody,
                          Nobody) == 0);
            TEffectiveUser user(Nobody);
            if (!user.Ok())
                QSKIP("running as root without the right to act as another user");
            result = GetUserDataFolder(program);
        } else {
            if (readOnly) {
                if (setup == "read-only")
                    QVERIFY(chmod(QFile::encodeName(userdata).constData(), 0555) == 0);
                QVERIFY(chmod(QFile::encodeName(program).constData(), 0555) == 0);
            }
            result = GetUserDataFolder(program);
            chmod(QFile::encodeName(program).constData(), 0755);
            chmod(QFile::encodeName(userdata).constData(), 0755);
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.Data));
        QCOMPARE(result, inProgramFolder ? userdata : perUser);
        QVERIFY(QFileInfo(result).isDir());
        QVERIFY(!QFileInfo::exists(userdata + "/check.tmp"));
    }

    // The folder is asked whether it may be written, never probed with a file: a pipe
    // standing under the probe's old name would have kept the start waiting for ever.
    void getUserDataFolderNeverOpensAProbe() {
        TTestDir dir;
        const QString userdata = dir.MakeDir("program/userdata");
        QVERIFY(mkfifo(QFile::encodeName(userdata + "/check.tmp").constData(), 0644) == 0);
        QCOMPARE(GetUserDataFolder(dir.Path("program")), userdata);
    }

    void getUserDataFolderDefaultsToLocalShare() {
        TTestDir dir;
        QVERIFY(
            !dir.Write("program/userdata", "a file, so the program folder is not used").isEmpty());
        const QString home = dir.MakeDir("home");
        const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DATA_HOME");
        const QString result = GetUserDataFolder(dir.Path("program"));
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldData);
        QCOMPARE(result, home + "/.local/share/OrvelFont");
        QVERIFY(QFileInfo(result).isDir());
    }

    void strToIntDefault_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("trailing letter") << "12a" << -1;
        QTest::newRow("number") << "25" << 25;
        QTest::newRow("negative") << "-300" << -300;
        QTest::newRow("plus sign") << "+3" << 3;
        QTest::newRow("blanks around") << " 25 " << 25;
        QTest::newRow("hexadecimal is not decimal") << "0x10" << -1;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("beyond 32 bits") << "2147483648" << -1;
    }
    void strToIntDefault() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(StrToIntDefault(text, -1), value);
    }
};

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
