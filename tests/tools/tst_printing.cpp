// Printing the font catalogue: the header rule at the printer's resolution, the print
// dialog's preview, navigation and range checks, printing to a PDF file through its
// printer (job "OrvelFont"), and the print verb's PDF of 25 fonts, read back with
// poppler's pdfinfo and pdftotext.

#include "support/colrwriter.h"
#include "support/modalanswer.h"
#include "tools/formprint.h"
#include "toolstest.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>

using namespace tools_test;

namespace {

struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
};

TRun Run(const QString &Program, const QStringList &Args,
         const QProcessEnvironment &Env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(Env);
    p.start(Program, Args);
    const bool ended = p.waitForFinished(120000);
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString Poppler(const QString &Tool) {
    return QStandardPaths::findExecutable(Tool);
}

// Page count and text of each page of a PDF, as poppler reads them.
int PdfPages(const QString &File) {
    const TRun info = Run(Poppler(QStringLiteral("pdfinfo")), {File});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info.Out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfTitle(const QString &File) {
    const TRun info = Run(Poppler(QStringLiteral("pdfinfo")), {File});
    return QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"),
                              QRegularExpression::MultilineOption)
        .match(info.Out)
        .captured(1)
        .trimmed();
}

QStringList PdfPageTexts(const QString &File) {
    QStringList pages = Run(Poppler(QStringLiteral("pdftotext")),
                            {QStringLiteral("-layout"), File, QStringLiteral("-")})
                            .Out.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The entry numbers ("7. Catalogue Font 07") a page's text lists, in order.
QList<int> EntryNumbers(const QString &Page) {
    QList<int> numbers;
    static const QRegularExpression entry(QStringLiteral("(\\d+)\\. Catalogue Font (\\d+)"));
    for (const QRegularExpressionMatch &m : entry.globalMatch(Page))
        if (m.captured(1).toInt() == m.captured(2).toInt())
            numbers << m.captured(1).toInt();
    return numbers;
}

// Copies of DejaVu Sans named "Catalogue Font 01" .. in a folder of their own.
QString WriteCatalogueFonts(const TTestDir &Dir, int Count) {
    const QByteArray sans = ReadAll(Sans);
    for (int i = 1; i <= Count; ++i) {
        const QString name = QStringLiteral("Catalogue Font %1").arg(i, 2, 10, QChar(u'0'));
        Dir.Write(QStringLiteral("fonts/f%1.ttf").arg(i, 2, 10, QChar(u'0')),
                  RenameSfnt(sans, name, QStringLiteral("Book"), name));
    }
    return Dir.Path(QStringLiteral("fonts"));
}

QList<TOVToolFont> CatalogueFonts(const QString &Folder, int Count) {
    QList<TOVToolFont> fonts;
    for (int i = 1; i <= Count; ++i)
        fonts << ToolFontOf(QStringLiteral("%1/f%2.ttf").arg(Folder).arg(i, 2, 10, QChar(u'0')));
    return fonts;
}

void NeedPoppler() {
    if (Poppler(QStringLiteral("pdfinfo")).isEmpty() ||
        Poppler(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdftotext) are not installed");
}

// Answers the next message box with OK and keeps its text.
void AnswerBox(QString &Text) {
    WhenModal<QMessageBox>([&Text](QMessageBox *Box) {
        Text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

// Records of the catalogue's fonts, for the Print command.
struct TRecords {
    std::vector<std::unique_ptr<TOVFontInfo>> Owned;
    QList<TOVFontInfo *> List;
    TRecords(const QString &Folder, int Count) {
        for (int i = 1; i <= Count; ++i) {
            Owned.push_back(std::make_unique<TOVFontInfo>(
                QStringLiteral("%1/f%2.ttf").arg(Folder).arg(i, 2, 10, QChar(u'0')), 0));
            List << Owned.back().get();
        }
    }
};

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt's own file dialog, so that the test can answer it.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        FEnglish = std::make_unique<TEnglish>();
    }
    void cleanupTestCase() { FEnglish.reset(); }

    void headerRuleWidth_data();
    void headerRuleWidth();
    void previewAndNavigation();
    void rangeChecksBeforePrinting_data();
    void rangeChecksBeforePrinting();
    void marginBoxesTakeOnlyNumberKeys();
    void dialogPrintsToPdfFile();
    void saveAsPdfInOneStep();
    void settingsKeptWhenNothingPrinted_data();
    void settingsKeptWhenNothingPrinted();
    void labelsTellApart_data();
    void labelsTellApart();
    void printerChoiceDoesNotPrint();
    void verbWritesTheCatalogue();
    void verbPrintsColourGlyphsInColour();
    void verbUsage_data();
    void verbUsage();

private:
    std::unique_ptr<TEnglish> FEnglish;
};

void TestPrinting::headerRuleWidth_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("width");
    QTest::newRow("600 dpi printer, 96 dpi screen") << 600 << 96 << 6;
    QTest::newRow("the preview itself") << 96 << 96 << 1;
    QTest::newRow("300 dpi printer") << 300 << 96 << 3;
}

void TestPrinting::headerRuleWidth() {
    QFETCH(int, dpi);
    QFETCH(int, screen);
    QFETCH(int, width);
    TPrintLayout l;
    l.Dpi = dpi;
    l.PageWidth = 1000;
    l.PageHeight = 1400;
    l.MarginLeft = l.MarginRight = 50;
    l.MarginTop = l.MarginBottom = 300;
    l.PageCount = 1; // no fonts: the page's frame alone
    QImage page(l.PageWidth, l.PageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    OVPaintPages(p, {}, l, screen, TOVSampleDrawing::sdRaster);
    p.end();
    const int y0 = l.MarginTop - OVDpiPart(dpi, 0.07);
    int top = y0;
    int bottom = y0;
    while (top > 0 && page.pixel(500, top - 1) != qRgb(255, 255, 255))
        --top;
    while (bottom + 1 < page.height() && page.pixel(500, bottom + 1) != qRgb(255, 255, 255))
        ++bottom;
    QCOMPARE(page.pixel(500, y0), qRgb(128, 128, 128));
    QCOMPARE(bottom - top + 1, width);
}

void TestPrinting::previewAndNavigation() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    const QList<TOVToolFont> fonts = CatalogueFonts(WriteCatalogueFonts(dir, 25), 25);
    TfPrint dialog;
    dialog.Setup(fonts, TOVPrintSettings{}, QStringLiteral("Sample"), 1, QStringLiteral("16"));
    const TPrintLayout l = dialog.PreviewLayout();
    QVERIFY(l.PerPage > 0);
    QCOMPARE(l.PageCount, (25 + l.PerPage - 1) / l.PerPage);
    QVERIFY(l.PageCount > 1);
    QCOMPARE(dialog.lPages->text(), QStringLiteral("Total pages: %1").arg(l.PageCount));
    QVERIFY(!dialog.btnPrev->isEnabled());
    QVERIFY(dialog.btnNext->isEnabled());
    QCOMPARE(dialog.pbPreview->Picture().size(), QSize(l.PageWidth, l.PageHeight));

    dialog.btnLast->click();
    QCOMPARE(dialog.Page(), l.PageCount);
    QCOMPARE(dialog.lPages->text(), QStringLiteral("%1 / %1").arg(l.PageCount));
    QVERIFY(!dialog.btnNext->isEnabled() && !dialog.btnLast->isEnabled());
    QVERIFY(dialog.btnPrev->isEnabled() && dialog.btnFirst->isEnabled());
    dialog.GoToPage(l.PageCount + 1);
    dialog.GoToPage(0);
    QCOMPARE(dialog.Page(), l.PageCount);
    dialog.btnFirst->click();
    QCOMPARE(dialog.Page(), 1);

    // Taller lines give more pages; margins that leave no room give none, and the
    // current page stays within them.
    dialog.btnLast->click();
    dialog.eLineHeight->setValue(dialog.eLineHeight->value() * 3);
    QVERIFY(dialog.PreviewLayout().PageCount > l.PageCount);
    dialog.eMarginTop->setText(QStringLiteral("400"));
    emit dialog.eMarginTop->editingFinished();
    QCOMPARE(dialog.PreviewLayout().PageCount, 0);
    QCOMPARE(dialog.Page(), 1);
    QVERIFY(!dialog.btnNext->isEnabled());
}

void TestPrinting::rangeChecksBeforePrinting_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("marginTop");
    QTest::addColumn<QString>("message"); // empty: the dialog closes with OK
    const QString invalid = QStringLiteral("The page range is not valid.");
    const QString nothing = QStringLiteral("Nothing would be printed");
    QTest::newRow("page 0") << QStringLiteral("0") << QStringLiteral("25") << invalid;
    QTest::newRow("backwards") << QStringLiteral("3-1") << QStringLiteral("25") << invalid;
    QTest::newRow("open end") << QStringLiteral("2-") << QStringLiteral("25") << invalid;
    QTest::newRow("letter") << QStringLiteral("a-3") << QStringLiteral("25") << invalid;
    QTest::newRow("past the last page") << QStringLiteral("90") << QStringLiteral("25") << nothing;
    QTest::newRow("margin larger than the page") << QString() << QStringLiteral("9999") << nothing;
    QTest::newRow("page 1") << QStringLiteral("1") << QStringLiteral("25") << QString();
    QTest::newRow("all pages") << QString() << QStringLiteral("25") << QString();
}

void TestPrinting::rangeChecksBeforePrinting() {
    OV_NEED_FONT(Sans);
    QFETCH(QString, range);
    QFETCH(QString, marginTop);
    QFETCH(QString, message);
    TTestDir dir;
    TfPrint dialog;
    dialog.Setup(CatalogueFonts(WriteCatalogueFonts(dir, 3), 3), TOVPrintSettings{},
                 QStringLiteral("Sample"), 1, QStringLiteral("16"));
    dialog.ePageRange->setText(range);
    QCOMPARE(dialog.rbPages->isChecked(), !range.isEmpty());
    dialog.eMarginTop->setText(marginTop);
    QString text;
    if (!message.isEmpty())
        AnswerBox(text);
    dialog.btnPrint->click();
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY2(text.startsWith(message), qPrintable(text));
}

void TestPrinting::marginBoxesTakeOnlyNumberKeys() {
    TfPrint dialog;
    dialog.Setup({}, TOVPrintSettings{}, QStringLiteral("Sample"), 1, QStringLiteral("16"));
    dialog.eMarginLeft->clear();
    QTest::keyClicks(dialog.eMarginLeft, QStringLiteral("1a2.5 x"));
    QCOMPARE(dialog.eMarginLeft->text(), QStringLiteral("12.5"));
    dialog.eMarginRight->clear();
    // What the box cannot read falls back to the default, in the layout and the settings.
    const TOVPrintSettings s = dialog.Settings();
    QCOMPARE(s.Left, 12);
    QCOMPARE(s.Right, 12);
    QCOMPARE(s.Top, 25);
}

void TestPrinting::dialogPrintsToPdfFile() {
    OV_NEED_FONT(Sans);
    NeedPoppler();
    TTestDir dir;
    TfPrint dialog;
    dialog.Setup(CatalogueFonts(WriteCatalogueFonts(dir, 4), 4), TOVPrintSettings{},
                 QStringLiteral("Sample"), 1, QStringLiteral("16"));
    const QString out = dir.Path(QStringLiteral("dialog.pdf"));
    dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.Printer().setOutputFileName(out);
    QVERIFY(dialog.Print());
    QCOMPARE(PdfTitle(out), QStringLiteral("OrvelFont"));
    QCOMPARE(PdfPages(out), 1);
    QCOMPARE(EntryNumbers(PdfPageTexts(out).value(0)), (QList<int>{1, 2, 3, 4}));
}

// Printing to a PDF file is one step: Save as PDF asks for the file, starting at home the
// first time, writes it (".pdf" added) and keeps the margins set.
void TestPrinting::saveAsPdfInOneStep() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    const TRecords fonts(WriteCatalogueFonts(dir, 3), 3);
    const QString out = dir.MakeDir(QStringLiteral("out")) + QStringLiteral("/catalogue");
    OVDialogFolders().clear();
    TOVPrintSettings settings;
    QString started;
    WhenModal<TfPrint>([&](TfPrint *Dialog) {
        Dialog->eMarginLeft->setText(QStringLiteral("20"));
        WhenModal<QFileDialog>([&](QFileDialog *Files) {
            started = Files->directory().absolutePath();
            Files->selectFile(out);
            QMetaObject::invokeMethod(Files, "accept");
        });
        Dialog->btnSavePdf->click();
    });
    QVERIFY(OVShowPrint(nullptr, fonts.List, settings, QStringLiteral("Sample"), 1,
                        QStringLiteral("16")));
    QCOMPARE(started, QDir::homePath());
    QVERIFY(QFileInfo(out + QStringLiteral(".pdf")).size() > 0);
    QCOMPARE(settings.Left, 20);
    QCOMPARE(OVDialogStartFolder(OVDialogPrintToFile), dir.Path(QStringLiteral("out")));
    OVDialogFolders().clear();
}

// Nothing printed, nothing stored: margins and colours stay as they were when the file
// choice is cancelled or the printer cannot start (told in the user's language).
void TestPrinting::settingsKeptWhenNothingPrinted_data() {
    QTest::addColumn<QString>("File"); // the PDF the printer is set to; "" asks for one
    QTest::addColumn<QString>("Told"); // the message, in Korean; "" none
    const TKorean korean;
    QTest::newRow("file choice cancelled") << QString() << QString();
    QTest::newRow("printer cannot start")
        << QStringLiteral("not a folder/out.pdf")
        << LangFormat(QString::fromLatin1(LK_PRINT_FAILED),
                      {LangStr(QString::fromLatin1(LK_PRINT_NOT_STARTED))});
}

void TestPrinting::settingsKeptWhenNothingPrinted() {
    OV_NEED_FONT(Sans);
    QFETCH(QString, File);
    QFETCH(QString, Told);
    const TKorean korean;
    TTestDir dir;
    dir.Write(QStringLiteral("not a folder"), "a file");
    const TRecords fonts(WriteCatalogueFonts(dir, 2), 2);
    TOVPrintSettings settings;
    settings.Left = 7;
    QString told;
    WhenModal<TfPrint>([&](TfPrint *Dialog) {
        Dialog->eMarginLeft->setText(QStringLiteral("30"));
        Dialog->Printer().setOutputFormat(QPrinter::PdfFormat);
        Dialog->Printer().setOutputFileName(File.isEmpty() ? QString() : dir.Path(File));
        if (Told.isEmpty())
            WhenModal<QFileDialog>([](QFileDialog *Files) { Files->reject(); });
        else
            AnswerBox(told);
        Dialog->btnPrint->click();
    });
    QVERIFY(!OVShowPrint(nullptr, fonts.List, settings, QStringLiteral("Sample"), 1,
                         QStringLiteral("16")));
    QCOMPARE(settings.Left, 7);
    QCOMPARE(told, Told);
}

// The title box and the title colour are told apart, in both languages.
void TestPrinting::labelsTellApart_data() {
    QTest::addColumn<bool>("Korean");
    QTest::newRow("english") << false;
    QTest::newRow("Korean") << true;
}

void TestPrinting::labelsTellApart() {
    QFETCH(bool, Korean);
    const std::unique_ptr<TKorean> korean = Korean ? std::make_unique<TKorean>() : nullptr;
    TfPrint dialog;
    const auto text = [&](const char *Name) {
        return dialog.findChild<QLabel *>(QString::fromLatin1(Name))->text();
    };
    QStringList labels{text("lTitle"), text("lTitleColor"), text("lNameColor"), text("lTextColor")};
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    QVERIFY(!dialog.btnSavePdf->text().isEmpty());
}

// The printer set-up chooses a printer; its button says so rather than "Print".
void TestPrinting::printerChoiceDoesNotPrint() {
    TfPrint dialog;
    QString button;
    WhenModal<QPrintDialog>([&](QPrintDialog *Setup) {
        if (auto *buttons = Setup->findChild<QDialogButtonBox *>())
            button = buttons->button(QDialogButtonBox::Ok)->text();
        Setup->reject();
    });
    dialog.btnPrinterClick();
    QCOMPARE(button, LangStr(QString::fromLatin1(LK_PRINT_USE_PRINTER)));
}

void TestPrinting::verbWritesTheCatalogue() {
    OV_NEED_FONT(Sans);
    NeedPoppler();
    TTestDir dir;
    const QString folder = WriteCatalogueFonts(dir, 25);
    const QString out = dir.Path(QStringLiteral("catalogue.pdf"));
    // No display: the verb draws offscreen by itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(var));
    const TRun run = Run(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"),
                         {QStringLiteral("print"), QStringLiteral("--pdf"), out,
                          QStringLiteral("--title"), QStringLiteral("Test Catalogue"),
                          QStringLiteral("--text"), QStringLiteral("Line one\\nLine two"), folder},
                         env);
    QVERIFY2(run.Status == 0, qPrintable(run.Err));

    const int pages = PdfPages(out);
    QVERIFY(pages > 1);
    QVERIFY2(run.Err.contains(QStringLiteral("Wrote %1: 25 fonts, %2 pages").arg(out).arg(pages)),
             qPrintable(run.Err));
    QVERIFY(run.Out.isEmpty());
    QCOMPARE(PdfTitle(out), QStringLiteral("OrvelFont"));
    const QStringList texts = PdfPageTexts(out);
    QCOMPARE(texts.size(), pages);
    QList<int> all;
    int perPage = 0;
    for (int p = 0; p < pages; ++p) {
        const QList<int> numbers = EntryNumbers(texts[p]);
        if (p == 0)
            perPage = int(numbers.size());
        // Every page but the last is full; the last stops after the last font.
        QVERIFY(p == pages - 1 ? numbers.size() <= perPage : numbers.size() == perPage);
        all += numbers;
        QVERIFY(texts[p].contains(u"Test Catalogue"));
        QVERIFY(texts[p].contains(u"Font list printed by OrvelFont"));
        QVERIFY(texts[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)));
    }
    QList<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected << i;
    QCOMPARE(all, expected);
    QCOMPARE(pages, (25 + perPage - 1) / perPage);
}

// A colour glyph keeps its colours on paper while the sample's other glyphs take the text
// colour (black by default).
void TestPrinting::verbPrintsColourGlyphsInColour() {
    const QString render = Poppler(QStringLiteral("pdftoppm"));
    if (render.isEmpty())
        QSKIP("poppler-utils (pdftoppm) is not installed");
    TTestDir dir;
    TTestColrTable colr;
    colr.Paints = {{TestGlyphOf(u'A'), ColrGlyph(TestGlyphOf(u'B'), ColrSolid(0))}};
    dir.Write(QStringLiteral("fonts/colour.ttf"), ColrTestFont(colr, {Qt::green}));
    const QString out = dir.Path(QStringLiteral("colour.pdf"));
    const TRun run = Run(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"),
                         {QStringLiteral("print"), QStringLiteral("--pdf"), out,
                          QStringLiteral("--size"), QStringLiteral("48"), QStringLiteral("--text"),
                          QStringLiteral("ABAB"), dir.Path(QStringLiteral("fonts"))});
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    const QString page = dir.Path(QStringLiteral("page"));
    QCOMPARE(Run(render, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                          QStringLiteral("-singlefile"), out, page})
                 .Status,
             0);
    const QImage image(page + QStringLiteral(".png"));
    int green = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            black += c.value() < 40;
        }
    // Two 48-point glyphs each way: well over a thousand pixels at 72 dpi.
    QVERIFY2(green > 1000, qPrintable(QString::number(green)));
    QVERIFY2(black > 1000, qPrintable(QString::number(black)));
}

void TestPrinting::verbUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("no --pdf") << QStringList{QStringLiteral("print"), QStringLiteral("/tmp")} << 2
                              << QStringLiteral("--pdf FILE.pdf is required");
    QTest::newRow("no folder") << QStringList{QStringLiteral("print"), QStringLiteral("--pdf"),
                                              QStringLiteral("x.pdf")}
                               << 2 << QStringLiteral("no folder given");
    QTest::newRow("size 0") << QStringList{QStringLiteral("print"), QStringLiteral("--size=0"),
                                           QStringLiteral("--pdf"), QStringLiteral("x.pdf"),
                                           QStringLiteral("/tmp")}
                            << 2 << QStringLiteral("--size must be");
    QTest::newRow("missing folder, nothing to print")
        << QStringList{QStringLiteral("print"), QStringLiteral("--pdf"), QStringLiteral("x.pdf"),
                       QStringLiteral("/nonexistent-folder")}
        << 1 << QStringLiteral("no such folder");
}

void TestPrinting::verbUsage() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, error);
    TTestDir dir;
    for (QString &a : args)
        if (a == u"x.pdf")
            a = dir.Path(a);
    const TRun run = Run(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), args);
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.contains(error), qPrintable(run.Err));
    QVERIFY(!QFile::exists(dir.Path(QStringLiteral("x.pdf"))));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
