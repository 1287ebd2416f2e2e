// Supersampled text: the box filter's integer arithmetic and the rectangle it writes.

#include "fontview/ovrendertext.h"

#include <QGuiApplication>
#include <QTest>

namespace {

const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

TOVFaceFont Font(int Pixels) {
    TOVFaceFont f;
    f.Face.FileName = DejaVu;
    f.PixelSize = Pixels;
    return f;
}

// Rows of Image (within Rect) holding any pixel other than Back.
QList<int> InkRows(const QImage &Image, const QRect &Rect, QRgb Back) {
    QList<int> rows;
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) != (Back & 0xFFFFFF)) {
                rows << y;
                break;
            }
    return rows;
}

} // namespace

class TestRenderText : public QObject {
    Q_OBJECT

private slots:
    void reduce_data();
    void reduce();
    void writesExactlyTheRectangle();
    void lineFeedDrawsTwoLines();
};

void TestRenderText::reduce_data() {
    QTest::addColumn<int>("factor");
    QTest::addColumn<QList<int>>("block"); // grey levels of the block, row by row
    QTest::addColumn<int>("expected");
    QTest::newRow("factor 1 copies") << 1 << QList<int>{77} << 77;
    QTest::newRow("2x2 two black two white") << 2 << QList<int>{0, 255, 255, 0} << 127;
    QTest::newRow("3x3 divides by nine")
        << 3 << QList<int>{255, 255, 255, 0, 0, 0, 0, 0, 10} << (765 + 10) / 9;
    // Above 4 only the 4x4 corner counts: the white fifth row and column are ignored.
    QList<int> five(25, 255);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            five[r * 5 + c] = 16 * (r * 4 + c);
    QTest::newRow("factor 5 uses the 4x4 corner") << 5 << five << ((16 * 120) >> 4);
}

void TestRenderText::reduce() {
    QFETCH(int, factor);
    QFETCH(QList<int>, block);
    QFETCH(int, expected);
    QImage big(factor, factor, QImage::Format_RGB32);
    for (int r = 0; r < factor; ++r)
        for (int c = 0; c < factor; ++c) {
            const int v = block[r * factor + c];
            big.setPixel(c, r, qRgb(v, v, v));
        }
    QImage out(3, 3, QImage::Format_RGB32);
    out.fill(qRgb(1, 2, 3));
    OVReduceBox(big, factor, out, 1, 1, 1, 1);
    QCOMPARE(out.pixel(1, 1), qRgb(expected, expected, expected));
    QCOMPARE(out.pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(out.pixel(2, 2), qRgb(1, 2, 3));
}

void TestRenderText::writesExactlyTheRectangle() {
    if (!QFile::exists(DejaVu))
        QSKIP("fonts-dejavu-core is not installed");
    QImage target(140, 60, QImage::Format_RGB32);
    const QRgb sentinel = qRgb(10, 200, 30);
    target.fill(sentinel);
    const QRect rect(20, 15, 100, 20);
    OVRenderText(target, rect.x(), rect.y(), rect.width(), rect.height(), 2, QString(), Font(12),
                 qRgb(0, 0, 0), qRgb(255, 255, 255));
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            QCOMPARE(target.pixel(x, y), rect.contains(x, y) ? qRgb(255, 255, 255) : sentinel);

    // With text: ink inside, still nothing outside, and grey levels from the filter.
    target.fill(sentinel);
    OVRenderText(target, rect.x(), rect.y(), rect.width(), rect.height(), 2,
                 QStringLiteral("Wg Wg Wg"), Font(12), qRgb(0, 0, 0), qRgb(255, 255, 255));
    bool ink = false, grey = false;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QRgb p = target.pixel(x, y);
            if (!rect.contains(x, y)) {
                QCOMPARE(p, sentinel);
                continue;
            }
            ink = ink || qRed(p) == 0;
            grey = grey || (qRed(p) > 0 && qRed(p) < 255);
        }
    QVERIFY(ink);
    QVERIFY(grey);
}

void TestRenderText::lineFeedDrawsTwoLines() {
    if (!QFile::exists(DejaVu))
        QSKIP("fonts-dejavu-core is not installed");
    const auto metrics = TOVFaceRenderer::Instance().Metrics(Font(24));
    QVERIFY(metrics);
    QImage target(200, 100, QImage::Format_RGB32);
    OVRenderText(target, 0, 0, 200, 100, 2, QStringLiteral("H\nH"), Font(12), qRgb(0, 0, 0),
                 qRgb(255, 255, 255));
    const QList<int> rows = InkRows(target, target.rect(), qRgb(255, 255, 255));
    QVERIFY(!rows.isEmpty());
    // Two bands of ink, the second one line lower: the doubled line height, halved.
    QList<int> starts{rows.first()};
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1)
            starts << rows[i];
    QCOMPARE(starts.size(), 2);
    const int step = starts[1] - starts[0];
    QVERIFY2(std::abs(step - metrics->Height() / 2) <= 1, qPrintable(QString::number(step)));
}

QTEST_MAIN(TestRenderText)
#include "tst_rendertext.moc"
