// The preview list's row and scroll arithmetic by table: the hit test and the check
// column at their edges (a click just below the last row, beside the client area, on a
// row's first line), the same mirrored right to left (the column at the rows' right end,
// the scroll bar before them), and the scroll numbers of pages that hold a partial row,
// exactly a row, or less than one.

#include "fontview/listgeometry.h"

#include <QTest>

Q_DECLARE_METATYPE(TOVListGeometry)

namespace {

// Rows of 100 pixels in a client area 300 pixels wide.
TOVListGeometry Rows(int ClientHeight, int Count, int TopIndex) {
    return {100, 300, ClientHeight, Count, TopIndex};
}

// The same beside a scroll bar 14 wide: rows 286 wide, in either direction.
TOVListGeometry BesideScrollBar(bool RightToLeft) {
    return {100, 300, 400, 10, 2, 286, RightToLeft};
}

} // namespace

class TestListGeometry : public QObject {
    Q_OBJECT

private slots:
    void rowAt_data();
    void rowAt();
    void checkArea_data();
    void checkArea();
    void mirrored_data();
    void mirrored();
    void mirroredPlaces_data();
    void mirroredPlaces();
    void scrolling_data();
    void scrolling();
};

void TestListGeometry::rowAt_data() {
    QTest::addColumn<TOVListGeometry>("geometry");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("row");
    const TOVListGeometry three = Rows(1000, 3, 0); // three rows in a tall window
    QTest::newRow("first pixel") << three << QPoint(0, 0) << 0;
    QTest::newRow("last line of a row") << three << QPoint(150, 99) << 0;
    QTest::newRow("first line of the next") << three << QPoint(150, 100) << 1;
    QTest::newRow("last line of the last row") << three << QPoint(150, 299) << 2;
    QTest::newRow("just below the last row") << three << QPoint(150, 300) << -1;
    QTest::newRow("right edge") << three << QPoint(299, 50) << 0;
    QTest::newRow("beside the right edge") << three << QPoint(300, 50) << -1;
    QTest::newRow("left of the client area") << three << QPoint(-1, 50) << -1;
    QTest::newRow("above the client area") << three << QPoint(150, -1) << -1;
    const TOVListGeometry scrolled = Rows(250, 20, 7);
    QTest::newRow("scrolled: top row") << scrolled << QPoint(10, 0) << 7;
    QTest::newRow("scrolled: partial last row") << scrolled << QPoint(10, 249) << 9;
    QTest::newRow("below the client area") << scrolled << QPoint(10, 250) << -1;
    QTest::newRow("scrolled to the end: below the last row")
        << Rows(400, 20, 17) << QPoint(10, 300) << -1;
    QTest::newRow("empty list") << Rows(400, 0, -1) << QPoint(10, 10) << -1;
    QTest::newRow("no layout yet") << TOVListGeometry{0, 300, 400, 5, 0} << QPoint(10, 10) << -1;
}

void TestListGeometry::rowAt() {
    QFETCH(TOVListGeometry, geometry);
    QFETCH(QPoint, point);
    QFETCH(int, row);
    QCOMPARE(geometry.RowAt(point.x(), point.y()), row);
}

void TestListGeometry::checkArea_data() {
    QTest::addColumn<TOVListGeometry>("geometry");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    const TOVListGeometry g = Rows(400, 10, 2);
    QTest::newRow("inside") << g << 3 << QPoint(12, 150) << true;
    QTest::newRow("left edge column") << g << 3 << QPoint(0, 150) << false;
    QTest::newRow("first column in") << g << 3 << QPoint(1, 150) << true;
    QTest::newRow("last column in") << g << 3 << QPoint(23, 150) << true;
    QTest::newRow("column's right edge") << g << 3 << QPoint(24, 150) << false;
    QTest::newRow("row's first line") << g << 3 << QPoint(12, 100) << false;
    QTest::newRow("row's second line") << g << 3 << QPoint(12, 101) << true;
    QTest::newRow("row's last line") << g << 3 << QPoint(12, 199) << true;
    QTest::newRow("another row's column") << g << 4 << QPoint(12, 150) << false;
    QTest::newRow("below the client area") << g << 6 << QPoint(12, 450) << false;
    QTest::newRow("empty list") << Rows(400, 0, -1) << -1 << QPoint(12, 50) << false;
}

void TestListGeometry::checkArea() {
    QFETCH(TOVListGeometry, geometry);
    QFETCH(int, index);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(geometry.InCheckArea(index, point.x(), point.y()), inside);
}

void TestListGeometry::mirrored_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("x"); // client X, in row 3
    QTest::addColumn<bool>("checkArea");
    QTest::addColumn<bool>("checkColumn"); // what a right click there offers
    // Left to right the bar stands beyond the rows at the right.
    QTest::newRow("ltr: column's edge") << false << 0 << false << true;
    QTest::newRow("ltr: first column in") << false << 1 << true << true;
    QTest::newRow("ltr: last column in") << false << 23 << true << true;
    QTest::newRow("ltr: past the column") << false << 24 << false << false;
    QTest::newRow("ltr: the frame before it") << false << -1 << false << true;
    QTest::newRow("ltr: the scroll bar") << false << 290 << false << false;
    // Right to left: the bar is at 0 .. 13, the rows 14 .. 299, their column 276 .. 299.
    QTest::newRow("rtl: column's edge") << true << 299 << false << true;
    QTest::newRow("rtl: first column in") << true << 298 << true << true;
    QTest::newRow("rtl: last column in") << true << 276 << true << true;
    QTest::newRow("rtl: past the column") << true << 275 << false << false;
    QTest::newRow("rtl: where ltr has it") << true << 12 << false << false;
    QTest::newRow("rtl: the frame beyond it") << true << 300 << false << true;
    QTest::newRow("rtl: the rows' left end") << true << 14 << false << false;
}

void TestListGeometry::mirrored() {
    QFETCH(bool, rightToLeft);
    QFETCH(int, x);
    QFETCH(bool, checkArea);
    QFETCH(bool, checkColumn);
    const TOVListGeometry g = BesideScrollBar(rightToLeft);
    QCOMPARE(g.InCheckArea(3, x, 150), checkArea);
    QCOMPARE(g.InCheckColumn(x), checkColumn);
    // Whatever the direction, which row lies there does not change.
    if (x >= 0 && x < 300)
        QCOMPARE(g.RowAt(x, 150), 3);
}

void TestListGeometry::mirroredPlaces_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QRect>("logical"); // in the row's layout
    QTest::addColumn<QRect>("visual");  // in the rows' canvas, 286 wide
    QTest::addColumn<int>("rowsLeft");  // where the canvas sits in the client area
    const QRect column(0, 200, 24, 100), icon(28, 204, 16, 16), row(0, 200, 286, 100);
    QTest::newRow("ltr column") << false << column << column << 0;
    QTest::newRow("ltr icon") << false << icon << icon << 0;
    QTest::newRow("rtl column") << true << column << QRect(262, 200, 24, 100) << 14;
    QTest::newRow("rtl icon") << true << icon << QRect(242, 204, 16, 16) << 14;
    QTest::newRow("rtl whole row") << true << row << row << 14;
    // Text of the tags ends 6 before the row's far end: right to left, 6 after its left.
    QTest::newRow("rtl tags") << true << QRect(230, 200, 50, 24) << QRect(6, 200, 50, 24) << 14;
}

void TestListGeometry::mirroredPlaces() {
    QFETCH(bool, rightToLeft);
    QFETCH(QRect, logical);
    QFETCH(QRect, visual);
    QFETCH(int, rowsLeft);
    const TOVListGeometry g = BesideScrollBar(rightToLeft);
    QCOMPARE(g.Visual(logical), visual);
    QCOMPARE(g.RowsLeft(), rowsLeft);
    // Inside the rows, whatever the direction.
    QVERIFY(QRect(0, 0, 286, 1000).contains(g.Visual(logical)));
}

void TestListGeometry::scrolling_data() {
    QTest::addColumn<TOVListGeometry>("geometry"); // current row = TopIndex + 1 where it fits
    QTest::addColumn<int>("fullRows");
    QTest::addColumn<int>("visibleRows");
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<int>("highestTop");
    QTest::addColumn<int>("lastDownRow");
    QTest::addColumn<int>("pageUp");   // from row 10
    QTest::addColumn<int>("pageDown"); // from row 10
    // 3.6 rows: the partial row shows 60 %, less than the 70 % that count for Down.
    QTest::newRow("partial row under 70 %")
        << Rows(360, 20, 0) << 3 << 4 << true << 17 << 2 << 7 << 12;
    QTest::newRow("partial row over 70 %")
        << Rows(380, 20, 0) << 3 << 4 << true << 17 << 3 << 7 << 12;
    QTest::newRow("exact fit") << Rows(300, 20, 0) << 3 << 3 << true << 18 << 1 << 8 << 12;
    // A page of one row still steps by one, either way, and still shows the last row.
    QTest::newRow("one row on screen") << Rows(100, 20, 4) << 1 << 1 << true << 19 << 3 << 9 << 11;
    QTest::newRow("less than one row") << Rows(50, 20, 4) << 1 << 1 << true << 19 << 3 << 9 << 11;
    QTest::newRow("whole list fits") << Rows(1000, 5, 0) << 10 << 10 << false << 0 << 8 << 1 << 19;
    QTest::newRow("list one row longer than the page")
        << Rows(400, 5, 0) << 4 << 4 << true << 2 << 2 << 7 << 13;
}

void TestListGeometry::scrolling() {
    QFETCH(TOVListGeometry, geometry);
    QFETCH(int, fullRows);
    QFETCH(int, visibleRows);
    QFETCH(bool, scrollBar);
    QFETCH(int, highestTop);
    QFETCH(int, lastDownRow);
    QFETCH(int, pageUp);
    QFETCH(int, pageDown);
    QCOMPARE(geometry.FullRows(), fullRows);
    QCOMPARE(geometry.VisibleRows(), visibleRows);
    QCOMPARE(geometry.NeedsScrollBar(), scrollBar);
    QCOMPARE(geometry.ClampTop(1000), highestTop);
    QCOMPARE(geometry.ClampTop(-5), 0);
    QCOMPARE(geometry.LastDownRow(), lastDownRow);
    QCOMPARE(geometry.PageUpTarget(10), pageUp);
    QCOMPARE(geometry.PageDownTarget(10), pageDown);

    // A row just past the last wholly shown one scrolls the top by one; a row above the
    // top becomes the top; a shown row moves nothing.
    const int last = geometry.LastFullRow();
    QVERIFY(geometry.IsFullyShown(last));
    QVERIFY(!geometry.IsFullyShown(last + 1));
    QCOMPARE(geometry.TopShowing(last + 1), geometry.TopIndex + 1);
    QCOMPARE(geometry.TopShowing(last), geometry.TopIndex);
    if (geometry.TopIndex > 0)
        QCOMPARE(geometry.TopShowing(geometry.TopIndex - 1), geometry.TopIndex - 1);
}

QTEST_APPLESS_MAIN(TestListGeometry)
#include "tst_listgeometry.moc"
