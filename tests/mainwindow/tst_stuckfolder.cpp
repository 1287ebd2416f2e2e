// The fill on a folder that stops answering, as a network mount whose server went away:
// its listing or one of its reads never returns, and Cancel must end the fill all the
// same, with the window's events running meanwhile. The folder is a FUSE mount served by
// the suite (support/stuckmount.h) in a mount namespace of the suite's own; without root
// or /dev/fuse every test is skipped.

#include "app/fill/ovlibraryfill.h"
#include "app/library/orvelfontdata.h"
#include "fontlib/ovfontreadahead.h"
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
    void Finish() override { ++Finished; }

    QList<int> Started, Counts;
    QStringList Steps;
    int Finished = 0;

private:
    int FPatience;
    bool FCancelled = false;
};

QStringList MasterFiles(TOVLibraryFill &Fill) {
    QStringList Files;
    for (int i = 0; i < Fill.MasterFonts().Count(); ++i)
        Files << QFileInfo(Fill.MasterFonts().GetItems(i)->FileName()).fileName();
    return Files;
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
    }

    // The listing never returns: the progress shows with no count yet and lets events
    // run, and Cancel ends the fill with nothing listed. The fill works afterwards.
    void cancelWhileAFolderDoesNotAnswer() {
        const QString Folder = FDir.MakeDir(QStringLiteral("silent"));
        // In the library before it stops answering: adding a folder looks at it.
        const TOVLibraryItem Stuck = GroupOf(QStringLiteral("Stuck"), Folder);
        TStuckMount Mount(Folder, TStuckMount::TMode::Silent);
        if (!Mount.IsMounted())
            QSKIP(qPrintable(Mount.Problem()));
        TOVLibraryFill Fill(FLibrary);
        TImpatientProgress Progress(3);
        bool Gathered = false;
        QElapsedTimer Clock;
        Clock.start();
        QVERIFY(!Fill.Show(Stuck, Progress, [&](const QStringList &, bool) { Gathered = true; }));
        QVERIFY2(Clock.elapsed() < 5000, "Cancel did not end the fill");
        QVERIFY(!Gathered);
        QCOMPARE(Progress.Started, QList<int>{-1});
        QCOMPARE(Progress.Steps.value(0), QStringLiteral("0 silent"));
        QCOMPARE(Progress.Finished, 1);
        QCOMPARE(Fill.MasterFonts().Count(), 0);
        QVERIFY(!Fill.Loading());
        Mount.Release();

        // A folder that answers is listed and read as ever by the same fill.
        const QString Good = FDir.MakeDir(QStringLiteral("good"));
        FDir.Write(QStringLiteral("good/a.ttf"), TSfntBuilder::Simple(QStringLiteral("A")).Build());
        TImpatientProgress Patient(1000);
        QVERIFY(Fill.Show(GroupOf(QStringLiteral("Good"), Good), Patient));
        QCOMPARE(MasterFiles(Fill), QStringList{QStringLiteral("a.ttf")});
    }

    // One read never returns: the files before it are kept, in order, and Cancel ends the
    // fill while the read still waits.
    void cancelWhileAReadDoesNotAnswer() {
        const QString Folder = FDir.MakeDir(QStringLiteral("reads"));
        TStuckMount Mount(Folder, TStuckMount::TMode::ReadsHang, {QStringLiteral("stuck.ttf")});
        if (!Mount.IsMounted())
            QSKIP(qPrintable(Mount.Problem()));
        QVERIFY(QFileInfo(Folder + QStringLiteral("/stuck.ttf")).isFile());
        const QString One = FDir.Write(QStringLiteral("one.ttf"),
                                       TSfntBuilder::Simple(QStringLiteral("One")).Build());
        const QString Two = FDir.Write(QStringLiteral("two.ttf"),
                                       TSfntBuilder::Simple(QStringLiteral("Two")).Build());
        TOVLibraryFill Fill(FLibrary);
        TImpatientProgress Progress(4);
        QElapsedTimer Clock;
        Clock.start();
        Fill.Load({Two, One, Folder + QStringLiteral("/stuck.ttf"), Two}, true, Progress);
        QVERIFY2(Clock.elapsed() < 5000, "Cancel did not end the fill");
        QCOMPARE(MasterFiles(Fill),
                 (QStringList{QStringLiteral("one.ttf"), QStringLiteral("two.ttf")}));
        QVERIFY(Progress.Steps.size() >= 2);
        QCOMPARE(Progress.Steps.last(), QStringLiteral("3 stuck.ttf"));
        QVERIFY(Fill.FailedFiles().isEmpty());
        QCOMPARE(Progress.Finished, 1);
        Mount.Release(); // the waiting read fails now, on its own thread
    }

    // The read-ahead hands over what comes before a read that waits, says "not yet" for
    // it without waiting longer than asked, and lets go without waiting for it.
    void readAheadDoesNotWaitForAStuckRead() {
        const QString Folder = FDir.MakeDir(QStringLiteral("ahead"));
        TStuckMount Mount(Folder, TStuckMount::TMode::ReadsHang, {QStringLiteral("stuck.ttf")});
        if (!Mount.IsMounted())
            QSKIP(qPrintable(Mount.Problem()));
        const QString One = FDir.Write(QStringLiteral("ahead-one.ttf"),
                                       TSfntBuilder::Simple(QStringLiteral("One")).Build());
        QElapsedTimer Clock;
        Clock.start();
        {
            TOVFontReadAhead Reader({One, Folder + QStringLiteral("/stuck.ttf"), One}, 2);
            std::optional<TOVFontFileRead> First;
            while (!(First = Reader.Take(0, 50))) {
            }
            QCOMPARE(First->Faces.size(), size_t(1));
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer Wait;
                Wait.start();
                QVERIFY(!Reader.Take(1, 30));
                QVERIFY(Wait.elapsed() < 1000);
            }
        }
        QVERIFY(Clock.elapsed() < 5000);
        Mount.Release();
    }
};

int main(int argc, char **argv) {
    // Before any thread runs: a process with threads cannot change its mount namespace.
    EnterPrivateMountNamespace(&gNamespaceProblem);
    QCoreApplication App(argc, argv);
    TestStuckFolder Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_stuckfolder.moc"
