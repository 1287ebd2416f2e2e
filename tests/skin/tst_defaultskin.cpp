// The default skin as skingen draws it into the program's folder: sound, complete, every
// picture there at both sizes with the strips the window cuts, and sized for the places
// the window gives them.

#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "ui/formabout.h"
#include "ui/ovskin.h"
#include "ui/skinlayout.h"
#include "ui/skinxml.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTest>

namespace X = OVSkinXml;

namespace {

// The number of pixels that are not fully transparent.
int InkedPixels(const QImage &Picture) {
    const QImage argb = Picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int xp = 0; xp < argb.width(); ++xp)
            count += qAlpha(argb.pixel(xp, y)) > 0;
    return count;
}

// Frame K of an element's strip.
QImage Frame(const TOVSkinElement &E, int K) {
    const QImage strip = E.Picture();
    const QSize size = E.Horizontal() ? QSize(strip.width() / E.FrameCount, strip.height())
                                      : QSize(strip.width(), strip.height() / E.FrameCount);
    return strip.copy(E.Horizontal() ? QRect(QPoint(K * size.width(), 0), size)
                                     : QRect(QPoint(0, K * size.height()), size));
}

} // namespace

class TestDefaultSkin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsWithoutFaults();
    void everyElementOfTheWindow();
    void everyPictureAtBothSizes();
    void stripSizes_data();
    void stripSizes();
    void barsLoadedAtTheirHeights();
    void sizesFitTheirPlaces();
    void disabledFramesAreFainter();
    void aboutPicture();
    void rowIconsInEveryRow();
    void darkSetMatchesLight();

private:
    TOVSkin FSkin;
    TOVSkinProblems FProblems;
};

void TestDefaultSkin::initTestCase() {
    const QString file = OVSkinFile(QStringLiteral(OV_PROGRAM_DIR));
    QVERIFY2(QFileInfo::exists(file), qPrintable(file + u" was not drawn"_qs));
    FProblems = FSkin.LoadSkin(file);
}

void TestDefaultSkin::loadsWithoutFaults() {
    QVERIFY2(FProblems.isEmpty(), qPrintable(OVSkinProblemsText(FProblems)));
}

void TestDefaultSkin::everyElementOfTheWindow() {
    for (QLatin1StringView name : X::WindowElements)
        QVERIFY2(FSkin.FindElement(name), name.data());
    // Each once: a second one of a name would never be read.
    QStringList names;
    for (const TOVSkinElement &e : FSkin.Elements())
        names << e.Name.toLower();
    const qsizetype all = names.size();
    QCOMPARE(names.removeDuplicates(), 0);
    QCOMPARE(all, qsizetype(X::WindowElements.size() + 1)); // and "defaultcolors"
}

void TestDefaultSkin::everyPictureAtBothSizes() {
    int pictures = 0;
    for (const TOVSkinElement &e : FSkin.Elements()) {
        if (e.ImageFile.isEmpty())
            continue;
        ++pictures;
        QVERIFY2(e.HasPicture(), qPrintable(e.ImageFile));
        const QSize plain = QImageReader(e.ImageFile).size();
        const QSize doubled = QImageReader(OVDoubleSizeFile(e.ImageFile)).size();
        QVERIFY2(doubled == plain * 2, qPrintable(e.Name));
        QVERIFY2(InkedPixels(e.Picture()) > 0, qPrintable(e.Name + u" is blank"_qs));
        QCOMPARE(e.Picture(2.0).deviceIndependentSize(), QSizeF(plain));
    }
    QVERIFY(pictures >= 36);
}

void TestDefaultSkin::stripSizes_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QSize>("frame");
    for (QLatin1StringView tool : {X::ToolBtnPrint, X::ToolBtnInstall, X::ToolBtnUninstall,
                                   X::ToolBtnCharMap, X::ToolBtnProperties, X::ToolBtnTrash})
        QTest::newRow(tool.data()) << QString(tool) << 4 << false << QSize(40, 40);
    for (QLatin1StringView style :
         {X::StyleBold, X::StyleItalic, X::StyleUnderline, X::StyleAntialias})
        QTest::newRow(style.data()) << QString(style) << 4 << false << QSize(26, 26);
    QTest::newRow("library_add") << QString(X::LibraryAdd) << 3 << true << QSize(19, 20);
    QTest::newRow("moretags") << QString(X::MoreTags) << 3 << true << QSize(20, 20);
    QTest::newRow("sampletextbutton") << QString(X::SampleTextButton) << 3 << true << QSize(12, 42);
    // Two frames side by side, normal and pressed.
    QTest::newRow("scrollbar_button") << QString(X::ScrollBarButton) << 2 << true << QSize(12, 16);
}

void TestDefaultSkin::stripSizes() {
    QFETCH(QString, element);
    QFETCH(int, frames);
    QFETCH(bool, horizontal);
    QFETCH(QSize, frame);
    const TOVSkinElement *e = FSkin.FindElement(element);
    QVERIFY(e);
    QCOMPARE(int(e->FrameCount), frames);
    QCOMPARE(e->Horizontal(), horizontal);
    const QSize strip = horizontal ? QSize(frame.width() * frames, frame.height())
                                   : QSize(frame.width(), frame.height() * frames);
    QCOMPARE(e->Picture().size(), strip);
    for (int k = 0; k < frames; ++k)
        QVERIFY2(InkedPixels(Frame(*e, k)) > 0, qPrintable(u"frame %1"_qs.arg(k)));
}

void TestDefaultSkin::barsLoadedAtTheirHeights() {
    for (QLatin1StringView name : {X::Toolbar, X::MainMenu, X::StatusBar, X::ListBar}) {
        const TOVSkinElement *e = FSkin.FindElement(name);
        QVERIFY2(!e->Image.isNull(), name.data());
        QCOMPARE(e->Image.height(), e->Height);
        QVERIFY(e->Color.isValid());
        // Opaque: the bar's own colour never shows through.
        QCOMPARE(InkedPixels(e->Image), e->Image.width() * e->Image.height());
    }
}

void TestDefaultSkin::sizesFitTheirPlaces() {
    // The search box lies on its picture, inside it.
    const TOVSkinElement *search = FSkin.FindElement(X::Search);
    const TOVSkinElement *input = FSkin.FindElement(X::SearchInput);
    QCOMPARE(search->Picture().size(), QSize(search->Width, search->Height));
    QCOMPARE(FSkin.FindElement(X::SearchFocused)->Picture().size(), search->Picture().size());
    QVERIFY(input->Left + input->Width < search->Width);
    QVERIFY(input->Top >= search->Top &&
            input->Top + input->Height <= search->Top + search->Height);
    const TOVSkinElement *listBar = FSkin.FindElement(X::ListBar);
    QVERIFY(search->Top + search->Height <= listBar->Height);
    // The more-tags button takes one frame's width.
    const TOVSkinElement *more = FSkin.FindElement(X::MoreTags);
    QCOMPARE(more->Width, TOVSkinElement::NotSet);
    QCOMPARE(OVStripFrameWidth(more->Picture(), more->FrameCount, more->Horizontal()), 20);
    // The sample button is as high as the sample frame it stands beside.
    QCOMPARE(FSkin.FindElement(X::SampleTextButton)->Picture().height(),
             FSkin.FindElement(X::SampleTextInput)->Height);
    // The scroll bar's pieces: its width from the track, the thumb cut in three rows of 8.
    const int barWidth = FSkin.FindElement(X::ScrollBarBg)->Picture().width();
    QCOMPARE(FSkin.FindElement(X::ScrollBarButton)->Picture().width() / 2, barWidth - 2);
    QCOMPARE(FSkin.FindElement(X::ScrollBarThumb)->Picture().size(), QSize(barWidth - 2, 24));
    // Row icons fit the check column (24) and a title band (24 at least).
    for (QLatin1StringView name : X::ListIcons) {
        const QSize size = FSkin.FindElement(name)->Picture().size();
        QVERIFY2(size.width() <= 20 && size.height() <= 20, name.data());
    }
    // The four format icons share one size, as do the two check marks.
    const QSize format = FSkin.FindElement(X::IconTrueType)->Picture().size();
    for (QLatin1StringView name : {X::IconTrueTypeCollection, X::IconOpenType, X::IconType1})
        QCOMPARE(FSkin.FindElement(name)->Picture().size(), format);
    QCOMPARE(FSkin.FindElement(X::IconCheck)->Picture().size(),
             FSkin.FindElement(X::IconUncheck)->Picture().size());
    for (QLatin1StringView name : X::LibraryIcons)
        QCOMPARE(FSkin.FindElement(name)->Picture().size(), QSize(16, 16));
}

void TestDefaultSkin::disabledFramesAreFainter() {
    for (QLatin1StringView name : {X::ToolBtnPrint, X::ToolBtnTrash, X::StyleBold}) {
        const TOVSkinElement *e = FSkin.FindElement(name);
        const auto alpha = [](const QImage &Picture) {
            qint64 sum = 0;
            for (int y = 0; y < Picture.height(); ++y)
                for (int xp = 0; xp < Picture.width(); ++xp)
                    sum += qAlpha(Picture.pixel(xp, y));
            return sum;
        };
        QVERIFY2(alpha(Frame(*e, 3)) * 2 < alpha(Frame(*e, 0)), name.data());
    }
}

void TestDefaultSkin::aboutPicture() {
    const QImage plain = TfAbout::AboutPicture(1.0);
    QCOMPARE(plain.size(), QSize(462, 280));
    QVERIFY(plain.hasAlphaChannel());
    QCOMPARE(qAlpha(plain.pixel(0, 0)), 0); // the corners are see-through
    QVERIFY(qAlpha(plain.pixel(231, 140)) == 255);
    const QImage doubled = TfAbout::AboutPicture(2.0);
    QCOMPARE(doubled.size(), QSize(924, 560));
    QCOMPARE(doubled.deviceIndependentSize(), QSizeF(462, 280));
}

void TestDefaultSkin::rowIconsInEveryRow() {
    // Four rows: TrueType installed, OpenType marked, TrueType with tags, a collection.
    TTestDir dir;
    TOVFontListView view;
    view.SetBorderStyle(TFormBorderStyle::bsNone);
    view.resize(600, 500);
    view.Fonts().SetSortType(TOVFontSortType::fstNone);
    view.Fonts().BeginUpdate();
    view.Fonts().Add(dir.Write(u"a.ttf"_qs, TSfntBuilder::Simple(u"Alpha"_qs).Build()));
    view.Fonts().Add(dir.Write(u"b.otf"_qs, TSfntBuilder::Simple(u"Beta"_qs).Build()));
    view.Fonts().Add(dir.Write(u"c.ttf"_qs, TSfntBuilder::Simple(u"Gamma"_qs).Build()));
    view.Fonts().Add(dir.Write(u"d.ttc"_qs, BuildCollection({TSfntBuilder::Simple(u"Delta"_qs)})));
    view.Fonts().EndUpdate();
    QCOMPARE(view.Fonts().Count(), 4);
    view.Fonts()[0]->SetInstalled(true);
    view.Select(1, true, false);
    view.Fonts()[2]->SetTags(u"serif"_qs);
    const QImage bare = view.RenderClient();
    for (size_t i = 0; i < X::ListIcons.size(); ++i)
        view.SetIcon(TOVListIcon(i), FSkin.FindElement(X::ListIcons[i])->Picture());
    const QImage skinned = view.RenderClient();

    const auto changed = [&](const QRect &Box) {
        int count = 0;
        for (int y = Box.top(); y <= Box.bottom(); ++y)
            for (int xp = Box.left(); xp <= Box.right(); ++xp)
                count += bare.pixel(xp, y) != skinned.pixel(xp, y);
        return count;
    };
    const int h = view.ItemHeight(), t = view.TitleHeight(), c = TOVFontListView::CheckAreaWidth;
    for (int row = 0; row < 4; ++row) {
        const int top = row * h;
        // The check mark, below the title band, in every row.
        QVERIFY2(changed(QRect(0, top + t, c, h - t)) > 20, qPrintable(u"row %1"_qs.arg(row)));
        // The format icon beside the name.
        QVERIFY2(changed(QRect(c + 2, top, 20, t)) > 20, qPrintable(u"row %1"_qs.arg(row)));
        // The installed mark only where the font is installed. A marked row's column takes
        // the skin's greys in place of the selection colour, so row 1 changes there anyway.
        if (row != 1)
            QCOMPARE(changed(QRect(0, top, c, t - 4)) > 10, row == 0);
    }
    // The tags icon left of the tags.
    QVERIFY(changed(QRect(c + 100, 2 * h, 600 - c - 100, t)) > 20);
    QCOMPARE(changed(QRect(c + 100, 3 * h, 600 - c - 100, t)), 0);
}

// The set for a dark ground: sound, the same elements with the same frames, places and
// sizes, its own pictures (not the light ones), the bars dark and their texts light.
void TestDefaultSkin::darkSetMatchesLight() {
    TOVSkin dark;
    const TOVSkinProblems problems =
        OVLoadSkinFor(dark, OVSkinFile(QStringLiteral(OV_PROGRAM_DIR)), true);
    QVERIFY2(problems.isEmpty(), qPrintable(OVSkinProblemsText(problems)));
    QVERIFY(FSkin.DarkVariant().endsWith(X::DarkFileName));
    QVERIFY(dark.DarkVariant().isEmpty());
    QCOMPARE(dark.Elements().size(), FSkin.Elements().size());
    const auto grey = [](const QImage &Picture) {
        qint64 sum = 0, count = 0;
        for (int y = 0; y < Picture.height(); ++y)
            for (int xp = 0; xp < Picture.width(); ++xp)
                if (qAlpha(Picture.pixel(xp, y)) == 255) {
                    sum += qGray(Picture.pixel(xp, y));
                    ++count;
                }
        return count ? int(sum / count) : -1;
    };
    for (const TOVSkinElement &light : FSkin.Elements()) {
        const TOVSkinElement *d = dark.FindElement(light.Name);
        QVERIFY2(d, qPrintable(light.Name));
        QCOMPARE(d->FrameCount, light.FrameCount);
        QCOMPARE(d->Arrange, light.Arrange);
        for (const auto &[a, b] : {std::pair{d->Left, light.Left},
                                   {d->Top, light.Top},
                                   {d->Width, light.Width},
                                   {d->Height, light.Height},
                                   {d->Right, light.Right}})
            QCOMPARE(a, b);
        QCOMPARE(d->ImageFile.isEmpty(), light.ImageFile.isEmpty());
        if (light.ImageFile.isEmpty())
            continue;
        QVERIFY2(d->ImageFile != light.ImageFile, qPrintable(d->ImageFile));
        QCOMPARE(d->Picture(1.0).size(), light.Picture(1.0).size());
        QCOMPARE(d->Picture(2.0).size(), light.Picture(2.0).size());
    }
    for (QLatin1StringView bar : {X::Toolbar, X::MainMenu, X::StatusBar, X::ListBar}) {
        QVERIFY2(grey(dark.FindElement(bar)->Image) < 70, bar.data());
        QVERIFY2(grey(FSkin.FindElement(bar)->Image) > 200, bar.data());
        QVERIFY(dark.FindElement(bar)->Color.lightness() > 150);
        QVERIFY(FSkin.FindElement(bar)->Color.lightness() < 110);
    }
    // The tool buttons stand out of their bar on either ground: over the dark bar the dark
    // set's glyphs stand out about as much as the light set's over the light bar.
    const auto contrast = [](const TOVSkin &Skin, QLatin1StringView Button) {
        const QImage ground = Skin.FindElement(X::Toolbar)->Image.copy(8, 9, 40, 40);
        QImage shown = ground.convertToFormat(QImage::Format_ARGB32);
        QPainter(&shown).drawImage(0, 0, Frame(*Skin.FindElement(Button), 0));
        qint64 sum = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int xp = 0; xp < shown.width(); ++xp)
                sum += std::abs(qGray(shown.pixel(xp, y)) - qGray(ground.pixel(xp, y)));
        return sum;
    };
    for (QLatin1StringView button : {X::ToolBtnPrint, X::ToolBtnTrash, X::ToolBtnInstall})
        QVERIFY2(contrast(dark, button) * 10 > contrast(FSkin, button) * 7, button.data());
}

QTEST_MAIN(TestDefaultSkin)
#include "tst_defaultskin.moc"
