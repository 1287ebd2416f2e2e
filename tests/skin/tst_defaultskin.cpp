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
#include <QTest>

namespace X = OVSkinXml;

namespace {

// The number of pixels that are not fully transparent.
int InkedPixels(const QImage &Picture) {
    const QImage Argb = Picture.convertToFormat(QImage::Format_ARGB32);
    int Count = 0;
    for (int Y = 0; Y < Argb.height(); ++Y)
        for (int Xp = 0; Xp < Argb.width(); ++Xp)
            Count += qAlpha(Argb.pixel(Xp, Y)) > 0;
    return Count;
}

// Frame K of an element's strip.
QImage Frame(const TOVSkinElement &E, int K) {
    const QImage Strip = E.Picture();
    const QSize Size = E.Horizontal() ? QSize(Strip.width() / E.FrameCount, Strip.height())
                                      : QSize(Strip.width(), Strip.height() / E.FrameCount);
    return Strip.copy(E.Horizontal() ? QRect(QPoint(K * Size.width(), 0), Size)
                                     : QRect(QPoint(0, K * Size.height()), Size));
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

private:
    TOVSkin FSkin;
    TOVSkinProblems FProblems;
};

void TestDefaultSkin::initTestCase() {
    const QString File = OVSkinFile(QStringLiteral(OV_PROGRAM_DIR));
    QVERIFY2(QFileInfo::exists(File), qPrintable(File + u" was not drawn"_qs));
    FProblems = FSkin.LoadSkin(File);
}

void TestDefaultSkin::loadsWithoutFaults() {
    QVERIFY2(FProblems.isEmpty(), qPrintable(OVSkinProblemsText(FProblems)));
}

void TestDefaultSkin::everyElementOfTheWindow() {
    for (QLatin1StringView Name : X::WindowElements)
        QVERIFY2(FSkin.FindElement(Name), Name.data());
    // Each once: a second one of a name would never be read.
    QStringList Names;
    for (const TOVSkinElement &E : FSkin.Elements())
        Names << E.Name.toLower();
    const qsizetype All = Names.size();
    QCOMPARE(Names.removeDuplicates(), 0);
    QCOMPARE(All, qsizetype(X::WindowElements.size() + 1)); // and "defaultcolors"
}

void TestDefaultSkin::everyPictureAtBothSizes() {
    int Pictures = 0;
    for (const TOVSkinElement &E : FSkin.Elements()) {
        if (E.ImageFile.isEmpty())
            continue;
        ++Pictures;
        QVERIFY2(E.HasPicture(), qPrintable(E.ImageFile));
        const QSize Plain = QImageReader(E.ImageFile).size();
        const QSize Double = QImageReader(OVDoubleSizeFile(E.ImageFile)).size();
        QVERIFY2(Double == Plain * 2, qPrintable(E.Name));
        QVERIFY2(InkedPixels(E.Picture()) > 0, qPrintable(E.Name + u" is blank"_qs));
        QCOMPARE(E.Picture(2.0).deviceIndependentSize(), QSizeF(Plain));
    }
    QVERIFY(Pictures >= 36);
}

void TestDefaultSkin::stripSizes_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QSize>("frame");
    for (QLatin1StringView Tool : {X::ToolBtnPrint, X::ToolBtnInstall, X::ToolBtnUninstall,
                                   X::ToolBtnCharMap, X::ToolBtnProperties, X::ToolBtnTrash})
        QTest::newRow(Tool.data()) << QString(Tool) << 4 << false << QSize(40, 40);
    for (QLatin1StringView Style :
         {X::StyleBold, X::StyleItalic, X::StyleUnderline, X::StyleAntialias})
        QTest::newRow(Style.data()) << QString(Style) << 4 << false << QSize(26, 26);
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
    const TOVSkinElement *E = FSkin.FindElement(element);
    QVERIFY(E);
    QCOMPARE(int(E->FrameCount), frames);
    QCOMPARE(E->Horizontal(), horizontal);
    const QSize Strip = horizontal ? QSize(frame.width() * frames, frame.height())
                                   : QSize(frame.width(), frame.height() * frames);
    QCOMPARE(E->Picture().size(), Strip);
    for (int K = 0; K < frames; ++K)
        QVERIFY2(InkedPixels(Frame(*E, K)) > 0, qPrintable(u"frame %1"_qs.arg(K)));
}

void TestDefaultSkin::barsLoadedAtTheirHeights() {
    for (QLatin1StringView Name : {X::Toolbar, X::MainMenu, X::StatusBar, X::ListBar}) {
        const TOVSkinElement *E = FSkin.FindElement(Name);
        QVERIFY2(!E->Image.isNull(), Name.data());
        QCOMPARE(E->Image.height(), E->Height);
        QVERIFY(E->Color.isValid());
        // Opaque: the bar's own colour never shows through.
        QCOMPARE(InkedPixels(E->Image), E->Image.width() * E->Image.height());
    }
}

void TestDefaultSkin::sizesFitTheirPlaces() {
    // The search box lies on its picture, inside it.
    const TOVSkinElement *Search = FSkin.FindElement(X::Search);
    const TOVSkinElement *Input = FSkin.FindElement(X::SearchInput);
    QCOMPARE(Search->Picture().size(), QSize(Search->Width, Search->Height));
    QCOMPARE(FSkin.FindElement(X::SearchFocused)->Picture().size(), Search->Picture().size());
    QVERIFY(Input->Left + Input->Width < Search->Width);
    QVERIFY(Input->Top >= Search->Top &&
            Input->Top + Input->Height <= Search->Top + Search->Height);
    const TOVSkinElement *ListBar = FSkin.FindElement(X::ListBar);
    QVERIFY(Search->Top + Search->Height <= ListBar->Height);
    // The more-tags button takes one frame's width.
    const TOVSkinElement *More = FSkin.FindElement(X::MoreTags);
    QCOMPARE(More->Width, TOVSkinElement::NotSet);
    QCOMPARE(OVStripFrameWidth(More->Picture(), More->FrameCount, More->Horizontal()), 20);
    // The sample button is as high as the sample frame it stands beside.
    QCOMPARE(FSkin.FindElement(X::SampleTextButton)->Picture().height(),
             FSkin.FindElement(X::SampleTextInput)->Height);
    // The scroll bar's pieces: its width from the track, the thumb cut in three rows of 8.
    const int BarWidth = FSkin.FindElement(X::ScrollBarBg)->Picture().width();
    QCOMPARE(FSkin.FindElement(X::ScrollBarButton)->Picture().width() / 2, BarWidth - 2);
    QCOMPARE(FSkin.FindElement(X::ScrollBarThumb)->Picture().size(), QSize(BarWidth - 2, 24));
    // Row icons fit the check column (24) and a title band (24 at least).
    for (QLatin1StringView Name : X::ListIcons) {
        const QSize Size = FSkin.FindElement(Name)->Picture().size();
        QVERIFY2(Size.width() <= 20 && Size.height() <= 20, Name.data());
    }
    // The four format icons share one size, as do the two check marks.
    const QSize Format = FSkin.FindElement(X::IconTrueType)->Picture().size();
    for (QLatin1StringView Name : {X::IconTrueTypeCollection, X::IconOpenType, X::IconType1})
        QCOMPARE(FSkin.FindElement(Name)->Picture().size(), Format);
    QCOMPARE(FSkin.FindElement(X::IconCheck)->Picture().size(),
             FSkin.FindElement(X::IconUncheck)->Picture().size());
    for (QLatin1StringView Name : X::LibraryIcons)
        QCOMPARE(FSkin.FindElement(Name)->Picture().size(), QSize(16, 16));
}

void TestDefaultSkin::disabledFramesAreFainter() {
    for (QLatin1StringView Name : {X::ToolBtnPrint, X::ToolBtnTrash, X::StyleBold}) {
        const TOVSkinElement *E = FSkin.FindElement(Name);
        const auto Alpha = [](const QImage &Picture) {
            qint64 Sum = 0;
            for (int Y = 0; Y < Picture.height(); ++Y)
                for (int Xp = 0; Xp < Picture.width(); ++Xp)
                    Sum += qAlpha(Picture.pixel(Xp, Y));
            return Sum;
        };
        QVERIFY2(Alpha(Frame(*E, 3)) * 2 < Alpha(Frame(*E, 0)), Name.data());
    }
}

void TestDefaultSkin::aboutPicture() {
    const QImage Plain = TfAbout::AboutPicture(1.0);
    QCOMPARE(Plain.size(), QSize(462, 280));
    QVERIFY(Plain.hasAlphaChannel());
    QCOMPARE(qAlpha(Plain.pixel(0, 0)), 0); // the corners are see-through
    QVERIFY(qAlpha(Plain.pixel(231, 140)) == 255);
    const QImage Double = TfAbout::AboutPicture(2.0);
    QCOMPARE(Double.size(), QSize(924, 560));
    QCOMPARE(Double.deviceIndependentSize(), QSizeF(462, 280));
}

void TestDefaultSkin::rowIconsInEveryRow() {
    // Four rows: TrueType installed, OpenType marked, TrueType with tags, a collection.
    TTestDir Dir;
    TOVFontListView View;
    View.SetBorderStyle(TFormBorderStyle::bsNone);
    View.resize(600, 500);
    View.Fonts().SetSortType(TOVFontSortType::fstNone);
    View.Fonts().BeginUpdate();
    View.Fonts().Add(Dir.Write(u"a.ttf"_qs, TSfntBuilder::Simple(u"Alpha"_qs).Build()));
    View.Fonts().Add(Dir.Write(u"b.otf"_qs, TSfntBuilder::Simple(u"Beta"_qs).Build()));
    View.Fonts().Add(Dir.Write(u"c.ttf"_qs, TSfntBuilder::Simple(u"Gamma"_qs).Build()));
    View.Fonts().Add(Dir.Write(u"d.ttc"_qs, BuildCollection({TSfntBuilder::Simple(u"Delta"_qs)})));
    View.Fonts().EndUpdate();
    QCOMPARE(View.Fonts().Count(), 4);
    View.Fonts()[0]->SetInstalled(true);
    View.Select(1, true, false);
    View.Fonts()[2]->SetTags(u"serif"_qs);
    const QImage Bare = View.RenderClient();
    for (size_t I = 0; I < X::ListIcons.size(); ++I)
        View.SetIcon(TOVListIcon(I), FSkin.FindElement(X::ListIcons[I])->Picture());
    const QImage Skinned = View.RenderClient();

    const auto Changed = [&](const QRect &Box) {
        int Count = 0;
        for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
            for (int Xp = Box.left(); Xp <= Box.right(); ++Xp)
                Count += Bare.pixel(Xp, Y) != Skinned.pixel(Xp, Y);
        return Count;
    };
    const int H = View.ItemHeight(), T = View.TitleHeight(), C = TOVFontListView::CheckAreaWidth;
    for (int Row = 0; Row < 4; ++Row) {
        const int Top = Row * H;
        // The check mark, below the title band, in every row.
        QVERIFY2(Changed(QRect(0, Top + T, C, H - T)) > 20, qPrintable(u"row %1"_qs.arg(Row)));
        // The format icon beside the name.
        QVERIFY2(Changed(QRect(C + 2, Top, 20, T)) > 20, qPrintable(u"row %1"_qs.arg(Row)));
        // The installed mark only where the font is installed. A marked row's column takes
        // the skin's greys in place of the selection colour, so row 1 changes there anyway.
        if (Row != 1)
            QCOMPARE(Changed(QRect(0, Top, C, T - 4)) > 10, Row == 0);
    }
    // The tags icon left of the tags.
    QVERIFY(Changed(QRect(C + 100, 2 * H, 600 - C - 100, T)) > 20);
    QCOMPARE(Changed(QRect(C + 100, 3 * H, 600 - C - 100, T)), 0);
}

QTEST_MAIN(TestDefaultSkin)
#include "tst_defaultskin.moc"
