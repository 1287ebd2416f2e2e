// The paint panel: its owner's painting fills it whole, without the panel's own bevel and
// caption, at every size; off, it is a plain panel with both.

#include "ui/ovpaintpanel.h"

#include <QPainter>
#include <QTest>

namespace {

// Every pixel of Image has Color.
bool AllOf(const QImage &Image, const QColor &Color) {
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) != Color)
                return false;
    return true;
}

} // namespace

class TestPaintPanel : public QObject {
    Q_OBJECT

private slots:
    void customDrawWithoutHandlerIsPlain();
    void handlerPaintsTheWholePanelAtEverySize();
    void plainPanelHasBevelAndCaption();
};

void TestPaintPanel::customDrawWithoutHandlerIsPlain() {
    TOVPaintPanel panel;
    QCOMPARE(panel.size(), QSize(100, 100));
    panel.SetColor(QColor(10, 120, 200));
    panel.SetCaption(u"Caption"_qs);
    panel.SetBevelOuter(TOVBevel::bvRaised);
    panel.SetCustomDraw(true);
    QVERIFY(AllOf(panel.grab().toImage(), QColor(10, 120, 200)));
}

void TestPaintPanel::handlerPaintsTheWholePanelAtEverySize() {
    TOVPaintPanel panel;
    panel.SetColor(Qt::white);
    panel.SetCustomDraw(true);
    QList<QRect> asked;
    panel.OnPaint = [&](TOVPaintPanel *Sender, QPainter &Canvas, const QRect &Rect) {
        QCOMPARE(Sender, &panel);
        asked << Rect;
        // The panel's colour is already there; the handler paints over it.
        QCOMPARE(Canvas.device()->width(), panel.width());
        Canvas.fillRect(Rect, QColor(200, 30, 30));
    };
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    for (const QSize size : {QSize(300, 40), QSize(60, 200), QSize(1, 1)}) {
        panel.resize(size);
        const QImage shot = panel.grab().toImage();
        QCOMPARE(shot.size(), size);
        QVERIFY(AllOf(shot, QColor(200, 30, 30)));
        QCOMPARE(asked.last(), QRect(QPoint(0, 0), size));
    }
    // The screen itself gets the new size painted whole on a resize, not just its new part.
    asked.clear();
    panel.resize(320, 50);
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY(panel.testAttribute(Qt::WA_OpaquePaintEvent));
}

void TestPaintPanel::plainPanelHasBevelAndCaption() {
    TOVPaintPanel panel;
    const QColor color(120, 120, 120);
    panel.SetColor(color);
    panel.resize(120, 40);
    panel.SetBevelOuter(TOVBevel::bvNone);
    QVERIFY(AllOf(panel.grab().toImage(), color));

    panel.SetBevelOuter(TOVBevel::bvRaised);
    const QImage raised = panel.grab().toImage();
    QVERIFY(raised.pixelColor(0, 20) != color);   // the light edge
    QVERIFY(raised.pixelColor(119, 20) != color); // the dark edge
    QVERIFY(raised.pixelColor(0, 20) != raised.pixelColor(119, 20));
    QCOMPARE(raised.pixelColor(60, 5), color);

    panel.SetCaption(u"WWWW"_qs);
    const QImage captioned = panel.grab().toImage();
    int changed = 0;
    for (int y = 2; y < 38; ++y)
        for (int x = 2; x < 118; ++x)
            changed += captioned.pixelColor(x, y) != color;
    QVERIFY(changed > 20);
    // The caption is centred: nothing of it lies at the far left.
    for (int y = 2; y < 38; ++y)
        QCOMPARE(captioned.pixelColor(5, y), color);
}

QTEST_MAIN(TestPaintPanel)
#include "tst_paintpanel.moc"
