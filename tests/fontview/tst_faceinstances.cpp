// Each named instance of a variable font is a face of its own, drawn at its instance's
// coordinates and shaped at the same ones; coordinates given over an instance, and
// OpenType features, reach the drawing too.

#include "platform/facerenderer.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Nine named instances on one weight axis, Thin (100) to Black (900).
const QString Inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
const QString Sample = QStringLiteral("Hamburgefonstiv");

qint32 Fixed(double V) {
    return qint32(V * 65536);
}

} // namespace

class TestFaceInstances : public QObject {
    Q_OBJECT

private:
    TOVFaceRenderer &R = TOVFaceRenderer::Instance();

    static TOVFaceFont Font(int Instance, QList<qint32> Coordinates = {}) {
        TOVFaceFont font;
        font.Face.FileName = Inter;
        font.Face.InstanceIndex = Instance;
        font.Face.Coordinates = std::move(Coordinates);
        font.PixelSize = 40;
        return font;
    }
    QImage Draw(const TOVFaceFont &Font, const QString &Text = Sample) {
        QImage image(600, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!R.DrawText(image, image.rect(), QPoint(4, 4), Text, Font, 0))
            return {};
        return image;
    }
    static qint64 Ink(const QImage &Image) {
        qint64 ink = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                ink += 255 - qGray(Image.pixel(x, y));
        return ink;
    }

private slots:
    void initTestCase() {
        if (!QFile::exists(Inter))
            QSKIP("fonts-inter-variable is not installed");
    }
    void init() { R.CloseAll(); }

    void instanceDrawnAtItsWeight() {
        const TOVFaceFont thin = Font(1), black = Font(9);
        const QImage light = Draw(thin), heavy = Draw(black);
        QVERIFY(!light.isNull() && !heavy.isNull());
        QVERIFY2(Ink(heavy) > 2 * Ink(light),
                 qPrintable(QStringLiteral("%1 %2").arg(Ink(heavy)).arg(Ink(light))));
        // Shaped at the instance's coordinates: the heavy weight's advances are wider.
        QVERIFY(*R.TextWidth(Sample, black) > *R.TextWidth(Sample, thin) + 10);
        // One face per instance, both open.
        QVERIFY(R.IsOpen(thin.Face) && R.IsOpen(black.Face));
        QCOMPARE(R.OpenFaceCount(), 2);
    }

    void coordinatesOverrideTheInstance() {
        // The default instance (400) moved to 900 on its weight axis draws as Black does.
        const TOVFaceFont moved = Font(0, {Fixed(900)});
        QCOMPARE(Draw(moved), Draw(Font(9)));
        QCOMPARE(*R.TextWidth(Sample, moved), *R.TextWidth(Sample, Font(9)));
        QVERIFY(Draw(moved) != Draw(Font(0)));
    }

    void boldInstanceIsNotEmboldenedAgain() {
        TOVFaceFont black = Font(9), thin = Font(1);
        const QImage plainBlack = Draw(black), plainThin = Draw(thin);
        black.Style = thin.Style = TFontStyle::fsBold;
        QCOMPARE(Draw(black), plainBlack);
        QVERIFY(Ink(Draw(thin)) > Ink(plainThin)); // a thin one is emboldened
    }

    void featuresReachTheShaper() {
        // Tabular figures are wider than Inter's proportional one.
        TOVFaceFont plain = Font(4);
        TOVFaceFont tabular = plain;
        tabular.Features = {{OVTag("tnum"), 1}};
        const QString ones = QStringLiteral("1111");
        const int proportional = *R.TextWidth(ones, plain);
        QVERIFY(*R.TextWidth(ones, tabular) > proportional + 4);
        QCOMPARE(*R.TextWidth(ones, plain), proportional); // each kept apart in the cache
    }

    void missingInstanceOrAxesFail_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QList<qint32>>("coordinates");
        QTest::addColumn<QString>("reason");
        QTest::newRow("instance past the font's")
            << Inter << 10 << QList<qint32>() << "the font has no named instance 10";
        QTest::newRow("coordinates for a font without axes")
            << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") << 0
            << QList<qint32>{Fixed(700)} << "the font has no variation axes";
    }
    void missingInstanceOrAxesFail() {
        QFETCH(QString, file);
        QFETCH(int, instance);
        QFETCH(QList<qint32>, coordinates);
        QFETCH(QString, reason);
        if (!QFile::exists(file))
            QSKIP("the font is not installed");
        TOVFaceFont font = Font(instance, coordinates);
        font.Face.FileName = file;
        QVERIFY(!R.Metrics(font));
        QCOMPARE(R.FailureReason(font.Face), reason);
        // The file's other faces are not affected.
        font.Face.InstanceIndex = 0;
        font.Face.Coordinates.clear();
        QVERIFY(R.Metrics(font));
    }
};

QTEST_MAIN(TestFaceInstances)

#include "tst_faceinstances.moc"
