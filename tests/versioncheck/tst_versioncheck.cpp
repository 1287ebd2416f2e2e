// The main program's start of freshpoll: its arguments, the update address and its
// override, and a real detached start of a stand-in that writes down what it was given.

#include "app/versioncheck/versioncheck.h"
#include "support/testdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void startsDetached();
    void missingProgramIsNoError();
};

void TestVersionCheck::arguments_data() {
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("override"); // OV_UPDATE_URL; empty: unset
    QTest::addColumn<QStringList>("expected");
    const QStringList release{u"OrvelFont"_qs, u"201005161430"_qs, u"2.5.2.1120"_qs};
    const QString local = u"http://127.0.0.1:8/u"_qs;
    QTest::newRow("from the menu") << false << u"한글"_qs << local.toLatin1()
                                   << release + QStringList{local, u"한글"_qs, u"showupdatemsg"_qs};
    QTest::newRow("at start-up") << true << u"english"_qs << local.toLatin1()
                                 << release + QStringList{local, u"english"_qs};
    QTest::newRow("no language yet")
        << true << QString() << local.toLatin1() << release + QStringList{local, QString()};
    QTest::newRow("built-in address")
        << true << u"english"_qs << QByteArray()
        << release +
               QStringList{u"https://orvelfont.org/update/orvelfont.update"_qs, u"english"_qs};
}

void TestVersionCheck::arguments() {
    QFETCH(bool, silent);
    QFETCH(QString, language);
    QFETCH(QByteArray, override);
    QFETCH(QStringList, expected);
    const QByteArray saved = qgetenv(OVUpdateUrlVariable);
    const auto restore = qScopeGuard([&] { qputenv(OVUpdateUrlVariable, saved); });
    qputenv(OVUpdateUrlVariable, override);
    QCOMPARE(VersionCheckArguments(silent, language), expected);
}

void TestVersionCheck::startsDetached() {
    TTestDir dir;
    const QString out = dir.Path(u"args.txt"_qs);
    // Writes its arguments one per line, then a last line, so a half-written file is
    // never taken for the whole.
    const QString standIn = dir.Write(
        u"freshpoll"_qs, "#!/bin/sh\nprintf '%s\\n' \"$@\" end > \"" + QFile::encodeName(out) +
                             ".part\" && mv \"" + QFile::encodeName(out) + ".part\" \"" +
                             QFile::encodeName(out) + "\"\n");
    QVERIFY(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::ExeOwner));

    QVERIFY(StartVersionCheck(false, u"한글"_qs, standIn));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 20000);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, VersionCheckArguments(false, u"한글"_qs) + QStringList{u"end"_qs});
    QVERIFY(lines.contains(u"showupdatemsg"_qs));
}

void TestVersionCheck::missingProgramIsNoError() {
    TTestDir dir;
    QVERIFY(!StartVersionCheck(true, {}, dir.Path(u"freshpoll"_qs)));
    // The default is the program beside this one.
    QCOMPARE(OVFreshpollPath(), QCoreApplication::applicationDirPath() + u"/freshpoll"_qs);
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
