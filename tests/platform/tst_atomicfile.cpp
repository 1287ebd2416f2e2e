// The atomic writer on its own: a full disk (a small tmpfs in a private mount namespace)
// leaves the old file byte for byte, or no file where there was none, says why and leaves
// nothing of the attempt behind; and a name of the longest length a file system allows
// is written (the temporary name beside it must fit too). What stands at the path before
// (a link, a folder, a file's permissions) is tested with the data files that use it.

#include "library/testchild.h"
#include "platform/atomicfile.h"
#include "support/testdir.h"
#include "support/tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void fullDisk_data();
    void fullDisk();
    void longestName();
};

void TestAtomicFile::fullDisk_data() {
    QTest::addColumn<bool>("old"); // a file stands there before
    QTest::newRow("over an old file") << true;
    QTest::newRow("a new file") << false;
}

void TestAtomicFile::fullDisk() {
    QFETCH(bool, old);
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TTestDir dir;
    const QString folder = dir.MakeDir(QStringLiteral("disk"));
    TTmpfs disk(folder, "size=64k,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));
    const QString file = folder + QStringLiteral("/library.xml");
    if (old)
        QVERIFY(OVWriteFileAtomically(file, "old content").Ok());
    QVERIFY(FillDisk(folder + QStringLiteral("/filler")));
    const QStringList before = FolderEntries(folder);

    const TOVWriteResult result = OVWriteFileAtomically(file, QByteArray(32 * 1024, 'n'));

    QVERIFY(!result.Ok());
    QVERIFY2(result.Error.contains(QStringLiteral("No space left on device")),
             qPrintable(result.Error));
    QCOMPARE(ReadTestFile(file), old ? QByteArray("old content") : QByteArray("<none>"));
    QCOMPARE(FolderEntries(folder), before);
}

// 255 bytes is the most a name may have: the temporary file beside it is named within
// that too.
void TestAtomicFile::longestName() {
    TTestDir dir;
    const QString name = QString(85, u'한'); // three bytes each in UTF-8
    QCOMPARE(QFile::encodeName(name).size(), 255);
    const QString file = dir.Path(name);
    for (const QByteArray &content : {QByteArray("first"), QByteArray("second")}) {
        const TOVWriteResult result = OVWriteFileAtomically(file, content);
        QVERIFY2(result.Ok(), qPrintable(result.Error));
        QCOMPARE(ReadTestFile(file), content);
    }
    QCOMPARE(FolderEntries(dir.Path()), QStringList{name});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
