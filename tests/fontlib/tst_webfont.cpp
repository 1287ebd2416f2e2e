// WOFF and WOFF2 files read as the sfnt fonts they wrap: the same records, their own
// format and the wrapped flavour; and every lie or damage of the wrapping (lengths,
// streams, counts, bombs) leaving out what it touches, with the sfnt reader's errors.

#include "addoutcome.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/webfont.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/webfontwriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(TTestWebFontKnobs)

namespace {

const QString HeaderCut = QStringLiteral("Failed to read TTF header!");
const QString TableCount =
    QStringLiteral("Invalid Header Information!!! the number of table is invalid");
const QString NoName = QStringLiteral("Invalid table offset: name");
const QString NoCmap = QStringLiteral("Invalid table offset: cmap");

TSfntBuilder Font() {
    TSfntBuilder f = TSfntBuilder::Simple("Web Sans");
    f.Names << WinName(4, QString::fromUtf8("웹 산스"), 1042) << WinName(5, "Version 2.0");
    f.Encodings = {{0, 3}, {3, 1}};
    return f;
}

// What a test compares of a record: every name text of every group, and the encodings.
QStringList Facts(TOVFontInfo &R) {
    QStringList facts;
    for (int i = 0; i < R.NamesCount(); ++i) {
        const TTTFNameInfo &g = R.GetNames(i);
        facts << QStringLiteral("%1/%2/%3: %4|%5|%6|%7|%8")
                     .arg(g.PlatformID)
                     .arg(g.EncodingID)
                     .arg(g.LanguageID)
                     .arg(g.FamilyName, g.SubfamilyName, g.FullName, g.Version, g.PostScriptName);
    }
    for (int i = 0; i < R.GetEncodingsCount(); ++i)
        facts << QStringLiteral("cmap %1/%2")
                     .arg(R.GetEncodings(i).PlatformID)
                     .arg(R.GetEncodings(i).EncodingID);
    return facts;
}

} // namespace

class TestWebFont : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;
    int FCount = 0;

    QString Write(const QString &Ext, const QByteArray &Bytes) {
        return FDir.Write(QStringLiteral("w%1%2").arg(++FCount).arg(Ext), Bytes);
    }

private slots:
    void wrapsTheSfnt_data() {
        QTest::addColumn<bool>("woff2");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<quint32>("version");
        QTest::addColumn<int>("wrapped");
        QTest::newRow("woff") << false << false << 0x00010000u << int(TFontFileFormat::ffTrueType);
        QTest::newRow("woff, stored")
            << false << true << 0x00010000u << int(TFontFileFormat::ffTrueType);
        QTest::newRow("woff, CFF")
            << false << false << 0x4F54544Fu << int(TFontFileFormat::ffOpenType);
        QTest::newRow("woff2") << true << false << 0x00010000u << int(TFontFileFormat::ffTrueType);
        QTest::newRow("woff2, CFF")
            << true << false << 0x4F54544Fu << int(TFontFileFormat::ffOpenType);
    }
    void wrapsTheSfnt() {
        QFETCH(bool, woff2);
        QFETCH(bool, stored);
        QFETCH(quint32, version);
        QFETCH(int, wrapped);
        TSfntBuilder f = Font();
        f.Version = version;
        const QByteArray sfnt = f.Build();
        TTestWebFontKnobs knobs;
        knobs.Stored = stored;
        const QByteArray file = woff2 ? BuildWoff2(sfnt, knobs) : BuildWoff(sfnt, knobs);
        TOVFontInfo plain(Write(".ttf", sfnt), 0);
        const QString path = Write(woff2 ? ".woff2" : ".woff", file);
        TOVFontInfo web(path, 0);
        QCOMPARE(Facts(web), Facts(plain));
        QCOMPARE(web.Format(), woff2 ? TFontFileFormat::ffWoff2 : TFontFileFormat::ffWoff);
        QCOMPARE(int(web.WrappedFormat()), wrapped);
        QCOMPARE(web.SfntFlavor(), version);
        QCOMPARE(web.FileSize(), quint32(file.size()));
        // Read again lazily from the file, as a record does when it lacks its names.
        web.ClearNames(true);
        web.ClearEncodings();
        QVERIFY(web.LoadNames());
        QCOMPARE(Facts(web), Facts(plain));
    }

    // A variable font inside a web font is listed by its instances.
    void variableWebFont() {
        const QByteArray sfnt =
            TSfntBuilder::Variable("Flex", {{100, "Thin"}, {400, "Regular"}, {900, "Black"}})
                .Build();
        for (const bool woff2 : {false, true}) {
            TOVFontList list;
            list.SetSortType(TOVFontSortType::fstNone);
            list.Add(Write(woff2 ? ".woff2" : ".woff", woff2 ? BuildWoff2(sfnt) : BuildWoff(sfnt)));
            QStringList names;
            for (int i = 0; i < list.Count(); ++i)
                names << list[i]->GetName();
            QCOMPARE(names, (QStringList{"Flex Thin", "Flex Regular", "Flex Black"}));
        }
    }

    void collection() {
        const QByteArray a = TSfntBuilder::Simple("Web A").Build();
        const QByteArray b = TSfntBuilder::Simple("Web B").Build();
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.Add(Write(".woff2", BuildWoff2Collection({a, b})));
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list[0]->GetName(), QString("Web A"));
        QCOMPARE(list[1]->GetName(), QString("Web B"));
        QCOMPARE(list[1]->CollectionIndex(), list[0]->CollectionIndex());
        QCOMPARE(list[0]->WrappedFormat(), TFontFileFormat::ffTrueTypeCollection);
        // A member read again by itself finds its own tables.
        list[1]->ClearNames(true);
        QVERIFY(list[1]->LoadNames());
        QCOMPARE(list[1]->GetName(), QString("Web B"));
    }

    // Each row one lie or one damage; the outcome the sfnt reader's rules give to what
    // is left of the font. Bombs cost little: nothing is decoded past the tables read,
    // nor beyond a bound of the compressed size.
    void hostile_data() {
        QTest::addColumn<bool>("woff2");
        QTest::addColumn<TTestWebFontKnobs>("knobs");
        QTest::addColumn<bool>("omitName");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("names");
        const QStringList read{"Web Sans"};
        const quint32 nameLength = quint32(Font().Build().size()); // surely more than the table
        const auto knobs = [](auto Set) {
            TTestWebFontKnobs k;
            Set(k);
            return k;
        };
        using K = TTestWebFontKnobs;

        QTest::newRow("woff: header cut") << false << knobs([](K &k) { k.TruncateTo = 40; })
                                          << false << 2 << HeaderCut << QStringList();
        QTest::newRow("woff: 4 tables claimed") << false << knobs([](K &k) { k.NumTables = 4; })
                                                << false << 4 << TableCount << QStringList();
        QTest::newRow("woff: 61 tables claimed") << false << knobs([](K &k) { k.NumTables = 61; })
                                                 << false << 4 << TableCount << QStringList();
        QTest::newRow("woff: directory cut before the name")
            << false << knobs([](K &k) { k.TruncateTo = 44 + 20; }) << false << 4 << NoName
            << QStringList();
        QTest::newRow("woff: name longer than claimed")
            << false << knobs([](K &k) { k.ClaimedLength["name"] = 40; }) << false << 4 << NoName
            << QStringList();
        QTest::newRow("woff: name shorter than claimed")
            << false << knobs([=](K &k) { k.ClaimedLength["name"] = nameLength; }) << false << 4
            << NoName << QStringList();
        QTest::newRow("woff: name stream cut")
            << false << knobs([](K &k) { k.CutTable["name"] = 3; }) << false << 4 << NoName
            << QStringList();
        QTest::newRow("woff: stored name claims to be compressed") << false << knobs([=](K &k) {
            k.Stored = true;
            k.ClaimedLength["name"] = nameLength;
        }) << false << 4 << NoName << QStringList();
        QTest::newRow("woff: cmap stream cut")
            << false << knobs([](K &k) { k.CutTable["cmap"] = 3; }) << false << 4 << NoCmap
            << QStringList();
        QTest::newRow("woff: file cut inside the tables")
            << false << knobs([](K &k) { k.TruncateTo = 44 + 20 * 8 + 30; }) << false << 4 << NoName
            << QStringList();
        // 64 MiB of zeros as the only naming table: read as far as names can lie, it
        // holds no records.
        QTest::newRow("woff: name bomb") << false << knobs([](K &k) {
            k.ZeroTables = {{"name", 64u << 20}};
        }) << true << 0 << QString() << QStringList();

        QTest::newRow("woff2: header cut") << true << knobs([](K &k) { k.TruncateTo = 47; })
                                           << false << 2 << HeaderCut << QStringList();
        QTest::newRow("woff2: directory cut") << true << knobs([](K &k) { k.TruncateTo = 60; })
                                              << false << 2 << HeaderCut << QStringList();
        QTest::newRow("woff2: 61 tables claimed") << true << knobs([](K &k) { k.NumTables = 61; })
                                                  << false << 4 << TableCount << QStringList();
        QTest::newRow("woff2: stream missing") << true << knobs([](K &k) { k.CutStream = 1 << 20; })
                                               << false << 4 << NoName << QStringList();
        QTest::newRow("woff2: stream damaged") << true << knobs([](K &k) { k.StreamDamageAt = 1; })
                                               << false << 4 << NoName << QStringList();
        QTest::newRow("woff2: compressed size past the file")
            << true << knobs([](K &k) { k.PackedSize = 1 << 20; }) << false << 4 << NoName
            << QStringList();
        QTest::newRow("woff2: name transformed") << true << knobs([](K &k) {
            k.Transform["name"] = {1, 10};
        }) << false << 4 << NoName << QStringList();
        QTest::newRow("woff2: name longer than the stream")
            << true << knobs([](K &k) { k.ClaimedLength["name"] = 1 << 20; }) << false << 4
            << NoName << QStringList();
        QTest::newRow("woff2: glyph data claims 2 GiB before the name") << true << knobs([](K &k) {
            k.ZeroTables = {{"glyf", 16}};
            k.Transform["glyf"] = {0, 0x7FFFFFFF};
        }) << false << 4 << NoName << QStringList();
        QTest::newRow("woff2: 64 MiB of zeros before the name") << true << knobs([](K &k) {
            k.ZeroTables = {{"zero", 64u << 20}};
        }) << false << 4 << NoName << QStringList();
        QTest::newRow("woff2: a table before the name, kept within bounds")
            << true << knobs([](K &k) {
                   k.ZeroTables = {{"zero", 64u << 10}};
               })
            << false << 0 << QString() << read;
    }
    void hostile() {
        QFETCH(bool, woff2);
        QFETCH(TTestWebFontKnobs, knobs);
        QFETCH(bool, omitName);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QStringList, names);
        TSfntBuilder f = Font();
        f.OmitName = omitName;
        if (omitName)
            f.TableCount = 7;
        const QByteArray sfnt = f.Build();
        const QString path = Write(woff2 ? ".woff2" : ".woff",
                                   woff2 ? BuildWoff2(sfnt, knobs) : BuildWoff(sfnt, knobs));
        const TAddOutcome outcome = AddOutcome(path);
        QCOMPARE(outcome.Code, code);
        QCOMPARE(outcome.Message, message);
        QCOMPARE(outcome.Names, names);
    }

    // Debian's web fonts against the TrueType files they were made from.
    void realWebFonts() {
        const QString ttf = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
        int compared = 0;
        for (const QString folder :
             {"/usr/share/fonts/woff/dejavu", "/usr/share/fonts/woff2/dejavu"}) {
            const QDir dir(folder);
            for (const QString &name : dir.entryList(QDir::Files)) {
                const QString original = ttf + QFileInfo(name).completeBaseName() + ".ttf";
                if (!QFile::exists(original))
                    continue;
                TOVFontInfo web(dir.filePath(name), 0);
                TOVFontInfo plain(original, 0);
                QCOMPARE(Facts(web), Facts(plain));
                ++compared;
            }
        }
        if (compared == 0)
            QSKIP("Debian's fonts-dejavu-web and fonts-dejavu-core are not installed");
    }
};

QTEST_GUILESS_MAIN(TestWebFont)
#include "tst_webfont.moc"
