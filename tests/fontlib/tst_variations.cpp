// Variable fonts: each named instance a face of its own, named from its instance, STAT or
// PostScript names by the display-name rules; the default instance where no named one
// stands for it; the record carrying what drawing needs (instance number, coordinates,
// axes); an fvar that cannot be read whole makes a plain font.

#include "fontlib/ovfontlist.h"
#include "fontlib/variations.h"
#include "platform/oslocale.h"
#include "platform/textcompare.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

Q_DECLARE_METATYPE(TSfntBuilder)

namespace {

void SetUserLocale(const char *Locale) {
    qputenv("LC_ALL", Locale);
    OVRefreshUserLocale();
    OVRefreshCollator();
}

// "Name@instance", in file order.
QStringList Faces(TOVFontList &List) {
    QStringList faces;
    for (int i = 0; i < List.Count(); ++i)
        faces << QStringLiteral("%1@%2").arg(List[i]->GetName()).arg(List[i]->InstanceIndex());
    return faces;
}

TSfntBuilder Weights() {
    return TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}});
}

// STAT names weights 100 (Thin), 400 (Regular, elidable) and 700 (Bold) and widths 75
// (Condensed) and 100 (Normal, elidable); the fvar instances name nothing (ID 300).
TSfntBuilder StatNamed(QList<QList<double>> Instances) {
    TSfntBuilder f = TSfntBuilder::Simple("Flex Regular", "Flex");
    f.Axes = {TTestAxis{}, TTestAxis{"wdth", 50, 100, 100, 260}};
    for (const QList<double> &c : Instances)
        f.Instances << TTestInstance{300, c, std::nullopt};
    f.Names << WinName(270, "Thin") << WinName(271, "Regular") << WinName(272, "Bold")
            << WinName(273, "Condensed") << WinName(274, "Normal");
    TTestStat stat;
    stat.Axes = {"wdth", "wght"}; // the width's name first
    stat.Values = {{1, 1, 100, 0, 0, 270, false, {}},
                   {1, 1, 400, 0, 0, 271, true, {}},
                   {1, 1, 700, 0, 0, 272, false, {}},
                   {2, 0, 75, 60, 80, 273, false, {}},
                   {1, 0, 100, 0, 0, 274, true, {}}};
    f.Stat = stat;
    return f;
}

} // namespace

class TestVariations : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;
    int FCount = 0;

    QString Write(const TSfntBuilder &F) {
        return FDir.Write(QString("v%1.ttf").arg(++FCount), F.Build());
    }

private slots:
    void cleanup() { SetUserLocale("en_US.UTF-8"); }

    void facesOfAFile_data() {
        QTest::addColumn<TSfntBuilder>("font");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QStringList>("faces");

        QTest::newRow("default listed: no instance at 400")
            << Weights() << QByteArray("en_US.UTF-8")
            << QStringList{"Flex Regular@0", "Flex Thin@1", "Flex Bold@2"};
        QTest::newRow("an instance stands for the default")
            << TSfntBuilder::Variable("Flex", {{100, "Thin"}, {400, "Book"}, {700, "Bold"}})
            << QByteArray("en_US.UTF-8")
            << QStringList{"Flex Thin@1", "Flex Book@2", "Flex Bold@3"};
        QTest::newRow("no named instances: one face")
            << TSfntBuilder::Variable("Flex", {}) << QByteArray("en_US.UTF-8")
            << QStringList{"Flex Regular@0"};
        {
            // The typographic family names the faces, not the default's family.
            TSfntBuilder f = Weights();
            f.Names << WinName(16, "Flex Family");
            QTest::newRow("typographic family")
                << f << QByteArray("en_US.UTF-8")
                << QStringList{"Flex Regular@0", "Flex Family Thin@1", "Flex Family Bold@2"};
        }
        {
            // Korean names for the family and for Thin only: Bold falls back to English.
            TSfntBuilder f = Weights();
            f.Names << WinName(1, QString::fromUtf8("플렉스"), 1042)
                    << WinName(4, QString::fromUtf8("플렉스 보통"), 1042)
                    << WinName(257, QString::fromUtf8("가늘게"), 1042);
            QTest::newRow("user language, English where it lacks a name")
                << f << QByteArray("ko_KR.UTF-8")
                << QStringList{QString::fromUtf8("플렉스 보통@0"),
                               QString::fromUtf8("플렉스 가늘게@1"), "Flex Bold@2"};
        }
        QTest::newRow("STAT names, elidable values left out")
            << StatNamed({{100, 100}, {700, 75}, {400, 100}}) << QByteArray("en_US.UTF-8")
            << QStringList{"Flex Thin@1", "Flex Condensed Bold@2", "Flex Regular@3"};
        {
            // Every value elided: the fallback name of STAT 1.1.
            TSfntBuilder f = StatNamed({{400, 100}, {700, 100}});
            f.Stat->ElidedFallbackNameID = 271;
            f.Names << WinName(2, "Roman");
            QTest::newRow("all elided: STAT's fallback name")
                << f << QByteArray("en_US.UTF-8") << QStringList{"Flex Regular@1", "Flex Bold@2"};
            f.Stat->ElidedFallbackNameID.reset();
            QTest::newRow("all elided, STAT 1.0: the subfamily")
                << f << QByteArray("en_US.UTF-8") << QStringList{"Flex Roman@1", "Flex Bold@2"};
        }
        {
            // A combination names both axes at once, before their single values.
            TSfntBuilder f = StatNamed({{700, 75}});
            f.Names << WinName(275, "Compressed Heavy");
            f.Stat->Values << TTestStatValue{4, 0, 0, 0, 0, 275, false, {{0, 75}, {1, 700}}};
            QTest::newRow("STAT combination")
                << f << QByteArray("en_US.UTF-8")
                << QStringList{"Flex Regular@0", "Flex Compressed Heavy@1"};
        }
        {
            // No subfamily name anywhere, no STAT: the PostScript name, then coordinates.
            TSfntBuilder f = TSfntBuilder::Simple("Flex Regular", "Flex");
            f.Axes = {TTestAxis{}};
            f.Instances = {{300, {200}, 301}, {300, {800}, std::nullopt}};
            f.Names << WinName(301, "Flex-Light");
            QTest::newRow("PostScript name, then coordinates")
                << f << QByteArray("en_US.UTF-8")
                << QStringList{"Flex Regular@0", "Flex-Light@1", "Flex wght 800@2"};
        }
    }
    void facesOfAFile() {
        QFETCH(TSfntBuilder, font);
        QFETCH(QByteArray, locale);
        QFETCH(QStringList, faces);
        SetUserLocale(locale.constData());
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.Add(Write(font));
        QCOMPARE(Faces(list), faces);
        // The faces of one file go and come together, as a collection's members do.
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list[i]->CollectionIndex(), faces.size() > 1 ? 0 : -1);
    }

    // What drawing takes from the record, kept through copies and through names read
    // again (a lazy read must not give an instance the default's names).
    void recordCarriesTheInstance() {
        TSfntBuilder f = Weights();
        f.Axes << TTestAxis{"wdth", 75, 100, 125, 300};
        f.Instances[0].Coordinates = {100, 125};
        f.Instances[1].Coordinates = {700, 75};
        f.Instances[1].PostScriptNameID = 301;
        f.Names << WinName(300, "Width") << WinName(301, "Flex-BoldCondensed");
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.Add(Write(f));
        QCOMPARE(list.Count(), 3);
        TOVFontInfo &bold = *list[2];
        QCOMPARE(bold.InstanceIndex(), 2);
        QCOMPARE(bold.DesignCoordinates(), (QList<qint32>{700 << 16, 75 << 16}));
        QCOMPARE(list[0]->DesignCoordinates(), (QList<qint32>{400 << 16, 100 << 16}));
        QCOMPARE(bold.GetDefaultName()->PostScriptName, QString("Flex-BoldCondensed"));
        QCOMPARE(list[1]->GetDefaultName()->PostScriptName, QString("Flex-Thin"));
        const auto v = bold.Variations();
        QVERIFY(v);
        QCOMPARE(v->Axes.size(), 2);
        QCOMPARE(OVTagText(v->Axes[1].Tag), QString("wdth"));
        QCOMPARE(bold.NameText(v->Axes[1].NameID), QString("Width"));
        QCOMPARE(v->Axes[1].Min, 75 << 16);
        QCOMPARE(v->Axes[1].Max, 125 << 16);

        TOVFontInfo copy;
        copy.Assign(bold);
        QCOMPARE(copy.InstanceIndex(), 2);
        QCOMPARE(copy.DesignCoordinates(), bold.DesignCoordinates());

        bold.ClearNames(false);
        QVERIFY(bold.LoadNames());
        QCOMPARE(bold.GetName(), QString("Flex Bold"));
    }

    // A font without encoding records reads its file again whenever its name is chosen;
    // the axes a caller holds stay valid through that (under the sanitizers).
    void variationsOutliveANameRead() {
        TSfntBuilder f = Weights();
        f.Encodings.clear();
        TOVFontInfo r(Write(f), 0);
        const auto v = r.Variations();
        QVERIFY(v);
        QCOMPARE(r.NameText(v->Axes[0].NameID), QString("Weight"));
        QCOMPARE(v->Axes.size(), 1);
        QCOMPARE(v->Instances.size(), 2);
    }

    // fvar tables that cannot be read whole: the font is listed as its default face;
    // instances cut off at the table's end are not listed.
    void unreadableFvar_data() {
        QTest::addColumn<QByteArray>("fvar");
        QTest::addColumn<int>("faces");
        const QByteArray good = [] {
            TSfntBuilder f = Weights();
            const QByteArray b = f.Build();
            const int n = qFromBigEndian<quint16>(b.constData() + 4);
            for (int i = 0; i < n; ++i) {
                const char *e = b.constData() + 12 + 16 * i;
                if (QByteArray(e, 4) == "fvar")
                    return b.mid(qFromBigEndian<quint32>(e + 8), qFromBigEndian<quint32>(e + 12));
            }
            return QByteArray();
        }();
        QVERIFY(good.size() == 16 + 20 + 2 * 8);
        const auto patched = [&](int At, quint16 Value) {
            QByteArray b = good;
            qToBigEndian<quint16>(Value, b.data() + At);
            return b;
        };
        QTest::newRow("well-formed") << good << 3;
        QTest::newRow("version 2") << patched(0, 2) << 1;
        QTest::newRow("no axes") << patched(8, 0) << 1;
        QTest::newRow("65 axes") << patched(8, 65) << 1;
        QTest::newRow("axis size 24") << patched(10, 24) << 1;
        QTest::newRow("instance size 7") << patched(14, 7) << 1;
        QTest::newRow("axes before the header") << patched(4, 8) << 1;
        QTest::newRow("axes past the end") << patched(4, 60) << 1;
        QTest::newRow("one instance cut off") << good.chopped(1) << 2;
        QTest::newRow("65535 instances claimed") << patched(12, 0xFFFF) << 3;
    }
    void unreadableFvar() {
        QFETCH(QByteArray, fvar);
        QFETCH(int, faces);
        TSfntBuilder f = Weights();
        f.FvarBytes = fvar;
        TOVFontList list;
        list.Add(Write(f));
        QCOMPARE(list.Count(), faces);
    }

    // Debian's Inter: every named instance a face, named and at its coordinates.
    void realVariableFont() {
        const QString path =
            QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
        if (!QFile::exists(path))
            QSKIP("Debian's fonts-inter-variable is not installed");
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.Add(path);
        QVERIFY(list.Count() >= 2);
        const auto v = list[0]->Variations();
        QVERIFY(v);
        QCOMPARE(OVTagText(v->Axes[0].Tag), QString("wght"));
        QCOMPARE(list[0]->NameText(v->Axes[0].NameID), QString("Weight"));
        QStringList names;
        for (int i = 0; i < list.Count(); ++i) {
            const TOVFontInfo &r = *list[i];
            QVERIFY(r.InstanceIndex() >= 1);
            QCOMPARE(r.DesignCoordinates(), v->Instances[r.InstanceIndex() - 1].Coordinates);
            names << list[i]->GetName();
        }
        QVERIFY2(names.contains("Inter Thin") && names.contains("Inter Black"),
                 qPrintable(names.join(", ")));
    }
};

QTEST_GUILESS_MAIN(TestVariations)
#include "tst_variations.moc"
