// Every tool draws a font from its own file. A copy of DejaVu Serif that claims the
// names of the installed DejaVu Sans must come out as the serif face wherever a tool
// draws it: the character map's grid, large character and edit box, the print preview
// and the printed outlines, the exported picture. Each picture of the renamed copy is
// compared with the same picture of the serif file itself and of the sans file it is
// named after. A Type 1 font draws and registers through its outline file. A variable
// font's instances draw at their weights, a WOFF2 collection's members as themselves.

#include "fontlib/ovfontlist.h"
#include "support/sfntwriter.h"
#include "support/webfontwriter.h"
#include "tools/appfont.h"
#include "tools/chargrid.h"
#include "tools/formcharmap.h"
#include "tools/formexportasimage.h"
#include "tools/formprint.h"
#include "toolstest.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>

using namespace tools_test;

namespace {

const QString NimbusPfb = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusRoman-Regular.pfb");

// The pictures one tool makes of a font, by name.
using TPictures = QMap<QString, QImage>;

TPictures CharMapPictures(const TOVToolFont &Font) {
    TfCharMap form;
    QString reason;
    form.ShowCharMap(Font, reason);
    form.show();
    TOVCharGrid &grid = *form.sgCharMap;
    QPoint a(-1, -1);
    for (int i = 0; i < grid.CellCount() && a.x() < 0; ++i)
        if (grid.CharAt(i % 15, i / 15) == U'g')
            a = {i % 15, i / 15};
    grid.SetCurrent(a.x(), a.y());
    TPictures p;
    p[QStringLiteral("grid cell")] = grid.viewport()->grab().toImage().copy(
        (a.x()) * grid.ColWidth(), (a.y() - grid.TopRow()) * grid.RowHeight(), grid.ColWidth(),
        grid.RowHeight());
    p[QStringLiteral("large character")] = form.lLargeChar->grab().toImage();
    form.eSelect->setText(QStringLiteral("Rag"));
    form.eSelect->setCursorPosition(0);
    QImage box(300, 60, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setFont(form.eSelect->font());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 44), form.eSelect->text());
    painter.end();
    p[QStringLiteral("edit box font")] = box;
    return p;
}

TPictures PrintPictures(const TOVToolFont &Font) {
    TPictures p;
    TfPrint dialog;
    dialog.Setup({Font}, TOVPrintSettings{}, QStringLiteral("Rag"), 1, QStringLiteral("28"));
    const TPrintLayout l = dialog.PreviewLayout();
    // The sample band of the first entry, below its name line.
    const QRect band(l.MarginLeft, l.MarginTop + l.NameHeight + OVDpiPart(l.Dpi, 0.061),
                     l.PageWidth / 3, l.EntryHeight - l.NameHeight - OVDpiPart(l.Dpi, 0.061));
    p[QStringLiteral("preview")] = dialog.PreviewPicture().copy(band);
    QImage page(l.PageWidth, l.PageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TPrintLayout one = l;
    one.FromPage = one.ToPage = 1;
    OVPaintPages(painter, {Font}, one, l.Dpi, TOVSampleDrawing::sdVector);
    painter.end();
    p[QStringLiteral("printed outlines")] = page.copy(band);
    return p;
}

TPictures ExportPictures(const TOVToolFont &Font) {
    TfExportAsImage dialog;
    dialog.FontSize = 28;
    dialog.Prepare({Font}, QStringLiteral("Rag"));
    const TOVExportExtent e = dialog.Extent();
    return {
        {QStringLiteral("exported picture"),
         dialog.RenderPicture().copy(0, e.NameLineHeight, e.Width, e.Height - e.NameLineHeight)}};
}

// The pictures tool Tool (a row of the tools table) makes of Font.
TPictures PicturesOf(int Tool, const TOVToolFont &Font) {
    return Tool == 0   ? CharMapPictures(Font)
           : Tool == 1 ? PrintPictures(Font)
                       : ExportPictures(Font);
}

// A font of rectangles XMin .. XMax wide.
QByteArray BarFont(const char *Name, qint16 XMin, qint16 XMax) {
    TSfntBuilder f = TSfntBuilder::Simple(QString::fromLatin1(Name));
    f.Outlines = TTestOutlines{};
    f.Outlines->XMin = XMin;
    f.Outlines->XMax = XMax;
    return f.Build();
}

} // namespace

class TestOwnGlyphs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FEnglish = std::make_unique<TEnglish>(); }
    void cleanupTestCase() { FEnglish.reset(); }

    void renamedCopyKeepsItsGlyphs_data();
    void renamedCopyKeepsItsGlyphs();
    void instancesDrawAtTheirWeight_data() { renamedCopyKeepsItsGlyphs_data(); }
    void instancesDrawAtTheirWeight();
    void webCollectionMembersAreTheirOwn_data() { renamedCopyKeepsItsGlyphs_data(); }
    void webCollectionMembersAreTheirOwn();
    void editBoxFamilyIsItsOwn();
    void type1DrawsThroughItsOutlineFile();

private:
    std::unique_ptr<TEnglish> FEnglish;
};

void TestOwnGlyphs::renamedCopyKeepsItsGlyphs_data() {
    QTest::addColumn<int>("tool");
    QTest::newRow("character map") << 0;
    QTest::newRow("print") << 1;
    QTest::newRow("export as image") << 2;
}

void TestOwnGlyphs::renamedCopyKeepsItsGlyphs() {
    OV_NEED_FONT(Sans);
    OV_NEED_FONT(Serif);
    QFETCH(int, tool);
    TTestDir dir;
    const QString renamed = WriteRenamedSerif(dir, QStringLiteral("renamed.ttf"));
    QCOMPARE(ToolFontOf(renamed).Name, QStringLiteral("DejaVu Sans"));
    const auto pictures = [tool](const QString &Path) {
        return PicturesOf(tool, ToolFontOf(Path));
    };
    const TPictures copy = pictures(renamed);
    const TPictures serif = pictures(Serif);
    const TPictures sans = pictures(Sans);
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        const QString &what = it.key();
        QVERIFY2(InkPixels(*it) > 20, qPrintable(what));
        QVERIFY2(DifferentPixels(*it, serif[what]) == 0,
                 qPrintable(what + QStringLiteral(": not the serif face")));
        QVERIFY2(DifferentPixels(*it, sans[what]) > 20,
                 qPrintable(what + QStringLiteral(": drawn like the font of the same name")));
    }
}

// A variable font's named instances, each drawn at its own weight by every tool (the edit
// box aside: the face registered for it is the font's default instance).
void TestOwnGlyphs::instancesDrawAtTheirWeight() {
    const QString inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
    OV_NEED_FONT(inter);
    QFETCH(int, tool);
    TOVFontList list;
    list.Add(inter);
    const int thin = list.IndexOf(QStringLiteral("Inter Thin"));
    const int black = list.IndexOf(QStringLiteral("Inter Black"));
    QVERIFY(thin >= 0 && black >= 0);
    const TPictures light = PicturesOf(tool, OVToolFont(*list.GetItems(thin)));
    const TPictures heavy = PicturesOf(tool, OVToolFont(*list.GetItems(black)));
    for (auto it = light.begin(); it != light.end(); ++it) {
        if (it.key() == QLatin1String("edit box font"))
            continue;
        QVERIFY2(InkPixels(heavy[it.key()]) > InkPixels(*it) * 3 / 2,
                 qPrintable(QStringLiteral("%1: %2 against %3")
                                .arg(it.key())
                                .arg(InkPixels(heavy[it.key()]))
                                .arg(InkPixels(*it))));
    }
}

// A WOFF2 collection's second member, whose offset lies in the decoded image, drawn by
// every tool as the same font outside the collection (the edit box aside: a web font is
// not registered for it).
void TestOwnGlyphs::webCollectionMembersAreTheirOwn() {
    QFETCH(int, tool);
    TTestDir dir;
    const QByteArray wide = BarFont("Web Wide", 50, 550);
    const QByteArray narrow = BarFont("Web Narrow", 250, 330);
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    list.Add(dir.Write(QStringLiteral("pair.woff2"), BuildWoff2Collection({wide, narrow})));
    QCOMPARE(list.Count(), 2);
    const TPictures first = PicturesOf(tool, OVToolFont(*list[0]));
    const TPictures second = PicturesOf(tool, OVToolFont(*list[1]));
    const TPictures alone =
        PicturesOf(tool, ToolFontOf(dir.Write(QStringLiteral("n.ttf"), narrow)));
    for (auto it = second.begin(); it != second.end(); ++it) {
        const QString &what = it.key();
        if (what == QLatin1String("edit box font"))
            continue;
        QVERIFY2(InkPixels(*it) > 20, qPrintable(what));
        QVERIFY2(DifferentPixels(*it, alone[what]) == 0,
                 qPrintable(what + QStringLiteral(": not the member's own outlines")));
        QVERIFY2(DifferentPixels(*it, first[what]) > 20,
                 qPrintable(what + QStringLiteral(": drawn as the first member")));
    }
}

void TestOwnGlyphs::editBoxFamilyIsItsOwn() {
    OV_NEED_FONT(Serif);
    TTestDir dir;
    const QString renamed = WriteRenamedSerif(dir, QStringLiteral("renamed.ttf"));
    const TOVAppFont first(ToolFontOf(renamed));
    const TOVAppFont second(ToolFontOf(renamed));
    QVERIFY2(first.IsValid(), qPrintable(first.Error()));
    QVERIFY(second.IsValid());
    QVERIFY(first.Family() != second.Family());
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")) ||
            first.Family() != QStringLiteral("DejaVu Sans"));
    QString family = first.Family();
    {
        const TOVAppFont gone(ToolFontOf(renamed));
        family = gone.Family();
        QVERIFY(QFontDatabase::families().contains(family));
    }
    // Unregistered with its window.
    QVERIFY(!QFontDatabase::families().contains(family));

    // A collection member becomes a font file of its own.
    if (QFile::exists(Cjk)) {
        TOVFontList members;
        members.Add(Cjk);
        QVERIFY(members.Count() > 1);
        const TOVAppFont member(OVToolFont(*members[1]));
        QVERIFY2(member.IsValid(), qPrintable(member.Error()));
    }
}

void TestOwnGlyphs::type1DrawsThroughItsOutlineFile() {
    OV_NEED_FONT(NimbusPfb);
    TTestDir dir;
    TPfmFields fields;
    fields.FaceName = "Nimbus Roman";
    const QString pfm = dir.Write(QStringLiteral("nimbus.pfm"), BuildPfm(fields));
    dir.Copy(NimbusPfb, QStringLiteral("nimbus.pfb"));
    const TOVToolFont font = ToolFontOf(pfm);
    QCOMPARE(font.Face.FileName, dir.Path(QStringLiteral("nimbus.pfb")));

    TfCharMap form;
    QString reason;
    QVERIFY2(form.ShowCharMap(font, reason), qPrintable(reason));
    form.show();
    QVERIFY(form.GlyphSet()->GlyphsSupported > 200);
    QVERIFY(InkPixels(form.sgCharMap->viewport()->grab().toImage()) > 100);
    QVERIFY2(form.EditFont()->IsValid(), qPrintable(form.EditFont()->Error()));
    QVERIFY(QFontDatabase::families().contains(form.EditFont()->Family()));
}

QTEST_MAIN(TestOwnGlyphs)
#include "tst_ownglyphs.moc"
