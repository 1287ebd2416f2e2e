// OpenType features of a record: the union of its GSUB and GPOS feature lists, the names
// a font gives its stylistic sets and character variants, how many alternates a feature
// offers, every read inside its table; and the registered names.

#include "fontlib/layoutfeatures.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/variations.h"
#include "platform/fontfeature.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(TSfntBuilder)

namespace {

// "tag" for each feature, "tag:G" / ":P" / ":GP" telling its tables, "=N" its alternates.
QStringList Described(const TOVFontInfo &R) {
    QStringList out;
    const auto features = R.LayoutFeatures();
    for (const TOVLayoutFeature &f : features ? features->Features : QList<TOVLayoutFeature>()) {
        QString d =
            OVTagText(f.Tag) + u':' + (f.InGsub ? u"G"_qs : u""_qs) + (f.InGpos ? u"P"_qs : u""_qs);
        if (f.Alternates)
            d += u'=' + QString::number(f.Alternates);
        out << d;
    }
    return out;
}

TSfntBuilder Featured() {
    TSfntBuilder f = TSfntBuilder::Simple("Featured");
    f.Names << WinName(256, "Round Dots") << WinName(257, "Open Four") << WinName(258, "Closed")
            << WinName(259, "Open") << WinName(256, "Runde Punkte", 1031);
    TTestFeature smcp{"smcp", {}, 0, 0, {{34, 1}}, {}, false};
    TTestFeature ss01{"ss01", 256, 0, 0, {{35, 1}}, {}, false};
    TTestFeature cv04{"cv04", 257, 2, 258, {}, {{36, {1, 2}}}, false};
    // The most alternates of any glyph counts: three for 'A', two for 'B'.
    TTestFeature salt{"salt", {}, 0, 0, {}, {{34, {1, 2, 3}}, {35, {1, 2}}}, true};
    f.Gsub = {smcp, ss01, cv04, salt, TTestFeature{"kern"}};
    f.Gpos = {TTestFeature{"kern"}, TTestFeature{"mark"}};
    return f;
}

} // namespace

class TestLayoutFeatures : public QObject {
    Q_OBJECT

private slots:
    void unionOfBothTables();
    void fontNamesItsSetsAndVariants();
    void brokenTablesGiveWhatTheyHold_data();
    void brokenTablesGiveWhatTheyHold();
    void sharedWithInstancesAndCopies();
    void realFont();
    void registeredNames_data();
    void registeredNames();
    void parseTag_data();
    void parseTag();
};

void TestLayoutFeatures::unionOfBothTables() {
    TTestDir dir;
    TOVFontInfo r(dir.Write("f.ttf", Featured().Build()), 0);
    QCOMPARE(Described(r),
             (QStringList{"cv04:G=2", "kern:GP", "mark:P", "salt:G=3", "smcp:G", "ss01:G"}));
    QVERIFY(r.HasFeature(OVTag("smcp")) && r.HasFeature(OVTag("mark")));
    QVERIFY(!r.HasFeature(OVTag("liga")));
    // A font without layout tables has none.
    TOVFontInfo plain(dir.Write("plain.ttf", TSfntBuilder::Simple("Plain").Build()), 0);
    QVERIFY(!plain.LayoutFeatures());
    QVERIFY(!plain.HasFeature(OVTag("kern")));
}

void TestLayoutFeatures::fontNamesItsSetsAndVariants() {
    TTestDir dir;
    TOVFontInfo r(dir.Write("f.ttf", Featured().Build()), 0);
    QCOMPARE(r.OwnFeatureName(OVTag("ss01")), u"Round Dots"_qs);
    QCOMPARE(r.OwnFeatureName(OVTag("cv04")), u"Open Four"_qs);
    QCOMPARE(r.OwnFeatureName(OVTag("smcp")), QString());
    const TOVLayoutFeature *cv = r.LayoutFeatures()->Find(OVTag("cv04"));
    QVERIFY(cv);
    QCOMPARE(cv->FirstParamNameID, quint16(258));
    QCOMPARE(cv->NamedParameters, quint16(2));
    QCOMPARE(r.NameText(259), u"Open"_qs);
}

void TestLayoutFeatures::brokenTablesGiveWhatTheyHold_data() {
    QTest::addColumn<TSfntBuilder>("font");
    QTest::addColumn<QStringList>("expected");
    // A stylistic set named below 256, where fonts' own names do not live.
    TSfntBuilder low = TSfntBuilder::Simple("Low");
    low.Gsub = {TTestFeature{"ss02", 4, 0, 0, {}, {}, false}};
    QTest::newRow("name ID below 256") << low << QStringList{"ss02:G"};
    // A record whose tag holds a control character is dropped, the others kept.
    TSfntBuilder bad = TSfntBuilder::Simple("Bad");
    bad.Gsub = {TTestFeature{QByteArray("sm\x01p", 4)}, TTestFeature{"liga"}};
    QTest::newRow("control in a tag") << bad << QStringList{"liga:G"};
    TSfntBuilder space = TSfntBuilder::Simple("Space");
    space.Gsub = {TTestFeature{" RQD"}};
    QTest::newRow("space in a tag") << space << QStringList{" RQD:G"};
}

void TestLayoutFeatures::brokenTablesGiveWhatTheyHold() {
    QFETCH(TSfntBuilder, font);
    QFETCH(QStringList, expected);
    TTestDir dir;
    TOVFontInfo r(dir.Write("f.ttf", font.Build()), 0);
    QCOMPARE(Described(r), expected);
    QCOMPARE(r.OwnFeatureName(OVTag("ss02")), QString());
}

void TestLayoutFeatures::sharedWithInstancesAndCopies() {
    TSfntBuilder f = Featured();
    const TSfntBuilder weights = TSfntBuilder::Variable("Flex", {{400, "Regular"}, {700, "Bold"}});
    f.Axes = weights.Axes;
    f.Instances = {{300, {400}, std::nullopt}, {301, {700}, std::nullopt}};
    f.Names << WinName(300, "Regular") << WinName(301, "Bold");
    TTestDir dir;
    TOVFontList list;
    list.Add(dir.Write("flex.ttf", f.Build()));
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list[1]->LayoutFeatures(), list[0]->LayoutFeatures());
    QCOMPARE(list[1]->OwnFeatureName(OVTag("ss01")), u"Round Dots"_qs);
    TOVFontInfo copy;
    copy.Assign(*list[1]);
    QVERIFY(copy.HasFeature(OVTag("salt")));
}

void TestLayoutFeatures::realFont() {
    const QString inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
    if (!QFile::exists(inter))
        QSKIP("fonts-inter-variable is not installed");
    TOVFontList list;
    list.Add(inter);
    QVERIFY(list.Count() > 0);
    TOVFontInfo &r = *list[0];
    for (const char *tag : {"kern", "tnum", "case", "ss01", "cv11", "zero"})
        QVERIFY2(r.HasFeature(OVParseTag(QLatin1String(tag))), tag);
    // Its stylistic sets and character variants carry names of their own.
    QVERIFY(!r.OwnFeatureName(OVTag("ss01")).isEmpty());
    QVERIFY(!r.OwnFeatureName(OVTag("cv01")).isEmpty());
}

void TestLayoutFeatures::registeredNames_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::newRow("smcp") << "smcp"
                          << "Small Capitals";
    QTest::newRow("onum") << "onum"
                          << "Oldstyle Figures";
    QTest::newRow("c2sc") << "c2sc"
                          << "Small Capitals From Capitals";
    QTest::newRow("ss07") << "ss07"
                          << "Stylistic Set 7";
    QTest::newRow("cv99") << "cv99"
                          << "Character Variant 99";
    QTest::newRow("ss21: past the registered sets") << "ss21"
                                                    << "";
    QTest::newRow("cv00") << "cv00"
                          << "";
    QTest::newRow("unregistered") << "xyzw"
                                  << "";
}

void TestLayoutFeatures::registeredNames() {
    QFETCH(QString, tag);
    QFETCH(QString, name);
    QCOMPARE(OVRegisteredFeatureName(OVParseTag(tag)), name);
}

void TestLayoutFeatures::parseTag_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("tag");
    QTest::newRow("kern") << "kern" << OVTag("kern");
    QTest::newRow("digits") << "cv01" << OVTag("cv01");
    QTest::newRow("short") << "cv1" << 0u;
    QTest::newRow("long") << "kerns" << 0u;
    QTest::newRow("leading space") << " RQD" << 0u;
    QTest::newRow("not ASCII") << u"ké r"_qs << 0u;
}

void TestLayoutFeatures::parseTag() {
    QFETCH(QString, text);
    QFETCH(quint32, tag);
    QCOMPARE(OVParseTag(text), tag);
    if (tag)
        QCOMPARE(OVTagText(tag), text);
}

QTEST_GUILESS_MAIN(TestLayoutFeatures)

#include "tst_layoutfeatures.moc"
