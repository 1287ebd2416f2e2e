// The font reader's windows against the file itself: whatever order reads come in, each
// gives the file's bytes or fails whole, and never reaches past the end.

#include "fontlib/ovfontreader.h"
#include "support/testdir.h"

#include <QFileInfo>
#include <QTest>

#include <random>

namespace {

QByteArray Pattern(int Size) {
    QByteArray b(Size, Qt::Uninitialized);
    std::mt19937 rng(Size);
    for (char &c : b)
        c = char(rng());
    return b;
}

} // namespace

class TestReaderWindows : public QObject {
    Q_OBJECT

private slots:
    void readsMatchTheFile_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("longest");
        constexpr int w = int(TOVFontReader::WindowSize);
        QTest::newRow("smaller than one window") << 3000 << 64;
        QTest::newRow("two windows exactly") << 2 * w << w + 8;
        QTest::newRow("many windows, short reads") << 40 * w + 17 << 64;
        QTest::newRow("many windows, reads past a window") << 40 * w + 17 << 3 * w;
    }

    // Jumps between a few places, as a naming table's records and strings are read, and
    // anywhere at random; the windows must never serve stale or shifted bytes.
    void readsMatchTheFile() {
        QFETCH(int, size);
        QFETCH(int, longest);
        TTestDir dir;
        const QByteArray bytes = Pattern(size);
        const QString path = dir.Write(QStringLiteral("f.bin"), bytes);
        TOVFontReader in;
        QVERIFY(in.Open(path));
        QCOMPARE(in.Size(), qint64(size));

        std::mt19937 rng(7);
        qint64 cursors[3] = {0, size / 2, size - 40};
        QByteArray got(longest, '\0');
        for (int step = 0; step < 4000; ++step) {
            qint64 &cursor = cursors[rng() % 3];
            if (rng() % 8 == 0)
                cursor = qint64(rng() % unsigned(size + 64));
            const qint64 n = 1 + qint64(rng() % unsigned(longest));
            QVERIFY(in.Seek(cursor));
            const bool fits = cursor + n <= size;
            got.fill('\0');
            QCOMPARE(in.Read(got.data(), n), fits);
            if (fits) {
                QCOMPARE(got.left(n), bytes.mid(cursor, n));
                QCOMPARE(in.Pos(), cursor + n);
                cursor += n;
            } else {
                QCOMPARE(in.Pos(), cursor);
                const qint64 some = in.ReadSome(got.data(), n);
                QCOMPARE(some, qMax<qint64>(0, size - cursor));
                QCOMPARE(got.left(some), bytes.mid(cursor, some));
            }
            if (cursor >= size - 2)
                cursor = 0;
        }

        // Big-endian numbers straddling a window's end.
        constexpr qint64 w = TOVFontReader::WindowSize;
        if (size > 2 * w) {
            quint16 values[32];
            QVERIFY(in.Seek(w - 3));
            QVERIFY(in.U16Array(values, 32));
            for (int i = 0; i < 32; ++i)
                QCOMPARE(values[i],
                         quint16(uchar(bytes[w - 3 + 2 * i]) << 8 | uchar(bytes[w - 2 + 2 * i])));
        }
        QVERIFY(in.Seek(size - 2));
        QVERIFY(in.U16());
        QVERIFY(!in.U16());
        QCOMPARE(in.Pos(), qint64(size));
        QVERIFY(!in.Seek(-1));
    }

    // The window used last answers a read without looking further, so a read that
    // reaches one byte past either of its ends must still come whole from the file.
    void readAcrossTheLastWindow_data() {
        QTest::addColumn<QList<qint64>>("warm"); // one-byte reads first, each fills a window
        QTest::addColumn<qint64>("from");
        QTest::addColumn<int>("length");
        constexpr qint64 w = TOVFontReader::WindowSize;
        QTest::newRow("up to its end") << QList<qint64>{0} << w - 8 << 8;
        QTest::newRow("one past its end") << QList<qint64>{0} << w - 8 << 9;
        QTest::newRow("one before its start") << QList<qint64>{w} << w - 1 << 8;
        QTest::newRow("second window, one past its end")
            << QList<qint64>{0, 2 * w} << 3 * w - 4 << 5;
        QTest::newRow("second window, both ends") << QList<qint64>{0, w} << w - 1 << int(w + 2);
    }
    void readAcrossTheLastWindow() {
        QFETCH(QList<qint64>, warm);
        QFETCH(qint64, from);
        QFETCH(int, length);
        TTestDir dir;
        const QByteArray bytes = Pattern(4 * int(TOVFontReader::WindowSize) + 17);
        TOVFontReader in;
        QVERIFY(in.Open(dir.Write(QStringLiteral("f.bin"), bytes)));
        char c;
        for (const qint64 at : warm)
            QVERIFY(in.Seek(at) && in.Read(&c, 1));
        QByteArray got(length, '\0');
        QVERIFY(in.Seek(from));
        QVERIFY(in.Read(got.data(), length));
        QCOMPARE(got, bytes.mid(from, length));
        QCOMPARE(in.Pos(), from + length);
    }

    // A table's limit holds even where a window already has the bytes beyond it.
    void limitConfinesReads() {
        TTestDir dir;
        const QByteArray bytes = Pattern(3000);
        TOVFontReader in;
        QVERIFY(in.Open(dir.Write(QStringLiteral("f.bin"), bytes)));
        char got[16];
        QVERIFY(in.Seek(0) && in.Read(got, 1)); // the window now holds the whole file
        {
            const TOVFontReader::TLimit limit(in, 100, 50);
            QVERIFY(in.Seek(140));
            QVERIFY(in.Read(got, 10));
            QCOMPARE(QByteArray(got, 10), bytes.mid(140, 10));
            QVERIFY(in.Seek(145));
            QVERIFY(!in.Read(got, 6));
            QVERIFY(in.Seek(146));
            QVERIFY(in.U32()); // the last four bytes inside
            QVERIFY(!in.U16());
            QCOMPARE(in.Pos(), qint64(150));
            QVERIFY(in.Seek(99));
            QVERIFY(!in.U16());
            QCOMPARE(in.ReadSome(got, 4), qint64(0));
            QVERIFY(in.Seek(148));
            QCOMPARE(in.ReadSome(got, 16), qint64(2));
        }
        QVERIFY(in.Seek(145));
        QVERIFY(in.Read(got, 16));
        QCOMPARE(QByteArray(got, 16), bytes.mid(145, 16));
    }

    // Reads are bounded by the size seen at opening, and a file cut short afterwards fails
    // the reads it can no longer serve, leaving the position.
    void fileCutShortAfterOpening() {
        TTestDir dir;
        constexpr int size = 5 * int(TOVFontReader::WindowSize);
        const QString path = dir.Write(QStringLiteral("f.bin"), Pattern(size));
        TOVFontReader in;
        QVERIFY(in.Open(path));
        QVERIFY(QFile::resize(path, size / 2));
        char buffer[64];
        QVERIFY(in.Seek(size - 64));
        QVERIFY(!in.Read(buffer, 64));
        QCOMPARE(in.Pos(), qint64(size - 64));
        QCOMPARE(in.ReadSome(buffer, 64), qint64(0));
        QVERIFY(in.Seek(100));
        QVERIFY(in.Read(buffer, 64));
        // Part of it before the cut: nothing is taken, the position stays.
        QVERIFY(in.Seek(size / 2 - 10));
        QVERIFY(!in.Read(buffer, 64));
        QCOMPARE(in.Pos(), qint64(size / 2 - 10));
    }

    void modifiedTimeIsTheFiles() {
        TTestDir dir;
        const QString path = dir.Write(QStringLiteral("f.bin"), Pattern(100));
        const QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-40);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        TOVFontReader in;
        QVERIFY(!in.ModifiedTime().isValid());
        QVERIFY(in.Open(path));
        QCOMPARE(in.ModifiedTime().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
        QCOMPARE(in.ModifiedTime(), QFileInfo(path).lastModified());
    }
};

QTEST_GUILESS_MAIN(TestReaderWindows)
#include "tst_readerwindows.moc"
