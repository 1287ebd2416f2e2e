// The record cache changes no result. A folder item is shown twice, as two starts of the
// program would, with the files changed, added, removed or replaced in between; each
// showing through the cache must end exactly as the same showing without it: every field
// of every record, their order, the collection numbers and the files that failed. The
// first rows come from the cache alone (what the last start ended with), and only the
// files that changed are read again.

#include "app/fill/ovlibraryfill.h"
#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "support/recorddump.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/webfontwriter.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

class TQuietProgress : public TOVFillProgress {
public:
    void Start(int) override { ++Started; }
    void SetCount(int) override {}
    void Step(const QString &, int) override {}
    bool Cancelled() const override { return false; }
    void ClearCancelled() override {}
    void Finish() override {}
    int Started = 0;
};

QByteArray Font(const QString &Name) {
    return TSfntBuilder::Simple(Name).Build();
}

// The file's modification time, in nanoseconds; Set puts it back (or anywhere).
qint64 MTime(const QString &Path) {
    return OVFileStatus(Path).ModifiedNs;
}
void SetMTime(const QString &Path, qint64 Ns) {
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(Ns / 1000000000), long(Ns % 1000000000)}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), times, 0) == 0);
}

// Writes Bytes over Path in place and gives it back its time: only the status change
// (ctime) tells.
void Overwrite(const QString &Path, const QByteArray &Bytes) {
    const qint64 before = MTime(Path);
    QFile f(Path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
    f.close();
    SetMTime(Path, before);
}

// A change between two starts: done in the folders, with the files of the listing that
// stay as they were.
struct TChange {
    std::function<void(const QString &Fonts, const QString &More)> Make;
    int Unchanged = 0; // files whose entries still stand
    // The files of the first rows: all the last start ended with, but those of a folder
    // that is gone, whose cache is found by its real path.
    int Shown = 14;
};

} // namespace

Q_DECLARE_METATYPE(TChange)

class TestFillCache : public QObject {
    Q_OBJECT

    TTestDir FDir;
    QString FFonts, FMore, FCache;
    TOVOrvelFontLibrary FLibrary;
    TOVTags FTags;
    static constexpr int Files = 14; // in the listing at the first start

    // What a showing of the group ends with: every record and the failed files.
    struct TOutcome {
        QStringList Records;
        int FromCache = 0;
        bool Changed = false;
        QStringList Early; // what was shown from the cache first, if anything
    };
    TOutcome ShowGroup(bool Cached) {
        TOVLibraryFill fill(FLibrary);
        fill.SetTagsDatabase(&FTags);
        if (Cached)
            fill.SetCache(TOVFontCache(FCache));
        TQuietProgress progress;
        TOutcome o;
        const auto describe = [&] {
            QStringList d = OVDescribeList(fill.MasterFonts());
            d << QStringLiteral("failed:") << fill.FailedFiles();
            return d;
        };
        [&] {
            QVERIFY(fill.Show({TOVItemKind::ikGroup, QStringLiteral("G"), -1}, progress, {},
                              [&] { o.Early = describe(); }));
        }();
        o.Records = describe();
        o.FromCache = fill.FilesFromCache();
        o.Changed = fill.ChangedSinceShown();
        TOVFontCache::WaitForWrites(10000);
        return o;
    }

private slots:
    void initTestCase() {
        TOVFontCache::SetSettleNs(0);
        FCache = FDir.Path(QStringLiteral("cache"));
        FLibrary.Load(FDir.Path(QStringLiteral("library.xml")));
        FLibrary.AddGroup(QStringLiteral("G"));
        FFonts = FDir.Path(QStringLiteral("fonts"));
        FMore = FDir.Path(QStringLiteral("more"));
        FLibrary.AddFolder(QStringLiteral("G"), FFonts);
        FLibrary.AddFolder(QStringLiteral("G"), FMore);
        FLibrary.SetInstalledSource(
            [this](QStringList &List) { List << FFonts + QStringLiteral("/installed.ttf"); });
        FTags.AddEntry(FFonts + QStringLiteral("/a.ttf"), QStringLiteral("serif"));
        FTags.AddEntry(FFonts + QStringLiteral("/three.ttc"), QStringLiteral("set"));
    }

    // Before each case: the folders as the first start finds them, and no cache.
    void init() {
        QDir(FFonts).removeRecursively();
        QDir(FMore).removeRecursively();
        QDir(FCache).removeRecursively();
        TSfntBuilder mac;
        mac.Names = {MacName(4, "Mac Only")};
        TSfntBuilder bare = TSfntBuilder::Simple(QStringLiteral("No Encodings"));
        bare.Encodings.clear();
        const QList<std::pair<const char *, QByteArray>> files{
            {"fonts/a.ttf", Font("Alpha")},
            {"fonts/b.ttf", Font("Bravo")},
            // Two faces of one name: their order is the order they were added in.
            {"fonts/same1.ttf", Font("Twin")},
            {"fonts/same2.otf", Font("Twin")},
            {"fonts/three.ttc", BuildCollection({TSfntBuilder::Simple("Coll A"), mac,
                                                 TSfntBuilder::Simple("Coll B")})},
            {"fonts/two.ttc",
             BuildCollection({TSfntBuilder::Simple("Pair A"), TSfntBuilder::Simple("Pair B")})},
            {"fonts/t1.pfm", BuildPfm({})},
            {"fonts/t1.pfb", BuildPfb()},
            {"fonts/bad.ttf", QByteArray(300, 'x')},
            {"fonts/mac.ttf", mac.Build()},
            {"fonts/noenc.ttf", bare.Build()},
            {"fonts/installed.ttf", Font("Installed Face")},
            // A variable font's named instances are faces of one file, as a collection's.
            {"fonts/flex.ttf",
             TSfntBuilder::Variable("Flex", {{100, "Thin"}, {400, "Regular"}, {700, "Bold"}})
                 .Build()},
            {"fonts/web.woff2", BuildWoff2(Font("Web Face"))},
            {"more/m.ttf", Font("Mike")},
        };
        for (const auto &[name, bytes] : files)
            FDir.Write(QString::fromLatin1(name), bytes);
    }

    void endsAsWithoutTheCache_data() {
        QTest::addColumn<TChange>("change");
        const auto path = [](const QString &Folder, const char *Name) {
            return Folder + u'/' + QLatin1String(Name);
        };
        QTest::newRow("nothing changed") << TChange{[](const QString &, const QString &) {}, Files};
        QTest::newRow("other names, same size and time")
            << TChange{[path](const QString &F, const QString &) {
                           Overwrite(path(F, "b.ttf"), Font("Brawo"));
                       },
                       Files - 1};
        QTest::newRow("touched") << TChange{[path](const QString &F, const QString &) {
                                                const QString b = path(F, "b.ttf");
                                                SetMTime(b, MTime(b) + 1000);
                                            },
                                            Files - 1};
        QTest::newRow("clock gone back")
            << TChange{[path](const QString &F, const QString &) {
                           SetMTime(path(F, "a.ttf"), qint64(978307200) * 1000000000);
                       },
                       Files - 1};
        QTest::newRow("replaced by a file of the same size and time")
            << TChange{[path](const QString &F, const QString &) {
                           const QString a = path(F, "a.ttf");
                           const QString other = path(F, "new.tmp");
                           QFile f(other);
                           QVERIFY(f.open(QIODevice::WriteOnly));
                           f.write(Font("Alphz"));
                           f.close();
                           SetMTime(other, MTime(a));
                           QVERIFY(::rename(QFile::encodeName(other).constData(),
                                            QFile::encodeName(a).constData()) == 0);
                       },
                       Files - 1};
        QTest::newRow("added") << TChange{[path](const QString &F, const QString &) {
                                              QFile f(path(F, "0new.ttf"));
                                              QVERIFY(f.open(QIODevice::WriteOnly));
                                              f.write(Font("Newcomer"));
                                          },
                                          Files};
        QTest::newRow("removed") << TChange{
            [path](const QString &F, const QString &) { QVERIFY(QFile::remove(path(F, "b.ttf"))); },
            Files - 1};
        QTest::newRow("emptied") << TChange{[path](const QString &F, const QString &) {
                                                QFile f(path(F, "noenc.ttf"));
                                                QVERIFY(f.open(QIODevice::WriteOnly));
                                            },
                                            Files - 1};
        QTest::newRow("a collection lost a member")
            << TChange{[path](const QString &F, const QString &) {
                           QFile f(path(F, "three.ttc"));
                           QVERIFY(f.open(QIODevice::WriteOnly));
                           f.write(BuildCollection({TSfntBuilder::Simple("Coll B")}));
                       },
                       Files - 1};
        QTest::newRow("a rejected file mended")
            << TChange{[path](const QString &F, const QString &) {
                           QFile f(path(F, "bad.ttf"));
                           QVERIFY(f.open(QIODevice::WriteOnly));
                           f.write(Font("Mended"));
                       },
                       Files - 1};
        QTest::newRow("a good file broken")
            << TChange{[path](const QString &F, const QString &) {
                           Overwrite(path(F, "two.ttc"),
                                     QByteArray(QFileInfo(path(F, "two.ttc")).size(), 'y'));
                       },
                       Files - 1};
        QTest::newRow("a name sorted elsewhere")
            << TChange{[path](const QString &F, const QString &) {
                           QFile f(path(F, "a.ttf"));
                           QVERIFY(f.open(QIODevice::WriteOnly));
                           f.write(Font("Zulu Last"));
                       },
                       Files - 1};
        QTest::newRow("a variable font lost an instance") << TChange{
            [path](const QString &F, const QString &) {
                QFile f(path(F, "flex.ttf"));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}}).Build());
            },
            Files - 1};
        QTest::newRow("Type 1 outline replaced")
            << TChange{[path](const QString &F, const QString &) {
                           QFile f(path(F, "t1.pfb"));
                           QVERIFY(f.open(QIODevice::WriteOnly));
                           f.write(BuildPfb("AnotherFace") + QByteArray(100, ' '));
                       },
                       Files - 1};
        QTest::newRow("Type 1 outline removed")
            << TChange{[path](const QString &F, const QString &) {
                           QVERIFY(QFile::remove(path(F, "t1.pfb")));
                       },
                       Files - 1};
        QTest::newRow("the group's other folder changed")
            << TChange{[path](const QString &, const QString &M) {
                           QFile f(path(M, "m.ttf"));
                           QVERIFY(f.open(QIODevice::WriteOnly));
                           f.write(Font("Mike Two"));
                       },
                       Files - 1};
        QTest::newRow("the group's other folder gone") << TChange{
            [](const QString &, const QString &M) { QVERIFY(QDir(M).removeRecursively()); },
            Files - 1, Files - 1};
    }

    void endsAsWithoutTheCache() {
        QFETCH(TChange, change);
        // The first start: no cache yet, so all is read (and the cache written).
        const TOutcome first = ShowGroup(true);
        QCOMPARE(first.FromCache, 0);
        QVERIFY(first.Early.isEmpty());
        QCOMPARE(first.Records, ShowGroup(false).Records);

        change.Make(FFonts, FMore);
        if (QTest::currentTestFailed())
            return;
        // The second start shows what the first ended with, then what is there now.
        const TOutcome second = ShowGroup(true);
        QCOMPARE(second.Records, ShowGroup(false).Records);
        QCOMPARE(second.FromCache, change.Unchanged);
        if (change.Shown == Files)
            QCOMPARE(second.Early, first.Records);
        else
            QCOMPARE(second.Early, second.Records);
        // Filled again exactly when a file shown first changed, or one came in.
        QCOMPARE(second.Changed,
                 second.Early != second.Records || change.Unchanged != change.Shown);

        // The third, after the cache took in the change: all from the cache, nothing new.
        const TOutcome third = ShowGroup(true);
        QCOMPARE(third.Early, second.Records);
        QCOMPARE(third.Records, second.Records);
        QVERIFY(!third.Changed);
    }

    // A folder the library no longer holds loses its cache at the next save; the folders
    // of its groups, of its sets' files and of the installed fonts keep theirs.
    void prunedAtTheLibrarysSave() {
        ShowGroup(true);
        const TOVFontCache cache(FCache);
        QVERIFY(cache.Load(FFonts) && cache.Load(FMore));
        const QString loose = FDir.MakeDir(QStringLiteral("loose"));
        FDir.Write(QStringLiteral("loose/l.ttf"), Font("Loose"));
        TOVCachedReadAhead reader(cache, {loose + QStringLiteral("/l.ttf")});
        QVERIFY(reader.Take(0, 10000));
        reader.Save();
        QVERIFY(TOVFontCache::WaitForWrites(10000));
        QVERIFY(cache.Load(loose));

        TOVOrvelFontLibrary library;
        library.Load(FDir.Path(QStringLiteral("pruned.xml")));
        library.SetInstalledSource([](QStringList &) {});
        library.AddGroup(QStringLiteral("G"));
        library.AddFolder(QStringLiteral("G"), FFonts);
        TOVLibraryFill fill(library);
        fill.SetCache(cache);
        fill.PruneCache();
        QVERIFY(TOVFontCache::WaitForWrites(10000));
        QVERIFY(cache.Load(FFonts));
        QVERIFY(!cache.Load(FMore));
        QVERIFY(!cache.Load(loose));
    }
};

QTEST_GUILESS_MAIN(TestFillCache)
#include "tst_fillcache.moc"
