// Writing a data file whole: what stood at its path before (a file with its own
// permissions, a link, a folder) is kept or refused as a user would expect.

#include "fontlib/textfile.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray ReadBytes(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class TBefore { bNothing, bFile0600, bLinkToFile, bDanglingLink, bFolder };

} // namespace

Q_DECLARE_METATYPE(TBefore)

class TestDataFile : public QObject {
    Q_OBJECT

private slots:
    void saveReplacesWhatStandsThere_data();
    void saveReplacesWhatStandsThere();
};

void TestDataFile::saveReplacesWhatStandsThere_data() {
    QTest::addColumn<TBefore>("before");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("linkKept"); // the link stays and its target has the bytes
    QTest::addColumn<int>("mode");      // permission bits afterwards, -1: 0666 less umask
    QTest::newRow("new file") << TBefore::bNothing << true << false << -1;
    QTest::newRow("private file stays private") << TBefore::bFile0600 << true << false << 0600;
    QTest::newRow("link to a file: the file is written")
        << TBefore::bLinkToFile << true << true << 0640;
    QTest::newRow("dangling link: replaced by the file")
        << TBefore::bDanglingLink << true << false << -1;
    QTest::newRow("folder: refused") << TBefore::bFolder << false << false << 0;
}

void TestDataFile::saveReplacesWhatStandsThere() {
    QFETCH(TBefore, before);
    QFETCH(bool, saved);
    QFETCH(bool, linkKept);
    QFETCH(int, mode);
    TTestDir dir;
    const QString path = dir.Path("orvelfont.ini");
    const QString target = dir.Path("elsewhere/real.ini");
    switch (before) {
    case TBefore::bNothing:
        break;
    case TBefore::bFile0600:
        dir.Write("orvelfont.ini", "old");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case TBefore::bLinkToFile:
        dir.Write("elsewhere/real.ini", "old");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(QFile::link(target, path));
        break;
    case TBefore::bDanglingLink:
        QVERIFY(QFile::link(dir.Path("nowhere/real.ini"), path));
        break;
    case TBefore::bFolder:
        dir.MakeDir("orvelfont.ini");
        break;
    }
    const QByteArray bytes = "new content\r\n";
    try {
        OVSaveFileBytes(path, bytes);
        QVERIFY(saved);
    } catch (const EOVFileError &e) {
        QVERIFY2(!saved, e.what());
        QCOMPARE(e.FileName, path);
        QVERIFY2(e.Message.contains("Is a directory"), qPrintable(e.Message));
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(QFileInfo(path).isSymLink(), linkKept);
    const QString written = linkKept ? target : path;
    if (linkKept)
        QCOMPARE(ReadBytes(target), bytes);
    if (mode < 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~int(mask);
    }
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(written).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), mode);
    // Nothing of the write is left beside the file.
    QCOMPARE(QDir(QFileInfo(written).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
