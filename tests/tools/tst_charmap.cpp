// The character map on real faces and edited copies of them: the glyph set from the
// face's own character map (a symbol font's at the keys that type it, 2^16 mappings, none
// at all, a face that no longer opens), the block filter, the code and keyboard lines,
// select and copy, the grid drawing only the rows in view, and the grid saved in every
// picture format offered.

#include "support/modalanswer.h"
#include "tools/chargrid.h"
#include "tools/charmapdata.h"
#include "tools/elidedlabel.h"
#include "tools/formcharmap.h"
#include "tools/imagefile.h"
#include "toolstest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

using namespace tools_test;

namespace {

// DejaVu Sans with its character map replaced.
QString WriteWithCmap(const TTestDir &Dir, const QString &Relative, const QByteArray &Cmap) {
    return Dir.Write(Relative, ReplaceSfntTables(ReadAll(Sans), {{"cmap", Cmap}}));
}

// The cell that holds Code, as (column, row); (-1, -1) when none does.
QPoint CellOf(const TOVCharGrid &Grid, char32_t Code) {
    for (int i = 0; i < Grid.CellCount(); ++i) {
        const int col = i % CharMapColumns;
        const int row = i / CharMapColumns;
        if (Grid.CharAt(col, row) == Code)
            return {col, row};
    }
    return {-1, -1};
}

// Opens the window on a font, shown offscreen at its designed size.
struct TMap {
    TfCharMap Form;
    bool Opened = false;
    QString Reason;
    explicit TMap(const QString &Path) {
        Opened = Form.ShowCharMap(ToolFontOf(Path), Reason);
        Form.show();
    }
};

int Silver(const QImage &Image) {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            n += qGray(p) > 150 && qGray(p) < 215 && qRed(p) == qBlue(p);
        }
    return n;
}

} // namespace

class TestCharMap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FEnglish = std::make_unique<TEnglish>(); }
    void cleanupTestCase() { FEnglish.reset(); }

    void glyphSetOfRealFace();
    void hangulBlockAndAll();
    void charInfoOfCell();
    void selectAndCopy();
    void symbolFontAtKeyboardKeys();
    void sixtyFiveThousandMappingsDrawOnlyRowsInView();
    void fontWithoutCharacterMap();
    void faceThatNoLongerOpens();
    void everyFormatReadsBack_data();
    void everyFormatReadsBack();
    void pictureThatCannotBeWritten_data();
    void pictureThatCannotBeWritten();
    void systemCharMapFromPath();

private:
    std::unique_ptr<TEnglish> FEnglish;
};

void TestCharMap::glyphSetOfRealFace() {
    OV_NEED_FONT(Sans);
    const TOVFaceId face = ToolFontOf(Sans).Face;
    const auto set = TOVFaceRenderer::Instance().GlyphSet(face);
    QVERIFY2(set, qPrintable(TOVFaceRenderer::Instance().FailureReason(face)));
    quint32 total = 0;
    char32_t next = 0;
    bool hasA = false;
    bool hasHangul = false;
    for (const TOVCharRange &r : set->Ranges) {
        QVERIFY2(r.Count > 0 && (total == 0 || r.First > next), "ranges ascend apart");
        next = r.First + r.Count;
        total += r.Count;
        hasA = hasA || (r.First <= 0x41 && 0x41 < next);
        hasHangul = hasHangul || (r.First <= 0xAC00 && 0xAC00 < next);
    }
    QCOMPARE(total, set->GlyphsSupported);
    QVERIFY(hasA);
    QVERIFY(!hasHangul);
}

void TestCharMap::hangulBlockAndAll() {
    OV_NEED_FONT(Nanum);
    TMap map(Nanum);
    QVERIFY(map.Opened);
    TfCharMap &f = map.Form;
    const int all = f.sgCharMap->CellCount();
    QCOMPARE(f.lbUnicodeSubset->item(0)->text(), QStringLiteral("All"));
    QCOMPARE(f.lbUnicodeSubset->currentRow(), 0);
    const auto hangul = f.lbUnicodeSubset->findItems(QStringLiteral("Hangul"), Qt::MatchExactly);
    QCOMPARE(hangul.size(), 1);
    f.lbUnicodeSubset->setCurrentItem(hangul.first());
    f.lbUnicodeSubsetClick();
    QCOMPARE(f.BlockShown(), 56);
    QCOMPARE(f.sgCharMap->CellCount(), 11172); // every syllable AC00 .. D7A3
    QCOMPARE(f.sgCharMap->CharAt(0, 0), char32_t(0xAC00));
    QCOMPARE(f.lCharCode->text(), QStringLiteral("DEC: 44032        HEX: AC00"));
    QCOMPARE(f.lCharSubset->FullText(), QStringLiteral("Hangul"));
    // The total stays the face's, whatever block is shown.
    QCOMPARE(f.lTotalCount->text(), QString::number(f.GlyphSet()->GlyphsSupported));

    f.lbUnicodeSubset->setCurrentRow(0);
    f.lbUnicodeSubsetClick();
    QCOMPARE(f.BlockShown(), CharMapAllBlocks);
    QCOMPARE(f.sgCharMap->CellCount(), all);
}

void TestCharMap::charInfoOfCell() {
    OV_NEED_FONT(Sans);
    TMap map(Sans);
    TfCharMap &f = map.Form;
    const QPoint n = CellOf(*f.sgCharMap, 0xF1);
    QVERIFY(n.x() >= 0);
    f.sgCharMap->SetCurrent(n.x(), n.y());
    QCOMPARE(f.lCharCode->text(), QStringLiteral("DEC: 241          HEX: 00F1"));
    QVERIFY(f.lKeyboardKey->text().isEmpty());
    QCOMPARE(f.lCharSubset->FullText(), QStringLiteral("Latin-1 Supplement"));
    QCOMPARE(f.lLargeChar->Char(), char32_t(0xF1));
    QVERIFY(CellOf(*f.sgCharMap, 0x20).x() < 0);
}

void TestCharMap::selectAndCopy() {
    OV_NEED_FONT(Sans);
    TMap map(Sans);
    TfCharMap &f = map.Form;
    QVERIFY(!f.btnCopy->isEnabled());
    for (const char32_t c : {U'O', U'k'}) {
        const QPoint at = CellOf(*f.sgCharMap, c);
        f.sgCharMap->SetCurrent(at.x(), at.y());
        f.btnSelect->click();
    }
    QCOMPARE(f.eSelect->text(), QStringLiteral("Ok"));
    QVERIFY(f.btnCopy->isEnabled());
    f.btnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ok"));
    f.eSelect->setSelection(1, 1);
    f.btnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("k"));
    // Select appends the cell's character: a selection or the cursor elsewhere stays
    // untouched.
    f.eSelect->setSelection(0, 1);
    f.btnSelect->click();
    QCOMPARE(f.eSelect->text(), QStringLiteral("Okk"));
    f.eSelect->setCursorPosition(0);
    f.btnSelect->click();
    QCOMPARE(f.eSelect->text(), QStringLiteral("Okkk"));
}

void TestCharMap::symbolFontAtKeyboardKeys() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    const quint16 glyphs = GlyphCountOf(ReadAll(Sans));
    const QString path =
        WriteWithCmap(dir, QStringLiteral("symbol.ttf"), BuildCmap12(0xF020, 95, glyphs, 0));
    TMap map(path);
    QVERIFY2(map.Opened, qPrintable(map.Reason));
    TfCharMap &f = map.Form;
    QCOMPARE(f.GlyphSet()->GlyphsSupported, 95u);
    QCOMPARE(f.GlyphSet()->Ranges.first(), (TOVCharRange{0x20, 95}));
    const QPoint a = CellOf(*f.sgCharMap, U'a');
    f.sgCharMap->SetCurrent(a.x(), a.y());
    QCOMPARE(f.lKeyboardKey->text(), QStringLiteral("Keyboard Key:  a"));

    // The face draws its glyph there, and the key's own letter shows small and silver in
    // the corner only while the box is ticked.
    TOVCharGrid &grid = *f.sgCharMap;
    const auto cornerOf = [&] {
        const QImage shot = grid.viewport()->grab().toImage();
        const int h = grid.RowHeight();
        return shot.copy((a.x()) * grid.ColWidth(), (a.y() - grid.TopRow()) * h, h / 3, h / 3);
    };
    const QImage cell = grid.viewport()->grab().toImage().copy(
        a.x() * grid.ColWidth(), (a.y() - grid.TopRow()) * grid.RowHeight(), grid.ColWidth(),
        grid.RowHeight());
    QVERIFY(InkPixels(cell) > 0);
    QVERIFY(Silver(cornerOf()) > 0);
    f.chkShowKeyboard->setChecked(false);
    QCOMPARE(Silver(cornerOf()), 0);
}

void TestCharMap::sixtyFiveThousandMappingsDrawOnlyRowsInView() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    const QString path = WriteWithCmap(dir, QStringLiteral("full.ttf"),
                                       BuildCmap12(0, 0x10000, GlyphCountOf(ReadAll(Sans))));
    TMap map(path);
    QVERIFY2(map.Opened, qPrintable(map.Reason));
    TfCharMap &f = map.Form;
    QCOMPARE(f.lTotalCount->text(), QStringLiteral("65536"));
    QCOMPARE(f.sgCharMap->CellCount(), 65534); // U+0000 and the space are never placed
    QCOMPARE(f.sgCharMap->Rows(), 4369);

    // Scrolled into the middle, a paint draws the rows in view and no others.
    TOVCharGrid &grid = *f.sgCharMap;
    grid.SetCurrent(7, 2000);
    QVERIFY(grid.TopRow() > 1900 && grid.TopRow() <= 2000);
    const quint64 before = grid.CellsPainted();
    grid.viewport()->grab();
    const int inView = (grid.viewport()->height() / grid.RowHeight() + 1) * CharMapColumns;
    QVERIFY(grid.CellsPainted() > before);
    QVERIFY2(grid.CellsPainted() - before <= quint64(inView),
             qPrintable(QString::number(grid.CellsPainted() - before)));
    grid.SetCurrent(0, grid.Rows() - 1);
    QCOMPARE(grid.TopRow(), grid.Rows() - grid.viewport()->height() / grid.RowHeight());

    // The whole grid is far too tall for a picture: a message, and no file.
    QString text;
    WhenModal<QMessageBox>([&text](QMessageBox *Box) {
        text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    const QString out = dir.Path(QStringLiteral("map.png"));
    QVERIFY(!f.SaveGridPicture(out));
    QVERIFY2(text.startsWith(u"The picture would be"), qPrintable(text));
    QVERIFY(!QFile::exists(out));
}

void TestCharMap::fontWithoutCharacterMap() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    TMap map(WriteWithCmap(dir, QStringLiteral("none.ttf"), EmptyCmap()));
    QVERIFY2(map.Opened, qPrintable(map.Reason));
    QCOMPARE(map.Form.lTotalCount->text(), QStringLiteral("0"));
    QCOMPARE(map.Form.sgCharMap->CellCount(), 0);
    QCOMPARE(map.Form.sgCharMap->Rows(), CharMapMinRows);
    QCOMPARE(map.Form.lbUnicodeSubset->count(), 1);
    map.Form.btnSelect->click();
    QVERIFY(map.Form.eSelect->text().isEmpty());
}

void TestCharMap::faceThatNoLongerOpens() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    const QString path = dir.Copy(Sans, QStringLiteral("changed.ttf"));
    TOVFontInfo record(path, 0);
    // The file changed since it was listed: now it is not a font at all.
    dir.Write(QStringLiteral("changed.ttf"), QByteArray(4096, 'x'));
    TfCharMap form;
    QString reason;
    QVERIFY(!form.ShowCharMap(OVToolFont(record), reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(form.sgCharMap->CellCount(), 0);

    QString text;
    WhenModal<QMessageBox>([&text](QMessageBox *Box) {
        text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    OVShowCharMap(nullptr, record);
    QVERIFY2(text.contains(path) && text.contains(reason), qPrintable(text));
}

void TestCharMap::everyFormatReadsBack_data() {
    QTest::addColumn<QString>("extension");
    for (const QString &ext : OVPictureExtensions())
        QTest::newRow(qPrintable(ext)) << ext;
    QTest::newRow("upper case") << QStringLiteral("PNG");
}

void TestCharMap::everyFormatReadsBack() {
    OV_NEED_FONT(Sans);
    QFETCH(QString, extension);
    TTestDir dir;
    TMap map(Sans);
    const QString file = dir.Path(QStringLiteral("grid.") + extension);
    QVERIFY(map.Form.SaveGridPicture(file));
    const QImage back(file);
    QVERIFY2(!back.isNull(), qPrintable(file));
    QCOMPARE(back.size(), map.Form.sgCharMap->PictureSize());
    // Black characters on white, whatever the format did to the colours.
    QVERIFY(InkPixels(back) > 0);
    QVERIFY(InkPixels(back) < back.width() * back.height() / 2);
    QCOMPARE(QDir(dir.Path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
}

void TestCharMap::pictureThatCannotBeWritten_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown extension")
        << QStringLiteral("grid.tga") << QStringLiteral("no picture format");
    QTest::newRow("no extension") << QStringLiteral("grid") << QStringLiteral("no picture format");
    QTest::newRow("folder is a file") << QStringLiteral("file/grid.png") << QString();
}

void TestCharMap::pictureThatCannotBeWritten() {
    OV_NEED_FONT(Sans);
    QFETCH(QString, relative);
    QFETCH(QString, reason);
    TTestDir dir;
    dir.Write(QStringLiteral("file"), "not a folder");
    TMap map(Sans);
    QString text;
    WhenModal<QMessageBox>([&text](QMessageBox *Box) {
        text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(!map.Form.SaveGridPicture(dir.Path(relative)));
    QVERIFY2(text.startsWith(u"The picture could not be saved") && text.contains(reason),
             qPrintable(text));
    // Nothing half written, no temporary file left behind.
    QCOMPARE(QDir(dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
}

void TestCharMap::systemCharMapFromPath() {
    TTestDir dir;
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(dir.Path()));
    QVERIFY(!OVStartSystemCharMap());
    // A stand-in for the desktop's program, which says it ran.
    const QString program = dir.Write(QStringLiteral("kcharselect"),
                                      "#!/bin/sh\nexec /usr/bin/touch \"${0%/*}/started\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(OVStartSystemCharMap());
    QTRY_VERIFY(QFile::exists(dir.Path(QStringLiteral("started"))));
}

QTEST_MAIN(TestCharMap)
#include "tst_charmap.moc"
