// The tag button on the offscreen platform: its pill and shadow on pixels, its size
// from the caption up to MaxWidth with an ellipsis, and a click that toggles Checked
// before the owner hears of it.

#include "app/tags/ovtagbutton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <cstdlib>

namespace {

const QColor Background(Qt::white);

// A white bar holding one button, as the list bar does.
struct TBar {
    QWidget Bar;
    TOVTagButton *Button;
    TBar() {
        Bar.resize(400, 40);
        QPalette P = Bar.palette();
        P.setColor(QPalette::Window, Background);
        Bar.setPalette(P);
        Bar.setAutoFillBackground(true);
        Button = new TOVTagButton(&Bar);
        Button->move(10, 5);
        Button->SetFontColor(Qt::black);
    }
    // What the bar shows where the button is.
    QImage Shot() { return Bar.grab(Button->geometry()).toImage(); }
};

void Hover(TOVTagButton &Button) {
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&Button, &Enter);
}

bool Near(QColor A, QColor B, int Tolerance = 3) {
    return std::abs(A.red() - B.red()) <= Tolerance &&
           std::abs(A.green() - B.green()) <= Tolerance &&
           std::abs(A.blue() - B.blue()) <= Tolerance;
}

bool IsInk(QRgb Pixel) {
    return qGray(Pixel) < 128;
}

} // namespace

class TestTagButton : public QObject {
    Q_OBJECT

private slots:
    void newButton();
    void pill_data();
    void pill();
    void shadow_data();
    void shadow();
    void sizeFollowsCaption();
    void shadowOffsetsWiden_data();
    void shadowOffsetsWiden();
    void ellipsisAtMaxWidth_data();
    void ellipsisAtMaxWidth();
    void clickTogglesFirst();
};

void TestTagButton::newButton() {
    TOVTagButton Button;
    QCOMPARE(Button.size(), QSize(80, 22));
    QVERIFY(!Button.Checked());
    QCOMPARE(Button.MaxWidth(), 300);
    QVERIFY(Button.TextShadow());
    QCOMPARE(Button.TextShadowColor(), QColor(0x808080));
    QCOMPARE(Button.TextShadowOffsetX(), 1);
    QCOMPARE(Button.TextShadowOffsetY(), 1);
    QCOMPARE(Button.CheckedTextColor(), QColor(Qt::white));
    QCOMPARE(Button.Color(), QColor(0x808080));
    QCOMPARE(Button.Caption(), "Tag");
    // Without a parent nothing sizes it yet.
    Button.SetCaption("a much longer caption than fits in eighty pixels");
    QCOMPARE(Button.size(), QSize(80, 22));
}

void TestTagButton::pill_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("expected"); // inside the left end of the pill
    const QColor Grey(0x808080), Blue(0x3366CC);
    QTest::newRow("released: none") << false << false << Grey << Background;
    QTest::newRow("pressed: the colour") << true << false << Grey << Grey;
    QTest::newRow("pressed, blue") << true << false << Blue << Blue;
    QTest::newRow("hover, grey: lighter") << false << true << Grey << QColor(0xD4D4D4);
    QTest::newRow("hover, saturated: darker") << false << true << Blue << QColor(0x112244);
    QTest::newRow("hover while pressed: the colour") << true << true << Blue << Blue;
}

void TestTagButton::pill() {
    QFETCH(bool, checked);
    QFETCH(bool, hover);
    QFETCH(QColor, color);
    QFETCH(QColor, expected);
    TBar Bar;
    Bar.Button->SetCaption("serif");
    Bar.Button->SetColor(color);
    Bar.Button->SetChecked(checked);
    if (hover)
        Hover(*Bar.Button);
    QCOMPARE(Bar.Button->Hover(), hover);
    const QImage Shot = Bar.Shot();
    const int H = Shot.height(), W = Shot.width();
    // Both round ends, clear of the caption; the corners stay bare in every state.
    QVERIFY2(Near(Shot.pixelColor(4, H / 2), expected),
             qPrintable(Shot.pixelColor(4, H / 2).name()));
    QVERIFY2(Near(Shot.pixelColor(W - 4, H / 2), expected),
             qPrintable(Shot.pixelColor(W - 4, H / 2).name()));
    QVERIFY(Near(Shot.pixelColor(0, 0), Background));
    QVERIFY(Near(Shot.pixelColor(W - 1, H - 1), Background));

    // Leaving takes the hover pill away again.
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Bar.Button, &Leave);
    QVERIFY(!Bar.Button->Hover());
    QVERIFY(Near(Bar.Shot().pixelColor(4, H / 2), checked ? color : Background));
}

void TestTagButton::shadow_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("textShadow");
    QTest::addColumn<bool>("shadowShown");
    QTest::newRow("released") << false << true << true;
    QTest::newRow("pressed: no shadow") << true << true << false;
    QTest::newRow("shadow off") << false << false << false;
}

void TestTagButton::shadow() {
    QFETCH(bool, checked);
    QFETCH(bool, textShadow);
    QFETCH(bool, shadowShown);
    TBar Bar;
    Bar.Button->SetCaption("Handwriting");
    Bar.Button->SetTextShadow(textShadow);
    Bar.Button->SetTextShadowColor(QColor(0, 255, 0)); // found nowhere else
    Bar.Button->SetChecked(checked);
    const QImage Shot = Bar.Shot();
    int Green = 0, Caption = 0;
    const QColor CaptionColor = checked ? QColor(Qt::white) : QColor(Qt::black);
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X) {
            const QColor C = Shot.pixelColor(X, Y);
            Green += C.green() > C.red() + 100 && C.green() > C.blue() + 100;
            Caption += Near(C, CaptionColor, 40);
        }
    QCOMPARE(Green > 0, shadowShown);
    QVERIFY(Caption > 10);
}

void TestTagButton::sizeFollowsCaption() {
    TBar Bar;
    TOVTagButton &Button = *Bar.Button;
    const QPoint Where = Button.pos();
    int Last = 0;
    for (const char *Caption : {"a", "serif", "a longer caption", "longer still, with words"}) {
        Button.SetCaption(QString::fromUtf8(Caption));
        const QFontMetricsF Metrics(Button.font());
        // Room for the caption and both round ends; the line, 6 pixels and the shadow high.
        QVERIFY(Button.width() >= Metrics.horizontalAdvance(Button.Caption()) + Metrics.height());
        QVERIFY(Button.width() > Last);
        QCOMPARE(Button.height(), int(Metrics.height() + 6) + 1);
        QCOMPARE(Button.pos(), Where);
        Last = Button.width();
    }
    Button.SetCaption(QString(400, u'x'));
    QCOMPARE(Button.width(), 300);
    Button.SetMaxWidth(120);
    QCOMPARE(Button.width(), 120);

    // A larger font makes a larger button.
    const QSize Before = Button.size();
    Button.SetCaption("serif");
    const int Small = Button.width();
    QFont Big = Button.font();
    Big.setPointSize(Big.pointSize() * 2);
    Button.setFont(Big);
    QVERIFY(Button.width() > Small);
    QVERIFY(Button.height() > Before.height());
}

void TestTagButton::shadowOffsetsWiden_data() {
    QTest::addColumn<bool>("textShadow");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<QSize>("growth"); // against the same caption without a shadow
    QTest::newRow("default offsets") << true << 1 << 1 << QSize(1, 1);
    QTest::newRow("negative offsets count as their size") << true << -3 << -2 << QSize(3, 2);
    QTest::newRow("shadow off ignores offsets") << false << 4 << 4 << QSize(0, 0);
}

void TestTagButton::shadowOffsetsWiden() {
    QFETCH(bool, textShadow);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(QSize, growth);
    TBar Bar;
    Bar.Button->SetCaption("serif");
    Bar.Button->SetTextShadow(false);
    const QSize Plain = Bar.Button->size();
    Bar.Button->SetTextShadow(textShadow);
    Bar.Button->SetTextShadowOffsetX(offsetX);
    Bar.Button->SetTextShadowOffsetY(offsetY);
    QCOMPARE(Bar.Button->size(), Plain + growth);
}

void TestTagButton::ellipsisAtMaxWidth_data() {
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << 4 << false;
    QTest::newRow("too long") << 60 << true;
}

// A "W" reaches the top of the line at its right end, the dots of an ellipsis do not:
// the last inked columns tell whether the caption was cut.
void TestTagButton::ellipsisAtMaxWidth() {
    QFETCH(int, letters);
    QFETCH(bool, cut);
    TBar Bar;
    Bar.Button->SetTextShadow(false);
    Bar.Button->SetCaption(QString(letters, u'W'));
    QCOMPARE(Bar.Button->width() == 300, cut);
    const QImage Shot = Bar.Shot();
    int Right = -1, Top = Shot.height(), TopOfLast = Shot.height();
    for (int X = 0; X < Shot.width(); ++X)
        for (int Y = 0; Y < Shot.height(); ++Y)
            if (IsInk(Shot.pixel(X, Y))) {
                Right = X;
                Top = std::min(Top, Y);
            }
    QVERIFY(Right > 0);
    for (int X = Right - 2; X <= Right; ++X)
        for (int Y = 0; Y < Shot.height(); ++Y)
            if (IsInk(Shot.pixel(X, Y)))
                TopOfLast = std::min(TopOfLast, Y);
    const int LineHeight = QFontMetrics(Bar.Button->font()).height();
    QCOMPARE(TopOfLast > Top + LineHeight / 3, cut);
    // Nothing is drawn into the round right end.
    QVERIFY(Right < Shot.width() - Shot.height() / 2 + 5);
}

// Through the window, as the platform delivers clicks: a double click arrives as press,
// release, press, double click, release.
void TestTagButton::clickTogglesFirst() {
    TBar Bar;
    Bar.Bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Bar.Bar));
    QWindow *Window = Bar.Bar.windowHandle();
    TOVTagButton &Button = *Bar.Button;
    QList<bool> Seen; // Checked as each click's handler found it
    Button.OnClick = [&](TOVTagButton *Sender) {
        QCOMPARE(Sender, &Button);
        Seen << Sender->Checked();
    };
    const QPoint Inside = Button.geometry().center();
    QTest::mouseClick(Window, Qt::LeftButton, {}, Inside);
    QCOMPARE(Seen, QList<bool>{true});
    QTest::mouseClick(Window, Qt::LeftButton, {}, Inside);
    QCOMPARE(Seen, (QList<bool>{true, false}));

    // A double click is two clicks.
    Seen.clear();
    QTest::mouseDClick(Window, Qt::LeftButton, {}, Inside);
    QCOMPARE(Seen, (QList<bool>{true, false}));
    QVERIFY(!Button.Checked());

    // Pressing and letting go outside, or another mouse button, is no click.
    Seen.clear();
    QTest::mousePress(Window, Qt::LeftButton, {}, Inside);
    QTest::mouseRelease(Window, Qt::LeftButton, {}, QPoint(Button.geometry().right() + 20, 2));
    QTest::mouseClick(Window, Qt::RightButton, {}, Inside);
    QVERIFY(Seen.isEmpty());
    QVERIFY(!Button.Checked());

    // The handler may free the button, as a tag bar rebuilt from a click does.
    Button.OnClick = [](TOVTagButton *Sender) {
        delete Sender;
    };
    QTest::mouseClick(Window, Qt::LeftButton, {}, Inside);
    QVERIFY(Bar.Bar.findChildren<TOVTagButton *>().isEmpty());
}

QTEST_MAIN(TestTagButton)
#include "tst_tagbutton.moc"
