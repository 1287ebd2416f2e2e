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
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    TTestDir dir;
    const QString data = dir.MakeDir(QStringLiteral("data"));
    TTmpfs disk(data, "size=64k,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));

    // The files as a first run and a first install leave them.
    TOrvelFontSetting settings;
    settings.LoadFromFolder(data);
    TOVOrvelFontLibrary library;
    library.Load(QDir(data).filePath(OVLibraryXml::FileName));
    QVERIFY(library.Save());
    const QString log = QDir(data).filePath(QStringLiteral("install.log"));
    OVAppendLogFile(log, {QStringLiteral("Installed - A (/a.ttf)")});
    const QStringList files{settings.FileName, TOrvelFontSetting::SamplesPath(settings.FileName),
                            library.GetFileName(), log};
    QList<QByteArray> old;
    for (const QString &file : files) {
        old << ReadAll(file);
        QVERIFY2(!old.last().isEmpty(), qPrintable(file));
    }

    QVERIFY(FillDisk(QDir(data).filePath(QStringLiteral("filler"))));
    settings.Top = -20;
    settings.Samples.prepend(QStringLiteral("a new sample"));
    library.AddGroup(QStringLiteral("New group"));

    OV_CATCH(E, EOVFileError, settings.Save());
    QCOMPARE(E->FileName, settings.FileName);
    QVERIFY2(E->Message.contains(QLatin1String("No space left on device")), qPrintable(E->Message));
    QVERIFY(!library.Save());
    QVERIFY2(library.LastError().contains(library.GetFileName()), qPrintable(library.LastError()));
    QVERIFY2(library.LastError().contains(QLatin1String("No space left on device")),
             qPrintable(library.LastError()));
    try {
        OVAppendLogFile(log, {QStringLiteral("Installed - B (/b.ttf)")});
        QFAIL("the log append reported success on a full disk");
    } catch (const EOVFileError &e) {
        QCOMPARE(e.FileName, log);
    }

    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(ReadAll(files[i]), old[i]);
    // No half-written temporary file is left behind either.
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             files.size() + 1);

    // With room again, the same objects save what they hold.
    QVERIFY(QFile::remove(QDir(data).filePath(QStringLiteral("filler"))));
    settings.Save();
    QVERIFY(library.Save());
    TOrvelFontSetting reloaded;
    reloaded.Load(settings.FileName);
    QCOMPARE(reloaded.Top, -20);
    QCOMPARE(reloaded.Samples.first(), QStringLiteral("a new sample"));
    TOVOrvelFontLibrary again;
    QVERIFY(again.Load(library.GetFileName()));
    QVERIFY(!again.FindGroup(QStringLiteral("New group")).isNull());
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
