// The preview list draws every row with the user's axis values and feature switches: a
// variable font at the values (clamped to its range, back at its instance on reset), a
// font without the axis or the feature as it was; features reach the shaper, alternates
// by their index.

#include "fontlib/ovfontinfo.h"
#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QFile>
#include <QTest>

namespace {

const QString Inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// A drawable fixture whose 'smcp' takes 'A' to the blank space glyph and whose 'salt'
// offers 'A' itself, then the space: on, small capitals draw nothing, the second
// alternate nothing either.
QByteArray Switches() {
    TSfntBuilder f = TSfntBuilder::Simple("Switches");
    f.Outlines = TTestOutlines{};
    const quint16 a = TSfntBuilder::GlyphOf(U'A'), space = TSfntBuilder::GlyphOf(U' ');
    f.Gsub = {TTestFeature{"smcp", {}, 0, 0, {{a, space}}},
              TTestFeature{"salt", {}, 0, 0, {}, {{a, {a, space}}}}};
    return f.Build();
}

qint64 Ink(const QImage &Image) {
    qint64 ink = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            ink += 255 - qGray(Image.pixel(x, y));
    return ink;
}

} // namespace

class TestListTypography : public QObject {
    Q_OBJECT

    TTestDir FDir;
    TOVFontListView FView;

    // The sample part of the row of the font named Name.
    QImage Sample(const QString &Name) {
        const QImage page = FView.RenderClient();
        for (int i = 0; i < FView.Fonts().Count(); ++i) {
            if (FView.Fonts()[i]->GetName() != Name)
                continue;
            const int top = FView.Geometry().RowTop(i);
            return page.copy(QRect(TOVFontListView::CheckAreaWidth + 4, top + FView.TitleHeight(),
                                   FView.ItemWidth() - TOVFontListView::CheckAreaWidth - 8,
                                   FView.ItemHeight() - FView.TitleHeight() - 1));
        }
        return {};
    }

private slots:
    void initTestCase() {
        if (!QFile::exists(Inter) || !QFile::exists(DejaVu))
            QSKIP("fonts-inter-variable or fonts-dejavu-core is not installed");
        FView.SetBorderStyle(TFormBorderStyle::bsNone);
        FView.SetFontSize(24);
        FView.SetText(QStringLiteral("AAAA"));
        FView.resize(700, 500);
        FView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&FView));
        // The default instance of Inter (its Regular), DejaVu Sans, the fixture.
        FView.Fonts().BeginUpdate();
        FView.Fonts().Add(std::make_unique<TOVFontInfo>(Inter, 0));
        FView.Fonts().Add(DejaVu);
        FView.Fonts().Add(FDir.Write("switches.ttf", Switches()));
        FView.Fonts().EndUpdate();
        FView.SetItemIndex(0);
        FView.SetTopIndex(0);
    }
    void init() { FView.SetTypography({}); }

    void axisValuesApplyPerFont() {
        const QString inter = FView.Fonts()[FView.Fonts().IndexOfFileName(Inter)]->GetName();
        const QImage regular = Sample(inter), dejavu = Sample(u"DejaVu Sans"_qs);
        QVERIFY(!regular.isNull() && !dejavu.isNull());
        TOVTypography heavy;
        heavy.SetAxis(OVTag("wght"), 900);
        FView.SetTypography(heavy);
        const QImage black = Sample(inter);
        QVERIFY2(Ink(black) > Ink(regular) * 3 / 2,
                 qPrintable(QStringLiteral("%1 %2").arg(Ink(black)).arg(Ink(regular))));
        // A font without the axis is drawn as it was.
        QCOMPARE(Sample(u"DejaVu Sans"_qs), dejavu);
        // Beyond the font's range: its end of the range.
        TOVTypography beyond;
        beyond.SetAxis(OVTag("wght"), 5000);
        FView.SetTypography(beyond);
        QCOMPARE(Sample(inter), black);
        // Reset: the instance again.
        FView.SetTypography({});
        QCOMPARE(Sample(inter), regular);
    }

    void featuresSwitchedWhereFontsHaveThem() {
        const QImage plain = Sample(u"Switches"_qs), dejavu = Sample(u"DejaVu Sans"_qs);
        QVERIFY(Ink(plain) > 0);
        FView.SetTypography({{}, TOVTypography::ParseFeatures(QStringLiteral("smcp"))});
        QCOMPARE(Ink(Sample(u"Switches"_qs)), 0);
        QCOMPARE(Sample(u"DejaVu Sans"_qs), dejavu); // it has no small capitals
        // An alternate by its index: the first is 'A' itself, the second the blank.
        FView.SetTypography({{}, TOVTypography::ParseFeatures(QStringLiteral("salt=1"))});
        QCOMPARE(Sample(u"Switches"_qs), plain);
        FView.SetTypography({{}, TOVTypography::ParseFeatures(QStringLiteral("salt=2"))});
        QCOMPARE(Ink(Sample(u"Switches"_qs)), 0);
        FView.SetTypography({{}, TOVTypography::ParseFeatures(QStringLiteral("-smcp"))});
        QCOMPARE(Sample(u"Switches"_qs), plain);
    }
};

QTEST_MAIN(TestListTypography)

#include "tst_listtypography.moc"
