// The fill without a window: the paths a library item stands for, reading them into the
// master list under a recorded progress, and one request at a time. Real library
// documents, real font files (linked from /usr/share/fonts) and the real face table.

#include "app/fill/ovlibraryfill.h"
#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "fontlib/common.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <stdexcept>

namespace {

const QString Sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString Serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");

// What the window would have shown, and a Cancel button pressed before a given file.
class TRecordedProgress : public TOVFillProgress {
public:
    void Start(int Count) override {
        Started = Count;
        FCancelled = false;
    }
    void SetCount(int Count) override { Counted = Count; }
    void Step(const QString &FileName, int Position) override {
        Steps << QStringLiteral("%1 %2").arg(Position).arg(FileName);
    }
    bool Cancelled() const override { return FCancelled; }
    void Finish() override { ++Finished; }
    void Cancel() { FCancelled = true; }

    int Started = -2;
    int Counted = -2; // the count SetCount gave, after Start(-1)
    QStringList Steps;
    int Finished = 0;

private:
    bool FCancelled = false;
};

QStringList FileNames(const QStringList &Paths) {
    QStringList Names;
    for (const QString &Path : Paths)
        Names << QFileInfo(Path).fileName();
    Names.sort();
    return Names;
}

QStringList MasterFiles(TOVLibraryFill &Fill) {
    QStringList Files;
    for (int i = 0; i < Fill.MasterFonts().Count(); ++i)
        Files << QFileInfo(Fill.MasterFonts().GetItems(i)->FileName()).fileName();
    return Files;
}

} // namespace

class TestLibraryFill : public QObject {
    Q_OBJECT

    TTestDir FDir;
    TOVOrvelFontLibrary FLibrary;
    QString FOne, FTwo; // folders: one.ttf and two.otf in one, three.ttf in two
    static constexpr int ManyCount = 9000;
    QString FMany;
    QSet<QString> FEmpty;

    // ManyCount font files, every 97th empty and every 50th without encoding records, and
    // a file that is no font; written once for the tests that need them.
    QString ManyFonts() {
        if (!FMany.isEmpty())
            return FMany;
        FMany = FDir.MakeDir(QStringLiteral("many"));
        for (int i = 0; i < ManyCount; ++i) {
            TSfntBuilder Font =
                TSfntBuilder::Simple(QStringLiteral("Many %1").arg((i * 37) % ManyCount));
            if (i % 50 == 3)
                Font.Encodings.clear();
            const QString Path = FDir.Write(QStringLiteral("many/m%1.ttf").arg(i),
                                            i % 97 == 5 ? QByteArray() : Font.Build());
            if (i % 97 == 5)
                FEmpty.insert(Path);
        }
        FDir.Write(QStringLiteral("many/readme.txt"), "no font");
        FDir.Write(QStringLiteral("many/empty.otf"), QByteArray());
        FEmpty.insert(FDir.Path(QStringLiteral("many/empty.otf")));
        return FMany;
    }

private slots:
    void initTestCase() {
        if (!QFile::exists(Sans) || !QFile::exists(Serif))
            QSKIP("fonts-dejavu-core is needed");
        FOne = FDir.MakeDir(QStringLiteral("one"));
        FTwo = FDir.MakeDir(QStringLiteral("two"));
        QFile::link(Sans, FOne + QStringLiteral("/one.ttf"));
        QFile::link(Serif, FOne + QStringLiteral("/two.otf"));
        FDir.Write(QStringLiteral("one/notes.txt"), "no font");
        QFile::link(Sans, FTwo + QStringLiteral("/three.ttf"));
        FDir.Write(QStringLiteral("bad.ttf"), QByteArray(300, 'x'));

        FLibrary.Load(FDir.Path(QStringLiteral("library.xml"))); // the starter document
        FLibrary.AddGroup(QStringLiteral("Both"));
        FLibrary.AddFolder(QStringLiteral("Both"), FOne);
        FLibrary.AddFolder(QStringLiteral("Both"), FTwo);
        FLibrary.AddSet(QStringLiteral("Picked"));
        FLibrary.AddFontToSet(QStringLiteral("Picked"), FTwo + QStringLiteral("/three.ttf"),
                              QStringLiteral("Three"));
        FLibrary.SetInstalledSource(
            [this](QStringList &List) { List << FOne + QStringLiteral("/one.ttf"); });
    }

    void gatherPaths_data() {
        QTest::addColumn<int>("Kind");
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Folder");
        QTest::addColumn<QStringList>("Files");
        QTest::addColumn<bool>("Counted");
        const auto Row = [](const char *Tag, TOVItemKind Kind, const QString &Name, int Folder,
                            const QStringList &Files, bool Counted) {
            QTest::newRow(Tag) << int(Kind) << Name << Folder << Files << Counted;
        };
        Row("installed", TOVItemKind::ikInstalled, {}, -1, {"one.ttf"}, false);
        Row("group: every folder", TOVItemKind::ikGroup, "Both", -1,
            {"one.ttf", "three.ttf", "two.otf"}, false);
        Row("folder by position", TOVItemKind::ikFolder, "Both", 1, {"three.ttf"}, true);
        Row("folder the group lacks", TOVItemKind::ikFolder, "Both", 5, {}, false);
        Row("set", TOVItemKind::ikSet, "Picked", -1, {"three.ttf"}, true);
        Row("no such set", TOVItemKind::ikSet, "Nowhere", -1, {}, true);
        Row("no item", TOVItemKind::ikNone, {}, -1, {}, false);
    }

    void gatherPaths() {
        QFETCH(int, Kind);
        QFETCH(QString, Name);
        QFETCH(int, Folder);
        QFETCH(QStringList, Files);
        QFETCH(bool, Counted);
        TOVLibraryFill Fill(FLibrary);
        bool WasCounted = !Counted;
        const QStringList Paths =
            Fill.GatherPaths(TOVLibraryItem{TOVItemKind(Kind), Name, Folder}, &WasCounted);
        QCOMPARE(FileNames(Paths), Files);
        QCOMPARE(WasCounted, Counted);
    }

    void loadReadsEachFileOnceUnderProgress() {
        TOVLibraryFill Fill(FLibrary);
        TRecordedProgress Progress;
        const QString Bad = FDir.Path(QStringLiteral("bad.ttf"));
        const QString One = FOne + QStringLiteral("/one.ttf");
        Fill.Load({FOne + QStringLiteral("/two.otf"), Bad, One, One}, true, Progress);
        QCOMPARE(Progress.Started, 4);
        QCOMPARE(Progress.Steps.value(0), QStringLiteral("1 two.otf"));
        QCOMPARE(Progress.Finished, 1);
        QCOMPARE(Fill.FailedFiles(), QStringList{Bad});
        QCOMPARE(MasterFiles(Fill), (QStringList{"one.ttf", "two.otf"})); // sorted by name
        QVERIFY(!Fill.MasterFonts().Updating());
        QVERIFY(!Fill.Loading());
        // An installed file is drawn through the system, a listed one through the face table.
        QVERIFY(Fill.MasterFonts().GetItems(0)->Installed());
        QVERIFY(!Fill.MasterFonts().GetItems(1)->Installed());
        QVERIFY(Fill.MasterFonts().GetItems(1)->AutoUnload());

        // Adding keeps what is listed and starts the failed files afresh.
        Fill.Load({FTwo + QStringLiteral("/three.ttf"), One}, false, Progress);
        QCOMPARE(MasterFiles(Fill), (QStringList{"one.ttf", "three.ttf", "two.otf"}));
        QVERIFY(Fill.FailedFiles().isEmpty());
    }

    // Showing an item gathers its paths as GatherPaths does, tells them before reading,
    // and reads them under one progress: started with their number, or, when listing took
    // a while, started with none and told the number once known.
    void showGathersThenReads_data() {
        QTest::addColumn<int>("Kind");
        QTest::addColumn<int>("Folder");
        QTest::addColumn<bool>("Counted");
        QTest::newRow("group") << int(TOVItemKind::ikGroup) << -1 << false;
        QTest::newRow("folder") << int(TOVItemKind::ikFolder) << 0 << true;
    }
    void showGathersThenReads() {
        QFETCH(int, Kind);
        QFETCH(int, Folder);
        QFETCH(bool, Counted);
        const TOVLibraryItem Item{TOVItemKind(Kind), QStringLiteral("Both"), Folder};
        TOVLibraryFill Fill(FLibrary);
        const QStringList Expected = Fill.GatherPaths(Item);
        TRecordedProgress Progress;
        QStringList Told;
        bool WasCounted = !Counted;
        QVERIFY(Fill.Show(Item, Progress, [&](const QStringList &Paths, bool IsCounted) {
            Told = Paths;
            WasCounted = IsCounted;
            QVERIFY(Progress.Steps.isEmpty() || Progress.Steps.last().startsWith(u"0 "));
        }));
        QCOMPARE(Told, Expected);
        QCOMPARE(WasCounted, Counted);
        const int Count = int(Expected.size());
        QVERIFY((Progress.Started == Count && Progress.Counted == -2) ||
                (Progress.Started == -1 && Progress.Counted == Count));
        QCOMPARE(Progress.Finished, 1);
        QCOMPARE(MasterFiles(Fill), FileNames(Expected));
    }

    // A folder of thousands of files is listed on several threads: the same files, in the
    // folder's order, with the empty ones and the files of other kinds left out.
    void listsLargeFolders() {
        const QString Many = ManyFonts();
        QStringList Expected;
        QDirIterator It(Many, QDir::Files);
        while (It.hasNext()) {
            const QString Path = It.next();
            if (IsFontFileExt(Path) && !FEmpty.contains(Path))
                Expected << Path;
        }
        QCOMPARE(Expected.size(), ManyCount - ManyCount / 97 - 1);
        QStringList Listed;
        QCOMPARE(TOVLibraryFill::ListFolderFonts(Many, &Listed), int(Expected.size()));
        QCOMPARE(Listed, Expected);
    }

    // A long master list is tested and copied on several threads: the rows are the copies
    // of the passing records in the master's order, also those (without encoding records)
    // that are copied on this thread because copying them reads their file.
    void copiesLongListsInOrder_data() {
        QTest::addColumn<QString>("Search");
        QTest::addColumn<QStringList>("Tags");
        QTest::newRow("search") << QStringLiteral("7") << QStringList{};
        QTest::newRow("tag") << QString() << QStringList{QStringLiteral("odd")};
        QTest::newRow("nothing filtered") << QString() << QStringList{};
    }
    void copiesLongListsInOrder() {
        QFETCH(QString, Search);
        QFETCH(QStringList, Tags);
        const QString Many = ManyFonts();
        TOVTags Database;
        QStringList Paths;
        TOVLibraryFill::ListFolderFonts(Many, &Paths);
        for (int i = 0; i < Paths.size(); i += 3)
            Database.AddEntry(Paths[i], QStringLiteral("odd"));
        TOVLibraryFill Fill(FLibrary);
        Fill.SetTagsDatabase(&Database);
        TRecordedProgress Progress;
        Fill.Load(Paths, true, Progress);
        const TOVFontFilter Filter{Search, Tags};
        QStringList Expected;
        for (int i = 0; i < Fill.MasterFonts().Count(); ++i)
            if (Filter.Passes(*Fill.MasterFonts()[i]))
                Expected << Fill.MasterFonts()[i]->FileName();
        QVERIFY(Fill.MasterFonts().Count() > 4096); // long enough to be shared out
        TOVFontList Rows;
        Rows.SetSortType(TOVFontSortType::fstNone);
        Fill.CopyPassing(Rows, Filter);
        QStringList Copied;
        for (int i = 0; i < Rows.Count(); ++i) {
            Copied << Rows[i]->FileName();
            QVERIFY(!Rows[i]->AutoUnload());
        }
        QCOMPARE(Copied, Expected);
    }

    void cancelStopsBeforeTheNextFile() {
        TOVLibraryFill Fill(FLibrary);
        TRecordedProgress Progress;
        Fill.OnStep = [&](int Index, int) {
            if (Index == 2)
                Progress.Cancel();
        };
        Fill.Load({FOne + QStringLiteral("/one.ttf"), FOne + QStringLiteral("/two.otf"),
                   FTwo + QStringLiteral("/three.ttf")},
                  true, Progress);
        QCOMPARE(MasterFiles(Fill), (QStringList{"one.ttf", "two.otf"}));
        QCOMPARE(Progress.Finished, 1);
    }

    void exceptionLeavesTheListConsistent() {
        TOVLibraryFill Fill(FLibrary);
        TRecordedProgress Progress;
        Fill.OnStep = [](int Index, int) {
            if (Index == 1)
                throw std::runtime_error("stop");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Fill.Load({FOne + QStringLiteral("/two.otf"),
                                                                FOne + QStringLiteral("/one.ttf")},
                                                               true, Progress));
        QCOMPARE(Progress.Finished, 1);
        QVERIFY(!Fill.Loading());
        QVERIFY(!Fill.MasterFonts().Updating());
        QCOMPARE(MasterFiles(Fill), QStringList{"two.otf"});
    }

    // A record takes its file's tags from the database as it is added; without a database
    // it has none.
    void recordsTakeTheirTags() {
        TOVTags Tags;
        const QString One = FOne + QStringLiteral("/one.ttf");
        QCOMPARE(Tags.AddEntry(One, QStringLiteral("serif, client")),
                 QStringLiteral("serif,client"));
        TOVLibraryFill Fill(FLibrary);
        TRecordedProgress Progress;
        Fill.SetTagsDatabase(&Tags);
        Fill.Load({One, FOne + QStringLiteral("/two.otf")}, true, Progress);
        QCOMPARE(Fill.MasterFonts().GetItems(0)->Tags(), QStringLiteral("serif,client"));
        QCOMPARE(Fill.MasterFonts().GetItems(1)->Tags(), QString());
        Fill.SetTagsDatabase(nullptr);
        Fill.Load({One}, true, Progress);
        QCOMPARE(Fill.MasterFonts().GetItems(0)->Tags(), QString());
    }

    void faceFailedCountsAgainAtTheNextLoad() {
        TOVLibraryFill Fill(FLibrary);
        TRecordedProgress Progress;
        const QString Two = FOne + QStringLiteral("/two.otf");
        Fill.FaceFailed(Two);
        QCOMPARE(Fill.FailedFiles(), QStringList{Two});
        Fill.Load({Two, FOne + QStringLiteral("/one.ttf")}, true, Progress);
        QCOMPARE(Fill.FailedFiles(), QStringList{Two});
        QCOMPARE(Fill.MasterFonts().Count(), 2); // listed all the same, its row says why
    }

    // Each Asked entry is a request made while the first one runs: "s" a showing, "c" a
    // command, "x" closing, then a name. Ran is the order in which they ran after it.
    void requestsWaitTheirTurn_data() {
        QTest::addColumn<QStringList>("Asked");
        QTest::addColumn<QStringList>("Ran");
        QTest::newRow("one after the other") << QStringList{"s1"} << QStringList{"s1"};
        QTest::newRow("commands in order") << QStringList{"c1", "c2"} << QStringList{"c1", "c2"};
        QTest::newRow("a newer showing drops what waited")
            << QStringList{"c1", "s1", "c2", "s2"} << QStringList{"s2"};
        QTest::newRow("a command after a showing waits behind it")
            << QStringList{"s1", "c1"} << QStringList{"s1", "c1"};
        QTest::newRow("closing drops everything, before and after")
            << QStringList{"s1", "c1", "x1", "s2", "c2"} << QStringList{"x1"};
    }

    void requestsWaitTheirTurn() {
        QFETCH(QStringList, Asked);
        QFETCH(QStringList, Ran);
        TOVLibraryFill Fill(FLibrary);
        QStringList Order;
        bool Inside = false;
        Fill.Request(TOVFillRequest::frShow, [&] {
            Inside = true;
            for (const QString &Entry : Asked) {
                const TOVFillRequest Kind = Entry[0] == u's'   ? TOVFillRequest::frShow
                                            : Entry[0] == u'c' ? TOVFillRequest::frCommand
                                                               : TOVFillRequest::frClose;
                Fill.Request(Kind, [&Order, &Inside, Entry] {
                    Order << (Inside ? QStringLiteral("inside ") + Entry : Entry);
                });
            }
            QVERIFY(Order.isEmpty()); // none ran inside the first
            Inside = false;
        });
        QCOMPARE(Order, Ran);
        QVERIFY(!Fill.Busy());
    }

    void failedRequestLetsTheWaitingRun() {
        TOVLibraryFill Fill(FLibrary);
        bool Ran = false;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Fill.Request(TOVFillRequest::frShow, [&] {
            Fill.Request(TOVFillRequest::frCommand, [&] { Ran = true; });
            throw std::runtime_error("fill failed");
        }));
        QVERIFY(Ran);
        QVERIFY(!Fill.Busy());
        bool Again = false;
        Fill.Request(TOVFillRequest::frShow, [&] { Again = true; });
        QVERIFY(Again);
    }
};

QTEST_GUILESS_MAIN(TestLibraryFill)
#include "tst_libraryfill.moc"
