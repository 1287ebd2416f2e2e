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
    QImage tile(QSize(Width, Height) * Ratio, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    QPainter(&tile).fillRect(QRect(tile.width() / 2, 0, tile.width() / 2, tile.height()), Qt::blue);
    tile.setDevicePixelRatio(Ratio);
    return tile;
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
    QImage bar(100, 10, QImage::Format_ARGB32);
    bar.fill(Qt::white);
    {
        QPainter p(&bar);
        OVTileBar(p, bar.rect(), HalfAndHalf(30, 10, ratio));
        OVTileBar(p, bar.rect(), QImage()); // nothing at all
    }
    // Copies at 0, 30, 60 (red then blue halves) and the last one at 70.
    for (int x : {0, 30, 60, 70, 84})
        QCOMPARE(bar.pixelColor(x, 5), QColor(Qt::red));
    for (int x : {15, 45, 85, 99})
        QCOMPARE(bar.pixelColor(x, 5), QColor(Qt::blue));
}

void TestSkinPaint::stripToButton() {
    TSkinFixture f;
    f.Strip(u"h.png"_qs, 3, QSize(20, 10), true);
    f.Strip(u"v.png"_qs, 4, QSize(10, 8), false);
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='library_add'><img src='h.png' num='3'"
                                " arrange='vertical'/></element>"
                                "<element name='capital'><img src='h.png' num='3'"
                                " arrange='Horizontal'/></element>"
                                "<element name='tool'><img src='v.png' num='4'/></element>"
                                "<element name='gone'><img src='gone.png'/></element>"_qs))
                .isEmpty());
    TOVPngButton button;
    // The add button's strip lies side by side whatever "arrange" says.
    QVERIFY(OVSkinButton(button, skin.FindElement(u"library_add"), 1.0, true));
    QCOMPARE(button.ImageNormal().size(), QSize(20, 10));
    QCOMPARE(button.ImageDown().pixelColor(0, 0), FrameColors[2]);
    // "Horizontal" is not "horizontal": the strip is cut into rows.
    QVERIFY(OVSkinButton(button, skin.FindElement(u"capital"), 1.0));
    QCOMPARE(button.ImageNormal().size(), QSize(60, 3));
    QVERIFY(OVSkinButton(button, skin.FindElement(u"tool"), 1.0));
    QCOMPARE(button.ImageDisabled().size(), QSize(10, 8));
    QCOMPARE(button.ImageDisabled().pixelColor(5, 5), FrameColors[3]);
    // Nothing to give: the button keeps its looks.
    QVERIFY(!OVSkinButton(button, skin.FindElement(u"gone"), 1.0));
    QVERIFY(!OVSkinButton(button, nullptr, 1.0));
    QCOMPARE(button.ImageDisabled().size(), QSize(10, 8));
}

void TestSkinPaint::listBarGeometry() {
    TSkinFixture f;
    f.Strip(u"more.png"_qs, 3, QSize(20, 20), true);
    f.Picture(u"search.png"_qs, QSize(180, 20));
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='search'><img src='search.png'/>"
                                "<style width='180' right='6' top='3' height='20'/></element>"
                                "<element name='searchinput'><style left='22' top='4' width='146'"
                                " height='18'/></element>"
                                "<element name='moretags'><img src='more.png' num='3'"
                                " arrange='horizontal'/><style top='2' height='21'/></element>"_qs))
                .isEmpty());
    const TOVListBarGeometry designed{QRect(500, 1, 100, 24), QRect(508, 2, 88, 20),
                                      QRect(470, 3, 16, 16), 0};
    const TOVListBarGeometry g = OVListBarGeometry(skin, 800, designed, 1.0);
    QCOMPARE(g.Search, QRect(800 - 180 - 6, 3, 180, 20));
    QCOMPARE(g.SearchInput, QRect(614 + 22, 4, 146, 18));
    QCOMPARE(g.InputFontHeight, 16);
    // No width given: one frame of the 60-pixel strip of three.
    QCOMPARE(g.MoreTags, QRect(614 - 20 - 10, 2, 20, 21));

    // The frames of a strip lying upright are as wide as the strip.
    TSkinFixture v;
    v.Strip(u"more.png"_qs, 3, QSize(20, 20), false);
    TOVSkin upright;
    QVERIFY(upright
                .LoadSkin(v.Xml(u"<element name='moretags'><img src='more.png' num='3'/>"
                                "</element>"_qs))
                .isEmpty());
    QCOMPARE(OVListBarGeometry(upright, 800, designed, 1.0).MoreTags.width(), 20);
    // A double-size strip counts in the window's units.
    v.Strip(u"more@2x.png"_qs, 3, QSize(40, 40), false);
    QCOMPARE(OVListBarGeometry(upright, 800, designed, 2.0).MoreTags.width(), 20);
}

void TestSkinPaint::listBarKeepsDesignWithoutSkin() {
    const TOVListBarGeometry designed{QRect(500, 1, 100, 24), QRect(508, 2, 88, 20),
                                      QRect(470, 3, 16, 16), 0};
    TSkinFixture f;
    TOVSkin missing;
    QVERIFY(missing
                .LoadSkin(f.Xml(u"<element name='moretags'><img src='gone.png'/>"
                                "<style width='40'/></element>"_qs))
                .isEmpty());
    for (const TOVSkin &skin : {TOVSkin(), missing}) {
        const TOVListBarGeometry g = OVListBarGeometry(skin, 800, designed, 1.0);
        QCOMPARE(g.Search, designed.Search);
        QCOMPARE(g.SearchInput, designed.SearchInput);
        QCOMPARE(g.InputFontHeight, 0);
        // Without its picture the button keeps its width; it still sits before the search.
        QCOMPARE(g.MoreTags, QRect(500 - 16 - 10, 3, 16, 16));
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
    const QFont font = OVFontForHeight(QApplication::font(), height);
    const int line = QFontMetrics(font).height();
    QVERIFY2(line <= height, qPrintable(QString::number(line)));
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() + 1);
    QVERIFY(QFontMetrics(larger).height() > height);
}

void TestSkinPaint::sampleTextGeometry() {
    TSkinFixture f;
    f.Strip(u"btn.png"_qs, 3, QSize(12, 42), true);
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='sampletextinput'><style left='244' top='8'"
                                " width='363' height='42'/></element>"
                                "<element name='sampletextbutton'><img src='btn.png' num='3'"
                                " arrange='horizontal'/></element>"_qs))
                .isEmpty());
    const TOVSampleTextGeometry designed{QRect(10, 10, 100, 30), QRect(1, 1, 98, 28),
                                         QRect(111, 10, 20, 30)};
    const TOVSampleTextGeometry g = OVSampleTextGeometry(skin, designed, 1.0);
    QCOMPARE(g.Frame, QRect(244, 8, 363, 42));
    QCOMPARE(g.TextBox, QRect(1, 1, 361, 40));
    QCOMPARE(g.Button, QRect(244 + 363 + 1, 8, 12, 42));
    TOVSkin empty;
    const TOVSampleTextGeometry kept = OVSampleTextGeometry(empty, designed, 1.0);
    QCOMPARE(kept.Frame, designed.Frame);
    QCOMPARE(kept.Button, designed.Button);
}

void TestSkinPaint::tagButtonLook() {
    TSkinFixture f;
    TOVSkin skin;
    QVERIFY(skin.LoadSkin(f.Xml(u"<element name='tagbtn'><style font-name='Serif'"
                                " color='#010203'/></element>"
                                "<element name='TAGBTN_ON'><style color='ffffff'"
                                " background-color='#4a78c2'/></element>"_qs))
                .isEmpty());
    const TOVTagButtonLook look = OVTagButtonLook(skin);
    QCOMPARE(look.FontName, u"Serif"_qs);
    QCOMPARE(look.FontColor, QColor(1, 2, 3));
    QCOMPARE(look.CheckedTextColor, QColor(Qt::white));
    QCOMPARE(look.Color, QColor(0x4a, 0x78, 0xc2));
    const TOVTagButtonLook none = OVTagButtonLook(TOVSkin());
    QVERIFY(none.FontName.isEmpty() && !none.FontColor.isValid() && !none.Color.isValid());
}

void TestSkinPaint::menuBarHighlight() {
    QWidget bar;
    auto *row = new QHBoxLayout(&bar);
    QToolButton *font = new QToolButton(&bar), *donate = new QToolButton(&bar);
    font->setText(u"&Font"_qs);
    donate->setText(u"&Donation"_qs);
    row->addWidget(font);
    row->addWidget(donate);
    QMenu menu;
    menu.addAction(u"Exit"_qs);
    auto *skin = new TOVMenuBarSkin(&bar);
    skin->AddButton(font, &menu);
    skin->AddButton(donate, nullptr);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    QVERIFY(!skin->Highlighted(0));
    font->setDown(true);
    QVERIFY(skin->Highlighted(0));
    font->setDown(false);
    menu.popup(font->mapToGlobal(QPoint(0, font->height())));
    QCOMPARE(skin->OpenMenuIndex(), 0);
    QVERIFY(skin->Highlighted(0));
    QVERIFY(!skin->Highlighted(1));
    menu.hide();
    QCOMPARE(skin->OpenMenuIndex(), -1);
    QVERIFY(skin->JustClosed());
    // Right after a menu closed nothing lights up, even pressed, until a button is drawn.
    donate->setDown(true);
    QVERIFY(!skin->Highlighted(1));
    donate->setDown(false);
    font->repaint();
    QVERIFY(!skin->JustClosed());
    donate->setDown(true);
    QVERIFY(skin->Highlighted(1));
    QVERIFY(!skin->Highlighted(7));
}

void TestSkinPaint::menuBarPaintsButtons() {
    QWidget bar;
    bar.setFixedSize(200, 22);
    QToolButton *font = new QToolButton(&bar), *edit = new QToolButton(&bar);
    font->setGeometry(0, 0, 60, 22);
    edit->setGeometry(60, 0, 60, 22);
    font->setText(u"Font"_qs);
    edit->setText(u"Edit"_qs);
    auto *skin = new TOVMenuBarSkin(&bar);
    skin->AddButton(font, nullptr);
    skin->AddButton(edit, nullptr);
    QImage tile(10, 22, QImage::Format_ARGB32);
    tile.fill(QColor(0, 200, 0));
    skin->SetPicture(tile);
    skin->SetTextColor(QColor(200, 0, 0));
    skin->SetButtonHeight(22);
    QCOMPARE(font->height(), 22);
    edit->setDown(true);
    const QImage shot = bar.grab().toImage();
    // The pressed button is black with a white caption; the other shows the tiled bar
    // through it with its caption in the skin's colour.
    QCOMPARE(shot.pixelColor(62, 1), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(2, 1), QColor(0, 200, 0));
    QCOMPARE(shot.pixelColor(150, 10), QColor(0, 200, 0));
    bool white = false, red = false;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 60; ++x) {
            white = white || shot.pixelColor(60 + x, y) == QColor(Qt::white);
            red = red || shot.pixelColor(x, y).red() > 150;
        }
    QVERIFY(white);
    QVERIFY(red);
}

void TestSkinPaint::searchPictureFollowsFocus() {
    QWidget window;
    auto *picture = new QLabel(&window);
    auto *edit = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    QImage normal(20, 10, QImage::Format_ARGB32), focused(20, 10, QImage::Format_ARGB32);
    normal.fill(Qt::gray);
    focused.fill(Qt::blue);
    new TOVFocusPicture(edit, picture, normal, focused);
    QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_COMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    other->setFocus();
    QTRY_COMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));

    // Without a focused picture the normal one stays.
    new TOVFocusPicture(other, picture, normal, QImage());
    edit->setFocus();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::gray));
}

QTEST_MAIN(TestSkinPaint)
#include "tst_skinpaint.moc"
