// Painting and placing with a skin: the tiled bars, picture strips given to buttons, the
// list bar's and the sample text's geometry, the menu bar's own buttons and the search
// picture that follows the focus.

#include "skinfixture.h"

#include "ui/ovfocuspicture.h"
#include "ui/ovmenubarskin.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A tile whose left half is red and right half blue, so a copy's place shows in pixels.
QImage HalfAndHalf(int Width, int Height, qreal Ratio = 1.0) {
    QImage Tile(QSize(Width, Height) * Ratio, QImage::Format_ARGB32);
    Tile.fill(Qt::red);
    QPainter(&Tile).fillRect(QRect(Tile.width() / 2, 0, Tile.width() / 2, Tile.height()), Qt::blue);
    Tile.setDevicePixelRatio(Ratio);
    return Tile;
}

} // namespace

class TestSkinPaint : public QObject {
    Q_OBJECT

private slots:
    void tilePositions_data();
    void tilePositions();
    void tiledBarShowsPictureEnds_data();
    void tiledBarShowsPictureEnds();
    void stripToButton();
    void listBarGeometry();
    void listBarKeepsDesignWithoutSkin();
    void fontForHeight_data();
    void fontForHeight();
    void sampleTextGeometry();
    void tagButtonLook();
    void menuBarHighlight();
    void menuBarPaintsButtons();
    void searchPictureFollowsFocus();
};

void TestSkinPaint::tilePositions_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("100 wide, 30-pixel picture") << 0 << 100 << 30 << QList<int>{0, 30, 60, 70};
    QTest::newRow("exact fit") << 0 << 60 << 30 << QList<int>{0, 30};
    QTest::newRow("one copy") << 0 << 30 << 30 << QList<int>{0};
    QTest::newRow("picture wider than the bar") << 0 << 20 << 30 << QList<int>{-10};
    QTest::newRow("from a left edge") << 10 << 110 << 30 << QList<int>{10, 40, 70, 80};
    QTest::newRow("empty bar") << 0 << 0 << 30 << QList<int>{};
    QTest::newRow("picture of no width") << 0 << 100 << 0 << QList<int>{};
}

void TestSkinPaint::tilePositions() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, width);
    QFETCH(QList<int>, positions);
    QCOMPARE(OVTilePositions(left, right, width), positions);
}

void TestSkinPaint::tiledBarShowsPictureEnds_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("plain picture") << 1.0;
    QTest::newRow("double-size picture") << 2.0;
}

void TestSkinPaint::tiledBarShowsPictureEnds() {
    QFETCH(qreal, ratio);
    QImage Bar(100, 10, QImage::Format_ARGB32);
    Bar.fill(Qt::white);
    {
        QPainter P(&Bar);
        OVTileBar(P, Bar.rect(), HalfAndHalf(30, 10, ratio));
        OVTileBar(P, Bar.rect(), QImage()); // nothing at all
    }
    // Copies at 0, 30, 60 (red then blue halves) and the last one at 70.
    for (int X : {0, 30, 60, 70, 84})
        QCOMPARE(Bar.pixelColor(X, 5), QColor(Qt::red));
    for (int X : {15, 45, 85, 99})
        QCOMPARE(Bar.pixelColor(X, 5), QColor(Qt::blue));
}

void TestSkinPaint::stripToButton() {
    TSkinFixture F;
    F.Strip(u"h.png"_qs, 3, QSize(20, 10), true);
    F.Strip(u"v.png"_qs, 4, QSize(10, 8), false);
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='library_add'><img src='h.png' num='3'"
                                " arrange='vertical'/></element>"
                                "<element name='capital'><img src='h.png' num='3'"
                                " arrange='Horizontal'/></element>"
                                "<element name='tool'><img src='v.png' num='4'/></element>"
                                "<element name='gone'><img src='gone.png'/></element>"_qs))
                .isEmpty());
    TOVPngButton Button;
    // The add button's strip lies side by side whatever "arrange" says.
    QVERIFY(OVSkinButton(Button, Skin.FindElement(u"library_add"), 1.0, true));
    QCOMPARE(Button.ImageNormal().size(), QSize(20, 10));
    QCOMPARE(Button.ImageDown().pixelColor(0, 0), FrameColors[2]);
    // "Horizontal" is not "horizontal": the strip is cut into rows.
    QVERIFY(OVSkinButton(Button, Skin.FindElement(u"capital"), 1.0));
    QCOMPARE(Button.ImageNormal().size(), QSize(60, 3));
    QVERIFY(OVSkinButton(Button, Skin.FindElement(u"tool"), 1.0));
    QCOMPARE(Button.ImageDisabled().size(), QSize(10, 8));
    QCOMPARE(Button.ImageDisabled().pixelColor(5, 5), FrameColors[3]);
    // Nothing to give: the button keeps its looks.
    QVERIFY(!OVSkinButton(Button, Skin.FindElement(u"gone"), 1.0));
    QVERIFY(!OVSkinButton(Button, nullptr, 1.0));
    QCOMPARE(Button.ImageDisabled().size(), QSize(10, 8));
}

void TestSkinPaint::listBarGeometry() {
    TSkinFixture F;
    F.Strip(u"more.png"_qs, 3, QSize(20, 20), true);
    F.Picture(u"search.png"_qs, QSize(180, 20));
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='search'><img src='search.png'/>"
                                "<style width='180' right='6' top='3' height='20'/></element>"
                                "<element name='searchinput'><style left='22' top='4' width='146'"
                                " height='18'/></element>"
                                "<element name='moretags'><img src='more.png' num='3'"
                                " arrange='horizontal'/><style top='2' height='21'/></element>"_qs))
                .isEmpty());
    const TOVListBarGeometry Designed{QRect(500, 1, 100, 24), QRect(508, 2, 88, 20),
                                      QRect(470, 3, 16, 16), 0};
    const TOVListBarGeometry G = OVListBarGeometry(Skin, 800, Designed, 1.0);
    QCOMPARE(G.Search, QRect(800 - 180 - 6, 3, 180, 20));
    QCOMPARE(G.SearchInput, QRect(614 + 22, 4, 146, 18));
    QCOMPARE(G.InputFontHeight, 16);
    // No width given: one frame of the 60-pixel strip of three.
    QCOMPARE(G.MoreTags, QRect(614 - 20 - 10, 2, 20, 21));

    // The frames of a strip lying upright are as wide as the strip.
    TSkinFixture V;
    V.Strip(u"more.png"_qs, 3, QSize(20, 20), false);
    TOVSkin Upright;
    QVERIFY(Upright
                .LoadSkin(V.Xml(u"<element name='moretags'><img src='more.png' num='3'/>"
                                "</element>"_qs))
                .isEmpty());
    QCOMPARE(OVListBarGeometry(Upright, 800, Designed, 1.0).MoreTags.width(), 20);
    // A double-size strip counts in the window's units.
    V.Strip(u"more@2x.png"_qs, 3, QSize(40, 40), false);
    QCOMPARE(OVListBarGeometry(Upright, 800, Designed, 2.0).MoreTags.width(), 20);
}

void TestSkinPaint::listBarKeepsDesignWithoutSkin() {
    const TOVListBarGeometry Designed{QRect(500, 1, 100, 24), QRect(508, 2, 88, 20),
                                      QRect(470, 3, 16, 16), 0};
    TSkinFixture F;
    TOVSkin Missing;
    QVERIFY(Missing
                .LoadSkin(F.Xml(u"<element name='moretags'><img src='gone.png'/>"
                                "<style width='40'/></element>"_qs))
                .isEmpty());
    for (const TOVSkin &Skin : {TOVSkin(), Missing}) {
        const TOVListBarGeometry G = OVListBarGeometry(Skin, 800, Designed, 1.0);
        QCOMPARE(G.Search, Designed.Search);
        QCOMPARE(G.SearchInput, Designed.SearchInput);
        QCOMPARE(G.InputFontHeight, 0);
        // Without its picture the button keeps its width; it still sits before the search.
        QCOMPARE(G.MoreTags, QRect(500 - 16 - 10, 3, 16, 16));
    }
}

void TestSkinPaint::fontForHeight_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("searchinput height 18: font 16") << 16;
    QTest::newRow("small") << 9;
    QTest::newRow("large") << 40;
}

void TestSkinPaint::fontForHeight() {
    QFETCH(int, height);
    const QFont Font = OVFontForHeight(QApplication::font(), height);
    const int Line = QFontMetrics(Font).height();
    QVERIFY2(Line <= height, qPrintable(QString::number(Line)));
    QFont Larger = Font;
    Larger.setPixelSize(Font.pixelSize() + 1);
    QVERIFY(QFontMetrics(Larger).height() > height);
}

void TestSkinPaint::sampleTextGeometry() {
    TSkinFixture F;
    F.Strip(u"btn.png"_qs, 3, QSize(12, 42), true);
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='sampletextinput'><style left='244' top='8'"
                                " width='363' height='42'/></element>"
                                "<element name='sampletextbutton'><img src='btn.png' num='3'"
                                " arrange='horizontal'/></element>"_qs))
                .isEmpty());
    const TOVSampleTextGeometry Designed{QRect(10, 10, 100, 30), QRect(1, 1, 98, 28),
                                         QRect(111, 10, 20, 30)};
    const TOVSampleTextGeometry G = OVSampleTextGeometry(Skin, Designed, 1.0);
    QCOMPARE(G.Frame, QRect(244, 8, 363, 42));
    QCOMPARE(G.TextBox, QRect(1, 1, 361, 40));
    QCOMPARE(G.Button, QRect(244 + 363 + 1, 8, 12, 42));
    TOVSkin Empty;
    const TOVSampleTextGeometry Kept = OVSampleTextGeometry(Empty, Designed, 1.0);
    QCOMPARE(Kept.Frame, Designed.Frame);
    QCOMPARE(Kept.Button, Designed.Button);
}

void TestSkinPaint::tagButtonLook() {
    TSkinFixture F;
    TOVSkin Skin;
    QVERIFY(Skin.LoadSkin(F.Xml(u"<element name='tagbtn'><style font-name='Serif'"
                                " color='#010203'/></element>"
                                "<element name='TAGBTN_ON'><style color='ffffff'"
                                " background-color='#4a78c2'/></element>"_qs))
                .isEmpty());
    const TOVTagButtonLook Look = OVTagButtonLook(Skin);
    QCOMPARE(Look.FontName, u"Serif"_qs);
    QCOMPARE(Look.FontColor, QColor(1, 2, 3));
    QCOMPARE(Look.CheckedTextColor, QColor(Qt::white));
    QCOMPARE(Look.Color, QColor(0x4a, 0x78, 0xc2));
    const TOVTagButtonLook None = OVTagButtonLook(TOVSkin());
    QVERIFY(None.FontName.isEmpty() && !None.FontColor.isValid() && !None.Color.isValid());
}

void TestSkinPaint::menuBarHighlight() {
    QWidget Bar;
    auto *Row = new QHBoxLayout(&Bar);
    QToolButton *Font = new QToolButton(&Bar), *Donate = new QToolButton(&Bar);
    Font->setText(u"&Font"_qs);
    Donate->setText(u"&Donation"_qs);
    Row->addWidget(Font);
    Row->addWidget(Donate);
    QMenu Menu;
    Menu.addAction(u"Exit"_qs);
    auto *Skin = new TOVMenuBarSkin(&Bar);
    Skin->AddButton(Font, &Menu);
    Skin->AddButton(Donate, nullptr);
    Bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Bar));

    QVERIFY(!Skin->Highlighted(0));
    Font->setDown(true);
    QVERIFY(Skin->Highlighted(0));
    Font->setDown(false);
    Menu.popup(Font->mapToGlobal(QPoint(0, Font->height())));
    QCOMPARE(Skin->OpenMenuIndex(), 0);
    QVERIFY(Skin->Highlighted(0));
    QVERIFY(!Skin->Highlighted(1));
    Menu.hide();
    QCOMPARE(Skin->OpenMenuIndex(), -1);
    QVERIFY(Skin->JustClosed());
    // Right after a menu closed nothing lights up, even pressed, until a button is drawn.
    Donate->setDown(true);
    QVERIFY(!Skin->Highlighted(1));
    Donate->setDown(false);
    Font->repaint();
    QVERIFY(!Skin->JustClosed());
    Donate->setDown(true);
    QVERIFY(Skin->Highlighted(1));
    QVERIFY(!Skin->Highlighted(7));
}

void TestSkinPaint::menuBarPaintsButtons() {
    QWidget Bar;
    Bar.setFixedSize(200, 22);
    QToolButton *Font = new QToolButton(&Bar), *Edit = new QToolButton(&Bar);
    Font->setGeometry(0, 0, 60, 22);
    Edit->setGeometry(60, 0, 60, 22);
    Font->setText(u"Font"_qs);
    Edit->setText(u"Edit"_qs);
    auto *Skin = new TOVMenuBarSkin(&Bar);
    Skin->AddButton(Font, nullptr);
    Skin->AddButton(Edit, nullptr);
    QImage Tile(10, 22, QImage::Format_ARGB32);
    Tile.fill(QColor(0, 200, 0));
    Skin->SetPicture(Tile);
    Skin->SetTextColor(QColor(200, 0, 0));
    Skin->SetButtonHeight(22);
    QCOMPARE(Font->height(), 22);
    Edit->setDown(true);
    const QImage Shot = Bar.grab().toImage();
    // The pressed button is black with a white caption; the other shows the tiled bar
    // through it with its caption in the skin's colour.
    QCOMPARE(Shot.pixelColor(62, 1), QColor(Qt::black));
    QCOMPARE(Shot.pixelColor(2, 1), QColor(0, 200, 0));
    QCOMPARE(Shot.pixelColor(150, 10), QColor(0, 200, 0));
    bool White = false, Red = false;
    for (int Y = 0; Y < 22; ++Y)
        for (int X = 0; X < 60; ++X) {
            White = White || Shot.pixelColor(60 + X, Y) == QColor(Qt::white);
            Red = Red || Shot.pixelColor(X, Y).red() > 150;
        }
    QVERIFY(White);
    QVERIFY(Red);
}

void TestSkinPaint::searchPictureFollowsFocus() {
    QWidget Window;
    auto *Picture = new QLabel(&Window);
    auto *Edit = new QLineEdit(&Window);
    auto *Other = new QLineEdit(&Window);
    Other->move(0, 40);
    QImage Normal(20, 10, QImage::Format_ARGB32), Focused(20, 10, QImage::Format_ARGB32);
    Normal.fill(Qt::gray);
    Focused.fill(Qt::blue);
    new TOVFocusPicture(Edit, Picture, Normal, Focused);
    QCOMPARE(Picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));
    Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Edit->setFocus();
    QTRY_COMPARE(Picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    Other->setFocus();
    QTRY_COMPARE(Picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));

    // Without a focused picture the normal one stays.
    new TOVFocusPicture(Other, Picture, Normal, QImage());
    Edit->setFocus();
    Other->setFocus();
    QTRY_VERIFY(Other->hasFocus());
    QCOMPARE(Picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));
}

QTEST_MAIN(TestSkinPaint)
#include "tst_skinpaint.moc"
