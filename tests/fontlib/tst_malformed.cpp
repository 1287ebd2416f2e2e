// Bad files never crash the reader, hang it or make it read outside the file: each
// saved file of tests/data/malformed replayed by name with the outcome the reader's
// rules give it, and deterministic mutations of well-formed fixtures. Run under
// AddressSanitizer and UBSan in CI.

#include "addoutcome.h"
#include "fontlib/ovfontlist.h"
#include "fuzz_fontfile.h"
#include "support/mutate.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/webfontwriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString SavedFolder = QStringLiteral(OV_TEST_DATA_DIR "/malformed");

// What the font list makes of a saved file: the error it raises (code and message), or
// the display names of the records it adds (none: the file is not added).
struct TSavedFile {
    QString Name;
    int Code = 0; // 0: no error
    QString Message;
    QStringList Names;
};

const QList<TSavedFile> &SavedFiles() {
    static const QString header = QStringLiteral("Failed to read TTF header!");
    static const QString nameOffset = QStringLiteral("Invalid table offset: name");
    static const QList<TSavedFile> files{
        // Counts at their limits (100 encodings, 5000 names), then cut. The one naming
        // record lies past the name table's length of 6 bytes: it is no record of the
        // table, so the font has no names and is not added.
        {"counts-at-limit-cut.ttf", 0, {}, {}},
        // 60 tables claimed, none there: no name table found.
        {"directory-cut.ttf", 4, nameOffset, {}},
        {"empty.ttf", 2, header, {}},
        // 65535 named instances claimed, two there: those two and the default.
        {"fvar-instances-claimed.ttf", 0, {}, {"Flex Regular", "Flex Thin", "Flex Black"}},
        // Table offsets near 2^32: offset plus length wraps.
        {"offsets-wrap.ttf", 4, nameOffset, {}},
        // A face-name offset past the end: no face name, so not added, and no error.
        {"pfm-face-outside.pfm", 0, {}, {}},
        {"random.ttf", 4, "Invalid Header Information!!! the number of table is invalid", {}},
        // Every string lies outside the file: the group stays, its names empty.
        // STAT's offsets near 2^32 name nothing: the instance is named by its coordinates.
        {"stat-offsets-wrap.ttf", 0, {}, {"Flex Regular", "Flex wght 100"}},
        {"strings-outside.ttf", 0, {}, {""}},
        // 2^32-1 members claimed; the first offset lies past the end.
        {"ttc-max-members.ttc", 2, header, {}},
        // Both members point at the offset table itself, cut short.
        {"ttc-self-reference.ttc", 2, header, {}},
        // 4 MiB of zeros as the naming table: decoded only as far as names can lie, and
        // no records there, so no face.
        {"woff-name-bomb.woff", 0, {}, {}},
        // The naming table claims nearly 4 GiB: not decoded, so no name table.
        {"woff-name-length-lies.woff", 4, nameOffset, {}},
        {"woff2-directory-cut.woff2", 2, header, {}},
        // Glyph data claims 2 GiB of the stream before the naming table; 64 MiB of zeros
        // before it: neither is decoded beyond the bound of the compressed size.
        {"woff2-glyf-2gib.woff2", 4, nameOffset, {}},
        {"woff2-stream-cut.woff2", 4, nameOffset, {}},
        {"woff2-zero-bomb.woff2", 4, nameOffset, {}},
    };
    return files;
}

} // namespace

Q_DECLARE_METATYPE(TSavedFile)

class TestMalformed : public QObject {
    Q_OBJECT

private slots:
    void savedFile_data() {
        QTest::addColumn<TSavedFile>("file");
        for (const TSavedFile &f : SavedFiles())
            QTest::newRow(qPrintable(f.Name)) << f;
    }
    void savedFile() {
        QFETCH(TSavedFile, file);
        const QString &name = file.Name;
        QFile saved(SavedFolder + u'/' + name);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
        const QByteArray bytes = saved.readAll();

        TTestDir dir;
        const QString path = dir.Write(name, bytes);
        if (path.endsWith(".pfm"))
            dir.Write(QString(name).replace(".pfm", ".pfb"), BuildPfb());
        const TAddOutcome outcome = AddOutcome(path);
        QCOMPARE(outcome.Code, file.Code);
        QCOMPARE(outcome.Message, file.Message);
        QCOMPARE(outcome.Names, file.Names);

        // And every reader of the program, the renderer included, under the sanitizers.
        OVFuzzFontFile(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }

    // A file saved without a row above would be replayed by nobody.
    void everySavedFileHasARow() {
        QStringList rows;
        for (const TSavedFile &f : SavedFiles())
            rows << f.Name;
        QCOMPARE(QDir(SavedFolder).entryList(QDir::Files, QDir::Name), rows);
    }

    void mutatedFixtures() {
        TSfntBuilder font = TSfntBuilder::Simple("Mutant");
        font.Names << WinName(4, QString::fromUtf8("변종"), 1042) << WinName(0, "Notice", 1033);
        TSfntBuilder drawable = TSfntBuilder::Simple("Drawn Mutant");
        drawable.Outlines = TTestOutlines{};
        TSfntBuilder variable = TSfntBuilder::Variable("Flex", {{100, "Thin"}, {900, "Black"}});
        variable.Stat = TTestStat{{"wght"}, {{1, 0, 100, 0, 0, 257, false, {}}}, 2};
        const QList<QByteArray> seeds{font.Build(),
                                      BuildCollection({font, font}),
                                      BuildPfm({}),
                                      drawable.Build(),
                                      variable.Build(),
                                      BuildWoff(variable.Build()),
                                      BuildWoff2(font.Build()),
                                      BuildWoff2Collection({font.Build(), drawable.Build()})};
        QRandomGenerator rng(20261224);
        for (const QByteArray &seed : seeds) {
            for (int round = 0; round < 400; ++round) {
                const QByteArray b = OVMutateBytes(seed, rng);
                OVFuzzFontFile(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMalformed)
#include "tst_malformed.moc"
