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
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20); // never outlives a broken test
        ::close(ready[0]);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, Path.constData(), sizeof address.sun_path - 1);
        if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) ||
            ::setgid(Nobody) || ::setuid(Nobody) || ::listen(server, 4))
            ::_exit(1);
        (void)!::write(ready[1], "1", 1);
        for (;;) {
            const int peer = ::accept(server, nullptr, nullptr);
            if (peer < 0)
                ::_exit(0);
            (void)!::write(peer, "OK\n", 3);
            ::close(peer);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    const bool listening = child > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!listening && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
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
        TOVSingleInstance instance(QStringLiteral("Test"));
        QCOMPARE(instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        QCOMPARE(QFileInfo(instance.ChannelPath()).path(), FallbackFolder());
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(FallbackFolder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QCOMPARE(st.st_uid, ::getuid());
        // A second start of the same user is answered through it.
        TOVSingleInstance second(QStringLiteral("Test"));
        bool restored = false;
        connect(&instance, &TOVSingleInstance::RestoreRequested, this, [&] { restored = true; });
        // The first answers from the event loop, which the second's wait does not run:
        // the second reports it busy, the first still hears the request.
        QCOMPARE(second.Acquire(200), TOVSingleInstance::TAcquireResult::arOtherBusy);
        QTRY_VERIFY(restored);
    }

    // What a second start hands over arrives whole: paths with blanks and letters past
    // ASCII, and both kinds of token.
    void requestCrossesTheChannel() {
        TOVSingleInstance instance(QStringLiteral("Test"));
        QCOMPARE(instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        QList<TOVInstanceRequest> heard;
        connect(&instance, &TOVSingleInstance::RestoreRequested, this,
                [&](const TOVInstanceRequest &Request) { heard << Request; });
        const TOVInstanceRequest sent{
            {QStringLiteral("/fonts/Noto Sans 한글.ttf"), QStringLiteral("/fonts/folder")},
            {QStringLiteral("wl-token-1"), QStringLiteral("launcher-3_TIME99")}};
        TOVSingleInstance second(QStringLiteral("Test"));
        // Answered from the event loop, which the second's wait does not run (see above).
        QCOMPARE(second.Acquire(200, sent), TOVSingleInstance::TAcquireResult::arOtherBusy);
        QTRY_COMPARE(heard.size(), 1);
        QCOMPARE(heard[0].Paths, sent.Paths);
        QCOMPARE(heard[0].Token, sent.Token);
    }

    // A request that is not one is not taken, nor answered; a token that cannot be one is
    // dropped and the request taken. Paths come cleaned.
    void requestsAreChecked_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<bool>("Taken");
        QTest::addColumn<QStringList>("Paths");
        const auto open = [](const QByteArray &Body) {
            return "ORVELFONT_OPEN " + QByteArray::number(Body.size()) + '\n' + Body;
        };
        QTest::newRow("the window alone")
            << QByteArray("ORVELFONT_RESTORE\n") << true << QStringList();
        QTest::newRow("cleaned") << open(QByteArrayLiteral("\0\0/a//b/../c.ttf\0")) << true
                                 << QStringList{"/a/c.ttf"};
        QTest::newRow("a token with a blank")
            << open(QByteArrayLiteral("a b\0\0/a.ttf\0")) << true << QStringList{"/a.ttf"};
        QTest::newRow("a relative path")
            << open(QByteArrayLiteral("\0\0a.ttf\0")) << false << QStringList();
        QTest::newRow("not UTF-8")
            << open(QByteArrayLiteral("\0\0/\xff.ttf\0")) << false << QStringList();
        QTest::newRow("no tokens") << open(QByteArrayLiteral("/a.ttf\0")) << false << QStringList();
        QTest::newRow("no closing NUL")
            << open(QByteArrayLiteral("\0\0/a.ttf")) << false << QStringList();
        QTest::newRow("too long a path")
            << open("\0\0/" + QByteArray(TOVSingleInstance::MaxPathBytes, 'a') + '\0') << false
            << QStringList();
        QTest::newRow("more than may come")
            << "ORVELFONT_OPEN " + QByteArray::number(TOVSingleInstance::MaxBody + 1) + '\n'
            << false << QStringList();
        QTest::newRow("a size that is none")
            << QByteArray("ORVELFONT_OPEN 1x\n\0") << false << QStringList();
        QTest::newRow("another message")
            << QByteArray("ORVELFONT_QUIT\n") << false << QStringList();
        QTest::newRow("a line without end") << QByteArray(100, 'O') << false << QStringList();
    }
    void requestsAreChecked() {
        QFETCH(QByteArray, Bytes);
        QFETCH(bool, Taken);
        QFETCH(QStringList, Paths);
        TOVSingleInstance instance(QStringLiteral("Test"));
        QCOMPARE(instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        QList<TOVInstanceRequest> heard;
        connect(&instance, &TOVSingleInstance::RestoreRequested, this,
                [&](const TOVInstanceRequest &Request) { heard << Request; });
        QLocalSocket peer;
        peer.connectToServer(instance.ChannelPath());
        QVERIFY(peer.waitForConnected(2000));
        peer.write(Bytes);
        QVERIFY(peer.waitForBytesWritten(2000));
        QTRY_VERIFY(peer.state() == QLocalSocket::UnconnectedState);
        QCOMPARE(peer.readAll(), Taken ? QByteArray("OK\n") : QByteArray());
        QCOMPARE(heard.size(), Taken ? 1 : 0);
        if (Taken) {
            QCOMPARE(heard[0].Paths, Paths);
            QVERIFY(heard[0].Token.IsEmpty());
        }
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
        const QString folder = FallbackFolder();
        const QByteArray native = QFile::encodeName(folder);
        if (Kind == QLatin1String("mode 0750") || Kind == QLatin1String("mode 0777")) {
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(::chmod(native.constData(), Kind.endsWith(u'0') ? 0750 : 0777), 0);
        } else if (Kind == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("needs root to give the folder to another user");
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(::chmod(native.constData(), 0700), 0);
            QCOMPARE(::chown(native.constData(), Nobody, Nobody), 0);
        } else if (Kind == QLatin1String("link")) {
            const QString privateFolder = FTemp->MakeDir(QStringLiteral("private"));
            QCOMPARE(::chmod(QFile::encodeName(privateFolder).constData(), 0700), 0);
            QVERIFY(QFile::link(privateFolder, folder));
        } else {
            FTemp->Write(QFileInfo(folder).fileName(), "not a folder");
        }
        struct stat before {};
        QCOMPARE(::lstat(native.constData(), &before), 0);

        TOVSingleInstance instance(QStringLiteral("Test"));
        QCOMPARE(instance.Acquire(), TOVSingleInstance::TAcquireResult::arUnguarded);
        QVERIFY(instance.ChannelPath().isEmpty());
        QVERIFY2(instance.Problem().startsWith(folder), qPrintable(instance.Problem()));
        // Left as it was: nothing made inside, nothing mended.
        struct stat after {};
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        if (Kind != QLatin1String("file"))
            QVERIFY(QDir(folder)
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                        .isEmpty());
    }

    void listenerOfAnotherUserIsNotBelieved() {
        if (::geteuid() != 0)
            QSKIP("needs root to run a listener as another user");
        // The user's own runtime folder, where only root could have put another's socket.
        const QString runtime = FTemp->MakeDir(QStringLiteral("runtime"));
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        const QString path = runtime + QStringLiteral("/Test.socket");
        const pid_t foreign = StartForeignListener(QFile::encodeName(path));
        QVERIFY(foreign > 0);
        const auto stop = qScopeGuard([foreign] {
            ::kill(foreign, SIGKILL);
            ::waitpid(foreign, nullptr, 0);
        });
        {
            // It does answer "OK" to anyone who asks.
            QLocalSocket probe;
            probe.connectToServer(path);
            QVERIFY(probe.waitForConnected(2000));
            QVERIFY(probe.waitForReadyRead(2000));
            QCOMPARE(probe.readLine(), QByteArray("OK\n"));
        }
        TOVSingleInstance instance(QStringLiteral("Test"));
        QCOMPARE(instance.Acquire(2000), TOVSingleInstance::TAcquireResult::arFirst);
        QVERIFY(instance.IsListening());
        QCOMPARE(instance.ChannelPath(), path);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
