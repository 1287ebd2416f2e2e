// The PNG button: looks cut from a strip, looks derived where the strip has none, the
// state machine under the mouse, the toggle, the drop-down menu, and its size.

#include "skinfixture.h"

#include "ui/ovpngbutton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QImage Solid(QSize Size, const QColor &Color) {
    QImage Image(Size, QImage::Format_ARGB32);
    Image.fill(Color);
    return Image;
}

// Frames of 30 by 30 in FrameColors, side by side or stacked.
QImage ColorStrip(int Frames, bool Horizontal, QSize Frame = QSize(30, 30)) {
    QImage Strip(Horizontal ? QSize(Frame.width() * Frames, Frame.height())
                            : QSize(Frame.width(), Frame.height() * Frames),
                 QImage::Format_ARGB32);
    QPainter P(&Strip);
    for (int K = 0; K < Frames; ++K)
        P.fillRect(Horizontal ? QRect(QPoint(K * Frame.width(), 0), Frame)
                              : QRect(QPoint(0, K * Frame.height()), Frame),
                   FrameColors[K % 4]);
    return Strip;
}

// The button drawn alone on a transparent ground.
QImage Shot(TOVPngButton &Button) {
    QImage Image(Button.size(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    Button.render(&Image, QPoint(), QRegion(), QWidget::RenderFlags());
    return Image.convertToFormat(QImage::Format_ARGB32);
}

void Enter(QWidget &Widget) {
    QEnterEvent Event(QPointF(5, 5), Widget.mapToGlobal(QPointF(5, 5)),
                      Widget.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&Widget, &Event);
}

void Leave(QWidget &Widget) {
    QEvent Event(QEvent::Leave);
    QApplication::sendEvent(&Widget, &Event);
}

} // namespace

class TestPngButton : public QObject {
    Q_OBJECT

private slots:
    void cutFromStrip_data();
    void cutFromStrip();
    void oneFrameSetsOnlyNormal();
    void stripTooShortOrNull();
    void twoFramesDeriveThePressedAndDisabledLooks();
    void derivedHotLook();
    void highlightOutOfRangeIgnored();
    void toggleKeepsHotOverDownButton();
    void clickRunsHandlerOrAction();
    void handlerMayFreeTheButton();
    void actionStatesFollow();
    void menuOnMouseDownClosedByClickingAgain();
    void autoSize_data();
    void autoSize();
    void doubleSizeStrip();
};

void TestPngButton::cutFromStrip_data() {
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("horizontal 120 x 30") << true;
    QTest::newRow("vertical 30 x 120") << false;
}

void TestPngButton::cutFromStrip() {
    QFETCH(bool, horizontal);
    TOVPngButton Button;
    Button.SetImages(ColorStrip(4, horizontal), 4, horizontal);
    const QImage *Looks[] = {&Button.ImageNormal(), &Button.ImageOver(), &Button.ImageDown(),
                             &Button.ImageDisabled()};
    for (int K = 0; K < 4; ++K) {
        QCOMPARE(Looks[K]->size(), QSize(30, 30));
        QCOMPARE(Looks[K]->format(), QImage::Format_ARGB32);
        QCOMPARE(Looks[K]->pixelColor(0, 0), FrameColors[K]);
        QCOMPARE(Looks[K]->pixelColor(29, 29), FrameColors[K]);
    }
    // SetImages leaves the size to the caller.
    QCOMPARE(Button.size(), QSize(32, 32));
}

void TestPngButton::oneFrameSetsOnlyNormal() {
    TOVPngButton Button;
    Button.SetImages(ColorStrip(4, true), 4, true);
    Button.SetImages(Solid(QSize(8, 8), Qt::magenta), 1, true);
    QCOMPARE(Button.ImageNormal().pixelColor(0, 0), QColor(Qt::magenta));
    QCOMPARE(Button.ImageOver().pixelColor(0, 0), FrameColors[1]);
    QCOMPARE(Button.ImageDisabled().pixelColor(0, 0), FrameColors[3]);
}

void TestPngButton::stripTooShortOrNull() {
    TOVPngButton Button;
    for (auto [Strip, Count] : {std::pair{QImage(), 4}, std::pair{Solid(QSize(3, 30), Qt::red), 4},
                                std::pair{Solid(QSize(30, 30), Qt::red), 0}}) {
        Button.SetImages(ColorStrip(4, true), 4, true);
        Button.SetImages(Strip, Count, true);
        QVERIFY(Button.ImageNormal().isNull());
        QVERIFY(Button.ImageOver().isNull());
        QVERIFY(Button.ImageDown().isNull());
        QVERIFY(Button.ImageDisabled().isNull());
        Button.resize(20, 20);
        Shot(Button); // painting nothing is fine
    }
}

void TestPngButton::twoFramesDeriveThePressedAndDisabledLooks() {
    QImage Strip = ColorStrip(2, true, QSize(10, 10));
    Strip.setPixelColor(0, 0, QColor(10, 20, 30, 201)); // half of 201 is 100 (rounded down)
    TOVPngButton Button;
    Button.SetImages(Strip, 2, true);
    QVERIFY(Button.ImageDown().isNull());
    QVERIFY(Button.ImageDisabled().isNull());
    Button.SetAutoSize(false);
    Button.resize(12, 12);
    Button.SetCenter(false);

    // Pressed: the normal picture one pixel lower right.
    QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(Button.Look(), TOVButtonLook::blPressed);
    const QImage Pressed = Shot(Button);
    QCOMPARE(qAlpha(Pressed.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(Pressed.pixel(1, 1)), 201);
    QCOMPARE(Pressed.pixelColor(10, 10), FrameColors[0]);
    QTest::mouseRelease(&Button, Qt::LeftButton, {}, QPoint(5, 5));

    // Disabled: the normal picture at half its alpha.
    Button.setEnabled(false);
    QCOMPARE(Button.Look(), TOVButtonLook::blDisabled);
    const QImage Disabled = Shot(Button);
    QCOMPARE(qAlpha(Disabled.pixel(0, 0)), 100);
    QCOMPARE(qAlpha(Disabled.pixel(9, 9)), 127);
    QVERIFY(!Button.ImageDisabled().isNull()); // built once, then kept
    Button.setEnabled(true);
    QCOMPARE(Button.Look(), TOVButtonLook::blNormal);
}

void TestPngButton::derivedHotLook() {
    TOVPngButton Button;
    Button.SetImageNormal(Solid(QSize(4, 4), QColor(0, 100, 255, 77)));
    Button.SetHighlightColor(Qt::white);
    Button.SetHighlightIntense(128);
    Enter(Button);
    QCOMPARE(Button.Look(), TOVButtonLook::blHot);
    Shot(Button);
    // ((255 - k) c + k h) / 255 per channel, the alpha kept.
    QCOMPARE(Button.ImageOver().pixelColor(0, 0),
             QColor(128 * 255 / 255, (127 * 100 + 128 * 255) / 255, 255, 77));
    // A new tint drops the derived look, so that it is made again.
    Button.SetHighlightColor(Qt::black);
    QVERIFY(Button.ImageOver().isNull());
    Shot(Button);
    QCOMPARE(Button.ImageOver().pixelColor(0, 0), QColor(0, 127 * 100 / 255, 127, 77));
    // Intensity 0: no derived look, the normal picture shows.
    Button.SetHighlightIntense(0);
    QCOMPARE(qAlpha(Shot(Button).pixel(2, 2)), 77);
    QVERIFY(Button.ImageOver().isNull());
}

void TestPngButton::highlightOutOfRangeIgnored() {
    TOVPngButton Button;
    Button.SetHighlightIntense(40);
    Button.SetHighlightIntense(300);
    QCOMPARE(Button.HighlightIntense(), 40);
    Button.SetHighlightIntense(-1);
    QCOMPARE(Button.HighlightIntense(), 40);
    Button.SetHighlightIntense(255);
    QCOMPARE(Button.HighlightIntense(), 255);
}

void TestPngButton::toggleKeepsHotOverDownButton() {
    TOVPngButton Button;
    Button.SetImages(ColorStrip(4, true), 4, true);
    Button.SetCheckButton(true);
    int Clicks = 0;
    Button.OnClick = [&](TOVPngButton *) {
        ++Clicks;
    };
    QTest::mouseClick(&Button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Button.Down());
    QVERIFY(Button.Checked());
    QCOMPARE(Button.Look(), TOVButtonLook::blPressed);
    // Over a button held down, a toggle still lights up.
    Leave(Button);
    Enter(Button);
    QCOMPARE(Button.Look(), TOVButtonLook::blHot);
    QCOMPARE(Shot(Button).pixelColor(16, 16), FrameColors[1]);
    Leave(Button);
    QCOMPARE(Button.Look(), TOVButtonLook::blPressed);
    QTest::mouseClick(&Button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!Button.Down());
    QCOMPARE(Clicks, 2);

    // A button held down that is no toggle does not light up.
    TOVPngButton Forced;
    Forced.SetImages(ColorStrip(4, true), 4, true);
    Forced.SetDown(true);
    Enter(Forced);
    QCOMPARE(Forced.Look(), TOVButtonLook::blPressed);
    // Releasing outside is no click.
    TOVPngButton Plain;
    int PlainClicks = 0;
    Plain.OnClick = [&](TOVPngButton *) {
        ++PlainClicks;
    };
    QTest::mousePress(&Plain, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&Plain, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(PlainClicks, 0);
    QCOMPARE(Plain.Look(), TOVButtonLook::blNormal);
}

void TestPngButton::clickRunsHandlerOrAction() {
    QAction Action;
    QSignalSpy Triggered(&Action, &QAction::triggered);
    TOVPngButton Button;
    Button.SetAction(&Action);
    QTest::mouseClick(&Button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(Triggered.count(), 1);
    // A handler of its own stands for the command: the action is not run twice.
    int Clicks = 0;
    Button.OnClick = [&](TOVPngButton *) {
        ++Clicks;
    };
    QTest::mouseClick(&Button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(Clicks, 1);
    QCOMPARE(Triggered.count(), 1);
    // Another button does nothing.
    QTest::mouseClick(&Button, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(Clicks, 1);
}

void TestPngButton::handlerMayFreeTheButton() {
    auto *Button = new TOVPngButton;
    Button->SetCheckButton(true);
    Button->OnClick = [](TOVPngButton *Sender) {
        delete Sender;
    };
    const QPointer<TOVPngButton> Watch(Button);
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(Button, &Press);
    QApplication::sendEvent(Button, &Release);
    QVERIFY(!Watch);
}

void TestPngButton::actionStatesFollow() {
    QWidget Parent;
    QAction Action;
    Action.setCheckable(true);
    auto *Button = new TOVPngButton(&Parent);
    Button->SetAction(&Action);
    Action.setEnabled(false);
    QVERIFY(!Button->isEnabled());
    QCOMPARE(Button->Look(), TOVButtonLook::blDisabled);
    Action.setEnabled(true);
    Action.setChecked(true);
    QVERIFY(Button->Down());
    Action.setVisible(false);
    QVERIFY(Button->isHidden());
    Action.setVisible(true);
    QVERIFY(!Button->isHidden());
    // A button its owner hid stays hidden when the action shows again.
    Button->hide();
    Action.setVisible(false);
    Action.setVisible(true);
    QVERIFY(Button->isHidden());
    Button->SetAction(nullptr);
    Action.setEnabled(false);
    QVERIFY(Button->isEnabled());
}

void TestPngButton::menuOnMouseDownClosedByClickingAgain() {
    QWidget Window;
    Window.resize(200, 200);
    auto *Button = new TOVPngButton(&Window);
    Button->SetImages(ColorStrip(4, true), 4, true);
    Button->setGeometry(10, 10, 30, 30);
    QMenu Menu;
    Menu.addAction(u"One"_qs);
    Button->SetDropDownMenu(&Menu);
    int Shown = 0, Clicks = 0;
    connect(&Menu, &QMenu::aboutToShow, [&] { ++Shown; });
    Button->OnClick = [&](TOVPngButton *) {
        ++Clicks;
    };
    QPoint AskedAt;
    Button->OnDropDown = [&](TOVPngButton *, QPoint &Position, Qt::Alignment &) {
        AskedAt = Position;
    };
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));

    // A menu shown a second time is closed at once, so that a failing run ends.
    connect(&Menu, &QMenu::aboutToShow, [&] {
        if (Shown > 1)
            QTimer::singleShot(0, &Menu, &QMenu::close);
    });
    bool ShownAtPress = false, PressedWhileOpen = false;
    // While the menu is open (the press waits in its loop), the button is clicked again:
    // that click only closes the menu. Some platforms hand the press that closed a menu on
    // to the widget under the mouse as well; it comes while the menu still shows.
    QTimer::singleShot(0, &Menu, [&] {
        QTRY_VERIFY(Menu.isVisible());
        ShownAtPress = Shown == 1;
        PressedWhileOpen = Button->Look() == TOVButtonLook::blPressed && Button->MenuShowing();
        const QPoint OnButton = Button->mapTo(&Window, QPoint(15, 15));
        QTest::mousePress(Window.windowHandle(), Qt::LeftButton, {}, OnButton);
        QVERIFY(!Menu.isVisible());
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(15, 15),
                          Button->mapToGlobal(QPointF(15, 15)), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(15, 15),
                            Button->mapToGlobal(QPointF(15, 15)), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(Button, &Press);
        QApplication::sendEvent(Button, &Release);
    });
    QTest::mousePress(Window.windowHandle(), Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mouseRelease(Window.windowHandle(), Qt::LeftButton, {}, QPoint(25, 25));
    QVERIFY(ShownAtPress);
    QVERIFY(PressedWhileOpen);
    QTRY_VERIFY(!Menu.isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(Shown, 1);
    QCOMPARE(Clicks, 0); // a button with a menu shows it instead
    QVERIFY(!Button->MenuShowing());
    QCOMPARE(AskedAt, Button->mapToGlobal(QPoint(0, 30)));
    QVERIFY(Button->Look() != TOVButtonLook::blPressed);
}

void TestPngButton::autoSize_data() {
    QTest::addColumn<bool>("withDown");
    QTest::addColumn<bool>("showText");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("extraWidth");  // beyond the 30 by 30 picture, text width t
    QTest::addColumn<int>("extraHeight"); // over 30, text height h
    // -1: the text width plus spacing; -2: the text height plus spacing.
    QTest::newRow("picture only, shift room") << false << false << 0 << 1 << 1;
    QTest::newRow("picture with pressed look") << true << false << 0 << 0 << 0;
    QTest::newRow("text right") << true << true << int(TOVTextLayout::xtlRight) << -1 << 0;
    QTest::newRow("text left") << true << true << int(TOVTextLayout::xtlLeft) << -1 << 0;
    QTest::newRow("text below") << true << true << int(TOVTextLayout::xtlBottom) << 0 << -2;
}

void TestPngButton::autoSize() {
    QFETCH(bool, withDown);
    QFETCH(bool, showText);
    QFETCH(int, layout);
    QFETCH(int, extraWidth);
    QFETCH(int, extraHeight);
    TOVPngButton Button;
    Button.SetCaption(u"Go"_qs); // narrower than the picture
    Button.SetShowText(showText);
    Button.SetLayout(TOVTextLayout(layout));
    Button.SetImages(ColorStrip(withDown ? 3 : 1, true), withDown ? 3 : 1, true);
    Button.SetImageNormal(Button.ImageNormal()); // a look set: the size follows
    const QFontMetrics Metrics(Button.font());
    const int TextWidth = Metrics.horizontalAdvance(u"Go"_qs) + Button.Spacing();
    const int TextHeight = Metrics.height() + Button.Spacing();
    const int W = 30 + (extraWidth == -1 ? TextWidth : extraWidth);
    const int H = 30 + (extraHeight == -2 ? TextHeight : extraHeight);
    QCOMPARE(Button.size(), QSize(W, H));
    QCOMPARE(Button.sizeHint(), QSize(W, H));
    if (showText) {
        // The caption is drawn where the layout puts it.
        const QImage Image = Shot(Button);
        const QRect TextArea = layout == int(TOVTextLayout::xtlBottom) ? QRect(0, 30, W, H - 30)
                               : layout == int(TOVTextLayout::xtlLeft) ? QRect(0, 0, W - 30 - 1, H)
                                                                       : QRect(30, 0, W - 30, H);
        bool Inked = false;
        for (int Y = TextArea.top(); Y <= TextArea.bottom(); ++Y)
            for (int X = TextArea.left(); X <= TextArea.right(); ++X)
                Inked = Inked || qAlpha(Image.pixel(X, Y)) > 0;
        QVERIFY(Inked);
    }
}

void TestPngButton::doubleSizeStrip() {
    QImage Strip = ColorStrip(4, false, QSize(60, 60));
    Strip.setDevicePixelRatio(2.0);
    TOVPngButton Button;
    Button.SetImages(Strip, 4, false);
    QCOMPARE(Button.ImageNormal().size(), QSize(60, 60));
    QCOMPARE(Button.ImageNormal().devicePixelRatio(), 2.0);
    Button.SetImageNormal(Button.ImageNormal());
    // Sized in the window's units: 30 by 30 and the room of the pressed shift.
    QCOMPARE(Button.size(), QSize(30, 30));
    QCOMPARE(Button.sizeHint(), QSize(30, 30));
}

QTEST_MAIN(TestPngButton)
#include "tst_pngbutton.moc"
