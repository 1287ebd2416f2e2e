// The user's axis values and feature switches: their text forms (settings, command line),
// what they make of each record (clamped to its axes, only the features it has), and the
// union of what the shown fonts offer.

#include "fontlib/ovfontlist.h"
#include "fontlib/typography.h"
#include "fontlib/variations.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QTest>

Q_DECLARE_METATYPE(TSfntBuilder)

namespace {

qint32 Fixed(double V) {
    return qint32(qRound(V * 65536));
}

// Two axes: weight 100..900 (default 400), width 50..100 (default 100); instances Thin
// (100, 75) and Bold (700, 100).
TSfntBuilder TwoAxes() {
    TSfntBuilder f = TSfntBuilder::Simple("Flex Regular", "Flex");
    f.Axes = {TTestAxis{}, TTestAxis{"wdth", 50, 100, 100, 260}};
    f.Instances = {{257, {100, 75}, std::nullopt}, {258, {700, 100}, std::nullopt}};
    f.Names << WinName(256, "Weight") << WinName(260, "Breite") << WinName(257, "Thin")
            << WinName(258, "Bold");
    f.Gsub = {TTestFeature{"smcp"}, TTestFeature{"ss01", 259}};
    f.Names << WinName(259, "Flat Tops");
    return f;
}

} // namespace

class TestTypography : public QObject {
    Q_OBJECT

private slots:
    void axesText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("two") << "wght=650,wdth=80.5"
                             << "wght=650,wdth=80.5" << QStringList();
        QTest::newRow("blanks around") << " wght = 650 , opsz=12 "
                                       << "wght=650,opsz=12" << QStringList();
        QTest::newRow("last of a tag wins") << "wght=300,wght=500"
                                            << "wght=500" << QStringList();
        QTest::newRow("negative") << "slnt=-12"
                                  << "slnt=-12" << QStringList();
        QTest::newRow("bad items left out")
            << "wght=abc,wdth,GRAD=1e999,wghtx=1,ok=2,opsz=14"
            << "opsz=14" << QStringList{"wght=abc", "wdth", "GRAD=1e999", "wghtx=1", "ok=2"};
        QTest::newRow("empty") << ""
                               << "" << QStringList();
        QTest::newRow("an empty item") << "wght=300,,wdth=80"
                                       << "wght=300,wdth=80" << QStringList{""};
    }
    void axesText() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(QStringList, errors);
        QStringList found;
        TOVTypography t;
        t.Axes = TOVTypography::ParseAxes(text, &found);
        QCOMPARE(found, errors);
        QCOMPARE(t.AxesText(), written);
        QCOMPARE(TOVTypography::ParseAxes(t.AxesText()), t.Axes); // it reads back
    }

    void featuresText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("on, off, alternate") << "smcp,-liga,salt=2"
                                            << "smcp,-liga,salt=2" << QStringList();
        QTest::newRow("plus and explicit values") << "+onum,kern=0,case=1"
                                                  << "onum,-kern,case" << QStringList();
        QTest::newRow("later switch wins") << "liga,-liga"
                                           << "-liga" << QStringList();
        QTest::newRow("bad items left out")
            << "smcp=x,salt=-1,salt=70000,sm,-,liga"
            << "liga" << QStringList{"smcp=x", "salt=-1", "salt=70000", "sm", "-"};
    }
    void featuresText() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(QStringList, errors);
        QStringList found;
        TOVTypography t;
        t.Features = TOVTypography::ParseFeatures(text, &found);
        QCOMPARE(found, errors);
        QCOMPARE(t.FeaturesText(), written);
        QCOMPARE(TOVTypography::ParseFeatures(t.FeaturesText()), t.Features);
    }

    void coordinatesPerFont_data() {
        QTest::addColumn<QString>("axes");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("nothing set: the instance") << "" << 1 << QList<double>{};
        QTest::newRow("an axis the font lacks") << "opsz=12" << 1 << QList<double>{};
        QTest::newRow("weight over Thin") << "wght=650" << 1 << QList<double>{650, 75};
        QTest::newRow("weight over the default") << "wght=650" << 0 << QList<double>{650, 100};
        QTest::newRow("clamped up") << "wght=5000,wdth=0" << 2 << QList<double>{900, 50};
        QTest::newRow("both") << "wdth=60,wght=200" << 2 << QList<double>{200, 60};
    }
    void coordinatesPerFont() {
        QFETCH(QString, axes);
        QFETCH(int, instance);
        QFETCH(QList<double>, expected);
        TTestDir dir;
        TOVFontList list;
        list.Add(dir.Write("flex.ttf", TwoAxes().Build()));
        TOVTypography t;
        t.Axes = TOVTypography::ParseAxes(axes);
        TOVFontInfo *record = nullptr;
        for (int i = 0; i < list.Count(); ++i)
            if (list[i]->InstanceIndex() == instance)
                record = list[i];
        QVERIFY(record);
        QList<qint32> fixed;
        for (const double v : expected)
            fixed << Fixed(v);
        QCOMPARE(OVCoordinatesFor(*record, t), fixed);
    }

    void fontsWithoutAxesOrFeaturesUnchanged() {
        TTestDir dir;
        TOVFontInfo plain(dir.Write("plain.ttf", TSfntBuilder::Simple("Plain").Build()), 0);
        TOVTypography t;
        t.Axes = TOVTypography::ParseAxes("wght=700");
        t.Features = TOVTypography::ParseFeatures("smcp,-liga");
        QVERIFY(OVCoordinatesFor(plain, t).isEmpty());
        QVERIFY(OVFeaturesFor(plain, t).isEmpty());
        // Of the switches, those the font has, in the order chosen; an off switch too.
        TOVFontList list;
        list.Add(dir.Write("flex.ttf", TwoAxes().Build()));
        t.Features = TOVTypography::ParseFeatures("liga,-smcp,ss01=3");
        QCOMPARE(OVFeaturesFor(*list[0], t),
                 (QList<TOVFontFeature>{{OVTag("smcp"), 0}, {OVTag("ss01"), 3}}));
    }

    void unionOfTheShownFonts() {
        TTestDir dir;
        TOVFontList list;
        list.Add(dir.Write("flex.ttf", TwoAxes().Build()));
        TSfntBuilder narrow = TSfntBuilder::Simple("Narrow Regular", "Narrow");
        narrow.Axes = {TTestAxis{"wdth", 25, 100, 100, 256}, TTestAxis{"XOPQ", 10, 20, 30, 257}};
        narrow.Axes[1].Flags = 0; // a custom axis named by the font
        narrow.Names << WinName(256, "Width") << WinName(257, "Thin Stroke");
        narrow.Gpos = {TTestFeature{"kern"}};
        narrow.Gsub = {TTestFeature{"smcp"}};
        list.Add(dir.Write("narrow.ttf", narrow.Build()));
        QStringList axes;
        for (const TOVShownAxis &a : OVShownAxes(list))
            axes << QStringLiteral("%1 %2 %3..%4")
                        .arg(OVTagText(a.Tag), a.Name)
                        .arg(a.Min)
                        .arg(a.Max);
        // Every record counts; the registered axes by their registered names.
        QCOMPARE(axes, (QStringList{"XOPQ Thin Stroke 10..30", "wdth Width 25..100",
                                    "wght Weight 100..900"}));
        QStringList features;
        for (const TOVShownFeature &f : OVShownFeatures(list))
            features << OVTagText(f.Tag) + u'/' + f.OwnName;
        QCOMPARE(features, (QStringList{"kern/", "smcp/", "ss01/Flat Tops"}));
    }
};

QTEST_GUILESS_MAIN(TestTypography)

#include "tst_typography.moc"
