// Colour glyphs are drawn in their own colours: COLR layers and paint graphs, CBDT emoji
// and sbix bitmaps scaled to the size, on screen and on vector targets, while the text's
// colour still colours the monochrome glyphs beside them. A format that is not drawn
// (SVG) shows the face's outlines, and the renderer says which formats it draws.

#include "platform/facerenderer.h"
#include "support/colrwriter.h"
#include "support/sfntedit.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>

namespace {

const QString Emoji = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
constexpr QRgb TextColor = 0xFFFF00FF; // magenta: what a monochrome glyph is drawn in
const QList<QColor> Palette{Qt::red, Qt::blue, Qt::green, Qt::yellow};
const quint16 A = TestGlyphOf(u'A'); // the colour glyph
const quint16 B = TestGlyphOf(u'B'); // its outline: the test fonts' rectangle, 50..550 x 0..700
const quint16 C = TestGlyphOf(u'C');

QByteArray ColrFont(const TTestColrTable &Colr) {
    return ColrTestFont(Colr, Palette);
}

bool Near(QColor A, QColor B, int Tolerance = 40) {
    return std::abs(A.red() - B.red()) <= Tolerance &&
           std::abs(A.green() - B.green()) <= Tolerance &&
           std::abs(A.blue() - B.blue()) <= Tolerance;
}

// Pixels far from grey: colour, not ink of one colour or its anti-aliasing.
int ColouredPixels(const QImage &Image) {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            n += c.hsvSaturation() > 100 && c.value() > 60;
        }
    return n;
}

QRect InkBox(const QImage &Image) {
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage White(int W = 240, int H = 140) {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestColorGlyphs : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;
    TOVFaceRenderer &R = TOVFaceRenderer::Instance();
    int FCount = 0;

    TOVFaceFont FontOf(const QByteArray &Bytes, int PixelSize = 100) {
        TOVFaceFont font;
        font.Face.FileName = FDir.Write(QStringLiteral("colour%1.ttf").arg(++FCount), Bytes);
        font.PixelSize = PixelSize;
        return font;
    }
    // Origin (20, 10) at 100 pixels: a point in font units of the first glyph.
    static QPoint At(const TOVFaceFont &Font, int Ascent, QPoint FontUnits) {
        const double k = Font.PixelSize / 1000.0;
        return QPoint(20 + int(FontUnits.x() * k), 10 + Ascent - int(FontUnits.y() * k));
    }

private slots:
    void init() { R.CloseAll(); }

    void colrPaints_data() {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<QList<QPoint>>("points"); // font units
        QTest::addColumn<QList<QColor>>("colors");
        const QPoint centre(300, 350), left(100, 350), right(500, 350), top(300, 650),
            bottom(300, 50), beyond(700, 350);
        const QColor white(Qt::white), red(Qt::red), blue(Qt::blue), green(Qt::green);
        const QList<TColrStop> redBlue{{0, 0}, {1, 1}};
        const auto v1 = [](TColrPaintPtr Paint) {
            TTestColrTable t;
            t.Paints = {{A, std::move(Paint)}};
            return t;
        };
        const auto solid = [](quint16 Index) {
            return ColrGlyph(B, ColrSolid(Index));
        };

        TTestColrTable layers;
        layers.Layers = {{A, {{B, 0}, {B, 1}}}};
        QTest::newRow("v0 layers, the last on top")
            << ColrFont(layers) << QList{centre, beyond} << QList{blue, white};
        TTestColrTable foreground;
        foreground.Layers = {{A, {{B, 0xFFFF}}}};
        QTest::newRow("v0 text colour")
            << ColrFont(foreground) << QList{centre} << QList{QColor(TextColor)};
        QTest::newRow("solid") << ColrFont(v1(solid(2))) << QList{centre, beyond}
                               << QList{green, white};
        QTest::newRow("solid at half alpha") << ColrFont(v1(ColrGlyph(B, ColrSolid(0, 0.5))))
                                             << QList{centre} << QList{QColor(255, 128, 128)};
        QTest::newRow("linear gradient")
            << ColrFont(v1(ColrGlyph(B, ColrLinear(redBlue, {50, 0}, {550, 0}, {50, 100}))))
            << QList{left, right} << QList{QColor(230, 0, 25), QColor(25, 0, 230)};
        QTest::newRow("linear gradient turned by its third point")
            << ColrFont(v1(ColrGlyph(B, ColrLinear(redBlue, {300, 0}, {300, 700}, {0, 700}))))
            << QList{QPoint(100, 50), QPoint(500, 650)}
            << QList{QColor(239, 0, 16), QColor(16, 0, 239)};
        QTest::newRow("radial gradient")
            << ColrFont(v1(ColrGlyph(B, ColrRadial(redBlue, centre, 0, centre, 300))))
            << QList{centre, QPoint(300, 620)} << QList{red, QColor(25, 0, 230)};
        QTest::newRow("sweep gradient, counter-clockwise from the x axis")
            << ColrFont(v1(ColrGlyph(
                   B, ColrSweep({{0, 0}, {0.25, 2}, {0.5, 1}, {0.75, 3}, {1, 0}}, centre, 0, 360))))
            << QList{QPoint(500, 360), top, left, bottom}
            << QList{red, green, blue, QColor(Qt::yellow)};
        // A quarter turn of red to blue, and how it goes on past its end at 170 degrees.
        const QPoint at170(103, 385);
        for (const auto &[name, extend, color] :
             {std::tuple{"sweep gradient padded", TColrExtend::Pad, QColor(Qt::blue)},
              std::tuple{"sweep gradient repeated", TColrExtend::Repeat, QColor(28, 0, 227)},
              std::tuple{"sweep gradient reflected", TColrExtend::Reflect, QColor(227, 0, 28)}})
            QTest::newRow(name) << ColrFont(
                                       v1(ColrGlyph(B, ColrSweep(redBlue, centre, 0, 90, extend))))
                                << QList{at170} << QList{color};
        QTest::newRow("translate") << ColrFont(v1(ColrTranslate(solid(0), -300, 0)))
                                   << QList{left, right} << QList{red, white};
        QTest::newRow("scale") << ColrFont(v1(ColrScale(solid(0), 0.5, 0.5)))
                               << QList{QPoint(100, 100), right, QPoint(100, 500)}
                               << QList{red, white, white};
        QTest::newRow("rotate about a centre")
            << ColrFont(v1(ColrRotate(solid(0), 90, centre))) << QList{QPoint(620, 350), bottom}
            << QList{red, white};
        QTest::newRow("skew") << ColrFont(v1(ColrSkew(solid(0), 45, 0))) << QList{top, bottom}
                              << QList{white, red};
        QTest::newRow("affine transform")
            << ColrFont(v1(ColrTransform(solid(0), 1, 0, 0, 1, 300, 0))) << QList{left, beyond}
            << QList{white, red};
        QTest::newRow("composite: source in backdrop")
            << ColrFont(v1(ColrComposite(ColrTranslate(solid(0), 250, 0), 5, solid(1))))
            << QList{QPoint(450, 350), left, beyond} << QList{red, white, white};
        TTestColrTable list = v1(ColrLayers(0, 2));
        list.LayerList = {solid(0), ColrTranslate(solid(1), 300, 0)};
        QTest::newRow("layers from the layer list")
            << ColrFont(list) << QList{left, right, beyond} << QList{red, blue, blue};
        TTestColrTable nested;
        nested.Paints = {{A, ColrColrGlyph(C)}, {C, solid(2)}};
        QTest::newRow("a colour glyph inside another")
            << ColrFont(nested) << QList{centre} << QList{green};
        TTestColrTable clipped = v1(solid(0));
        clipped.Clips = {{A, QRect(0, 0, 300, 1000)}};
        QTest::newRow("clip box") << ColrFont(clipped) << QList{left, right} << QList{red, white};
    }
    void colrPaints() {
        QFETCH(QByteArray, font);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<QColor>, colors);
        const TOVFaceFont f = FontOf(font);
        const auto m = R.Metrics(f);
        QVERIFY(m);
        QImage raster = White();
        QVERIFY(
            R.DrawText(raster, raster.rect(), QPoint(20, 10), QStringLiteral("A"), f, TextColor));
        // A vector target paints the same colours.
        QImage vector = White();
        {
            QPainter p(&vector);
            QVERIFY(R.PaintText(p, QPointF(20, 10), QStringLiteral("A"), f, QColor(TextColor)));
        }
        for (int i = 0; i < points.size(); ++i) {
            const QPoint at = At(f, m->Ascent, points[i]);
            QVERIFY2(Near(raster.pixelColor(at), colors[i]),
                     qPrintable(QStringLiteral("raster point %1: %2")
                                    .arg(i)
                                    .arg(raster.pixelColor(at).name())));
            QVERIFY2(Near(vector.pixelColor(at), colors[i]),
                     qPrintable(QStringLiteral("vector point %1: %2")
                                    .arg(i)
                                    .arg(vector.pixelColor(at).name())));
        }
    }

    void textColourOnlyColoursMonochromeGlyphs() {
        TTestColrTable t;
        t.Paints = {{A, ColrGlyph(B, ColrSolid(2))}};
        const TOVFaceFont f = FontOf(ColrFont(t));
        const auto m = R.Metrics(f);
        QImage image = White();
        QVERIFY(
            R.DrawText(image, image.rect(), QPoint(20, 10), QStringLiteral("AB"), f, TextColor));
        QCOMPARE(image.pixelColor(At(f, m->Ascent, {300, 350})), QColor(Qt::green));
        QCOMPARE(image.pixel(At(f, m->Ascent, {900, 350})), TextColor); // "B" at 600 + 300
        const auto support = R.ColorSupport(f.Face);
        QVERIFY(support);
        QCOMPARE(support->Formats, TOVColorFormats(TOVColorFormat::cfColrV1));
        QCOMPARE(support->Drawn, support->Formats);
        QVERIFY(support->HasOutlines);
    }

    void sbixBitmapScaledToTheSize() {
        // A strike of 100 pixels per em whose "A" is an 80-pixel red square, drawn at 50.
        QImage square(80, 80, QImage::Format_ARGB32);
        square.fill(Qt::red);
        TSfntBuilder plain = TSfntBuilder::Simple(QStringLiteral("Sbix Test"));
        plain.Outlines = TTestOutlines{};
        const QByteArray bytes = plain.Build();
        const TOVFaceFont f = FontOf(
            ReplaceSfntTables(bytes, {{"sbix", BuildSbix(100, GlyphCountOf(bytes), A, square)}}),
            50);
        QImage image = White();
        QVERIFY(R.DrawText(image, image.rect(), QPoint(20, 10), QStringLiteral("A"), f, TextColor));
        const QRect box = InkBox(image);
        QVERIFY2(std::abs(box.width() - 40) <= 2 && std::abs(box.height() - 40) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        QCOMPARE(image.pixelColor(box.center()), QColor(Qt::red));
        const auto support = R.ColorSupport(f.Face);
        QVERIFY(support && (support->Drawn & TOVColorFormat::cfSbix));
        // Printing gets the strike's own pixels as an image, placed as on screen.
        QImage vector = White();
        {
            QPainter p(&vector);
            QVERIFY(R.PaintText(p, QPointF(20, 10), QStringLiteral("A"), f, QColor(TextColor)));
        }
        QVERIFY((InkBox(vector) & box).width() >= box.width() - 2);
    }

    void svgGlyphsShowTheirOutlines() {
        const TOVFaceFont f = FontOf(ColorTestFont({{"SVG ", QByteArray(32, '\0')}}));
        QImage image = White();
        QVERIFY(R.DrawText(image, image.rect(), QPoint(20, 10), QStringLiteral("A"), f, TextColor));
        const auto m = R.Metrics(f);
        QCOMPARE(image.pixel(At(f, m->Ascent, {300, 350})), TextColor);
        const auto support = R.ColorSupport(f.Face);
        QVERIFY(support);
        QCOMPARE(support->Formats, TOVColorFormats(TOVColorFormat::cfSvg));
        QVERIFY(!support->Drawn);
        QVERIFY(support->HasOutlines);
    }

    void emojiInColourAtTheRowsSize() {
        if (!QFile::exists(Emoji))
            QSKIP("fonts-noto-color-emoji is not installed");
        TOVFaceFont f;
        f.Face.FileName = Emoji;
        f.PixelSize = 28;
        const auto m = R.Metrics(f);
        QVERIFY(m);
        // The em's 28 pixels, not the 136 of the font's one strike.
        QVERIFY2(m->Height() >= 28 && m->Height() <= 36, qPrintable(QString::number(m->Height())));
        QImage image = White(200, 60);
        QVERIFY(R.DrawText(image, image.rect(), QPoint(4, 4), QStringLiteral("😀🎉"), f, TextColor));
        const QRect box = InkBox(image);
        QVERIFY2(box.height() >= 22 && box.height() <= 32,
                 qPrintable(QString::number(box.height())));
        QVERIFY2(box.width() >= 50 && box.width() <= 70, qPrintable(QString::number(box.width())));
        QVERIFY(ColouredPixels(image) > 300);
        // Nothing of the text colour: emoji keep their own.
        int magenta = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                magenta += image.pixel(x, y) == TextColor;
        QCOMPARE(magenta, 0);
        const auto support = R.ColorSupport(f.Face);
        QVERIFY(support && (support->Drawn & TOVColorFormat::cfCbdt));
        QVERIFY(!support->HasOutlines);
    }

    void pdfHoldsLayersAsVectorsAndBitmapsAsImages_data() {
        QTest::addColumn<bool>("emoji");
        QTest::newRow("COLR gradient") << false;
        QTest::newRow("CBDT emoji") << true;
    }
    void pdfHoldsLayersAsVectorsAndBitmapsAsImages() {
        QFETCH(bool, emoji);
        TOVFaceFont f;
        if (emoji) {
            if (!QFile::exists(Emoji))
                QSKIP("fonts-noto-color-emoji is not installed");
            f.Face.FileName = Emoji;
            f.PixelSize = 100;
        } else {
            TTestColrTable t;
            t.Paints = {
                {A, ColrGlyph(B, ColrLinear({{0, 0}, {1, 1}}, {50, 0}, {550, 0}, {50, 100}))}};
            f = FontOf(ColrFont(t));
        }
        const QString pdf = FDir.Path(QStringLiteral("colour.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(72);
            QPainter p(&writer);
            // In black: only colour glyphs can make colour.
            QVERIFY(R.PaintText(p, QPointF(20, 20),
                                emoji ? QStringLiteral("😀") : QStringLiteral("A"), f, Qt::black));
        }
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.contains("/Subtype /Image"), emoji);
        const QString png = FDir.Path(QStringLiteral("page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                      QStringLiteral("-singlefile"), pdf, png});
        if (!render.waitForStarted())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        QVERIFY(render.waitForFinished());
        QVERIFY(ColouredPixels(QImage(png + QStringLiteral(".png"))) > 1000);
    }
};

QTEST_MAIN(TestColorGlyphs)

#include "tst_colorglyphs.moc"
