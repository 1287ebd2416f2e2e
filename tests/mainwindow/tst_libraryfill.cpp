// The fill without a window: the paths a library item stands for, reading them into the
// master list under a recorded progress, and one request at a time. Real library
// documents, real font files (linked from /usr/share/fonts) and the real face table.

#include "app/fill/ovlibraryfill.h"
#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "fontlib/fontfile.h"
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
    void ClearCancelled() override { FCancelled = false; }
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
    QStringList names;
    for (const QString &path : Paths)
        names << QFileInfo(path).fileName();
    names.sort();
    return names;
}

QStringList MasterFiles(TOVLibraryFill &Fill) {
    QStringList files;
    for (int i = 0; i < Fill.MasterFonts().Count(); ++i)
        files << QFileInfo(Fill.MasterFonts().GetItems(i)->FileName()).fileName();
    return files;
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
            TSfntBuilder font =
                TSfntBuilder::Simple(QStringLiteral("Many %1").arg((i * 37) % ManyCount));
            if (i % 50 == 3)
                font.Encodings.clear();
            const QString path = FDir.Write(QStringLiteral("many/m%1.ttf").arg(i),
                                            i % 97 == 5 ? QByteArray() : font.Build());
            if (i % 97 == 5)
                FEmpty.insert(path);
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
        const auto row = [](const char *Tag, TOVItemKind Kind, const QString &Name, int Folder,
                            const QStringList &Files, bool Counted) {
            QTest::newRow(Tag) << int(Kind) << Name << Folder << Files << Counted;
        };
        row("installed", TOVItemKind::ikInstalled, {}, -1, {"one.ttf"}, false);
        row("group: every folder", TOVItemKind::ikGroup, "Both", -1,
            {"one.ttf", "three.ttf", "two.otf"}, false);
        row("folder by position", TOVItemKind::ikFolder, "Both", 1, {"three.ttf"}, true);
        row("folder the group lacks", TOVItemKind::ikFolder, "Both", 5, {}, false);
        row("set", TOVItemKind::ikSet, "Picked", -1, {"three.ttf"}, true);
        row("no such set", TOVItemKind::ikSet, "Nowhere", -1, {}, true);
        row("no item", TOVItemKind::ikNone, {}, -1, {}, false);
    }

    void gatherPaths() {
        QFETCH(int, Kind);
        QFETCH(QString, Name);
        QFETCH(int, Folder);
        QFETCH(QStringList, Files);
        QFETCH(bool, Counted);
        TOVLibraryFill fill(FLibrary);
        bool wasCounted = !Counted;
        const QStringList paths =
            fill.GatherPaths(TOVLibraryItem{TOVItemKind(Kind), Name, Folder}, &wasCounted);
        QCOMPARE(FileNames(paths), Files);
        QCOMPARE(wasCounted, Counted);
    }

    void loadReadsEachFileOnceUnderProgress() {
        TOVLibraryFill fill(FLibrary);
        TRecordedProgress progress;
        const QString bad = FDir.Path(QStringLiteral("bad.ttf"));
        const QString one = FOne + QStringLiteral("/one.ttf");
        fill.Load({FOne + QStringLiteral("/two.otf"), bad, one, one}, true, progress);
        QCOMPARE(progress.Started, 4);
        QCOMPARE(progress.Steps.value(0), QStringLiteral("1 two.otf"));
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(fill.FailedFiles(), QStringList{bad});
        QCOMPARE(MasterFiles(fill), (QStringList{"one.ttf", "two.otf"})); // sorted by name
        QVERIFY(!fill.MasterFonts().Updating());
        QVERIFY(!fill.Loading());
        // An installed file is drawn through the system, a listed one through the face table.
        QVERIFY(fill.MasterFonts().GetItems(0)->Installed());
        QVERIFY(!fill.MasterFonts().GetItems(1)->Installed());
        QVERIFY(fill.MasterFonts().GetItems(1)->AutoUnload());

        // Adding keeps what is listed and starts the failed files afresh.
        fill.Load({FTwo + QStringLiteral("/three.ttf"), one}, false, progress);
        QCOMPARE(MasterFiles(fill), (QStringList{"one.ttf", "three.ttf", "two.otf"}));
        QVERIFY(fill.FailedFiles().isEmpty());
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
        const TOVLibraryItem item{TOVItemKind(Kind), QStringLiteral("Both"), Folder};
        TOVLibraryFill fill(FLibrary);
        const QStringList expected = fill.GatherPaths(item);
        TRecordedProgress progress;
        QStringList told;
        bool wasCounted = !Counted;
        QVERIFY(fill.Show(item, progress, [&](const QStringList &Paths, bool IsCounted) {
            told = Paths;
            wasCounted = IsCounted;
            QVERIFY(progress.Steps.isEmpty() || progress.Steps.last().startsWith(u"0 "));
        }));
        QCOMPARE(told, expected);
        QCOMPARE(wasCounted, Counted);
        const int count = int(expected.size());
        QVERIFY((progress.Started == count && progress.Counted == -2) ||
                (progress.Started == -1 && progress.Counted == count));
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(MasterFiles(fill), FileNames(expected));
    }

    // A folder of thousands of files is listed on several threads: the same files, in the
    // folder's order, with the empty ones and the files of other kinds left out.
    void listsLargeFolders() {
        const QString many = ManyFonts();
        QStringList expected;
        QDirIterator it(many, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            if (IsFontFileExt(path) && !FEmpty.contains(path))
                expected << path;
        }
        QCOMPARE(expected.size(), ManyCount - ManyCount / 97 - 1);
        QStringList listed;
        QCOMPARE(TOVLibraryFill::ListFolderFonts(many, &listed), int(expected.size()));
        QCOMPARE(listed, expected);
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
        const QString many = ManyFonts();
        TOVTags database;
        QStringList paths;
        TOVLibraryFill::ListFolderFonts(many, &paths);
        for (int i = 0; i < paths.size(); i += 3)
            database.AddEntry(paths[i], QStringLiteral("odd"));
        TOVLibraryFill fill(FLibrary);
        fill.SetTagsDatabase(&database);
        TRecordedProgress progress;
        fill.Load(paths, true, progress);
        const TOVFontFilter filter{Search, Tags};
        QStringList expected;
        for (int i = 0; i < fill.MasterFonts().Count(); ++i)
            if (filter.Passes(*fill.MasterFonts()[i]))
                expected << fill.MasterFonts()[i]->FileName();
        QVERIFY(fill.MasterFonts().Count() > 4096); // long enough to be shared out
        TOVFontList rows;
        rows.SetSortType(TOVFontSortType::fstNone);
        fill.CopyPassing(rows, filter);
        QStringList copied;
        for (int i = 0; i < rows.Count(); ++i) {
            copied << rows[i]->FileName();
            QVERIFY(!rows[i]->AutoUnload());
        }
        QCOMPARE(copied, expected);
    }

    void cancelStopsBeforeTheNextFile() {
        TOVLibraryFill fill(FLibrary);
        TRecordedProgress progress;
        fill.OnStep = [&](int Index, int) {
            if (Index == 2)
                progress.Cancel();
        };
        fill.Load({FOne + QStringLiteral("/one.ttf"), FOne + QStringLiteral("/two.otf"),
                   FTwo + QStringLiteral("/three.ttf")},
                  true, progress);
        QCOMPARE(MasterFiles(fill), (QStringList{"one.ttf", "two.otf"}));
        QCOMPARE(progress.Finished, 1);
    }

    void exceptionLeavesTheListConsistent() {
        TOVLibraryFill fill(FLibrary);
        TRecordedProgress progress;
        fill.OnStep = [](int Index, int) {
            if (Index == 1)
                throw std::runtime_error("stop");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fill.Load({FOne + QStringLiteral("/two.otf"),
                                                                FOne + QStringLiteral("/one.ttf")},
                                                               true, progress));
        QCOMPARE(progress.Finished, 1);
        QVERIFY(!fill.Loading());
        QVERIFY(!fill.MasterFonts().Updating());
        QCOMPARE(MasterFiles(fill), QStringList{"two.otf"});
    }

    // A record takes its file's tags from the database as it is added; without a database
    // it has none.
    void recordsTakeTheirTags() {
        TOVTags tags;
        const QString one = FOne + QStringLiteral("/one.ttf");
        QCOMPARE(tags.AddEntry(one, QStringLiteral("serif, client")),
                 QStringLiteral("serif,client"));
        TOVLibraryFill fill(FLibrary);
        TRecordedProgress progress;
        fill.SetTagsDatabase(&tags);
        fill.Load({one, FOne + QStringLiteral("/two.otf")}, true, progress);
        QCOMPARE(fill.MasterFonts().GetItems(0)->Tags(), QStringLiteral("serif,client"));
        QCOMPARE(fill.MasterFonts().GetItems(1)->Tags(), QString());
        fill.SetTagsDatabase(nullptr);
        fill.Load({one}, true, progress);
        QCOMPARE(fill.MasterFonts().GetItems(0)->Tags(), QString());
    }

    // Tags and the face table's entry belong to the file: every named instance of a
    // variable font carries its file's tags, and only one record removes its entry.
    void instancesShareTheirFile() {
        const QString path =
            FDir.Write(QStringLiteral("flex.ttf"),
                       TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}}).Build());
        TOVTags tags;
        tags.AddEntry(path, QStringLiteral("variable"));
        TOVLibraryFill fill(FLibrary);
        TRecordedProgress progress;
        fill.SetTagsDatabase(&tags);
        fill.Load({path}, true, progress);
        TOVFontList &master = fill.MasterFonts();
        QCOMPARE(master.Count(), 3);
        int unloading = 0;
        for (int i = 0; i < master.Count(); ++i) {
            QCOMPARE(master.GetItems(i)->Tags(), QStringLiteral("variable"));
            unloading += master.GetItems(i)->AutoUnload() && master.GetItems(i)->Loaded();
        }
        QCOMPARE(unloading, 1);
        fill.SetTagsDatabase(nullptr);
    }

    void faceFailedCountsAgainAtTheNextLoad() {
        TOVLibraryFill fill(FLibrary);
        TRecordedProgress progress;
        const QString two = FOne + QStringLiteral("/two.otf");
        fill.FaceFailed(two);
        QCOMPARE(fill.FailedFiles(), QStringList{two});
        fill.Load({two, FOne + QStringLiteral("/one.ttf")}, true, progress);
        QCOMPARE(fill.FailedFiles(), QStringList{two});
        QCOMPARE(fill.MasterFonts().Count(), 2); // listed all the same, its row says why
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
        TOVLibraryFill fill(FLibrary);
        QStringList order;
        bool inside = false;
        fill.Request(TOVFillRequest::frShow, [&] {
            inside = true;
            for (const QString &entry : Asked) {
                const TOVFillRequest kind = entry[0] == u's'   ? TOVFillRequest::frShow
                                            : entry[0] == u'c' ? TOVFillRequest::frCommand
                                                               : TOVFillRequest::frClose;
                fill.Request(kind, [&order, &inside, entry] {
                    order << (inside ? QStringLiteral("inside ") + entry : entry);
                });
            }
            QVERIFY(order.isEmpty()); // none ran inside the first
            inside = false;
        });
        QCOMPARE(order, Ran);
        QVERIFY(!fill.Busy());
    }

    void failedRequestLetsTheWaitingRun() {
        TOVLibraryFill fill(FLibrary);
        bool ran = false;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fill.Request(TOVFillRequest::frShow, [&] {
            fill.Request(TOVFillRequest::frCommand, [&] { ran = true; });
            throw std::runtime_error("fill failed");
        }));
        QVERIFY(ran);
        QVERIFY(!fill.Busy());
        bool again = false;
        fill.Request(TOVFillRequest::frShow, [&] { again = true; });
        QVERIFY(again);
    }
};

QTEST_GUILESS_MAIN(TestLibraryFill)
#include "tst_libraryfill.moc"
