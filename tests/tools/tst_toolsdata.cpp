// The tools' arithmetic and tables, without windows: Unicode blocks, the character
// map's cells and lines, the print layout record and page ranges, the export heights
// and the names of exported files.

#include "tools/charmapdata.h"
#include "tools/exportlayout.h"
#include "tools/printlayout.h"
#include "tools/unicodeblocks.h"
#include "toolstest.h"

#include <QSet>
#include <QTest>

namespace {

TOVGlyphSet SetOf(const QList<TOVCharRange> &Ranges) {
    TOVGlyphSet set;
    set.Ranges = Ranges;
    for (const TOVCharRange &r : Ranges)
        set.GlyphsSupported += r.Count;
    return set;
}

// A layout of 600 dpi whose page holds exactly ten single-line entries of 600 dots.
TPrintLayout TenPerPage(int FontCount) {
    TPrintLayout l;
    l.Dpi = 600;
    l.PageHeight = 7000;
    l.MarginTop = 600;
    l.MarginBottom = 400;
    l.LineSpace = 0;
    l.LineHeight = 398; // 36 + 130 + (36 + 398) = 600
    l.SampleLines = 1;
    OVMeasurePrintLayout(l, FontCount, 100, 0);
    return l;
}

} // namespace

// Block list entries as the test log shows them.
char *toString(const TOVBlockItem &Item) {
    return QTest::toString(QStringLiteral("%1 (%2)").arg(Item.Name).arg(Item.Block));
}

class TestToolsData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FEnglish = std::make_unique<tools_test::TEnglish>(); }
    void cleanupTestCase() { FEnglish.reset(); }

    void blockOf_data();
    void blockOf();
    void blockNames();

    void gridRows_data();
    void gridRows();
    void gridNeverPlacesSpaceOrNull();
    void gridFiltersByBlock();
    void blockListNamesEachBlockOnce();
    void charLines_data();
    void charLines();

    void layoutPagesAndRanges_data();
    void layoutPagesAndRanges();
    void layoutThreeLineSample();
    void layoutMeasuresLineHeightWhenZero();
    void layoutMarginsLargerThanPage();
    void layoutLengthsByAxis();
    void pageRange_data();
    void pageRange();
    void printNumbersDefaults();

    void exportHeights();
    void exportWithoutFonts();
    void safeFileName_data();
    void safeFileName();
    void exportNamesNeverCollide();

private:
    std::unique_ptr<tools_test::TEnglish> FEnglish;
};

void TestToolsData::blockOf_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("block");
    QTest::newRow("Basic Latin") << 0x41u << 0;
    QTest::newRow("DEL has no block") << 0x7Fu << -1;
    QTest::newRow("U+0000 in the reserved row") << 0x0u << 27;
    QTest::newRow("Hangul first") << 0xAC00u << 56;
    QTest::newRow("Hangul last") << 0xD7A3u << 56;
    QTest::newRow("past Hangul") << 0xD7A4u << -1;
    QTest::newRow("Bopomofo") << 0x3105u << 51;
    QTest::newRow("Bopomofo extended, second row") << 0x31A0u << 51;
    QTest::newRow("Hangul compatibility between them") << 0x3130u << 52;
    QTest::newRow("CJK radicals, second row of 59") << 0x2E80u << 59;
    QTest::newRow("CJK extension A, fifth row of 59") << 0x3400u << 59;
    QTest::newRow("Tibetan, a late row") << 0xF00u << 70;
    QTest::newRow("Yi last") << 0xA48Cu << 83;
    QTest::newRow("beyond the first plane") << 0x1F600u << -1;
}

void TestToolsData::blockOf() {
    QFETCH(uint, code);
    QFETCH(int, block);
    QCOMPARE(OVUnicodeBlockOf(char32_t(code)), block);
}

void TestToolsData::blockNames() {
    // Every number has a name; the reserved bits are named so, the rest have their own.
    const QSet<int> reserved{8, 12, 14, 27, 58, 84};
    QSet<int> withRows;
    for (int i = 0; i < OVUnicodeRangeCount; ++i)
        withRows << OVUnicodeRanges()[i].Block;
    for (int b = 0; b < OVUnicodeBlockCount; ++b) {
        QVERIFY(!OVUnicodeBlockName(b).isEmpty());
        QCOMPARE(OVUnicodeBlockName(b) == u"Reserved", reserved.contains(b));
        QCOMPARE(withRows.contains(b), !reserved.contains(b) || b == 27);
    }
    QCOMPARE(OVUnicodeBlockName(56), u"Hangul");
    QVERIFY(OVUnicodeBlockName(85).isEmpty());
}

void TestToolsData::gridRows_data() {
    QTest::addColumn<uint>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("20 characters still 15 rows") << 20u << 15;
    QTest::newRow("15 full rows") << 225u << 15;
    QTest::newRow("one more starts row 16") << 226u << 16;
    QTest::newRow("no characters") << 0u << 15;
}

void TestToolsData::gridRows() {
    QFETCH(uint, count);
    QFETCH(int, rows);
    const TOVCharGridFill fill = OVFillCharGrid(SetOf({{0x4E00, count}}), CharMapAllBlocks, false);
    QCOMPARE(fill.Cells.size(), size_t(count));
    QCOMPARE(fill.Rows, rows);
}

void TestToolsData::gridNeverPlacesSpaceOrNull() {
    const TOVGlyphSet set = SetOf({{0x0, 1}, {0x20, 3}});
    const TOVCharGridFill fill = OVFillCharGrid(set, CharMapAllBlocks, true);
    QCOMPARE(fill.Cells, (std::vector<char32_t>{0x21, 0x22}));
    QCOMPARE(set.GlyphsSupported, 4u);
}

void TestToolsData::gridFiltersByBlock() {
    const TOVGlyphSet set = SetOf({{0x41, 26}, {0xAC00, 100}, {0xD7A0, 10}});
    const TOVCharGridFill hangul = OVFillCharGrid(set, 56, false);
    QCOMPARE(hangul.Cells.size(), size_t(104)); // D7A4 .. D7A9 lie past the block
    for (const char32_t c : hangul.Cells)
        QVERIFY(c >= 0xAC00 && c <= 0xD7A3);
    QVERIFY(hangul.Blocks.isEmpty());
    QCOMPARE(OVFillCharGrid(set, CharMapAllBlocks, false).Cells.size(), size_t(136));
}

void TestToolsData::blockListNamesEachBlockOnce() {
    const TOVGlyphSet set = SetOf({{0x0, 1}, {0x41, 2}, {0x3105, 5}, {0x3131, 2}, {0x31A0, 3}});
    const TOVCharGridFill fill = OVFillCharGrid(set, CharMapAllBlocks, true);
    const QList<TOVBlockItem> expected{
        {QStringLiteral("Reserved"), 27},
        {QStringLiteral("Basic Latin"), 0},
        {QStringLiteral("Bopomofo"), 51},
        {QStringLiteral("Hangul Compatibility Jamo"), 52},
    };
    QCOMPARE(fill.Blocks, expected);
    QCOMPARE(OVFillCharGrid(set, 51, false).Cells.size(), size_t(8));
}

void TestToolsData::charLines_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("codeLine");
    QTest::addColumn<QString>("keyLine");
    QTest::newRow("n with tilde") << 0xF1u << QStringLiteral("DEC: 241          HEX: 00F1")
                                  << QString();
    QTest::newRow("a, a key") << 0x61u << QStringLiteral("DEC: 97           HEX: 0061")
                              << QStringLiteral("Keyboard Key:  a");
    QTest::newRow("backslash, a key") << 0x5Cu << QStringLiteral("DEC: 92           HEX: 005C")
                                      << QStringLiteral("Keyboard Key:  \\");
    QTest::newRow("wider than six digits")
        << 0x1F600u << QStringLiteral("DEC: 128512       HEX: 1F600") << QString();
}

void TestToolsData::charLines() {
    QFETCH(uint, code);
    QFETCH(QString, codeLine);
    QFETCH(QString, keyLine);
    QCOMPARE(OVCharCodeText(char32_t(code)), codeLine);
    QCOMPARE(OVKeyboardKeyText(char32_t(code)), keyLine);
}

void TestToolsData::layoutPagesAndRanges_data() {
    QTest::addColumn<int>("fonts");
    QTest::addColumn<QString>("range"); // empty: all pages
    QTest::addColumn<uint>("oddEven");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("25 fonts, 3 pages") << 25 << QString() << 0u << QList<int>{1, 2, 3};
    QTest::newRow("2-3, odd only") << 25 << QStringLiteral("2-3") << 1u << QList<int>{3};
    QTest::newRow("even only") << 25 << QString() << 2u << QList<int>{2};
    QTest::newRow("page 4 alone") << 45 << QStringLiteral("4") << 0u << QList<int>{4};
    QTest::newRow("range past the end") << 25 << QStringLiteral("4-9") << 0u << QList<int>{};
    QTest::newRow("exactly full pages") << 30 << QString() << 0u << QList<int>{1, 2, 3};
    QTest::newRow("no fonts") << 0 << QString() << 0u << QList<int>{};
}

void TestToolsData::layoutPagesAndRanges() {
    QFETCH(int, fonts);
    QFETCH(QString, range);
    QFETCH(uint, oddEven);
    QFETCH(QList<int>, pages);
    TPrintLayout l = TenPerPage(fonts);
    QCOMPARE(l.PerPage, 10);
    QCOMPARE(l.EntryHeight, 600);
    if (!range.isEmpty())
        QVERIFY(OVParsePageRange(range, l.FromPage, l.ToPage));
    l.OddEven = oddEven;
    QCOMPARE(OVPagesToPrint(l), pages);
}

void TestToolsData::layoutThreeLineSample() {
    TPrintLayout l;
    TPrintNumbers n;
    n.LineHeight = 7;
    OVSetPrintLengths(l, n, 4960, 7016, 600, 600);
    l.SampleLines = 3;
    OVMeasurePrintLayout(l, 1, 100, 0);
    QCOMPARE(l.LineHeight, 165);
    QCOMPARE(l.NameHeight, 130);
    QCOMPARE(l.EntryHeight, 36 + 130 + 3 * 201);
}

void TestToolsData::layoutMeasuresLineHeightWhenZero() {
    TPrintLayout l = TenPerPage(1);
    l.LineHeight = 0;
    OVMeasurePrintLayout(l, 1, 100, 57);
    QCOMPARE(l.LineHeight, 57);
}

void TestToolsData::layoutMarginsLargerThanPage() {
    TPrintLayout l = TenPerPage(25);
    l.MarginTop = 8000;
    OVMeasurePrintLayout(l, 25, 100, 0);
    QCOMPARE(l.PerPage, 0);
    QCOMPARE(l.PageCount, 0);
    QVERIFY(OVPagesToPrint(l).isEmpty());
    // Room for less than one entry is no page either.
    l = TenPerPage(25);
    l.PageHeight = 1599;
    OVMeasurePrintLayout(l, 25, 100, 0);
    QCOMPARE(l.PageCount, 0);
}

void TestToolsData::layoutLengthsByAxis() {
    TPrintLayout l;
    TPrintNumbers n; // 25, 15, 12, 12 mm; 7 and 7 mm
    OVSetPrintLengths(l, n, 2480, 3508, 300, 600);
    QCOMPARE(l.MarginLeft, 141); // 12 mm at 300
    QCOMPARE(l.MarginRight, 141);
    QCOMPARE(l.MarginTop, 590);    // 25 mm at 600
    QCOMPARE(l.MarginBottom, 354); // 15 mm at 600
    QCOMPARE(l.Dpi, 600);
}

void TestToolsData::pageRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("one page") << QStringLiteral("4") << true << 4 << 4;
    QTest::newRow("two pages") << QStringLiteral("2-3") << true << 2 << 3;
    QTest::newRow("blanks around") << QStringLiteral(" 2-5 ") << true << 2 << 5;
    QTest::newRow("open end") << QStringLiteral("2-") << false << -1 << -1;
    QTest::newRow("letter") << QStringLiteral("a-3") << false << -1 << -1;
    QTest::newRow("page 0") << QStringLiteral("0") << false << -1 << -1;
    QTest::newRow("backwards") << QStringLiteral("3-1") << false << -1 << -1;
    QTest::newRow("empty") << QString() << false << -1 << -1;
    QTest::newRow("open start") << QStringLiteral("-3") << false << -1 << -1;
    QTest::newRow("past int") << QStringLiteral("1-99999999999") << false << -1 << -1;
}

void TestToolsData::pageRange() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, from);
    QFETCH(int, to);
    int f = -1;
    int t = -1;
    QCOMPARE(OVParsePageRange(text, f, t), valid);
    QCOMPARE(f, from);
    QCOMPARE(t, to);
}

void TestToolsData::printNumbersDefaults() {
    const TPrintNumbers n = TPrintNumbers::FromTexts(
        QString(), QStringLiteral("x"), QStringLiteral("-4"), QStringLiteral("8.5"),
        QStringLiteral("0"), QString(), QStringLiteral("pt"));
    QCOMPARE(n.Top, 25.0);
    QCOMPARE(n.Bottom, 15.0);
    QCOMPARE(n.Left, 12.0);
    QCOMPARE(n.Right, 8.5);
    QCOMPARE(n.LineHeight, 0.0); // 0 means: measure it
    QCOMPARE(n.LineSpace, 7.0);
    QCOMPARE(n.FontSize, 16);
}

void TestToolsData::exportHeights() {
    const TOVExportExtent e = OVMeasureExport(2, 3, 300, 20, 13);
    QCOMPARE(e.NameLineHeight, 17);
    QCOMPARE(e.Height, 2 * 17 + 3 * 24 * 2);
    QCOMPARE(e.Height, 178);
    QCOMPARE(e.BlockHeight, 89);
    QCOMPARE(e.Width, 308);
}

void TestToolsData::exportWithoutFonts() {
    const TOVExportExtent e = OVMeasureExport(0, 3, 300, 20, 13);
    QCOMPARE(e.Height, 0);
    QCOMPARE(e.BlockHeight, 0);
}

void TestToolsData::safeFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("colon") << QStringLiteral("Font: Bold") << QStringLiteral("Font_ Bold");
    QTest::newRow("both slashes") << QStringLiteral("a\\b/c") << QStringLiteral("a_b_c");
    QTest::newRow("all nine") << QStringLiteral("\\/:*?\"<>|") << QStringLiteral("_________");
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << QStringLiteral("a_b_c");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("_..");
    QTest::newRow("empty") << QString() << QStringLiteral("_");
    QTest::newRow("Hangul kept") << QStringLiteral("나눔고딕") << QStringLiteral("나눔고딕");
}

void TestToolsData::safeFileName() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(OVSafeFileName(name, QStringLiteral(".gif")), file);
}

void TestToolsData::exportNamesNeverCollide() {
    const QStringList files = OVExportFileNames(
        {QStringLiteral("A:B"), QStringLiteral("a:b"), QStringLiteral("A?B"), QString(200, u'가')},
        QStringLiteral(".gif"));
    QCOMPARE(files.mid(0, 3), (QStringList{QStringLiteral("A_B.gif"), QStringLiteral("a_b (2).gif"),
                                           QStringLiteral("A_B (3).gif")}));
    // A long name is cut to what a file name may hold, never inside a character.
    QVERIFY(files[3].toUtf8().size() <= 255);
    QVERIFY(files[3].endsWith(u".gif"));
    QVERIFY(files[3].startsWith(QString(80, u'가')));
}

QTEST_GUILESS_MAIN(TestToolsData)
#include "tst_toolsdata.moc"
