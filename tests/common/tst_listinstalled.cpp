// "orvelfont list --installed", run as the real program over a fonts folder of the
// test's own.

#include "support/sandbox.h"
#include "support/sfntwriter.h"

#include <QFile>
#include <QProcess>
#include <QTest>

class TestListInstalled : public QObject {
    Q_OBJECT

private slots:
    void listsTheInstalledFontsByName() {
        const QString sans = DejaVuSans(), otf = UrwOpenType(), pfb = Type1Outline();
        if (sans.isEmpty() || otf.isEmpty() || pfb.isEmpty())
            QSKIP("fonts-dejavu-core, fonts-urw-base35 or gsfonts is not installed");
        TSandbox fonts;
        const QString ttf = fonts.CopyFont(sans, "Sans.ttf");
        const QString roman = fonts.CopyFont(otf, "opentype/Roman.otf");
        fonts.CopyFont(pfb, "type1/Face.pfb");
        TPfmFields face;
        face.FaceName = "Pfm Face";
        const QString pfm = fonts.Write("data/fonts/type1/Face.pfm", BuildPfm(face));
        // A font the system takes but the reader refuses: its "cmap" entry renamed.
        QFile source(sans);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray noCmap = source.readAll();
        const int tables = (uchar(noCmap[4]) << 8) | uchar(noCmap[5]);
        for (int i = 0; i < tables; ++i) {
            if (noCmap.mid(12 + 16 * i, 4) == "cmap")
                noCmap.replace(12 + 16 * i, 4, "xmap");
        }
        const QString broken = fonts.Write("data/fonts/NoCmap.ttf", noCmap);
        fonts.CopyFont(pfb, "type1/Alone.pfb");

        QProcess p;
        p.setProcessEnvironment(fonts.Environment());
        p.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), {"list", "--installed"});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());

        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], "C059-Roman\t" + roman);
        QVERIFY2(lines[1].startsWith("DejaVu Sans\t"), qPrintable(lines[1]));
        QCOMPARE(lines[1], "DejaVu Sans\t" + ttf);
        QCOMPARE(lines[2], "Pfm Face\t" + pfm);
        // A file that cannot be read is told on standard error, and in the status.
        QCOMPARE(err, broken + "\terror 4: Invalid table offset: cmap\n");
        QCOMPARE(p.exitCode(), 1);
    }

    void takesNoFolder() {
        QProcess p;
        p.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), {"list", "--installed", "/tmp"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("--installed takes no folder"));
    }
};

QTEST_GUILESS_MAIN(TestListInstalled)
#include "tst_listinstalled.moc"
