// The single-instance channel: where it may live when the user has no runtime folder,
// and that a listener of another user is never believed. Cases that need another user
// run only as root (as CI does) and are skipped otherwise.

#include "app/singleinstance.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// A listener on Path that runs as another user and answers every request "OK", in a
// child process: it binds as root (the folder is root's own), becomes Nobody, and only
// then listens, so the credentials a client sees are Nobody's. Returns the child's id
// once it listens, or -1.
pid_t StartForeignListener(const QByteArray &Path) {
    int Ready[2];
    if (::pipe(Ready) != 0)
        return -1;
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::alarm(20); // never outlives a broken test
        ::close(Ready[0]);
        const int Server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::strncpy(Address.sun_path, Path.constData(), sizeof Address.sun_path - 1);
        if (Server < 0 || ::bind(Server, reinterpret_cast<sockaddr *>(&Address), sizeof Address) ||
            ::setgid(Nobody) || ::setuid(Nobody) || ::listen(Server, 4))
            ::_exit(1);
        (void)!::write(Ready[1], "1", 1);
        for (;;) {
            const int Peer = ::accept(Server, nullptr, nullptr);
            if (Peer < 0)
                ::_exit(0);
            (void)!::write(Peer, "OK\n", 3);
            ::close(Peer);
        }
    }
    ::close(Ready[1]);
    char Byte = 0;
    const bool Listening = Child > 0 && ::read(Ready[0], &Byte, 1) == 1;
    ::close(Ready[0]);
    if (!Listening && Child > 0) {
        ::kill(Child, SIGKILL);
        ::waitpid(Child, nullptr, 0);
        return -1;
    }
    return Child;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDir> FTemp;
    QByteArray FOriginalTemp = qgetenv("TMPDIR");

    QString FallbackFolder() const {
        return FTemp->Path(QStringLiteral("orvelfont-%1").arg(::getuid()));
    }

private slots:
    void init() {
        // No runtime folder: the channel goes to a temporary folder of the case's own.
        qputenv("TMPDIR", FOriginalTemp);
        FTemp = std::make_unique<TTestDir>();
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", FTemp->Path().toLocal8Bit());
    }

    void cleanup() {
        qputenv("TMPDIR", FOriginalTemp);
        FTemp.reset();
    }

    void fallbackFolderIsMadePrivate() {
        TOVSingleInstance Instance(QStringLiteral("Test"));
        QCOMPARE(Instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        QCOMPARE(QFileInfo(Instance.ChannelPath()).path(), FallbackFolder());
        struct stat St {};
        QCOMPARE(::lstat(QFile::encodeName(FallbackFolder()).constData(), &St), 0);
        QCOMPARE(St.st_mode & 07777, mode_t(0700));
        QCOMPARE(St.st_uid, ::getuid());
        // A second start of the same user is answered through it.
        TOVSingleInstance Second(QStringLiteral("Test"));
        bool Restored = false;
        connect(&Instance, &TOVSingleInstance::RestoreRequested, this, [&] { Restored = true; });
        // The first answers from the event loop, which the second's wait does not run:
        // the second reports it busy, the first still hears the request.
        QCOMPARE(Second.Acquire(200), TOVSingleInstance::TAcquireResult::arOtherBusy);
        QTRY_VERIFY(Restored);
    }

    void folderOthersCouldUseIsRefused_data() {
        QTest::addColumn<QString>("Kind");
        QTest::newRow("open to the group") << "mode 0750";
        QTest::newRow("open to everyone") << "mode 0777";
        QTest::newRow("another user's") << "owner";
        QTest::newRow("a link to a private folder") << "link";
        QTest::newRow("a file") << "file";
    }

    void folderOthersCouldUseIsRefused() {
        QFETCH(QString, Kind);
        const QString Folder = FallbackFolder();
        const QByteArray Native = QFile::encodeName(Folder);
        if (Kind == QLatin1String("mode 0750") || Kind == QLatin1String("mode 0777")) {
            QVERIFY(QDir().mkdir(Folder));
            QCOMPARE(::chmod(Native.constData(), Kind.endsWith(u'0') ? 0750 : 0777), 0);
        } else if (Kind == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("needs root to give the folder to another user");
            QVERIFY(QDir().mkdir(Folder));
            QCOMPARE(::chmod(Native.constData(), 0700), 0);
            QCOMPARE(::chown(Native.constData(), Nobody, Nobody), 0);
        } else if (Kind == QLatin1String("link")) {
            const QString Private = FTemp->MakeDir(QStringLiteral("private"));
            QCOMPARE(::chmod(QFile::encodeName(Private).constData(), 0700), 0);
            QVERIFY(QFile::link(Private, Folder));
        } else {
            FTemp->Write(QFileInfo(Folder).fileName(), "not a folder");
        }
        struct stat Before {};
        QCOMPARE(::lstat(Native.constData(), &Before), 0);

        TOVSingleInstance Instance(QStringLiteral("Test"));
        QCOMPARE(Instance.Acquire(), TOVSingleInstance::TAcquireResult::arUnguarded);
        QVERIFY(Instance.ChannelPath().isEmpty());
        QVERIFY2(Instance.Problem().startsWith(Folder), qPrintable(Instance.Problem()));
        // Left as it was: nothing made inside, nothing mended.
        struct stat After {};
        QCOMPARE(::lstat(Native.constData(), &After), 0);
        QCOMPARE(After.st_mode, Before.st_mode);
        QCOMPARE(After.st_uid, Before.st_uid);
        if (Kind != QLatin1String("file"))
            QVERIFY(QDir(Folder)
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                        .isEmpty());
    }

    void listenerOfAnotherUserIsNotBelieved() {
        if (::geteuid() != 0)
            QSKIP("needs root to run a listener as another user");
        // The user's own runtime folder, where only root could have put another's socket.
        const QString Runtime = FTemp->MakeDir(QStringLiteral("runtime"));
        QCOMPARE(::chmod(QFile::encodeName(Runtime).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", Runtime.toLocal8Bit());
        const QString Path = Runtime + QStringLiteral("/Test.socket");
        const pid_t Foreign = StartForeignListener(QFile::encodeName(Path));
        QVERIFY(Foreign > 0);
        const auto Stop = qScopeGuard([Foreign] {
            ::kill(Foreign, SIGKILL);
            ::waitpid(Foreign, nullptr, 0);
        });
        {
            // It does answer "OK" to anyone who asks.
            QLocalSocket Probe;
            Probe.connectToServer(Path);
            QVERIFY(Probe.waitForConnected(2000));
            QVERIFY(Probe.waitForReadyRead(2000));
            QCOMPARE(Probe.readLine(), QByteArray("OK\n"));
        }
        TOVSingleInstance Instance(QStringLiteral("Test"));
        QCOMPARE(Instance.Acquire(2000), TOVSingleInstance::TAcquireResult::arFirst);
        QVERIFY(Instance.IsListening());
        QCOMPARE(Instance.ChannelPath(), Path);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
