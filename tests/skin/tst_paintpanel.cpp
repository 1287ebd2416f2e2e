// The paint panel: its owner's painting fills it whole, without the panel's own bevel and
// caption, at every size; off, it is a plain panel with both.

#include "ui/ovpaintpanel.h"

#include <QPainter>
#include <QTest>

namespace {

// Every pixel of Image has Color.
bool AllOf(const QImage &Image, const QColor &Color) {
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixelColor(X, Y) != Color)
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
    TOVPaintPanel Panel;
    QCOMPARE(Panel.size(), QSize(100, 100));
    Panel.SetColor(QColor(10, 120, 200));
    Panel.SetCaption(u"Caption"_qs);
    Panel.SetBevelOuter(TOVBevel::bvRaised);
    Panel.SetCustomDraw(true);
    QVERIFY(AllOf(Panel.grab().toImage(), QColor(10, 120, 200)));
}

void TestPaintPanel::handlerPaintsTheWholePanelAtEverySize() {
    TOVPaintPanel Panel;
    Panel.SetColor(Qt::white);
    Panel.SetCustomDraw(true);
    QList<QRect> Asked;
    Panel.OnPaint = [&](TOVPaintPanel *Sender, QPainter &Canvas, const QRect &Rect) {
        QCOMPARE(Sender, &Panel);
        Asked << Rect;
        // The panel's colour is already there; the handler paints over it.
        QCOMPARE(Canvas.device()->width(), Panel.width());
        Canvas.fillRect(Rect, QColor(200, 30, 30));
    };
    Panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Panel));
    for (const QSize Size : {QSize(300, 40), QSize(60, 200), QSize(1, 1)}) {
        Panel.resize(Size);
        const QImage Shot = Panel.grab().toImage();
        QCOMPARE(Shot.size(), Size);
        QVERIFY(AllOf(Shot, QColor(200, 30, 30)));
        QCOMPARE(Asked.last(), QRect(QPoint(0, 0), Size));
    }
    // The screen itself gets the new size painted whole on a resize, not just its new part.
    Asked.clear();
    Panel.resize(320, 50);
    QTRY_VERIFY(!Asked.isEmpty());
    QVERIFY(Panel.testAttribute(Qt::WA_OpaquePaintEvent));
}

void TestPaintPanel::plainPanelHasBevelAndCaption() {
    TOVPaintPanel Panel;
    const QColor Color(120, 120, 120);
    Panel.SetColor(Color);
    Panel.resize(120, 40);
    Panel.SetBevelOuter(TOVBevel::bvNone);
    QVERIFY(AllOf(Panel.grab().toImage(), Color));

    Panel.SetBevelOuter(TOVBevel::bvRaised);
    const QImage Raised = Panel.grab().toImage();
    QVERIFY(Raised.pixelColor(0, 20) != Color);   // the light edge
    QVERIFY(Raised.pixelColor(119, 20) != Color); // the dark edge
    QVERIFY(Raised.pixelColor(0, 20) != Raised.pixelColor(119, 20));
    QCOMPARE(Raised.pixelColor(60, 5), Color);

    Panel.SetCaption(u"WWWW"_qs);
    const QImage Captioned = Panel.grab().toImage();
    int Changed = 0;
    for (int Y = 2; Y < 38; ++Y)
        for (int X = 2; X < 118; ++X)
            Changed += Captioned.pixelColor(X, Y) != Color;
    QVERIFY(Changed > 20);
    // The caption is centred: nothing of it lies at the far left.
    for (int Y = 2; Y < 38; ++Y)
        QCOMPARE(Captioned.pixelColor(5, Y), Color);
}

QTEST_MAIN(TestPaintPanel)
#include "tst_paintpanel.moc"
