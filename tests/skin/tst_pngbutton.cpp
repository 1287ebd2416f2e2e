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
    QImage image(Size, QImage::Format_ARGB32);
    image.fill(Color);
    return image;
}

// Frames of 30 by 30 in FrameColors, side by side or stacked.
QImage ColorStrip(int Frames, bool Horizontal, QSize Frame = QSize(30, 30)) {
    QImage strip(Horizontal ? QSize(Frame.width() * Frames, Frame.height())
                            : QSize(Frame.width(), Frame.height() * Frames),
                 QImage::Format_ARGB32);
    QPainter p(&strip);
    for (int k = 0; k < Frames; ++k)
        p.fillRect(Horizontal ? QRect(QPoint(k * Frame.width(), 0), Frame)
                              : QRect(QPoint(0, k * Frame.height()), Frame),
                   FrameColors[k % 4]);
    return strip;
}

// The button drawn alone on a transparent ground.
QImage Shot(TOVPngButton &Button) {
    QImage image(Button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    Button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.convertToFormat(QImage::Format_ARGB32);
}

void Enter(QWidget &Widget) {
    QEnterEvent event(QPointF(5, 5), Widget.mapToGlobal(QPointF(5, 5)),
                      Widget.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&Widget, &event);
}

void Leave(QWidget &Widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&Widget, &event);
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
    TOVPngButton button;
    button.SetImages(ColorStrip(4, horizontal), 4, horizontal);
    const QImage *looks[] = {&button.ImageNormal(), &button.ImageOver(), &button.ImageDown(),
                             &button.ImageDisabled()};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(looks[k]->size(), QSize(30, 30));
        QCOMPARE(looks[k]->format(), QImage::Format_ARGB32);
        QCOMPARE(looks[k]->pixelColor(0, 0), FrameColors[k]);
        QCOMPARE(looks[k]->pixelColor(29, 29), FrameColors[k]);
    }
    // SetImages leaves the size to the caller.
    QCOMPARE(button.size(), QSize(32, 32));
}

void TestPngButton::oneFrameSetsOnlyNormal() {
    TOVPngButton button;
    button.SetImages(ColorStrip(4, true), 4, true);
    button.SetImages(Solid(QSize(8, 8), Qt::magenta), 1, true);
    QCOMPARE(button.ImageNormal().pixelColor(0, 0), QColor(Qt::magenta));
    QCOMPARE(button.ImageOver().pixelColor(0, 0), FrameColors[1]);
    QCOMPARE(button.ImageDisabled().pixelColor(0, 0), FrameColors[3]);
}

void TestPngButton::stripTooShortOrNull() {
    TOVPngButton button;
    for (auto [strip, count] : {std::pair{QImage(), 4}, std::pair{Solid(QSize(3, 30), Qt::red), 4},
                                std::pair{Solid(QSize(30, 30), Qt::red), 0}}) {
        button.SetImages(ColorStrip(4, true), 4, true);
        button.SetImages(strip, count, true);
        QVERIFY(button.ImageNormal().isNull());
        QVERIFY(button.ImageOver().isNull());
        QVERIFY(button.ImageDown().isNull());
        QVERIFY(button.ImageDisabled().isNull());
        button.resize(20, 20);
        Shot(button); // painting nothing is fine
    }
}

void TestPngButton::twoFramesDeriveThePressedAndDisabledLooks() {
    QImage strip = ColorStrip(2, true, QSize(10, 10));
    strip.setPixelColor(0, 0, QColor(10, 20, 30, 201)); // half of 201 is 100 (rounded down)
    TOVPngButton button;
    button.SetImages(strip, 2, true);
    QVERIFY(button.ImageDown().isNull());
    QVERIFY(button.ImageDisabled().isNull());
    button.SetAutoSize(false);
    button.resize(12, 12);
    button.SetCenter(false);

    // Pressed: the normal picture one pixel lower right.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(button.Look(), TOVButtonLook::blPressed);
    const QImage pressed = Shot(button);
    QCOMPARE(qAlpha(pressed.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(pressed.pixel(1, 1)), 201);
    QCOMPARE(pressed.pixelColor(10, 10), FrameColors[0]);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));

    // Disabled: the normal picture at half its alpha.
    button.setEnabled(false);
    QCOMPARE(button.Look(), TOVButtonLook::blDisabled);
    const QImage disabled = Shot(button);
    QCOMPARE(qAlpha(disabled.pixel(0, 0)), 100);
    QCOMPARE(qAlpha(disabled.pixel(9, 9)), 127);
    QVERIFY(!button.ImageDisabled().isNull()); // built once, then kept
    button.setEnabled(true);
    QCOMPARE(button.Look(), TOVButtonLook::blNormal);
}

void TestPngButton::derivedHotLook() {
    TOVPngButton button;
    button.SetImageNormal(Solid(QSize(4, 4), QColor(0, 100, 255, 77)));
    button.SetHighlightColor(Qt::white);
    button.SetHighlightIntense(128);
    Enter(button);
    QCOMPARE(button.Look(), TOVButtonLook::blHot);
    Shot(button);
    // ((255 - k) c + k h) / 255 per channel, the alpha kept.
    QCOMPARE(button.ImageOver().pixelColor(0, 0),
             QColor(128 * 255 / 255, (127 * 100 + 128 * 255) / 255, 255, 77));
    // A new tint drops the derived look, so that it is made again.
    button.SetHighlightColor(Qt::black);
    QVERIFY(button.ImageOver().isNull());
    Shot(button);
    QCOMPARE(button.ImageOver().pixelColor(0, 0), QColor(0, 127 * 100 / 255, 127, 77));
    // Intensity 0: no derived look, the normal picture shows.
    button.SetHighlightIntense(0);
    QCOMPARE(qAlpha(Shot(button).pixel(2, 2)), 77);
    QVERIFY(button.ImageOver().isNull());
}

void TestPngButton::highlightOutOfRangeIgnored() {
    TOVPngButton button;
    button.SetHighlightIntense(40);
    button.SetHighlightIntense(300);
    QCOMPARE(button.HighlightIntense(), 40);
    button.SetHighlightIntense(-1);
    QCOMPARE(button.HighlightIntense(), 40);
    button.SetHighlightIntense(255);
    QCOMPARE(button.HighlightIntense(), 255);
}

void TestPngButton::toggleKeepsHotOverDownButton() {
    TOVPngButton button;
    button.SetImages(ColorStrip(4, true), 4, true);
    button.SetCheckButton(true);
    int clicks = 0;
    button.OnClick = [&](TOVPngButton *) {
        ++clicks;
    };
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button.Down());
    QVERIFY(button.Checked());
    QCOMPARE(button.Look(), TOVButtonLook::blPressed);
    // Over a button held down, a toggle still lights up.
    Leave(button);
    Enter(button);
    QCOMPARE(button.Look(), TOVButtonLook::blHot);
    QCOMPARE(Shot(button).pixelColor(16, 16), FrameColors[1]);
    Leave(button);
    QCOMPARE(button.Look(), TOVButtonLook::blPressed);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!button.Down());
    QCOMPARE(clicks, 2);

    // A button held down that is no toggle does not light up.
    TOVPngButton forced;
    forced.SetImages(ColorStrip(4, true), 4, true);
    forced.SetDown(true);
    Enter(forced);
    QCOMPARE(forced.Look(), TOVButtonLook::blPressed);
    // Releasing outside is no click.
    TOVPngButton plain;
    int plainClicks = 0;
    plain.OnClick = [&](TOVPngButton *) {
        ++plainClicks;
    };
    QTest::mousePress(&plain, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&plain, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(plainClicks, 0);
    QCOMPARE(plain.Look(), TOVButtonLook::blNormal);
}

void TestPngButton::clickRunsHandlerOrAction() {
    QAction action;
    QSignalSpy triggered(&action, &QAction::triggered);
    TOVPngButton button;
    button.SetAction(&action);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(triggered.count(), 1);
    // A handler of its own stands for the command: the action is not run twice.
    int clicks = 0;
    button.OnClick = [&](TOVPngButton *) {
        ++clicks;
    };
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 1);
    QCOMPARE(triggered.count(), 1);
    // Another button does nothing.
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 1);
}

void TestPngButton::handlerMayFreeTheButton() {
    auto *button = new TOVPngButton;
    button->SetCheckButton(true);
    button->OnClick = [](TOVPngButton *Sender) {
        delete Sender;
    };
    const QPointer<TOVPngButton> watch(button);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    QVERIFY(!watch);
}

void TestPngButton::actionStatesFollow() {
    QWidget parent;
    QAction action;
    action.setCheckable(true);
    auto *button = new TOVPngButton(&parent);
    button->SetAction(&action);
    action.setEnabled(false);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->Look(), TOVButtonLook::blDisabled);
    action.setEnabled(true);
    action.setChecked(true);
    QVERIFY(button->Down());
    action.setVisible(false);
    QVERIFY(button->isHidden());
    action.setVisible(true);
    QVERIFY(!button->isHidden());
    // A button its owner hid stays hidden when the action shows again.
    button->hide();
    action.setVisible(false);
    action.setVisible(true);
    QVERIFY(button->isHidden());
    button->SetAction(nullptr);
    action.setEnabled(false);
    QVERIFY(button->isEnabled());
}

void TestPngButton::menuOnMouseDownClosedByClickingAgain() {
    QWidget window;
    window.resize(200, 200);
    auto *button = new TOVPngButton(&window);
    button->SetImages(ColorStrip(4, true), 4, true);
    button->setGeometry(10, 10, 30, 30);
    QMenu menu;
    menu.addAction(u"One"_qs);
    button->SetDropDownMenu(&menu);
    int shown = 0, clicks = 0;
    connect(&menu, &QMenu::aboutToShow, [&] { ++shown; });
    button->OnClick = [&](TOVPngButton *) {
        ++clicks;
    };
    QPoint askedAt;
    button->OnDropDown = [&](TOVPngButton *, QPoint &Position, Qt::Alignment &) {
        askedAt = Position;
    };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A menu shown a second time is closed at once, so that a failing run ends.
    connect(&menu, &QMenu::aboutToShow, [&] {
        if (shown > 1)
            QTimer::singleShot(0, &menu, &QMenu::close);
    });
    bool shownAtPress = false, pressedWhileOpen = false;
    // While the menu is open (the press waits in its loop), the button is clicked again:
    // that click only closes the menu. Some platforms hand the press that closed a menu on
    // to the widget under the mouse as well; it comes while the menu still shows.
    QTimer::singleShot(0, &menu, [&] {
        QTRY_VERIFY(menu.isVisible());
        shownAtPress = shown == 1;
        pressedWhileOpen = button->Look() == TOVButtonLook::blPressed && button->MenuShowing();
        const QPoint onButton = button->mapTo(&window, QPoint(15, 15));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, onButton);
        QVERIFY(!menu.isVisible());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(15, 15),
                          button->mapToGlobal(QPointF(15, 15)), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(15, 15),
                            button->mapToGlobal(QPointF(15, 15)), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
    });
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(25, 25));
    QVERIFY(shownAtPress);
    QVERIFY(pressedWhileOpen);
    QTRY_VERIFY(!menu.isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(shown, 1);
    QCOMPARE(clicks, 0); // a button with a menu shows it instead
    QVERIFY(!button->MenuShowing());
    QCOMPARE(askedAt, button->mapToGlobal(QPoint(0, 30)));
    QVERIFY(button->Look() != TOVButtonLook::blPressed);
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
    TOVPngButton button;
    button.SetCaption(u"Go"_qs); // narrower than the picture
    button.SetShowText(showText);
    button.SetLayout(TOVTextLayout(layout));
    button.SetImages(ColorStrip(withDown ? 3 : 1, true), withDown ? 3 : 1, true);
    button.SetImageNormal(button.ImageNormal()); // a look set: the size follows
    const QFontMetrics metrics(button.font());
    const int textWidth = metrics.horizontalAdvance(u"Go"_qs) + button.Spacing();
    const int textHeight = metrics.height() + button.Spacing();
    const int w = 30 + (extraWidth == -1 ? textWidth : extraWidth);
    const int h = 30 + (extraHeight == -2 ? textHeight : extraHeight);
    QCOMPARE(button.size(), QSize(w, h));
    QCOMPARE(button.sizeHint(), QSize(w, h));
    if (showText) {
        // The caption is drawn where the layout puts it.
        const QImage image = Shot(button);
        const QRect textArea = layout == int(TOVTextLayout::xtlBottom) ? QRect(0, 30, w, h - 30)
                               : layout == int(TOVTextLayout::xtlLeft) ? QRect(0, 0, w - 30 - 1, h)
                                                                       : QRect(30, 0, w - 30, h);
        bool inked = false;
        for (int y = textArea.top(); y <= textArea.bottom(); ++y)
            for (int x = textArea.left(); x <= textArea.right(); ++x)
                inked = inked || qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(inked);
    }
}

void TestPngButton::doubleSizeStrip() {
    QImage strip = ColorStrip(4, false, QSize(60, 60));
    strip.setDevicePixelRatio(2.0);
    TOVPngButton button;
    button.SetImages(strip, 4, false);
    QCOMPARE(button.ImageNormal().size(), QSize(60, 60));
    QCOMPARE(button.ImageNormal().devicePixelRatio(), 2.0);
    button.SetImageNormal(button.ImageNormal());
    // Sized in the window's units: 30 by 30 and the room of the pressed shift.
    QCOMPARE(button.size(), QSize(30, 30));
    QCOMPARE(button.sizeHint(), QSize(30, 30));
}

QTEST_MAIN(TestPngButton)
#include "tst_pngbutton.moc"
