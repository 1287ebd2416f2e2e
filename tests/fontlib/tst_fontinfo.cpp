// The font record: display-name choice, copies, lazy reads, range errors, resources.

#include "fontlib/ovfontinfo.h"
#include "platform/fonttable.h"
#include "platform/oslocale.h"
#include "platform/textcompare.h"
#include "support/expectthrow.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

Q_DECLARE_METATYPE(TTestEncoding)

namespace {

void SetUserLocale(const char *Locale) {
    qputenv("LC_ALL", Locale);
    OVRefreshUserLocale();
    OVRefreshCollator();
}

const QString Latin = QStringLiteral("Gothic Latin");
const QString Hangul = QString::fromUtf8("고딕 한글");

} // namespace

class TestFontInfo : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;
    int FCount = 0;

    QString Write(const TSfntBuilder &F) {
        return FDir.Write(QString("f%1.ttf").arg(++FCount), F.Build());
    }

private slots:
    // The file dates below are in a zone with summer time; the record takes the zone when
    // it reads its first date.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void cleanup() { SetUserLocale("en_US.UTF-8"); }

    void displayName_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("emptyHangul");
        QTest::addColumn<QString>("name");
        QTest::newRow("1042 korean") << QByteArray("ko_KR.UTF-8") << false << Hangul;
        QTest::newRow("1033 english") << QByteArray("en_US.UTF-8") << false << Latin;
        QTest::newRow("1041 falls back to english") << QByteArray("ja_JP.UTF-8") << false << Latin;
        QTest::newRow("1042 with empty hangul") << QByteArray("ko_KR.UTF-8") << true << Latin;
    }
    void displayName() {
        QFETCH(QByteArray, locale);
        QFETCH(bool, emptyHangul);
        QFETCH(QString, name);
        SetUserLocale(locale.constData());
        TSfntBuilder f;
        f.Names = {WinName(1, "Gothic", 1033), WinName(4, Latin, 1033), WinName(1, "Gothic", 1042),
                   WinName(4, emptyHangul ? QString() : Hangul, 1042)};
        f.Encodings = {{0, 3}, {3, 1}, {3, 10}};
        TOVFontInfo info(Write(f), 0);
        QCOMPARE(info.GetName(), name);
        QCOMPARE(info.GetEngName(), Latin);
    }

    // No Windows cmap record matches the groups' encoding: the fallbacks of GetDefaultName.
    void fallbackWithoutMatchingEncoding_data() {
        QTest::addColumn<QList<TTestEncoding>>("encodings");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("name");
        const QList<TTestEncoding> symbol{{3, 0}};
        const QList<TTestEncoding> noWindows{{0, 3}, {1, 0}};
        QTest::newRow("symbol, user language") << symbol << QByteArray("ko_KR.UTF-8") << Hangul;
        QTest::newRow("symbol, group 0") << symbol << QByteArray("fr_FR.UTF-8") << QString("Zero");
        QTest::newRow("no windows cmap") << noWindows << QByteArray("ko_KR.UTF-8") << Hangul;
    }
    void fallbackWithoutMatchingEncoding() {
        QFETCH(QList<TTestEncoding>, encodings);
        QFETCH(QByteArray, locale);
        QFETCH(QString, name);
        SetUserLocale(locale.constData());
        TSfntBuilder f;
        f.Names = {WinName(4, "Zero", 1031), WinName(4, Latin, 1033), WinName(4, Hangul, 1042)};
        f.Encodings = encodings;
        TOVFontInfo info(Write(f), 0);
        QCOMPARE(info.GetDefaultNameIndex(), -1);
        QCOMPARE(info.GetName(), name);
    }

    void fallbackToFirstNamedGroup() {
        SetUserLocale("ko_KR.UTF-8");
        TSfntBuilder f;
        f.Names = {WinName(1, "No full name", 1031), WinName(1, "Also none", 1033),
                   WinName(4, "Named", 1036)};
        f.Encodings = {{3, 0}};
        TOVFontInfo info(Write(f), 0);
        QCOMPARE(info.GetName(), QString("Named"));
        // The first US English group has no full name: the display name stands in.
        QCOMPARE(info.GetEngName(), QString("Named"));
    }

    // The name is chosen once per user language: a record asked again in another one
    // chooses again.
    void displayNameFollowsTheUserLanguage() {
        TSfntBuilder f;
        f.Names = {WinName(4, Latin, 1033), WinName(4, Hangul, 1042)};
        SetUserLocale("ko_KR.UTF-8");
        TOVFontInfo info(Write(f), 0);
        QCOMPARE(info.GetName(), Hangul);
        SetUserLocale("en_US.UTF-8");
        QCOMPARE(info.GetName(), Latin);
    }

    // A copy shares its source's names and encodings until one of the two changes them.
    void copiesShareNamesUntilOneChanges() {
        TSfntBuilder f;
        f.Names = {WinName(4, Latin, 1033), WinName(4, Hangul, 1042)};
        f.Encodings = {{0, 3}, {3, 1}};
        TOVFontInfo src(Write(f), 0);
        TOVFontInfo cleared;
        cleared.Assign(src);
        cleared.ClearNames(true);
        cleared.ClearEncodings();
        QCOMPARE(src.NamesCount(), 2);
        QCOMPARE(src.GetNames(1).FullName, Hangul);
        QCOMPARE(src.GetEncodingsCount(), 2);

        TOVFontInfo kept;
        kept.Assign(src);
        src.SetFileName(Write(TSfntBuilder::Simple("Another")));
        QCOMPARE(src.GetName(), QString("Another"));
        QCOMPARE(kept.NamesCount(), 2);
        QCOMPARE(kept.GetNames(0).FullName, Latin);
        QCOMPARE(kept.GetEncodings(1).EncodingID, quint16(1));
    }

    // The last-write time in local time as the platform's date number, to two seconds,
    // across summer time changes; times in the same span between two changes follow one
    // another, so each is converted with what the one before left behind.
    void fileDatesInLocalTime_data() {
        QTest::addColumn<qint64>("utcSeconds");
        const auto utc = [](int Y, int M, int D, int h, int m, int s) {
            return QDateTime(QDate(Y, M, D), QTime(h, m, s), Qt::UTC).toSecsSinceEpoch();
        };
        QTest::newRow("winter, odd second") << utc(2021, 1, 15, 12, 0, 1);
        QTest::newRow("last second of winter time") << utc(2021, 3, 28, 0, 59, 59);
        QTest::newRow("first second of summer time") << utc(2021, 3, 28, 1, 0, 0);
        QTest::newRow("summer") << utc(2021, 7, 1, 10, 0, 0);
        QTest::newRow("02:30 before falling back") << utc(2021, 10, 31, 0, 30, 0);
        QTest::newRow("02:30 after falling back") << utc(2021, 10, 31, 1, 30, 0);
        QTest::newRow("before 1970") << utc(1965, 6, 1, 23, 59, 59);
        QTest::newRow("far ahead") << utc(2100, 1, 1, 0, 0, 3);
    }
    void fileDatesInLocalTime() {
        QFETCH(qint64, utcSeconds);
        if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
            QSKIP("no time zone data for Europe/Berlin");
        const QString path = Write(TSfntBuilder::Simple("Dated"));
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const QDateTime local = stamp.toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
        const QTime time = local.time();
        const double expected =
            double(QDate(1899, 12, 30).daysTo(local.date())) +
            (time.hour() * 3600 + time.minute() * 60 + (time.second() & ~1)) / 86400.0;
        TOVFontInfo info(path, 0);
        QCOMPARE(info.FileDate(), expected);
    }

    void sameFileNameDoesNotReadAgain() {
        const QString path = Write(TSfntBuilder::Simple("Before"));
        TOVFontInfo info(path, 0);
        FDir.Write(QFileInfo(path).fileName(), TSfntBuilder::Simple("After").Build());
        info.SetFileName(path);
        QCOMPARE(info.GetName(), QString("Before"));
    }

    void type1PairIncomplete() {
        const QString pfm = FDir.Write("lonely.pfm", BuildPfm({}));
        TOVFontInfo info(pfm, 0);
        QVERIFY(info.FileName().isEmpty());
        QVERIFY(!info.NamesLoaded());
    }

    void assignCopiesEverything() {
        TPfmFields fields;
        fields.FaceName = "Copy Me";
        fields.Weight = 700;
        fields.Italic = 1;
        const QString pfm = FDir.Write("copy/c.pfm", BuildPfm(fields));
        FDir.Write("copy/c.pfb", BuildPfb());
        TOVFontInfo t1(pfm, 0);
        t1.SetTags("serif,old");
        t1.SetSelected(true);
        TOVFontInfo copy;
        copy.Assign(t1);
        QCOMPARE(copy.GetName(), QString("Copy Me"));
        QCOMPARE(copy.GetEngName(), QString("Copy Me"));
        QCOMPARE(copy.Tags(), QString("serif,old"));
        QVERIFY(copy.Selected());
        QVERIFY(copy.Type1Info());
        QVERIFY(copy.Type1Info() != t1.Type1Info());
        QVERIFY(copy.Type1Info()->Bold);
        QVERIFY(copy.Type1Info()->Italic);
        QCOMPARE(copy.Type1Info()->PfbFileName, t1.Type1Info()->PfbFileName);
        QCOMPARE(copy.Type1Info()->PfbFileSize, t1.Type1Info()->PfbFileSize);

        // A copy keeps the source's display name even when its own groups would choose
        // another one in a different language.
        SetUserLocale("ko_KR.UTF-8");
        TSfntBuilder f;
        f.Names = {WinName(4, Latin, 1033), WinName(4, Hangul, 1042)};
        TOVFontInfo src(Write(f), 0);
        TOVFontInfo dst;
        dst.Assign(src);
        SetUserLocale("en_US.UTF-8");
        QCOMPARE(dst.GetName(), Hangul);
        QCOMPARE(dst.NamesCount(), 2);
        QCOMPARE(dst.GetEncodingsCount(), 1);
        QVERIFY(dst.NamesLoaded() && dst.EncodingsLoaded());
    }

    void rangeErrors() {
        TSfntBuilder f;
        for (quint16 lang : {1033, 1042, 1041, 2052, 1028})
            f.Names << WinName(4, "N", lang);
        TOVFontInfo info(Write(f), 0);
        QCOMPARE(info.NamesCount(), 5);
        OV_EXPECT_THROW(names, EOVRangeError, info.GetNames(5),
                        "Index out of bounds(5); TOVFontInfo::GetNames()");
        OV_EXPECT_THROW(encodings, EOVRangeError, info.GetEncodings(-1),
                        "Index out of bounds(-1); TOVFontInfo::Encodings()");
    }

    void lazyLoadsAfterClear() {
        TOVFontInfo info(Write(TSfntBuilder::Simple("Lazy")), 0);
        info.ClearNames(true);
        info.ClearEncodings();
        QCOMPARE(info.GetNames(0).FullName, QString("Lazy"));
        QCOMPARE(info.GetEncodingsCount(), 1);
        info.Reset();
        QCOMPARE(info.CollectionIndex(), -1);
        QCOMPARE(info.FileSize(), quint32(0));
        QVERIFY(!info.FileName().isEmpty()); // the file name stays
    }

    // The record that added a resource removes it when it goes, and only that record.
    void resourceLifetime_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("autoUnload");
        QTest::addColumn<bool>("removed");
        QTest::newRow("own resource") << false << true << true;
        QTest::newRow("copy without auto unload") << false << false << false;
        QTest::newRow("installed font") << true << true << false;
    }
    void resourceLifetime() {
        QFETCH(bool, installed);
        QFETCH(bool, autoUnload);
        QFETCH(bool, removed);
        const QString path = Write(TSfntBuilder::Simple("Resource"));
        auto &table = TOVFontTable::Instance();
        {
            TOVFontInfo info(path, 0);
            QCOMPARE(info.LoadFont(), 1);
            QVERIFY(info.Loaded());
            info.SetInstalled(installed);
            info.SetAutoUnload(autoUnload);
        }
        QCOMPARE(!table.Find(path).has_value(), removed);
        while (table.Find(path))
            table.Remove(path);
    }

    void type1ResourceFromTwoFolders() {
        // A pair chosen from two folders is added and removed under the same name.
        const QString pfm = FDir.Write("pairA/p.pfm", BuildPfm({}));
        const QString pfb = FDir.Write("pairB/q.pfb", BuildPfb());
        auto &table = TOVFontTable::Instance();
        {
            TOVFontInfo info(pfm + "|" + pfb, 0);
            QCOMPARE(info.FileName(), pfm);
            info.SetAutoUnload(true);
            QCOMPARE(info.LoadFont(), 1);
            QVERIFY(table.Find(pfm + "|" + pfb).has_value());
        }
        QVERIFY(!table.Find(pfm + "|" + pfb).has_value());
    }
};

QTEST_GUILESS_MAIN(TestFontInfo)
#include "tst_fontinfo.moc"
