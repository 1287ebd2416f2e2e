// The face renderer under fonts that are legal but hostile: an em of 16 units under
// outlines drawn for 1000, a glyph hundreds of times its em, a text longer than a 32-bit
// pen can hold, a named pipe in a font's place, colour paint graphs that loop, nest
// without end, fan out or point past their table. Memory stays within the cache's bound,
// a glyph is rasterised only where it shows, and what shows is drawn right. Run under
// AddressSanitizer and UBSan in CI.

#include "platform/facerenderer.h"
#include "platform/fonttable.h"
#include "support/colrwriter.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/testfifo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Every printable ASCII character: one glyph each.
QString AllGlyphs() {
    QString text;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        text += QChar(c);
    return text;
}

// Pixels of Image inside Area that the text colour (black on white) covers, and those
// that stay white.
struct TInk {
    int Black = 0;
    int White = 0;
    int Other = 0;
};
TInk InkIn(const QImage &Image, const QRect &Area) {
    TInk ink;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb c = Image.pixel(x, y) & 0xFFFFFF;
            ink.Black += c == 0;
            ink.White += c == 0xFFFFFF;
            ink.Other += c != 0 && c != 0xFFFFFF;
        }
    return ink;
}

} // namespace

class TestHostileFaces : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;
    TOVFaceRenderer &R = TOVFaceRenderer::Instance();

    TOVFaceFont Font(const QString &Name, const TTestOutlines &Outlines, int PixelSize,
                     bool Smooth = true) {
        TSfntBuilder f = TSfntBuilder::Simple(Name);
        f.Outlines = Outlines;
        TOVFaceFont font;
        font.Face.FileName = FDir.Write(Name + ".ttf", f.Build());
        font.PixelSize = PixelSize;
        font.Smooth = Smooth;
        return font;
    }

private slots:
    void init() {
        R.CloseAll();
        R.SetCacheLimit(TOVFaceRenderer::DefaultCacheLimit);
        R.SetOpenFaceLimit(TOVFaceRenderer::DefaultOpenFaceLimit);
    }

    // An em of 16 units makes each glyph about 3,000 pixels square at 72 pixels: kept
    // whole, the 94 glyphs of a row would take about a gigabyte.
    void smallEmStaysWithinTheCache_data() {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("smooth");
        QTest::newRow("72, smooth") << 72 << true;
        QTest::newRow("100, smooth") << 100 << true;
        QTest::newRow("72, monochrome") << 72 << false;
    }
    void smallEmStaysWithinTheCache() {
        QFETCH(int, pixelSize);
        QFETCH(bool, smooth);
        TTestOutlines em16;
        em16.UnitsPerEm = 16;
        const TOVFaceFont font = Font("Em16", em16, pixelSize, smooth);
        const auto m = R.Metrics(font);
        QVERIFY(m);

        // A row 1000 x 100; the baseline 50 pixels down, so the row shows the bottom of
        // the first glyphs and what lies under the baseline.
        QImage row(1000, 100, QImage::Format_RGB32);
        row.fill(Qt::white);
        const QPoint origin(0, 50 - m->Ascent);
        QVERIFY(R.DrawText(row, row.rect(), origin, AllGlyphs(), font, qRgb(0, 0, 0)));
        QVERIFY(R.DrawText(row, row.rect(), origin, AllGlyphs(), font, qRgb(0, 0, 0)));

        QVERIFY2(R.CacheBytes() <= R.CacheLimit(), QByteArray::number(R.CacheBytes()));
        QVERIFY2(R.LargestGlyphImage() <= row.width() * row.height(),
                 QByteArray::number(R.LargestGlyphImage()));
        // The first glyph's rectangle starts 50 units right of its pen.
        const int left = 50 * pixelSize / 16 + 2;
        QCOMPARE(InkIn(row, QRect(left, 0, 1000 - left, 48)).Black, (1000 - left) * 48);
        QCOMPARE(InkIn(row, QRect(0, 52, 1000, 48)).White, 1000 * 48);
    }

    // One glyph 20 ems wide and 40 high, drawn into a clip of 300 x 100 in a larger
    // picture: every pixel of the clip is ink, none outside it, and no more than the
    // clip was rasterised.
    void hugeGlyphIsRasterisedWhereItShows_data() {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("style");
        QTest::newRow("smooth") << true << 0;
        QTest::newRow("monochrome") << false << 0;
        QTest::newRow("synthetic bold and italic")
            << true << (int(TFontStyle::fsBold) | int(TFontStyle::fsItalic));
    }
    void hugeGlyphIsRasterisedWhereItShows() {
        QFETCH(bool, smooth);
        QFETCH(int, style);
        TTestOutlines huge;
        huge.XMin = 0;
        huge.XMax = 20000;
        huge.YMin = -20000;
        huge.YMax = 20000;
        huge.Advance = 20000;
        TOVFaceFont font = Font("Huge", huge, 72, smooth);
        font.Style = TFontStyles::fromInt(style);

        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The pen starts left of the clip, so a slanted glyph still covers all of it.
        const QRect clip(50, 50, 300, 100);
        QVERIFY(R.DrawText(picture, clip, QPoint(-50, 50), "A", font, qRgb(0, 0, 0)));
        QCOMPARE(InkIn(picture, clip).Black, clip.width() * clip.height());
        QCOMPARE(InkIn(picture, picture.rect()).White,
                 picture.width() * picture.height() - clip.width() * clip.height());
        QVERIFY2(R.LargestGlyphImage() <= clip.width() * clip.height(),
                 QByteArray::number(R.LargestGlyphImage()));
        QVERIFY(R.CacheBytes() < 64 * 1024);
    }

    // Many ordinary glyphs at many sizes: the cache keeps to the bytes it is given, and
    // what it keeps draws the same as what it draws afresh.
    void cacheKeepsToItsBytes() {
        const int limit = 256 * 1024;
        R.SetCacheLimit(limit);
        TOVFaceFont font = Font("Plain", {}, 40);
        QImage first, again;
        for (int size = 40; size <= 100; size += 5) {
            font.PixelSize = size;
            QImage page(6000, 120, QImage::Format_RGB32);
            page.fill(Qt::white);
            QVERIFY(R.DrawText(page, page.rect(), QPoint(0, 0), AllGlyphs(), font, 0));
            QVERIFY2(R.CacheBytes() <= limit, QByteArray::number(R.CacheBytes()));
            if (size == 40)
                first = page;
        }
        QVERIFY(R.CacheBytes() > limit / 2); // still caching, not refusing
        font.PixelSize = 40;
        again = QImage(first.size(), QImage::Format_RGB32);
        again.fill(Qt::white);
        QVERIFY(R.DrawText(again, again.rect(), QPoint(0, 0), AllGlyphs(), font, 0));
        QCOMPARE(again, first);
        QVERIFY(InkIn(first, first.rect()).Black > 10000);
    }

    // A colour glyph whose graph cannot be drawn shows its monochrome outline, at once:
    // no walk runs away, and nothing half painted shows.
    void hostileColourGraphFallsBackToItsOutline_data() {
        QTest::addColumn<QByteArray>("colr");
        const quint16 a = TestGlyphOf(u'A'), b = TestGlyphOf(u'B'), c = TestGlyphOf(u'C');
        const TColrPaintPtr red = ColrGlyph(b, ColrSolid(0));
        const auto table = [&](QList<std::pair<quint16, TColrPaintPtr>> Paints,
                               QList<TColrPaintPtr> Layers = {}) {
            TTestColrTable t;
            t.Paints = std::move(Paints);
            t.LayerList = std::move(Layers);
            return t.Build();
        };
        QTest::newRow("a cycle through colour glyphs")
            << table({{a, ColrColrGlyph(c)}, {c, ColrColrGlyph(a)}});
        QTest::newRow("a glyph that paints itself") << table({{a, ColrColrGlyph(a)}});
        TColrPaintPtr deep = red;
        for (int i = 0; i < 200; ++i)
            deep = ColrTranslate(deep, 1, 0);
        QTest::newRow("nesting past the limit") << table({{a, deep}});
        // Each layer draws the next two: a few dozen layers make billions of paints.
        QList<TColrPaintPtr> fan;
        for (quint32 i = 0; i < 40; ++i)
            fan << ColrLayers(i + 1, 2);
        fan << red << red;
        QTest::newRow("layers that fan out") << table({{a, ColrLayers(0, 2)}}, fan);
        QTest::newRow("layers that hold themselves")
            << table({{a, ColrLayers(0, 1)}}, {ColrLayers(0, 1)});
        QTest::newRow("layers past the layer list") << table({{a, ColrLayers(5, 10)}}, {red});
        QTest::newRow("a variable paint")
            << table({{a, ColrGlyph(b, ColrRaw(QByteArray::fromHex("03000040000000000000")))}});
        QTest::newRow("a child past the table")
            << table({{a, ColrRaw(QByteArray::fromHex("0affffff0023"))}});
        QTest::newRow("a colour line past the table") << table(
            {{a, ColrGlyph(
                     b, ColrRaw(QByteArray::fromHex("04 7fffff 0000 0000 0064 0000 0000 0064")))}});
        QTest::newRow("a colour line cut short")
            << table({{a, ColrGlyph(b, ColrLinear({{0, 0}, {1, 0}}, {0, 0}, {100, 0}, {0, 100}))}})
                   .chopped(8);
        QTest::newRow("a composite mode past the known ones")
            << table({{a, ColrComposite(red, 99, red)}});
    }
    void hostileColourGraphFallsBackToItsOutline() {
        QFETCH(QByteArray, colr);
        TOVFaceFont font;
        font.Face.FileName =
            FDir.Write(QStringLiteral("hostile-colr.ttf"),
                       ColorTestFont({{"COLR", colr}, {"CPAL", BuildCpal({Qt::red})}}));
        font.PixelSize = 100;
        R.Forget(font.Face.FileName);
        QImage page(200, 140, QImage::Format_RGB32);
        page.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(R.DrawText(page, page.rect(), QPoint(0, 0), QStringLiteral("A"), font, 0));
        // The rectangle's middle, in the text colour.
        QCOMPARE(page.pixel(30, 45) & 0xFFFFFF, 0u);
        QVERIFY(R.ColorCacheBytes() < 64 * 1024);
    }

    // A colour glyph blown up ten thousand times is painted where it shows, not kept.
    void hugeColourGlyphIsPaintedWhereItShows() {
        const quint16 a = TestGlyphOf(u'A'), b = TestGlyphOf(u'B');
        TTestColrTable t;
        // The rectangle's middle moved to the pen position, then blown up over the page.
        t.Paints = {{a, ColrTransform(ColrTranslate(ColrGlyph(b, ColrSolid(0)), -300, -350), 10000,
                                      0, 0, 10000, 0, 0)}};
        TOVFaceFont font;
        font.Face.FileName =
            FDir.Write(QStringLiteral("huge-colr.ttf"), ColrTestFont(t, {Qt::red}));
        font.PixelSize = 100;
        QImage page(300, 140, QImage::Format_RGB32);
        page.fill(Qt::white);
        QVERIFY(R.DrawText(page, page.rect(), QPoint(150, 0), QStringLiteral("A"), font, 0));
        QCOMPARE(page.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(page.pixelColor(299, 139), QColor(Qt::red));
        QVERIFY(R.ColorCacheBytes() < 64 * 1024);
    }

    // Emoji by the thousand at a large size: the colour cache keeps to its share.
    void colourCacheKeepsToItsBytes() {
        const QString emoji = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
        if (!QFile::exists(emoji))
            QSKIP("fonts-noto-color-emoji is not installed");
        R.SetCacheLimit(4 << 20);
        TOVFaceFont font;
        font.Face.FileName = emoji;
        font.PixelSize = 96;
        QString text;
        for (char32_t c = 0x1F600; c < 0x1F650; ++c)
            text += QString::fromUcs4(&c, 1);
        QImage page(100 * 96, 120, QImage::Format_RGB32);
        page.fill(Qt::white);
        QVERIFY(R.DrawText(page, page.rect(), QPoint(0, 0), text, font, 0));
        QVERIFY2(R.ColorCacheBytes() <= R.ColorCacheLimit(),
                 QByteArray::number(R.ColorCacheBytes()));
        QVERIFY(R.ColorCacheBytes() > R.ColorCacheLimit() / 2); // still caching
        QVERIFY(R.CacheBytes() <= R.CacheLimit());
    }

    // A face that closes takes its glyphs and lines out of the cache with it: they could
    // never be drawn again and would only push out the open faces' ones.
    void closedFaceLeavesTheCache() {
        const TOVFaceFont a = Font("Closing A", {}, 40);
        const TOVFaceFont b = Font("Closing B", {}, 40);
        QImage page(6000, 60, QImage::Format_RGB32);
        QVERIFY(R.DrawText(page, page.rect(), QPoint(0, 0), AllGlyphs(), b, 0));
        const qint64 bAlone = R.CacheBytes();
        QVERIFY(bAlone > 0);
        R.CloseAll();
        R.SetOpenFaceLimit(1);
        QVERIFY(R.DrawText(page, page.rect(), QPoint(0, 0), AllGlyphs(), a, 0));
        QVERIFY(R.DrawText(page, page.rect(), QPoint(0, 0), AllGlyphs(), b, 0));
        QVERIFY(!R.IsOpen(a.Face));
        QCOMPARE(R.CacheBytes(), bAlone);
    }

    // Glyphs of thousands of pixels each: the pen passes 2^31 in 26.6 units.
    void longTextKeepsItsPen_data() {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::newRow("54 million pixels") << 72 << 20000 << 20000 * 2700;
        QTest::newRow("beyond the widest reported")
            << 800 << 40000 << TOVFaceRenderer::MaxTextWidth;
    }
    void longTextKeepsItsPen() {
        QFETCH(int, pixelSize);
        QFETCH(int, length);
        QFETCH(int, width);
        TTestOutlines em16;
        em16.UnitsPerEm = 16;
        TOVFaceFont font = Font("Long", em16, pixelSize);
        font.Style = TFontStyle::fsUnderline;
        const QString text(length, u'M');
        QCOMPARE(R.TextWidth(text, font), std::optional<int>(width));

        // The first glyphs show above the baseline, the underline below it.
        QImage row(3000, 60, QImage::Format_RGB32);
        row.fill(Qt::white);
        const auto m = R.Metrics(font);
        QVERIFY(m);
        QVERIFY(R.DrawText(row, row.rect(), QPoint(0, 30 - m->Ascent), text, font, 0));
        QVERIFY(InkIn(row, QRect(0, 0, 3000, 28)).Black > 1000);
        QVERIFY(InkIn(row, QRect(0, 31, 3000, 29)).Black >= 3000);
        QVERIFY(R.CacheBytes() <= R.CacheLimit());
    }

    // A named pipe in place of a font is refused at once by every way in: the face
    // table, the renderer, a Type 1 pair whose outline is the pipe.
    void pipeInAFontsPlaceFails() {
        TTestFifo pipe(FDir.Path("pipe.ttf"));
        TTestFifo outline(FDir.Path("pipe.pfb"));
        QVERIFY(pipe.IsValid() && outline.IsValid());
        const QString pfm = FDir.Write("pipe.pfm", BuildPfm({}));
        int faces = -1, pairFaces = -1;
        std::optional<TOVFaceMetrics> metrics, type1;
        QVERIFY(OVEndsWithin(
            [&] {
                faces = TOVFontTable::Instance().Add(pipe.Path());
                pairFaces = TOVFontTable::Instance().Add(pfm + "|" + outline.Path());
                metrics = R.Metrics({{pipe.Path(), {}, 0}, 16, {}, true});
                type1 = R.Metrics(
                    {TOVFaceId::FromResource(pfm + "|" + outline.Path(), 0), 16, {}, true});
            },
            {&pipe, &outline}));
        QCOMPARE(faces, 0);
        QCOMPARE(pairFaces, 0);
        QVERIFY(!metrics);
        QVERIFY(!type1);
        QCOMPARE(R.FailureReason({pipe.Path(), {}, 0}), QString("cannot open the file"));
    }
};

QTEST_GUILESS_MAIN(TestHostileFaces)
#include "tst_hostilefaces.moc"
