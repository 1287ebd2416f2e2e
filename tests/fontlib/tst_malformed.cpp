// Bad files never crash the reader, hang it or make it read outside the file: the saved
// files of tests/data/malformed, and deterministic mutations of well-formed fixtures.
// Run under AddressSanitizer and UBSan in CI.

#include "fuzz_fontfile.h"
#include "support/sfntwriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class TestMalformed : public QObject {
    Q_OBJECT

private slots:
    void savedFiles() {
        const QDir dir(QStringLiteral(OV_TEST_DATA_DIR "/malformed"));
        const QStringList files = dir.entryList(QDir::Files);
        QVERIFY(files.size() >= 5);
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            OVFuzzFontFile(reinterpret_cast<const uint8_t *>(bytes.constData()),
                           size_t(bytes.size()));
        }
    }

    void mutatedFixtures() {
        TSfntBuilder font = TSfntBuilder::Simple("Mutant");
        font.Names << WinName(4, QString::fromUtf8("변종"), 1042) << WinName(0, "Notice", 1033);
        const QList<QByteArray> seeds{font.Build(), BuildCollection({font, font}), BuildPfm({})};
        QRandomGenerator rng(20261224);
        for (const QByteArray &seed : seeds) {
            for (int round = 0; round < 400; ++round) {
                QByteArray b = seed;
                const int edits = 1 + int(rng.bounded(8));
                for (int e = 0; e < edits; ++e) {
                    const int at = int(rng.bounded(quint32(b.size())));
                    switch (rng.bounded(4)) {
                    case 0:
                        b[at] = char(rng.bounded(256));
                        break;
                    case 1:
                        b[at] = char(0xFF);
                        break;
                    case 2:
                        b[at] = 0;
                        break;
                    default:
                        b.truncate(at);
                        break;
                    }
                    if (b.isEmpty())
                        break;
                }
                OVFuzzFontFile(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMalformed)
#include "tst_malformed.moc"
