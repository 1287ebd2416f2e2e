// The self-drawn scroll bar: range rules, thumb geometry, mouse repeat and dragging,
// and the plain look that shows before any skin is loaded.

#include "ui/ovscrollbar.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

class TestScrollBar : public QObject {
    Q_OBJECT

private slots:
    void range_data();
    void range();
    void minNotBelowMaxIgnored();
    void thumbLength_data();
    void thumbLength();
    void arrowClickScrollsThroughHandler();
    void holdOnTrackPagesUntilThumbReachesMouse();
    void heldButtonRepeatsAfterDelay();
    void dragToEndGivesHighestPosition();
    void plainLook();
};

void TestScrollBar::range_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("setTo");
    QTest::addColumn<int>("expected");
    QTest::newRow("page 10 of 100, past the end") << 100 << 10 << 200 << 91;
    QTest::newRow("page 10 of 100, inside") << 100 << 10 << 50 << 50;
    QTest::newRow("no page reaches max") << 100 << 0 << 200 << 100;
    QTest::newRow("below min") << 100 << 10 << -5 << 0;
}

void TestScrollBar::range() {
    QFETCH(int, max);
    QFETCH(int, page);
    QFETCH(int, setTo);
    QFETCH(int, expected);
    TOVScrollBar bar;
    bar.SetMax(max);
    bar.SetPageSize(page);
    bar.SetPosition(setTo);
    QCOMPARE(bar.Position(), expected);
    QCOMPARE(bar.HighestPosition(), page > 0 ? max - page + 1 : max);
}

void TestScrollBar::minNotBelowMaxIgnored() {
    TOVScrollBar bar;
    bar.SetMax(50);
    bar.SetMin(50);
    QCOMPARE(bar.Min(), 0);
    bar.SetMin(80);
    QCOMPARE(bar.Min(), 0);
    bar.SetMax(0); // not above Min
    QCOMPARE(bar.Max(), 50);
    bar.SetPageSize(70); // never above Max
    QCOMPARE(bar.PageSize(), 50);
}

void TestScrollBar::thumbLength_data() {
    QTest::addColumn<int>("breadth");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expected");
    // The track is 100 pixels: the bar is 132 long with two 16-pixel buttons.
    QTest::newRow("tiny page, minimum 20") << 18 << 1 << 1000 << 20;
    QTest::newRow("tiny page, breadth wins") << 30 << 1 << 1000 << 30;
    QTest::newRow("proportional") << 18 << 50 << 99 << 50;
    QTest::newRow("page as large as range") << 18 << 99 << 99 << 99;
}

void TestScrollBar::thumbLength() {
    QFETCH(int, breadth);
    QFETCH(int, page);
    QFETCH(int, max);
    QFETCH(int, expected);
    TOVScrollBar bar;
    bar.resize(breadth, 132);
    bar.SetMax(max);
    bar.SetPageSize(page);
    QCOMPARE(bar.TrackLength(), 100);
    QCOMPARE(bar.ThumbLength(), expected);
}

void TestScrollBar::arrowClickScrollsThroughHandler() {
    TOVScrollBar bar;
    bar.resize(18, 200);
    bar.SetMax(100);
    bar.SetSmallChange(3);
    QList<std::pair<TScrollCode, int>> calls;
    bar.OnScroll = [&](TOVScrollBar *, TScrollCode Code, int &Pos) {
        calls.append({Code, Pos});
        if (Code == TScrollCode::scLineUp)
            Pos = 42; // a handler may move the bar elsewhere
    };
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9, 192));
    QCOMPARE(bar.Position(), 3);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9, 8));
    QCOMPARE(bar.Position(), 42);
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].first, TScrollCode::scLineDown);
    QCOMPARE(calls[1].first, TScrollCode::scLineUp);
    QCOMPARE(bar.PressedArea(), TOVScrollArea::saNone);
}

void TestScrollBar::holdOnTrackPagesUntilThumbReachesMouse() {
    TOVScrollBar bar;
    bar.resize(18, 232); // track 200
    bar.SetMax(100);
    bar.SetPageSize(10);
    bar.SetLargeChange(10);
    int pages = 0;
    bar.OnScroll = [&](TOVScrollBar *, TScrollCode Code, int &) {
        if (Code == TScrollCode::scPageDown)
            ++pages;
    };
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QPoint target(9, 150);
    QTest::mousePress(&bar, Qt::LeftButton, {}, target);
    QCOMPARE(pages, 1); // acts at once
    const QTimer &timer = bar.RepeatTimer();
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), TOVScrollBar::RepeatDelay);
    // Then repeats, each tick a page, until the thumb lies under the mouse: the timer's
    // ticks are driven here rather than waited for.
    for (int tick = 0; tick < 20 && timer.isActive(); ++tick)
        bar.TimerTick();
    QVERIFY(!timer.isActive());
    QVERIFY(bar.ThumbOffset() + 16 <= 150 && 150 <= bar.ThumbOffset() + 16 + bar.ThumbLength());
    QVERIFY(pages > 1);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, target);
}

void TestScrollBar::heldButtonRepeatsAfterDelay() {
    TOVScrollBar bar;
    bar.resize(18, 200);
    bar.SetMax(100);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QPoint down(9, 192);
    QTest::mousePress(&bar, Qt::LeftButton, {}, down);
    QCOMPARE(bar.Position(), 1);
    const QTimer &timer = bar.RepeatTimer();
    QCOMPARE(timer.interval(), TOVScrollBar::RepeatDelay);
    bar.TimerTick();
    bar.TimerTick();
    QCOMPARE(bar.Position(), 3);
    QCOMPARE(timer.interval(), TOVScrollBar::RepeatInterval);
    QVERIFY(timer.isActive());
    // Leaving the button stops the repeat; coming back over it starts it again.
    QMouseEvent away(QEvent::MouseMove, QPointF(9, 100), bar.mapToGlobal(QPointF(9, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &away);
    QVERIFY(!timer.isActive());
    QMouseEvent back(QEvent::MouseMove, QPointF(down), bar.mapToGlobal(QPointF(down)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &back);
    QVERIFY(timer.isActive());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, down);
    QVERIFY(!timer.isActive());
    QCOMPARE(bar.Position(), 3);
}

void TestScrollBar::dragToEndGivesHighestPosition() {
    TOVScrollBar bar;
    bar.resize(18, 232);
    bar.SetMax(1000);
    bar.SetPageSize(7);
    TScrollCode last = TScrollCode::scPosition;
    bar.OnScroll = [&](TOVScrollBar *, TScrollCode Code, int &) {
        last = Code;
    };
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QPoint grab(9, 16 + bar.ThumbLength() / 2);
    QCOMPARE(bar.HitTest(grab), TOVScrollArea::saThumb);
    QTest::mousePress(&bar, Qt::LeftButton, {}, grab);
    QVERIFY(bar.Dragging());
    QMouseEvent move(QEvent::MouseMove, QPointF(9, 400), bar.mapToGlobal(QPointF(9, 400)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QCOMPARE(bar.Position(), 1000 - 7 + 1);
    QCOMPARE(last, TScrollCode::scTrack);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(9, 220));
    QVERIFY(!bar.Dragging());
    QCOMPARE(bar.ThumbOffset(), bar.TrackLength() - bar.ThumbLength());
}

void TestScrollBar::plainLook() {
    TOVScrollBar bar;
    bar.resize(18, 200);
    bar.SetColor(QColor(250, 250, 250));
    bar.SetMax(100);
    bar.SetPageSize(50);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QImage shot = bar.grab().toImage();
    QCOMPARE(QColor(shot.pixel(9, 5)), QColor(0, 0, 255));       // idle button
    QCOMPARE(QColor(shot.pixel(9, 16 + 5)), QColor(51, 51, 51)); // thumb at the top
    QCOMPARE(QColor(shot.pixel(9, 180)), QColor(250, 250, 250)); // track
    QCOMPARE(QColor(shot.pixel(9, 195)), QColor(0, 0, 255));
    bar.setEnabled(false);
    shot = bar.grab().toImage();
    QCOMPARE(QColor(shot.pixel(9, 5)), QColor(192, 192, 192));
}

QTEST_MAIN(TestScrollBar)
#include "tst_scrollbar.moc"
