// What the tools read of a face themselves: the face made into a font file of its own
// under a new family name (the edit box's QFont), what it keeps and the files it refuses
// without reading past them or copying more than the file holds; and the glyph set of
// every saved hostile file. This suite runs under the sanitizers too.

#include "fontlib/facedata.h"
#include "fontlib/ovfontinfo.h"
#include "platform/facerenderer.h"
#include "support/sfntedit.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray Table(const QByteArray &Font, const char *Tag) {
    const auto *p = reinterpret_cast<const uchar *>(Font.constData());
    for (int i = 0; i < qFromBigEndian<quint16>(p + 4); ++i) {
        const uchar *e = p + 12 + 16 * i;
        if (QByteArrayView(reinterpret_cast<const char *>(e), 4) == Tag)
            return Font.mid(qFromBigEndian<quint32>(e + 8), qFromBigEndian<quint32>(e + 12));
    }
    return {};
}

// Every directory entry of the font pointed at the whole file.
QByteArray EntriesClaimingTheFile(QByteArray Font) {
    auto *p = reinterpret_cast<uchar *>(Font.data());
    for (int i = 0; i < qFromBigEndian<quint16>(p + 4); ++i) {
        qToBigEndian<quint32>(0, p + 12 + 16 * i + 8);
        qToBigEndian<quint32>(quint32(Font.size()), p + 12 + 16 * i + 12);
    }
    return Font;
}

} // namespace

class TestFaceData : public QObject {
    Q_OBJECT

private slots:
    void memberBecomesOwnFile();
    void type1FamilyReplaced();
    void refused_data();
    void refused();
    void hostileFiles();
};

void TestFaceData::memberBecomesOwnFile() {
    TTestDir dir;
    TSfntBuilder second = TSfntBuilder::Simple(QStringLiteral("Second Member"));
    second.Encodings = {{3, 1}, {0, 3}};
    const QByteArray ttc = BuildCollection({TSfntBuilder::Simple(QStringLiteral("First")), second});
    const QString path = dir.Write(QStringLiteral("pair.ttc"), ttc);
    TOVFaceDataError error = TOVFaceDataError::fdNone;
    const auto data = OVFaceDataWithFamily(path, qFromBigEndian<quint32>(ttc.constData() + 16),
                                           QStringLiteral("Own Family"), error);
    QVERIFY2(data, qPrintable(QString::number(int(error))));
    // The member's own tables, a new naming table, and read back as a font of that name.
    QCOMPARE(Table(*data, "cmap").mid(0, 4), QByteArray::fromHex("00000002"));
    const QString file = dir.Write(QStringLiteral("own.ttf"), *data);
    TOVFontInfo record(file, 0);
    QCOMPARE(record.GetName(), QStringLiteral("Own Family"));
    QCOMPARE(record.GetNames(0).SubfamilyName, QStringLiteral("Regular"));
    QCOMPARE(record.GetNames(0).PostScriptName, QStringLiteral("OwnFamily"));
}

void TestFaceData::type1FamilyReplaced() {
    TTestDir dir;
    QByteArray clear = "%!PS-AdobeFont-1.0: Test\n/FontInfo 2 dict dup begin\n"
                       "/FullName (Test (Roman) Face) readonly def\n"
                       "/FamilyName (Test) readonly def\nend readonly def\ncurrentfile eexec\n";
    QByteArray pfb("\x80\x01", 2);
    pfb.resize(6);
    qToLittleEndian<quint32>(quint32(clear.size()), pfb.data() + 2);
    pfb += clear;
    pfb += QByteArray("\x80\x02\x04\x00\x00\x00"
                      "ABCD\x80\x03",
                      12);
    TOVFaceDataError error = TOVFaceDataError::fdNone;
    const auto data = OVFaceDataWithFamily(dir.Write(QStringLiteral("t.pfb"), pfb), 0,
                                           QStringLiteral("OrvelFont Face 1"), error);
    QVERIFY2(data, qPrintable(QString::number(int(error))));
    const quint32 length = qFromLittleEndian<quint32>(data->constData() + 2);
    const QByteArray text = data->mid(6, length);
    QVERIFY(text.contains("/FamilyName (OrvelFont Face 1) readonly def"));
    QVERIFY(text.contains("/FullName (OrvelFont Face 1) readonly def"));
    // The binary part follows the new clear text unchanged.
    QCOMPARE(data->mid(6 + length), pfb.mid(6 + clear.size()));
}

void TestFaceData::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TOVFaceDataError>("error");
    const QByteArray font = TSfntBuilder::Simple(QStringLiteral("F")).Build();
    QTest::newRow("empty") << QByteArray() << TOVFaceDataError::fdTooShort;
    QTest::newRow("not a font") << QByteArray(64, 'x') << TOVFaceDataError::fdNotAFont;
    QTest::newRow("every table the whole file")
        << EntriesClaimingTheFile(font) << TOVFaceDataError::fdTablesTooLarge;
    QByteArray cut = font;
    qToBigEndian<quint32>(quint32(font.size() - 4), cut.data() + 12 + 8);
    qToBigEndian<quint32>(64, cut.data() + 12 + 12);
    QTest::newRow("table past the end") << cut << TOVFaceDataError::fdOutsideFile;
    QTest::newRow("directory cut off") << font.left(20) << TOVFaceDataError::fdCutOff;
    QByteArray segment("\x80\x01\xff\xff\xff\x7f"
                       "abc",
                       9);
    QTest::newRow("segment longer than the file") << segment << TOVFaceDataError::fdCutOff;
    QByteArray nameless("\x80\x01\x05\x00\x00\x00"
                        "%!abc",
                        11);
    QTest::newRow("program without a family") << nameless << TOVFaceDataError::fdNoFamily;
}

void TestFaceData::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(TOVFaceDataError, error);
    TTestDir dir;
    TOVFaceDataError reason = TOVFaceDataError::fdNone;
    QVERIFY(!OVFaceDataWithFamily(dir.Write(QStringLiteral("f.bin"), bytes), 0, QStringLiteral("X"),
                                  reason));
    QCOMPARE(reason, error);
}

void TestFaceData::hostileFiles() {
    // Whatever such a file claims, both give an answer: a set or nothing, a copy or a
    // reason; and a set is in order and counts what it holds.
    const QDir dir(QStringLiteral(OV_TEST_DATA_DIR "/malformed"));
    const QStringList files = dir.entryList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        for (const quint32 offset : {0u, 12u, 16u}) {
            TOVFaceId face;
            face.FileName = path;
            face.Offset = offset;
            if (const auto set = TOVFaceRenderer::Instance().GlyphSet(face)) {
                quint64 total = 0;
                for (qsizetype i = 0; i < set->Ranges.size(); ++i) {
                    QVERIFY(set->Ranges[i].Count > 0);
                    if (i > 0)
                        QVERIFY(set->Ranges[i].First >
                                set->Ranges[i - 1].First + set->Ranges[i - 1].Count);
                    total += set->Ranges[i].Count;
                }
                QCOMPARE(total, quint64(set->GlyphsSupported));
            }
            TOVFaceDataError error = TOVFaceDataError::fdNone;
            const auto data = OVFaceDataWithFamily(path, offset, QStringLiteral("X"), error);
            QVERIFY2(data || error != TOVFaceDataError::fdNone, qPrintable(name));
            if (data)
                QVERIFY(data->size() <= QFileInfo(path).size() + 4096);
        }
    }
}

QTEST_GUILESS_MAIN(TestFaceData)
#include "tst_facedata.moc"
