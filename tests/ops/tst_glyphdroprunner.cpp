// The glyphdrop runner end to end: the real glyphdrop, started from a throw-away program
// folder, installs into and uninstalls from sandboxed fonts folders that a fontconfig
// configuration of the sandbox reads. A stand-in for pkexec runs the elevated half
// against a second fonts folder, so the split by scope and the merge are seen for real.
// Stand-ins that cannot start, crash or answer nothing show that the window comes back,
// nothing is answered, and the block is gone.

#include "fontfixtures.h"
#include "ops/glyphdroprunner.h"
#include "ops/installjobs.h"
#include "ops/installlog.h"
#include "platform/sharedmemory.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu");

// The user of this test process (the shared sandbox) with a second fonts folder, a
// backup folder, and a program folder with glyphdrop and a pkexec stand-in that serves
// the second fonts folder.
class TRunnerBox : public TSandbox {
public:
    TRunnerBox() {
        SystemFonts = MakeDir("sysdata/fonts");
        Backup = MakeDir("backup");
        Program = MakeDir("program");
        WriteFontsConf({Fonts, SystemFonts}, {});
        QFile::link(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop"), Program + "/glyphdrop");
        Elevator = Script("program/elevate",
                          "export XDG_DATA_HOME='" + Path("sysdata") + "'\nexec \"$@\"");
    }

    // An executable shell script.
    QString Script(const QString &Relative, const QString &Body) const {
        const QString path = Write(Relative, ("#!/bin/sh\n" + Body + "\n").toUtf8());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

    // Empties the folders a test changes.
    void Reset() const {
        for (const QString &folder : {Fonts, SystemFonts, Sources, Backup}) {
            QDir dir(folder);
            for (const QString &name :
                 dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                dir.remove(name);
        }
    }

    QString SystemFonts, Backup, Program, Elevator;
};

TRunnerBox *gBox = nullptr;

QStringList Entries(const QString &Folder) {
    return QDir(Folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QString Values(const QList<TOVInstallJobLine> &Lines) {
    QStringList values;
    for (const TOVInstallJobLine &line : Lines)
        values << line.Value;
    return values.join(u',');
}

bool BlockExists(const QString &Name) {
    return QFileInfo::exists(QStringLiteral("/dev/shm") + Name);
}

qint64 UniqueTick() {
    static qint64 next = QCoreApplication::applicationPid() * 100000LL;
    return next += 10;
}

// What a run looked like from its OnStarted hook.
struct TSeen {
    QList<TOVGlyphdropCommand> Commands;
    bool WindowEnabled = true;
    QStringList BlocksWhileRunning; // names of blocks that existed when started
};

TOVGlyphdropRunner NewRunner(const QString &Program, QWidget *Window, TSeen &Seen,
                             qint64 Tick = UniqueTick()) {
    TOVGlyphdropRunner runner(Program, Window);
    runner.Caption = "Installing Fonts";
    runner.CancelCaption = "Cancel";
    runner.Elevator = gBox->Elevator;
    runner.Tick = [Tick] {
        return Tick;
    };
    runner.OnStarted = [&Seen, Window](const TOVGlyphdropCommand &Command) {
        Seen.Commands << Command;
        Seen.WindowEnabled = Seen.WindowEnabled && Window->isEnabled();
        const qsizetype block = Command.Arguments.indexOf(QRegularExpression("^/OrvelFont.*"));
        if (block >= 0 && BlockExists(Command.Arguments[block]))
            Seen.BlocksWhileRunning << Command.Arguments[block];
    };
    return runner;
}

} // namespace

class TestGlyphdropRunner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { gBox->Reset(); }

    void installByCopy();
    void installInPlace();
    void uninstallSplitByScope();
    void takenBlockName();
    void nothingAnswered_data();
    void nothingAnswered();
    // Last: a quit request ends every event loop started after it.
    void quitWaitsForGlyphdrop();

private:
    QWidget FWindow;
};

void TestGlyphdropRunner::initTestCase() {
    if (!QFileInfo::exists(DejaVu + "/DejaVuSans.ttf"))
        QSKIP("fonts-dejavu-core is not installed");
    QVERIFY(QFileInfo(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop")).isExecutable());
    FWindow.setGeometry(40, 30, 700, 500);
    FWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&FWindow));
}

// Copies into the user's fonts folder: glyphdrop started once, as the user, with the
// window's rectangle; fontconfig lists the copies; the block is gone.
void TestGlyphdropRunner::installByCopy() {
    const QString a = gBox->Copy(DejaVu + "/DejaVuSans.ttf", "src/DejaVuSans.ttf");
    const QString b = gBox->Copy(DejaVu + "/DejaVuSerif.ttf", "src/DejaVuSerif.ttf");
    const TOVJobItems job = {{{a, "DejaVu Sans (TrueType)"}, TOVInstallScope::isUser},
                             {{b, "DejaVu Serif (TrueType)"}, TOVInstallScope::isUser}};
    TSeen seen;
    TOVGlyphdropRunner runner = NewRunner(gBox->Program, &FWindow, seen);
    const TOVGlyphdropResult result = runner.Run(TOVJobVerb::jvInstall, job, gBox->Fonts);

    QVERIFY(result.Started);
    QCOMPARE(Values(result.Lines), QString("1,1"));
    QCOMPARE(result.Lines[0].FileName, a);
    QCOMPARE(seen.Commands.size(), 1);
    const TOVGlyphdropCommand &command = seen.Commands[0];
    QCOMPARE(command.Program, gBox->Program + "/glyphdrop");
    QCOMPARE(command.Arguments.mid(2), QStringList({gBox->Fonts, "Installing Fonts", "Cancel",
                                                    QString("%1,%2,%3,%4")
                                                        .arg(FWindow.frameGeometry().left())
                                                        .arg(FWindow.frameGeometry().top())
                                                        .arg(FWindow.frameGeometry().width())
                                                        .arg(FWindow.frameGeometry().height())}));
    QCOMPARE(seen.BlocksWhileRunning, QStringList({command.Arguments[1]}));
    QVERIFY(!seen.WindowEnabled);
    QVERIFY(FWindow.isEnabled());
    QVERIFY(!BlockExists(command.Arguments[1]));
    QCOMPARE(Entries(gBox->Fonts), QStringList({"DejaVuSans.ttf", "DejaVuSerif.ttf"}));
    const QStringList listed = gBox->FcList();
    QVERIFY2(listed.contains(gBox->Fonts + "/DejaVuSans.ttf"), qPrintable(listed.join(',')));
    QVERIFY(listed.contains(gBox->Fonts + "/DejaVuSerif.ttf"));

    QStringList log;
    QCOMPARE(OVLogInstallResults(log, result.Lines, gBox->Fonts), 2);
}

void TestGlyphdropRunner::installInPlace() {
    const QString a = gBox->Copy(DejaVu + "/DejaVuSans.ttf", "src/DejaVuSans.ttf");
    TSeen seen;
    TOVGlyphdropRunner runner = NewRunner(gBox->Program, &FWindow, seen);
    const TOVGlyphdropResult result = runner.Run(
        TOVJobVerb::jvInstall, {{{a, "DejaVu Sans (TrueType)"}, TOVInstallScope::isUser}}, {});
    QCOMPARE(Values(result.Lines), QString("1"));
    QCOMPARE(QFileInfo(gBox->Fonts + "/DejaVuSans.ttf").symLinkTarget(), a);
    QVERIFY(gBox->FcList().contains(gBox->Fonts + "/DejaVuSans.ttf"));
}

// A job of fonts registered in both folders: the user's lines in one run as the user, the
// system-wide line in one elevated run, the answers in the job's order.
void TestGlyphdropRunner::uninstallSplitByScope() {
    const QString inUser = gBox->Copy(DejaVu + "/DejaVuSans.ttf", "data/fonts/DejaVuSans.ttf");
    const QString inSystem =
        gBox->Copy(DejaVu + "/DejaVuSerif.ttf", "sysdata/fonts/DejaVuSerif.ttf");
    const QString linked = gBox->Copy(DejaVu + "/DejaVuSansMono.ttf", "src/DejaVuSansMono.ttf");
    QVERIFY(QFile::link(linked, gBox->Fonts + "/DejaVuSansMono.ttf"));
    const QString package = DejaVu + "/DejaVuSans-Bold.ttf";

    std::vector<std::unique_ptr<TOVFontInfo>> records;
    QList<TOVSelectedFont> selection;
    for (const QString &path : {inSystem, package, inUser, linked}) {
        records.push_back(ReadRecord(path));
        records.back()->SetInstalled(true);
        selection.append({path, records.back().get()});
    }
    const TOVFontsFolders folders{gBox->Fonts, gBox->SystemFonts};
    const TOVJobItems job =
        OVBuildUninstallJob(selection, {}, TOVRegistrations::Scan(folders), folders);
    QCOMPARE(job.size(), 3); // the package's font is not this program's

    TSeen seen;
    TOVGlyphdropRunner runner = NewRunner(gBox->Program, &FWindow, seen);
    const TOVGlyphdropResult result = runner.Run(TOVJobVerb::jvUninstall, job, gBox->Backup);

    QCOMPARE(Values(result.Lines), QString("1,1,1"));
    QCOMPARE(result.Lines[0].FileName, inSystem);
    QCOMPARE(seen.Commands.size(), 2);
    QCOMPARE(seen.Commands[0].Program, gBox->Program + "/glyphdrop");
    QCOMPARE(seen.Commands[1].Program, gBox->Elevator);
    QCOMPARE(seen.Commands[1].Arguments.first(), gBox->Program + "/glyphdrop");
    QVERIFY(!BlockExists(seen.Commands[0].Arguments[1]));
    QVERIFY(!BlockExists(seen.Commands[1].Arguments[2]));
    QVERIFY(Entries(gBox->Fonts).isEmpty());
    QVERIFY(Entries(gBox->SystemFonts).isEmpty());
    QCOMPARE(Entries(gBox->Backup),
             QStringList({"DejaVuSans.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"}));
    QVERIFY(QFileInfo::exists(package));
}

// A block of the tick's name exists already: the next tick's name is taken instead, and
// the other block is left alone.
void TestGlyphdropRunner::takenBlockName() {
    const qint64 tick = UniqueTick();
    const auto other = TOVSharedMemory::Create(TOVInstallJob::BlockName(tick), 4);
    QVERIFY(other);
    QVERIFY(other->Write("kept"));
    const QString a = gBox->Copy(DejaVu + "/DejaVuSans.ttf", "src/DejaVuSans.ttf");
    TSeen seen;
    TOVGlyphdropRunner runner = NewRunner(gBox->Program, &FWindow, seen, tick);
    const TOVGlyphdropResult result =
        runner.Run(TOVJobVerb::jvInstall, {{{a, "x"}, TOVInstallScope::isUser}}, gBox->Fonts);
    QCOMPARE(Values(result.Lines), QString("1"));
    QCOMPARE(seen.Commands.value(0).Arguments.value(1), TOVInstallJob::BlockName(tick + 1));
    QVERIFY(BlockExists(TOVInstallJob::BlockName(tick)));
    QCOMPARE(other->Read().value_or(QByteArray()), QByteArray("kept"));
}

void TestGlyphdropRunner::nothingAnswered_data() {
    QTest::addColumn<QString>("glyphdrop"); // script body; "" none, "-x" not executable
    QTest::addColumn<bool>("started");
    QTest::newRow("missing") << "" << false;
    QTest::newRow("not executable") << "-x" << false;
    QTest::newRow("crashes") << "kill -SEGV $$" << true;
    QTest::newRow("leaves the block as it was") << "exit 0" << true;
    QTest::newRow("elevation refused") << "exit 126" << true;
}

// The window comes back, every line keeps its value, nothing is logged, the block is gone.
void TestGlyphdropRunner::nothingAnswered() {
    QFETCH(QString, glyphdrop);
    QFETCH(bool, started);
    const QString program = gBox->MakeDir(QString("stand-in %1").arg(QTest::currentDataTag()));
    if (glyphdrop == "-x")
        QVERIFY(!gBox->Script(QFileInfo(program).fileName() + "/glyphdrop", "exit 0").isEmpty() &&
                QFile::setPermissions(program + "/glyphdrop", QFileDevice::ReadOwner));
    else if (!glyphdrop.isEmpty())
        gBox->Script(QFileInfo(program).fileName() + "/glyphdrop", glyphdrop);
    const QString a = gBox->Copy(DejaVu + "/DejaVuSans.ttf", "src/DejaVuSans.ttf");

    const qint64 tick = UniqueTick();
    TSeen seen;
    TOVGlyphdropRunner runner = NewRunner(program, &FWindow, seen, tick);
    const TOVGlyphdropResult result =
        runner.Run(TOVJobVerb::jvInstall,
                   {{{a, "DejaVu Sans (TrueType)"}, TOVInstallScope::isUser}}, gBox->Fonts);

    QCOMPARE(result.Started, started);
    // A run that did not start says why; one that started says nothing of the kind.
    QCOMPARE(result.StartError.isEmpty(), started);
    QCOMPARE(Values(result.Lines), QString("DejaVu Sans (TrueType)"));
    QVERIFY(FWindow.isEnabled());
    QVERIFY(!BlockExists(TOVInstallJob::BlockName(tick)));
    QStringList log;
    QCOMPARE(OVLogInstallResults(log, result.Lines, gBox->Fonts), 0);
    QVERIFY(log.isEmpty());
    QVERIFY(Entries(gBox->Fonts).isEmpty());
}

// Quitting while glyphdrop runs ends the event loops, but not the wait: the block is
// read and removed only once glyphdrop has ended.
void TestGlyphdropRunner::quitWaitsForGlyphdrop() {
    const QString marker = gBox->Path("ended");
    const QString program = gBox->MakeDir("slow");
    gBox->Script("slow/glyphdrop", "sleep 1\ntouch '" + marker + "'");
    TSeen seen;
    TOVGlyphdropRunner runner = NewRunner(program, &FWindow, seen);
    runner.OnStarted = [](const TOVGlyphdropCommand &) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    const QString a = gBox->Copy(DejaVu + "/DejaVuSans.ttf", "src/DejaVuSans.ttf");
    const TOVGlyphdropResult result =
        runner.Run(TOVJobVerb::jvInstall, {{{a, "x"}, TOVInstallScope::isUser}}, gBox->Fonts);
    QVERIFY(result.Started);
    QVERIFY(QFileInfo::exists(marker));
    QVERIFY(!runner.IsRunning());
}

int main(int argc, char *argv[]) {
    // glyphdrop inherits this process's sandbox; it is in place before anything reads it.
    TRunnerBox box;
    box.Apply();
    gBox = &box;
    QApplication app(argc, argv);
    TestGlyphdropRunner test;
    return QTest::qExec(&test, argc, argv);
}

#include "support/sandbox.h"
#include "tst_glyphdroprunner.moc"
