// The read-ahead: what each path gives, taken in order, is what reading it on this thread
// gives, whatever the number of threads and however far the paths outrun the read-ahead's
// room. Real files of every outcome (faces, collections, files without names, broken and
// missing files, repeated paths).

#include "fontlib/ovfontreadahead.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// What a read gave, as text: its faces' names, offsets and numbers, or the error.
QString Describe(const TOVFontFileRead &Read) {
    QStringList parts{Read.FileName, Read.Collection ? u"collection"_qs : u"single"_qs,
                      Read.LastKept ? u"last kept"_qs : u"last dropped"_qs};
    for (const auto &face : Read.Faces)
        parts << QStringLiteral("%1@%2#%3")
                     .arg(face->GetName())
                     .arg(face->Offset())
                     .arg(face->CollectionIndex());
    if (Read.Error) {
        try {
            std::rethrow_exception(Read.Error);
        } catch (const EOVFontError &e) {
            parts << QStringLiteral("error %1 %2 %3").arg(e.ErrorCode).arg(e.Message, e.FileName);
        }
    }
    return parts.join(u" | ");
}

// Path Index's read, asked for in short waits for at most ten seconds.
std::optional<TOVFontFileRead> TakeSoon(TOVFontReadAhead &Reader, int Index) {
    QElapsedTimer clock;
    clock.start();
    std::optional<TOVFontFileRead> read;
    while (!(read = Reader.Take(Index, 100)) && clock.elapsed() < 10000) {
    }
    return read;
}

} // namespace

class TestFontReadAhead : public QObject {
    Q_OBJECT

    TTestDir FDir;
    QStringList FPaths;

private slots:
    // More paths than the read-ahead holds three times over, every outcome mixed in.
    void initTestCase() {
        TSfntBuilder unnamed = TSfntBuilder::Simple(QStringLiteral("Mac only"));
        for (TTestNameRecord &r : unnamed.Names)
            r.PlatformID = 1;
        TSfntBuilder member = TSfntBuilder::Simple(QStringLiteral("Member"));
        const QString collection =
            FDir.Write(QStringLiteral("c.ttc"),
                       BuildCollection({member, unnamed, TSfntBuilder::Simple(u"Last"_qs)}));
        const QString broken = FDir.Write(QStringLiteral("broken.ttf"), QByteArray(40, 'x'));
        const QString noNames = FDir.Write(QStringLiteral("mac.ttf"), unnamed.Build());
        for (int i = 0; i < 3 * TOVFontReadAhead::MaxAhead + 100; ++i) {
            switch (i % 50) {
            case 7:
                FPaths << broken;
                break;
            case 13:
                FPaths << FDir.Path(QStringLiteral("missing%1.ttf").arg(i));
                break;
            case 21:
                FPaths << collection;
                break;
            case 33:
                FPaths << noNames;
                break;
            case 41:
                FPaths << FPaths.first(); // the same path again
                break;
            default:
                FPaths << FDir.Write(
                    QStringLiteral("f%1.ttf").arg(i),
                    TSfntBuilder::Simple(QStringLiteral("Face %1").arg(i)).Build());
                break;
            }
        }
    }

    void takesWhatReadingHereGives_data() {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("four threads") << 4;
        QTest::newRow("the default") << 0;
    }
    void takesWhatReadingHereGives() {
        QFETCH(int, threads);
        TOVFontReadAhead reader(FPaths, threads);
        for (int i = 0; i < FPaths.size(); ++i) {
            const std::optional<TOVFontFileRead> read = TakeSoon(reader, i);
            QVERIFY2(read, qPrintable(QStringLiteral("path %1 was never handed over").arg(i)));
            const TOVFontFileRead here = TOVFontList::ReadFontFile(FPaths[i]);
            QCOMPARE(Describe(*read), Describe(here));
            // The faces come with their display name's key made.
            for (const auto &face : read->Faces)
                QVERIFY(face->CachedSortKey(TOVSortKeyKind::skName, face->GetName()));
        }
    }

    // Taking stops early, again and again: the read-ahead lets its threads go, and what
    // they still read ends on its own (a stuck read is the stuck-folder suite's).
    void endsBeforeEveryPathIsTaken() {
        for (int round = 0; round < 20; ++round) {
            TOVFontReadAhead reader(FPaths, 4);
            QVERIFY(reader.Take(0, 5000));
        }
    }
};

QTEST_GUILESS_MAIN(TestFontReadAhead)
#include "tst_fontreadahead.moc"
