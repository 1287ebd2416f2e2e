// Saving every data file onto a full disk: a tmpfs of a few KiB in a private mount
// namespace, filled up after the files were first written. Each save must fail naming
// its file and leave the old file whole; once there is room again, saving works.

#include "app/library/libraryxml.h"
#include "app/library/orvelfontdata.h"
#include "app/settings/setting.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "library/testchild.h"
#include "support/expectthrow.h"
#include "support/testdir.h"
#include "support/tmpfs.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QByteArray ReadAll(const QString &Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Writes a file that takes every byte still free.
bool FillUp(const QString &Path) {
    QFile Filler(Path);
    if (!Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray Block(4096, 'x');
    while (Filler.write(Block) == Block.size()) {
    }
    return Filler.error() == QFileDevice::ResourceError;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void failedSavesKeepOldFiles();
};

void TestFullDisk::failedSavesKeepOldFiles() {
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TTestDir Dir;
    const QString Data = Dir.MakeDir(QStringLiteral("data"));
    TTmpfs Disk(Data, "size=64k,mode=0755");
    if (!Disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(Disk.Error())));

    // The files as a first run and a first install leave them.
    TOrvelFontSetting Settings;
    Settings.LoadFromFolder(Data);
    TOVOrvelFontLibrary Library;
    Library.Load(QDir(Data).filePath(OVLibraryXml::FileName));
    QVERIFY(Library.Save());
    const QString Log = QDir(Data).filePath(QStringLiteral("install.log"));
    OVAppendLogFile(Log, {QStringLiteral("Installed - A (/a.ttf)")});
    const QStringList Files{Settings.FileName, TOrvelFontSetting::SamplesPath(Settings.FileName),
                            Library.GetFileName(), Log};
    QList<QByteArray> Old;
    for (const QString &File : Files) {
        Old << ReadAll(File);
        QVERIFY2(!Old.last().isEmpty(), qPrintable(File));
    }

    QVERIFY(FillUp(QDir(Data).filePath(QStringLiteral("filler"))));
    Settings.Top = -20;
    Settings.Samples.prepend(QStringLiteral("a new sample"));
    Library.AddGroup(QStringLiteral("New group"));

    OV_CATCH(E, EOVFileError, Settings.Save());
    QCOMPARE(E->FileName, Settings.FileName);
    QVERIFY2(E->Message.contains(QLatin1String("No space left on device")), qPrintable(E->Message));
    QVERIFY(!Library.Save());
    QVERIFY2(Library.LastError().contains(Library.GetFileName()), qPrintable(Library.LastError()));
    QVERIFY2(Library.LastError().contains(QLatin1String("No space left on device")),
             qPrintable(Library.LastError()));
    try {
        OVAppendLogFile(Log, {QStringLiteral("Installed - B (/b.ttf)")});
        QFAIL("the log append reported success on a full disk");
    } catch (const EOVFileError &E) {
        QCOMPARE(E.FileName, Log);
    }

    for (int i = 0; i < Files.size(); ++i)
        QCOMPARE(ReadAll(Files[i]), Old[i]);
    // No half-written temporary file is left behind either.
    QCOMPARE(QDir(Data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             Files.size() + 1);

    // With room again, the same objects save what they hold.
    QVERIFY(QFile::remove(QDir(Data).filePath(QStringLiteral("filler"))));
    Settings.Save();
    QVERIFY(Library.Save());
    TOrvelFontSetting Reloaded;
    Reloaded.Load(Settings.FileName);
    QCOMPARE(Reloaded.Top, -20);
    QCOMPARE(Reloaded.Samples.first(), QStringLiteral("a new sample"));
    TOVOrvelFontLibrary Again;
    QVERIFY(Again.Load(Library.GetFileName()));
    QVERIFY(!Again.FindGroup(QStringLiteral("New group")).isNull());
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
