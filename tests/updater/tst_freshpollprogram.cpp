// The real freshpoll program, copied into a throw-away program folder with its language
// files: command lines it must refuse before asking anything, tester mode, an
// up-to-date release that ends it silently, and a newer one that keeps its window open.

#include "testhttpserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString UpdatePath = u"/update/orvelfont.update"_qs;
const QByteArray Current = "OVUPDATEINFO1\r\n201005161430\r\n2.5.2.1120\r\n";
const QByteArray Newer = "OVUPDATEINFO1\r\n201105161430\r\n2.6.0.1200\r\n";

} // namespace

class TestFreshpollProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();

private:
    QTemporaryDir FFolder;
    QString FProgram;
};

void TestFreshpollProgram::initTestCase() {
    const QString built = QStringLiteral(OV_PROGRAM_DIR) + u"/freshpoll"_qs;
    QVERIFY2(QFile::exists(built), qPrintable(built));
    FProgram = FFolder.filePath(u"freshpoll"_qs);
    QVERIFY(QFile::copy(built, FProgram));
    QVERIFY(QDir().mkpath(FFolder.filePath(u"lang"_qs)));
    for (const QString &name : {u"English.uclang"_qs, u"한글.uclang"_qs})
        QVERIFY(QFile::copy(QStringLiteral(OV_PROGRAM_DIR) + u"/lang/"_qs + name,
                            FFolder.filePath(u"lang/"_qs + name)));
}

void TestFreshpollProgram::run_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("arguments"); // {url} is the update file's address
    QTest::addColumn<bool>("tester");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<bool>("stays");
    const QStringList five{u"OrvelFont"_qs, u"201005161430"_qs, u"2.5.2.1120"_qs, u"{url}"_qs,
                           u"한글"_qs};
    QTest::newRow("four arguments") << Newer << five.mid(0, 4) << false << QStringList() << false;
    QTest::newRow("seven arguments")
        << Newer << (five + QStringList{u"showupdatemsg"_qs, u"-style"_qs}) << false
        << QStringList() << false;
    QTest::newRow("Qt's own option counts as an argument")
        << Newer << (five.mid(0, 4) + QStringList{u"-reverse"_qs}) << false
        << QStringList{UpdatePath} << true;
    QTest::newRow("up to date") << Current << five << false << QStringList{UpdatePath} << false;
    QTest::newRow("tester mode") << Current << five << true << QStringList{UpdatePath + u".test"_qs}
                                 << false;
    QTest::newRow("newer") << Newer << five << false << QStringList{UpdatePath} << true;
}

void TestFreshpollProgram::run() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, arguments);
    QFETCH(bool, tester);
    QFETCH(QStringList, requested);
    QFETCH(bool, stays);
    const QString marker = FFolder.filePath(u"tester.id"_qs);
    QFile::remove(marker);
    if (tester) {
        QFile file(marker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TTestHttpServer server;
    QVERIFY(server.Start());
    server.Answer(UpdatePath, TTestHttpServer::Ok(body));
    server.Answer(UpdatePath + u".test"_qs, TTestHttpServer::Ok(body));
    arguments.replaceInStrings(u"{url}"_qs, server.Url(UpdatePath));

    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(FProgram, arguments);
    QVERIFY(process.waitForStarted());
    if (stays) {
        // The window is up once the file has been read; the program then waits for the user.
        QTRY_COMPARE_WITH_TIMEOUT(server.Requests, requested, 20000);
        QVERIFY(!finished.wait(1000));
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(finished.wait(20000));
        return;
    }
    // The server is served by this test's event loop, so wait in one.
    QVERIFY(finished.wait(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    server.Requests.removeDuplicates();
    QCOMPARE(server.Requests, requested);
}

QTEST_GUILESS_MAIN(TestFreshpollProgram)
#include "tst_freshpollprogram.moc"
