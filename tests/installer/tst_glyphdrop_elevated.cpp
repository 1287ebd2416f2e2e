// glyphdrop elevated, as pkexec starts it: root, with PKEXEC_UID naming an unprivileged
// caller. It may do for the caller only what the caller could do, and register fonts in
// the system fonts folder besides.
//
// The suite runs as root inside a private mount namespace: it starts itself again
// through "unshare -m" with empty tmpfs over the system fonts folder, /etc/fonts/conf.d
// and fontconfig's system cache, so nothing of the machine changes. Without root or
// without the right to make a namespace every test is skipped.

#include "fontlib/fontfile.h"
#include "glyphdroprun.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SystemFonts = QStringLiteral("/usr/local/share/fonts");
const QString SystemConfD = QStringLiteral("/etc/fonts/conf.d");
const QString SystemCache = QStringLiteral("/var/cache/fontconfig");
// What the tmpfs mounts of the namespace are called, so the suite knows them for its own.
const QString MountName = QStringLiteral("orvelfont-test");
const QByteArray InNamespace = "OV_TEST_IN_NAMESPACE";

constexpr uid_t Caller = 65534;   // "nobody" where it exists; no entry is needed
constexpr uid_t Stranger = 65533; // another unprivileged user

// The exit status of the namespace's shell when it could not mount what it needs.
constexpr int NoNamespace = 77;

// Runs this program again in a private mount namespace; its exit status, or -1 when no
// namespace can be had here.
int RunInNamespace(const QStringList &Arguments) {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return -1;
    const QString script =
        QStringLiteral(
            "mnt() { mount -t tmpfs -o mode=0755 %1 \"$1\" || exit %2; }\n"
            "if [ -d %3 ]; then mnt %3; else mnt /usr/local/share; mkdir %3 || exit %2; fi\n"
            "if [ -d %4 ]; then mnt %4; else mnt /etc/fonts; mkdir %4 || exit %2; fi\n"
            "if [ -d %5 ]; then mnt %5; fi\n"
            "%6=1 exec \"$0\" \"$@\"\n")
            .arg(MountName)
            .arg(NoNamespace)
            .arg(SystemFonts, SystemConfD, SystemCache, QString::fromLatin1(InNamespace));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-m"), QStringLiteral("sh"),
                                                       QStringLiteral("-c"), script} +
                                               Arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return 1;
    return child.exitCode() == NoNamespace ? -1 : child.exitCode();
}

bool IsOurMount(const QString &Folder) {
    const QStorageInfo storage(Folder);
    return storage.isValid() && storage.device() == MountName.toLatin1() &&
           storage.fileSystemType() == "tmpfs";
}

void EmptyFolder(const QString &Folder) {
    for (const QFileInfo &entry : QDir(Folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

bool Own(const QString &Path, uid_t User, mode_t Mode) {
    const QByteArray path = QFile::encodeName(Path);
    return lchown(path.constData(), User, User) == 0 && chmod(path.constData(), Mode) == 0;
}

// Every entry under the sandbox (but fontconfig's cache), the system fonts folder and
// /etc/fonts/conf.d: "path owner" and, for files, their size. Paths in the system
// folders begin with "%FONTS" and "%CONFD", the others are relative to the sandbox.
QStringList Snapshot(const TSandbox &Box) {
    QStringList entries;
    const auto walk = [&](const QString &Root, const QString &Shown) {
        QDirIterator it(Root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString relative = QDir(Root).relativeFilePath(path);
            if (Shown.isEmpty() && relative.startsWith(QStringLiteral("cache/")))
                continue; // fc-cache and fc-list write here
            relative = Shown.isEmpty() ? relative : Shown + u'/' + relative;
            struct stat st {};
            if (lstat(QFile::encodeName(path).constData(), &st) != 0)
                continue;
            QString entry = relative + u' ' + QString::number(st.st_uid);
            if (S_ISREG(st.st_mode))
                entry += u' ' + QString::number(qint64(st.st_size));
            entries << entry;
        }
    };
    walk(Box.Root(), QString());
    walk(SystemFonts, QStringLiteral("%FONTS"));
    walk(SystemConfD, QStringLiteral("%CONFD"));
    entries.sort();
    return entries;
}

QStringList Minus(const QStringList &A, const QStringList &B) {
    QStringList rest;
    for (const QString &a : A) {
        if (!B.contains(a))
            rest << a;
    }
    return rest;
}

} // namespace

class TestGlyphdropElevated : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void refused_data();
    void refused();
    void allowed_data();
    void allowed();
    void leaveAndInstallAgain();
    void blockShrunkDuringTheRun();
    void withoutDisplay();

private:
    // The world of one test: the caller's folders and fonts, root's folders and files,
    // and the system fonts folder with one font copied there and one registered in
    // place. "%FONTS" in Path stands for the system fonts folder.
    void BuildWorld(TSandbox &Box);
    QString Resolve(const TSandbox &Box, const QString &Path) const;
    QProcessEnvironment ElevatedEnvironment(const TSandbox &Box, const QString &PkexecUid) const;
    TRun RunElevated(const TSandbox &Box, const QString &Verb, const QString &Folder,
                     const QString &Source, uid_t BlockOwner = Caller,
                     const QString &PkexecUid = QString::number(Caller));
};

void TestGlyphdropElevated::initTestCase() {
    if (geteuid() != 0)
        QSKIP("glyphdrop runs elevated as root only; this test does not run as root");
    if (!qEnvironmentVariableIsSet(InNamespace.constData()))
        QSKIP("no private mount namespace can be made here (unshare -m and tmpfs mounts)");
    // Nothing is written as root outside the namespace's own empty folders.
    QVERIFY(IsOurMount(SystemFonts));
    QVERIFY(IsOurMount(SystemConfD));
    if (DejaVuSans().isEmpty() || DejaVuSerif().isEmpty())
        QSKIP("fonts-dejavu-core is not installed");
    QVERIFY(QFileInfo(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop")).isExecutable());
}

void TestGlyphdropElevated::init() {
    EmptyFolder(SystemFonts);
    EmptyFolder(SystemConfD);
}

void TestGlyphdropElevated::cleanupTestCase() {
    if (qEnvironmentVariableIsSet(InNamespace.constData()) && IsOurMount(SystemFonts))
        init();
}

void TestGlyphdropElevated::BuildWorld(TSandbox &Box) {
    // The sandbox is root's; the caller may look into it, and owns its own part.
    QVERIFY(Own(Box.Root(), 0, 0755));
    const QString src = Box.MakeDir(QStringLiteral("caller/src"));
    QVERIFY(!Box.Copy(DejaVuSans(), QStringLiteral("caller/src/Sans.ttf")).isEmpty());
    QVERIFY(
        !Box.Write(QStringLiteral("caller/src/Text.ttf"), "text under a font's name\n").isEmpty());
    QVERIFY(mkfifo(QFile::encodeName(src + QStringLiteral("/Fifo.ttf")).constData(), 0644) == 0);
    QFile huge(Box.Path(QStringLiteral("caller/src/Huge.ttf")));
    QFile sans(DejaVuSans());
    QVERIFY(huge.open(QIODevice::WriteOnly) && sans.open(QIODevice::ReadOnly));
    QVERIFY(huge.write(sans.read(4096)) == 4096 && huge.resize(OVMaxFontFileSize + 1));
    huge.close();
    Box.MakeDir(QStringLiteral("caller/backup"));
    Box.MakeDir(QStringLiteral("caller/data"));
    QDirIterator it(Box.Path(QStringLiteral("caller")),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    QVERIFY(Own(Box.Path(QStringLiteral("caller")), Caller, 0755));
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY(Own(path, Caller, it.fileInfo().isDir() ? 0755 : 0644));
    }
    QVERIFY(QFile::link(src, Box.Path(QStringLiteral("link"))));

    // Root's: a folder the caller may enter but not write, one it may not even enter
    // holding a font only root may read, and fonts of root's outside the fonts folder.
    Box.MakeDir(QStringLiteral("root/open"));
    QVERIFY(!Box.Copy(DejaVuSans(), QStringLiteral("root/secret/Sans.ttf")).isEmpty());
    QVERIFY(Own(Box.Path(QStringLiteral("root/secret/Sans.ttf")), 0, 0600));
    QVERIFY(Own(Box.Path(QStringLiteral("root/secret")), 0, 0700));
    QVERIFY(!Box.Copy(DejaVuSerif(), QStringLiteral("root/Owned.ttf")).isEmpty());
    QVERIFY(!Box.Copy(DejaVuSerif(), QStringLiteral("root/Alone.ttf")).isEmpty());

    QVERIFY(QFile::copy(DejaVuSerif(), SystemFonts + QStringLiteral("/System.ttf")));
    QVERIFY(QFile::link(Box.Path(QStringLiteral("root/Owned.ttf")),
                        SystemFonts + QStringLiteral("/Linked.ttf")));

    Box.WriteFontsConf({SystemFonts}, {SystemConfD});
    Box.MakeDir(QStringLiteral("cwd"));
}

QString TestGlyphdropElevated::Resolve(const TSandbox &Box, const QString &Path) const {
    if (Path.isEmpty() || Path == u"-")
        return Path;
    if (Path.startsWith(QStringLiteral("%FONTS")))
        return SystemFonts + Path.mid(6);
    return Box.Path(Path);
}

QProcessEnvironment TestGlyphdropElevated::ElevatedEnvironment(const TSandbox &Box,
                                                               const QString &PkexecUid) const {
    QProcessEnvironment env = Box.Environment();
    // As pkexec leaves it: root's HOME, the caller named by PKEXEC_UID. The caller's
    // data folder is given so that its trash lies in the sandbox.
    env.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
    env.insert(QStringLiteral("PKEXEC_UID"), PkexecUid);
    env.insert(QStringLiteral("XDG_DATA_HOME"), Box.Path(QStringLiteral("caller/data")));
    return env;
}

TRun TestGlyphdropElevated::RunElevated(const TSandbox &Box, const QString &Verb,
                                        const QString &Folder, const QString &Source,
                                        uid_t BlockOwner, const QString &PkexecUid) {
    const QByteArray block = OneLine(Resolve(Box, Source), QStringLiteral("A font")).Block();
    return RunGlyphdrop(ElevatedEnvironment(Box, PkexecUid), Box.Path(QStringLiteral("cwd")),
                        JobArgs(Verb, Resolve(Box, Folder)), block,
                        [BlockOwner](const QString &Name) {
                            Own(QStringLiteral("/dev/shm") + Name, BlockOwner, 0600);
                        });
}

// Each row asks for what the caller could not do itself: nothing changes anywhere, and
// the line gets "0" (or, for a block that is not the caller's, the block stays as it
// was).
void TestGlyphdropElevated::refused_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("source");
    QTest::addColumn<uint>("blockOwner");
    QTest::addColumn<QString>("pkexecUid");
    QTest::addColumn<QString>("result"); // empty: the block is untouched
    const auto row = [](const char *Name, const char *Verb, const char *Folder, const char *Source,
                        const char *Result, uid_t BlockOwner = Caller,
                        const QString &PkexecUid = QString::number(Caller)) {
        QTest::newRow(Name) << QString::fromLatin1(Verb) << QString::fromLatin1(Folder)
                            << QString::fromLatin1(Source) << uint(BlockOwner) << PkexecUid
                            << QString::fromLatin1(Result);
    };
    const char *sans = "caller/src/Sans.ttf";

    row("destination a root folder", "install", "root/open", sans, "0");
    row("destination the caller's own folder", "install", "caller/backup", sans, "0");
    row("in place", "install", "", sans, "0");
    row("source only root may read", "install", "%FONTS", "root/secret/Sans.ttf", "0");
    row("source through a parent-folder link", "install", "%FONTS", "link/Sans.ttf", "0");
    row("source not a font", "install", "%FONTS", "caller/src/Text.ttf", "0");
    row("source larger than any font", "install", "%FONTS", "caller/src/Huge.ttf", "0");
    row("source a FIFO", "install", "%FONTS", "caller/src/Fifo.ttf", "0");
    row("backup folder in a folder the caller cannot enter", "uninstall", "root/secret/backup",
        "%FONTS/System.ttf", "0");
    row("backup folder in a root folder", "uninstall", "root/open/backup", "%FONTS/System.ttf",
        "0");
    row("backup folder through a link", "uninstall", "link/backup", "%FONTS/System.ttf", "0");
    row("uninstall of root's font outside the fonts folder", "uninstall", "-", "root/Alone.ttf",
        "0");
    row("block of another user", "install", "%FONTS", sans, "", Stranger);
    row("caller not a user id", "install", "%FONTS", sans, "", Caller, QStringLiteral("nobody"));
}

void TestGlyphdropElevated::refused() {
    QFETCH(QString, verb);
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(uint, blockOwner);
    QFETCH(QString, pkexecUid);
    QFETCH(QString, result);

    TSandbox box;
    BuildWorld(box);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = Snapshot(box);
    const TRun run = RunElevated(box, verb, folder, source, blockOwner, pkexecUid);
    QVERIFY(run.Finished);
    QVERIFY(!run.Crashed);
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), result.isEmpty() ? QStringLiteral("A font") : result);
    QCOMPARE(Snapshot(box), before);
}

// What the caller may ask: the system fonts folder gets root's files, the caller's
// folders get files of the caller's, and fontconfig's list follows.
void TestGlyphdropElevated::allowed_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("appeared"); // "path owner[ size]", as Snapshot() has them
    QTest::addColumn<QStringList>("vanished");
    QTest::addColumn<QStringList>("listed"); // what fontconfig lists of the fonts folder

    const QString caller = QString::number(Caller);
    const QString serif = QString::number(QFileInfo(DejaVuSerif()).size());
    const QString sans = QString::number(QFileInfo(DejaVuSans()).size());
    const QString system = QStringLiteral("%FONTS/System.ttf 0 ") + serif;
    const QString linked = QStringLiteral("%FONTS/Linked.ttf 0");

    QTest::newRow("install into the fonts folder")
        << "install"
        << "%FONTS"
        << "caller/src/Sans.ttf"
        << "1" << QStringList{QStringLiteral("%FONTS/Sans.ttf 0 ") + sans} << QStringList{}
        << QStringList{"Linked.ttf", "Sans.ttf", "System.ttf"};
    QTest::newRow("uninstall into the caller's backup folder")
        << "uninstall"
        << "caller/backup"
        << "%FONTS/System.ttf"
        << "1" << QStringList{QStringLiteral("caller/backup/System.ttf %1 %2").arg(caller, serif)}
        << QStringList{system} << QStringList{"Linked.ttf"};
    QTest::newRow("uninstall into a backup folder made for the caller")
        << "uninstall"
        << "caller/new"
        << "%FONTS/System.ttf"
        << "1"
        << QStringList{QStringLiteral("caller/new ") + caller,
                       QStringLiteral("caller/new/System.ttf %1 %2").arg(caller, serif)}
        << QStringList{system} << QStringList{"Linked.ttf"};
    QTest::newRow("uninstall into the caller's trash")
        << "uninstall"
        << "-"
        << "%FONTS/System.ttf"
        << "1"
        << QStringList{QStringLiteral("caller/data/Trash ") + caller,
                       QStringLiteral("caller/data/Trash/files ") + caller,
                       QStringLiteral("caller/data/Trash/files/System.ttf %1 %2")
                           .arg(caller, serif),
                       QStringLiteral("caller/data/Trash/info ") + caller,
                       QStringLiteral("caller/data/Trash/info/System.ttf.trashinfo ") + caller}
        << QStringList{system} << QStringList{"Linked.ttf"};
    QTest::newRow("uninstall leaving the file in the fonts folder")
        << "uninstall"
        << ""
        << "%FONTS/System.ttf"
        << "1" << QStringList{QStringLiteral("%CONFD/90-orvelfont-rejected.conf 0")}
        << QStringList{} << QStringList{"Linked.ttf"};
    QTest::newRow("uninstall of root's font registered in place, leaving it")
        << "uninstall"
        << ""
        << "root/Owned.ttf"
        << "1" << QStringList{} << QStringList{linked} << QStringList{"System.ttf"};
    // The registration is the system's to remove, the file root's to keep.
    QTest::newRow("uninstall of root's font registered in place, its file kept")
        << "uninstall"
        << "caller/backup"
        << "root/Owned.ttf"
        << "2" << QStringList{} << QStringList{linked} << QStringList{"System.ttf"};
}

void TestGlyphdropElevated::allowed() {
    QFETCH(QString, verb);
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(QString, result);
    QFETCH(QStringList, appeared);
    QFETCH(QStringList, vanished);
    QFETCH(QStringList, listed);

    TSandbox box;
    BuildWorld(box);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = Snapshot(box);
    const TRun run = RunElevated(box, verb, folder, source);
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), result);
    const QStringList after = Snapshot(box);
    // Sizes of what appeared are not known for every entry: compare what is given.
    QStringList newEntries = Minus(after, before);
    for (QString &entry : newEntries) {
        for (const QString &wanted : appeared) {
            if (entry.startsWith(wanted + u' '))
                entry = wanted;
        }
    }
    QCOMPARE(newEntries, appeared);
    QCOMPARE(Minus(before, after), vanished);
    QStringList fcList;
    for (const QString &file : box.FcList())
        fcList << QFileInfo(file).fileName();
    fcList.sort();
    QCOMPARE(fcList, listed);
}

// A font left in the system fonts folder by an uninstall is out of fontconfig's list
// through the system-wide list of rejected fonts; installing it again puts it back.
void TestGlyphdropElevated::leaveAndInstallAgain() {
    TSandbox box;
    BuildWorld(box);
    if (QTest::currentTestFailed())
        return;
    const QString system = SystemFonts + QStringLiteral("/System.ttf");
    const QString list = SystemConfD + QStringLiteral("/90-orvelfont-rejected.conf");

    TRun run = RunElevated(box, QStringLiteral("uninstall"), QString(),
                           QStringLiteral("%FONTS/System.ttf"));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    QVERIFY(!box.FcList().contains(system));
    QVERIFY(QFileInfo(list).isFile());

    run = RunElevated(box, QStringLiteral("install"), QStringLiteral("%FONTS"),
                      QStringLiteral("%FONTS/System.ttf"));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    QVERIFY(box.FcList().contains(system));
    QVERIFY(!QFileInfo::exists(list));
}

// The caller may shrink its block while glyphdrop runs; the results then do not fit, and
// glyphdrop ends normally without writing them (a mapping of the block would kill it).
// A stand-in for fc-cache, which runs after the last line and before the results go
// back, shrinks the block to nothing.
void TestGlyphdropElevated::blockShrunkDuringTheRun() {
    TSandbox box;
    BuildWorld(box);
    if (QTest::currentTestFailed())
        return;
    const QString nameFile = box.Path(QStringLiteral("block-name"));
    const QString fake =
        box.Write(QStringLiteral("fc-cache"),
                  QStringLiteral("#!/bin/sh\ntruncate -s 0 \"/dev/shm$(cat '%1')\"\n")
                      .arg(nameFile)
                      .toUtf8());
    QVERIFY(Own(fake, 0, 0755));
    const QString fcCache = QStringLiteral("/usr/bin/fc-cache");
    QVERIFY(QFileInfo(fcCache).isExecutable());
    QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), fake, fcCache}),
             0);
    const auto unmount =
        qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {fcCache}); });

    const QByteArray block =
        OneLine(box.Path(QStringLiteral("caller/src/Sans.ttf")), QStringLiteral("A font")).Block();
    const TRun run = RunGlyphdrop(
        ElevatedEnvironment(box, QString::number(Caller)), box.Path(QStringLiteral("cwd")),
        JobArgs(QStringLiteral("install"), SystemFonts), block, [&](const QString &Name) {
            Own(QStringLiteral("/dev/shm") + Name, Caller, 0600);
            QFile file(nameFile);
            if (file.open(QIODevice::WriteOnly))
                file.write(QFile::encodeName(Name));
        });
    QVERIFY(run.Finished);
    QVERIFY(!run.Crashed);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Block, QByteArray()); // shrunk to nothing, and not grown again
    QVERIFY(IsPlainFile(SystemFonts + QStringLiteral("/Sans.ttf")));
}

// pkexec clears DISPLAY (unless the program's action keeps it): glyphdrop elevated does
// the job without a window.
void TestGlyphdropElevated::withoutDisplay() {
    TSandbox box;
    BuildWorld(box);
    if (QTest::currentTestFailed())
        return;
    QProcessEnvironment env = ElevatedEnvironment(box, QString::number(Caller));
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    const TRun run = RunGlyphdrop(
        env, box.Path(QStringLiteral("cwd")), JobArgs(QStringLiteral("install"), SystemFonts),
        OneLine(box.Path(QStringLiteral("caller/src/Sans.ttf")), QStringLiteral("A font")).Block(),
        [](const QString &Name) { Own(QStringLiteral("/dev/shm") + Name, Caller, 0600); });
    QVERIFY(run.Finished);
    QVERIFY(!run.Crashed);
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    QVERIFY(box.FcList().contains(SystemFonts + QStringLiteral("/Sans.ttf")));
}

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet(InNamespace.constData())) {
        const int status = RunInNamespace(QCoreApplication::arguments());
        if (status >= 0)
            return status;
    }
    TestGlyphdropElevated test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glyphdrop_elevated.moc"
