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
        QPalette p = Bar.palette();
        p.setColor(QPalette::Window, Background);
        Bar.setPalette(p);
        Bar.setAutoFillBackground(true);
        Button = new TOVTagButton(&Bar);
        Button->move(10, 5);
        Button->SetFontColor(Qt::black);
    }
    // What the bar shows where the button is.
    QImage Shot() { return Bar.grab(Button->geometry()).toImage(); }
};

void Hover(TOVTagButton &Button) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&Button, &enter);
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
    TOVTagButton button;
    QCOMPARE(button.size(), QSize(80, 22));
    QVERIFY(!button.Checked());
    QCOMPARE(button.MaxWidth(), 300);
    QVERIFY(button.TextShadow());
    QCOMPARE(button.TextShadowColor(), QColor(0x808080));
    QCOMPARE(button.TextShadowOffsetX(), 1);
    QCOMPARE(button.TextShadowOffsetY(), 1);
    QCOMPARE(button.CheckedTextColor(), QColor(Qt::white));
    QCOMPARE(button.Color(), QColor(0x808080));
    QCOMPARE(button.Caption(), "Tag");
    // Without a parent nothing sizes it yet.
    button.SetCaption("a much longer caption than fits in eighty pixels");
    QCOMPARE(button.size(), QSize(80, 22));
}

void TestTagButton::pill_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("expected"); // inside the left end of the pill
    const QColor grey(0x808080), blue(0x3366CC);
    QTest::newRow("released: none") << false << false << grey << Background;
    QTest::newRow("pressed: the colour") << true << false << grey << grey;
    QTest::newRow("pressed, blue") << true << false << blue << blue;
    QTest::newRow("hover, grey: lighter") << false << true << grey << QColor(0xD4D4D4);
    QTest::newRow("hover, saturated: darker") << false << true << blue << QColor(0x112244);
    QTest::newRow("hover while pressed: the colour") << true << true << blue << blue;
}

void TestTagButton::pill() {
    QFETCH(bool, checked);
    QFETCH(bool, hover);
    QFETCH(QColor, color);
    QFETCH(QColor, expected);
    TBar bar;
    bar.Button->SetCaption("serif");
    bar.Button->SetColor(color);
    bar.Button->SetChecked(checked);
    if (hover)
        Hover(*bar.Button);
    QCOMPARE(bar.Button->Hover(), hover);
    const QImage shot = bar.Shot();
    const int h = shot.height(), w = shot.width();
    // Both round ends, clear of the caption; the corners stay bare in every state.
    QVERIFY2(Near(shot.pixelColor(4, h / 2), expected),
             qPrintable(shot.pixelColor(4, h / 2).name()));
    QVERIFY2(Near(shot.pixelColor(w - 4, h / 2), expected),
             qPrintable(shot.pixelColor(w - 4, h / 2).name()));
    QVERIFY(Near(shot.pixelColor(0, 0), Background));
    QVERIFY(Near(shot.pixelColor(w - 1, h - 1), Background));

    // Leaving takes the hover pill away again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.Button, &leave);
    QVERIFY(!bar.Button->Hover());
    QVERIFY(Near(bar.Shot().pixelColor(4, h / 2), checked ? color : Background));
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
    TBar bar;
    bar.Button->SetCaption("Handwriting");
    bar.Button->SetTextShadow(textShadow);
    bar.Button->SetTextShadowColor(QColor(0, 255, 0)); // found nowhere else
    bar.Button->SetChecked(checked);
    const QImage shot = bar.Shot();
    int green = 0, caption = 0;
    const QColor captionColor = checked ? QColor(Qt::white) : QColor(Qt::black);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c.green() > c.red() + 100 && c.green() > c.blue() + 100;
            caption += Near(c, captionColor, 40);
        }
    QCOMPARE(green > 0, shadowShown);
    QVERIFY(caption > 10);
}

void TestTagButton::sizeFollowsCaption() {
    TBar bar;
    TOVTagButton &button = *bar.Button;
    const QPoint where = button.pos();
    int last = 0;
    for (const char *caption : {"a", "serif", "a longer caption", "longer still, with words"}) {
        button.SetCaption(QString::fromUtf8(caption));
        const QFontMetricsF metrics(button.font());
        // Room for the caption and both round ends; the line, 6 pixels and the shadow high.
        QVERIFY(button.width() >= metrics.horizontalAdvance(button.Caption()) + metrics.height());
        QVERIFY(button.width() > last);
        QCOMPARE(button.height(), int(metrics.height() + 6) + 1);
        QCOMPARE(button.pos(), where);
        last = button.width();
    }
    button.SetCaption(QString(400, u'x'));
    QCOMPARE(button.width(), 300);
    button.SetMaxWidth(120);
    QCOMPARE(button.width(), 120);

    // A larger font makes a larger button.
    const QSize before = button.size();
    button.SetCaption("serif");
    const int small = button.width();
    QFont big = button.font();
    big.setPointSize(big.pointSize() * 2);
    button.setFont(big);
    QVERIFY(button.width() > small);
    QVERIFY(button.height() > before.height());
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
    TBar bar;
    bar.Button->SetCaption("serif");
    bar.Button->SetTextShadow(false);
    const QSize plain = bar.Button->size();
    bar.Button->SetTextShadow(textShadow);
    bar.Button->SetTextShadowOffsetX(offsetX);
    bar.Button->SetTextShadowOffsetY(offsetY);
    QCOMPARE(bar.Button->size(), plain + growth);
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
    TBar bar;
    bar.Button->SetTextShadow(false);
    bar.Button->SetCaption(QString(letters, u'W'));
    QCOMPARE(bar.Button->width() == 300, cut);
    const QImage shot = bar.Shot();
    int right = -1, top = shot.height(), topOfLast = shot.height();
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (IsInk(shot.pixel(x, y))) {
                right = x;
                top = std::min(top, y);
            }
    QVERIFY(right > 0);
    for (int x = right - 2; x <= right; ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (IsInk(shot.pixel(x, y)))
                topOfLast = std::min(topOfLast, y);
    const int lineHeight = QFontMetrics(bar.Button->font()).height();
    QCOMPARE(topOfLast > top + lineHeight / 3, cut);
    // Nothing is drawn into the round right end.
    QVERIFY(right < shot.width() - shot.height() / 2 + 5);
}

// Through the window, as the platform delivers clicks: a double click arrives as press,
// release, press, double click, release.
void TestTagButton::clickTogglesFirst() {
    TBar bar;
    bar.Bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar.Bar));
    QWindow *window = bar.Bar.windowHandle();
    TOVTagButton &button = *bar.Button;
    QList<bool> seen; // Checked as each click's handler found it
    button.OnClick = [&](TOVTagButton *Sender) {
        QCOMPARE(Sender, &button);
        seen << Sender->Checked();
    };
    const QPoint inside = button.geometry().center();
    QTest::mouseClick(window, Qt::LeftButton, {}, inside);
    QCOMPARE(seen, QList<bool>{true});
    QTest::mouseClick(window, Qt::LeftButton, {}, inside);
    QCOMPARE(seen, (QList<bool>{true, false}));

    // A double click is two clicks.
    seen.clear();
    QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
    QCOMPARE(seen, (QList<bool>{true, false}));
    QVERIFY(!button.Checked());

    // Pressing and letting go outside, or another mouse button, is no click.
    seen.clear();
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(button.geometry().right() + 20, 2));
    QTest::mouseClick(window, Qt::RightButton, {}, inside);
    QVERIFY(seen.isEmpty());
    QVERIFY(!button.Checked());

    // The handler may free the button, as a tag bar rebuilt from a click does.
    button.OnClick = [](TOVTagButton *Sender) {
        delete Sender;
    };
    QTest::mouseClick(window, Qt::LeftButton, {}, inside);
    QVERIFY(bar.Bar.findChildren<TOVTagButton *>().isEmpty());
}

QTEST_MAIN(TestTagButton)
#include "tst_tagbutton.moc"
