// The fill on a folder that stops answering, as a network mount whose server went away:
// its listing or one of its reads never returns, and Cancel must end the fill all the
// same, with the window's events running meanwhile. The folder is a FUSE mount served by
// the suite (support/stuckmount.h) in a mount namespace of the suite's own; without root
// or /dev/fuse every test is skipped.

#include "app/fill/ovlibraryfill.h"
#include "app/library/orvelfontdata.h"
#include "fontlib/ovcachedreadahead.h"
#include "fontlib/ovfontreadahead.h"
#include "platform/atomicfile.h"
#include "support/sfntwriter.h"
#include "support/stuckmount.h"
#include "support/testdir.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

namespace {

QString gNamespaceProblem;

// Cancel pressed once the fill has let events run Patience times.
class TImpatientProgress : public TOVFillProgress {
public:
    explicit TImpatientProgress(int Patience)
        : FPatience(Patience) {}
    void Start(int Count) override {
        Started << Count;
        FCancelled = false;
    }
    void SetCount(int Count) override { Counts << Count; }
    void Step(const QString &FileName, int Position) override {
        Steps << QStringLiteral("%1 %2").arg(Position).arg(QFileInfo(FileName).fileName());
        if (Steps.size() >= FPatience)
            FCancelled = true;
    }
    bool Cancelled() const override { return FCancelled; }
    void ClearCancelled() override { FCancelled = false; }
    void Finish() override { ++Finished; }

    QList<int> Started, Counts;
    QStringList Steps;
    int Finished = 0;

private:
    int FPatience;
    bool FCancelled = false;
};

QStringList MasterFiles(TOVLibraryFill &Fill) {
    QStringList files;
    for (int i = 0; i < Fill.MasterFonts().Count(); ++i)
        files << QFileInfo(Fill.MasterFonts().GetItems(i)->FileName()).fileName();
    return files;
}

} // namespace

class TestStuckFolder : public QObject {
    Q_OBJECT

    TTestDir FDir;
    TOVOrvelFontLibrary FLibrary;

    // The group Name of the one folder Folder.
    TOVLibraryItem GroupOf(const QString &Name, const QString &Folder) {
        FLibrary.AddGroup(Name);
        FLibrary.AddFolder(Name, Folder);
        return TOVLibraryItem{TOVItemKind::ikGroup, Name, -1};
    }

private slots:
    void initTestCase() {
        if (!gNamespaceProblem.isEmpty())
            QSKIP(qPrintable(u"no mount namespace of our own: "_qs + gNamespaceProblem));
        FLibrary.Load(FDir.Path(QStringLiteral("library.xml")));
        FLibrary.SetInstalledSource([](QStringList &) {});
        TOVFontCache::SetSettleNs(0);
    }

    // The listing never returns: the progress shows with no count yet and lets events
    // run, and Cancel ends the fill with nothing listed. The fill works afterwards.
    void cancelWhileAFolderDoesNotAnswer() {
        const QString folder = FDir.MakeDir(QStringLiteral("silent"));
        // In the library before it stops answering: adding a folder looks at it.
        const TOVLibraryItem stuck = GroupOf(QStringLiteral("Stuck"), folder);
        TStuckMount mount(folder, TStuckMount::TMode::Silent);
        if (!mount.IsMounted())
            QSKIP(qPrintable(mount.Problem()));
        TOVLibraryFill fill(FLibrary);
        TImpatientProgress progress(3);
        bool gathered = false;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!fill.Show(stuck, progress, [&](const QStringList &, bool) { gathered = true; }));
        QVERIFY2(clock.elapsed() < 5000, "Cancel did not end the fill");
        QVERIFY(!gathered);
        QCOMPARE(progress.Started, QList<int>{-1});
        QCOMPARE(progress.Steps.value(0), QStringLiteral("0 silent"));
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(fill.MasterFonts().Count(), 0);
        QVERIFY(!fill.Loading());
        mount.Release();

        // A folder that answers is listed and read as ever by the same fill.
        const QString good = FDir.MakeDir(QStringLiteral("good"));
        FDir.Write(QStringLiteral("good/a.ttf"), TSfntBuilder::Simple(QStringLiteral("A")).Build());
        TImpatientProgress patient(1000);
        QVERIFY(fill.Show(GroupOf(QStringLiteral("Good"), good), patient));
        QCOMPARE(MasterFiles(fill), QStringList{QStringLiteral("a.ttf")});
    }

    // One read never returns: the files before it are kept, in order, and Cancel ends the
    // fill while the read still waits.
    void cancelWhileAReadDoesNotAnswer() {
        const QString folder = FDir.MakeDir(QStringLiteral("reads"));
        TStuckMount mount(folder, TStuckMount::TMode::ReadsHang, {QStringLiteral("stuck.ttf")});
        if (!mount.IsMounted())
            QSKIP(qPrintable(mount.Problem()));
        QVERIFY(QFileInfo(folder + QStringLiteral("/stuck.ttf")).isFile());
        const QString one = FDir.Write(QStringLiteral("one.ttf"),
                                       TSfntBuilder::Simple(QStringLiteral("One")).Build());
        const QString two = FDir.Write(QStringLiteral("two.ttf"),
                                       TSfntBuilder::Simple(QStringLiteral("Two")).Build());
        TOVLibraryFill fill(FLibrary);
        TImpatientProgress progress(4);
        QElapsedTimer clock;
        clock.start();
        fill.Load({two, one, folder + QStringLiteral("/stuck.ttf"), two}, true, progress);
        QVERIFY2(clock.elapsed() < 5000, "Cancel did not end the fill");
        QCOMPARE(MasterFiles(fill),
                 (QStringList{QStringLiteral("one.ttf"), QStringLiteral("two.ttf")}));
        QVERIFY(progress.Steps.size() >= 2);
        QCOMPARE(progress.Steps.last(), QStringLiteral("3 stuck.ttf"));
        QVERIFY(fill.FailedFiles().isEmpty());
        QCOMPARE(progress.Finished, 1);
        mount.Release(); // the waiting read fails now, on its own thread
    }

    // A folder whose reads never return but whose cache stands for its files is shown
    // from the cache, looked at and found unchanged without a single read.
    void cachedFolderShowsWithoutAReadOfItsFiles() {
        const QString folder = FDir.MakeDir(QStringLiteral("cached"));
        const TOVLibraryItem item = GroupOf(QStringLiteral("Cached"), folder);
        TStuckMount mount(folder, TStuckMount::TMode::ReadsHang,
                          {QStringLiteral("a.ttf"), QStringLiteral("b.ttf")});
        if (!mount.IsMounted())
            QSKIP(qPrintable(mount.Problem()));
        // The cache as a start that could read them left it: the records of a real font
        // stand for the files as they are now.
        const QString model = FDir.Write(QStringLiteral("model.ttf"),
                                         TSfntBuilder::Simple(QStringLiteral("Model")).Build());
        const TOVFontCache cache(FDir.Path(QStringLiteral("cache")));
        const QString real = TOVFontCache::RealFolder(folder);
        std::vector<QByteArray> entries;
        for (const char *name : {"a.ttf", "b.ttf"}) {
            const QString path = folder + u'/' + QLatin1String(name);
            entries.push_back(TOVFolderCache::EncodeEntry(
                QLatin1String(name), TOVCachedReadAhead::KeyOf(path, OVFileStatus(path)),
                TOVFontList::ReadFontFile(model)));
        }
        QVERIFY(QDir().mkpath(cache.Folder()));
        QVERIFY(OVWriteFileAtomically(cache.FileOf(real),
                                      TOVFolderCache::Build(real, TOVCacheContext::Current(), true,
                                                            std::vector<QByteArrayView>(
                                                                entries.begin(), entries.end())))
                    .Ok());
        TOVLibraryFill fill(FLibrary);
        fill.SetCache(cache);
        TImpatientProgress progress(1000); // never cancels: a read would hang the test
        bool early = false;
        QVERIFY(fill.Show(item, progress, {}, [&] { early = true; }));
        QVERIFY(early);
        QVERIFY(!fill.ChangedSinceShown());
        QCOMPARE(fill.FilesFromCache(), 2);
        QCOMPARE(MasterFiles(fill),
                 (QStringList{QStringLiteral("a.ttf"), QStringLiteral("b.ttf")}));
        QVERIFY(progress.Started.isEmpty()); // nothing to wait for, nothing shown
        mount.Release();
    }

    // The read-ahead hands over what comes before a read that waits, says "not yet" for
    // it without waiting longer than asked, and lets go without waiting for it.
    void readAheadDoesNotWaitForAStuckRead() {
        const QString folder = FDir.MakeDir(QStringLiteral("ahead"));
        TStuckMount mount(folder, TStuckMount::TMode::ReadsHang, {QStringLiteral("stuck.ttf")});
        if (!mount.IsMounted())
            QSKIP(qPrintable(mount.Problem()));
        const QString one = FDir.Write(QStringLiteral("ahead-one.ttf"),
                                       TSfntBuilder::Simple(QStringLiteral("One")).Build());
        QElapsedTimer clock;
        clock.start();
        {
            TOVFontReadAhead reader({one, folder + QStringLiteral("/stuck.ttf"), one}, 2);
            // Take wakes as the file arrives; the bound only ends a test that would hang.
            const std::optional<TOVFontFileRead> first = reader.Take(0, 20000);
            QVERIFY2(first, "the file before the stuck read never came");
            QCOMPARE(first->Faces.size(), size_t(1));
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer wait;
                wait.start();
                QVERIFY(!reader.Take(1, 30));
                QVERIFY(wait.elapsed() < 1000);
            }
        }
        QVERIFY(clock.elapsed() < 5000);
        mount.Release();
    }
};

int main(int argc, char **argv) {
    // Before any thread runs: a process with threads cannot change its mount namespace.
    EnterPrivateMountNamespace(&gNamespaceProblem);
    QCoreApplication app(argc, argv);
    TestStuckFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stuckfolder.moc"
