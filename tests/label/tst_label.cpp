// The markup label: what each tag does to the pixels of the characters after it, the
// plain text, the measured text block, auto-size, placement and the disabled look.
//
// The pixels are compared with a painting made here from the runs a caption should give
// (text, style, colour), each line's runs shaped together; so a tag read wrongly changes
// a character's look or place and the two pictures differ.

#include "support/testdir.h"
#include "ui/langmanager.h"
#include "ui/ovlabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <QtMath>

namespace {

const QColor Background(Qt::white);

QFont TestFont() {
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(20);
    // Whole pixels only, so that ink is black, shadow or background and nothing between.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// One piece of expected text. Written in a table as "flags|text": flags of b, i, u and an
// optional "#rrggbb"; a lone "\n" starts the next line.
struct TRun {
    QFont Font;
    QColor Color;
    QString Text;
    bool NewLine = false;
};

QList<TRun> ParseRuns(const QStringList &Written, const QFont &Base) {
    QList<TRun> runs;
    for (const QString &w : Written) {
        TRun run{Base, Qt::black, {}};
        if (w == u"\n") {
            run.NewLine = true;
            runs << run;
            continue;
        }
        const qsizetype bar = w.indexOf(u'|');
        const QString flags = w.left(bar);
        run.Text = w.mid(bar + 1);
        run.Font.setBold(flags.contains(u'b'));
        run.Font.setItalic(flags.contains(u'i'));
        run.Font.setUnderline(flags.contains(u'u'));
        if (const qsizetype hash = flags.indexOf(u'#'); hash >= 0)
            run.Color = QColor(flags.mid(hash, 7));
        runs << run;
    }
    return runs;
}

// The runs of each line shaped together as one line of text, top-aligned.
QImage PaintRuns(QSize Size, const QList<TRun> &Runs, int LineSpace) {
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    int lineHeight = 0;
    for (const TRun &run : Runs) {
        if (run.NewLine)
            break;
        if (!run.Text.isEmpty())
            lineHeight = qMax(lineHeight, QFontMetrics(run.Font).height());
    }
    int y = 0;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    const auto paintLine = [&] {
        QTextLayout layout(text, Runs.first().Font);
        layout.setFormats(formats);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        layout.draw(&painter, QPointF(0, y));
        text.clear();
        formats.clear();
    };
    for (const TRun &run : Runs) {
        if (run.NewLine) {
            paintLine();
            y += lineHeight + LineSpace;
            continue;
        }
        QTextCharFormat format;
        format.setFont(run.Font);
        format.setForeground(run.Color);
        formats.append({int(text.size()), int(run.Text.size()), format});
        text += run.Text;
    }
    paintLine();
    return image;
}

QImage Grab(QWidget &Widget) {
    return Widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels that are not the background.
QRect Ink(const QImage &Image) {
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) != Background)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool HasColor(const QImage &Image, const QColor &Color) {
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) == Color)
                return true;
    return false;
}

void Prepare(TOVLabel &Label) {
    Label.setFont(TestFont());
    QPalette palette = Label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    Label.setPalette(palette);
    Label.SetColor(Background);
}

} // namespace

class TestLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void markup_data();
    void markup();
    void shapedAsOneLine_data();
    void shapedAsOneLine();
    void plainText_data();
    void plainText();
    void textBlock_data();
    void textBlock();
    void autoSize();
    void placement_data();
    void placement();
    void disabledDrawsPlainTextEngraved();
    void languageFileSetsCaptionAndHint();
};

void TestLabel::initTestCase() {
    if (!QFontInfo(TestFont()).exactMatch())
        QSKIP("DejaVu Sans is not installed");
}

void TestLabel::markup_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("bold tag in capitals") << "<B>H</b>H" << QStringList{"b|H", "|H"};
    QTest::newRow("switches do not nest") << "<b><b>H</b>H" << QStringList{"b|H", "|H"};
    QTest::newRow("italic, underline") << "<i>H</I><U>H</u>H" << QStringList{"i|H", "u|H", "|H"};
    QTest::newRow("styles add up") << "<b><i>H</b>H" << QStringList{"bi|H", "i|H"};
    QTest::newRow("red, then own colour") << "<cFF0000>H</c>H" << QStringList{"#ff0000|H", "|H"};
    QTest::newRow("small digits, capital C") << "<C00ff00>HH" << QStringList{"#00ff00|HH"};
    QTest::newRow("colour remembered one level")
        << "<c0000FF>H<cFF0000>H</c>H</c>H"
        << QStringList{"#0000ff|H", "#ff0000|H", "#0000ff|H", "#0000ff|H"};
    QTest::newRow("non-hex digit consumed") << "<cFFGG00>H" << QStringList{"|H"};
    QTest::newRow("number prefix is no digit") << "<c0x1234>H" << QStringList{"|H"};
    QTest::newRow("signed number is no digit") << "<c+12345>H" << QStringList{"|H"};
    QTest::newRow("short colour tag loses its <") << "<c12>H" << QStringList{"|c12>H"};
    QTest::newRow("colour tag cut by the end") << "H<cFF00" << QStringList{"|HcFF00"};
    QTest::newRow("other brackets drawn") << "<x>H<b" << QStringList{"|<x>H<b"};
    QTest::newRow("entities drawn as written") << "&lt;b&gt;" << QStringList{"|&lt;b&gt;"};
    QTest::newRow("bold ends with its line") << "<b>H\nH" << QStringList{"b|H", "\n", "|H"};
    QTest::newRow("colour ends with its line")
        << "<cFF0000>H\r\nH" << QStringList{"#ff0000|H", "\n", "|H"};
}

void TestLabel::markup() {
    QFETCH(QString, caption);
    QFETCH(QStringList, runs);
    TOVLabel label;
    Prepare(label);
    label.SetCaption(caption);
    const QList<TRun> expected = ParseRuns(runs, label.font());

    const QImage drawn = Grab(label);
    QCOMPARE(drawn, PaintRuns(label.size(), expected, 0));

    // The first line's width is its runs' widths added up (these runs kern nothing),
    // rounded up to whole pixels.
    qreal width = 0;
    for (const TRun &run : expected) {
        if (run.NewLine)
            break;
        width += QFontMetricsF(run.Font).horizontalAdvance(run.Text);
    }
    QCOMPARE(label.TextWidth(caption.split(u'\n').first().remove(u'\r')), qCeil(width));
}

// A line is shaped whole, as the desktop draws any text: Arabic letters take their
// joined forms and pairs kern, also across tags that change nothing and inside a run.
void TestLabel::shapedAsOneLine_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QColor>("color");
    QTest::newRow("Arabic joins") << u"\u0633\u0644\u0627\u0645"_qs
                                  << u"\u0633\u0644\u0627\u0645"_qs << QColor(Qt::black);
    QTest::newRow("Arabic joins across empty tags")
        << u"\u0633\u0644<b></b>\u0627\u0645"_qs << u"\u0633\u0644\u0627\u0645"_qs
        << QColor(Qt::black);
    QTest::newRow("kerning") << "To"
                             << "To" << QColor(Qt::black);
    QTest::newRow("kerning in a coloured run") << "<c0000FF>AVAV</c>"
                                               << "AVAV" << QColor(Qt::blue);
}

void TestLabel::shapedAsOneLine() {
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QFETCH(QColor, color);
    TOVLabel label;
    Prepare(label);
    label.SetCaption(caption);
    const QFontMetricsF metrics(label.font());
    qreal apart = 0;
    for (const QChar c : plain)
        apart += metrics.horizontalAdvance(c);
    QVERIFY(metrics.horizontalAdvance(plain) < apart - 1); // the case shows the shaping
    QCOMPARE(label.TextWidth(caption), qCeil(metrics.horizontalAdvance(plain)));

    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(Background);
    {
        QPainter painter(&expected);
        painter.setFont(label.font());
        painter.setPen(color);
        painter.drawText(QPointF(0, QFontMetrics(label.font()).ascent()), plain);
    }
    QCOMPARE(Grab(label), expected);
}

void TestLabel::plainText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("tags and entities") << "<b>Bold</b> &lt;x&GT; &Lt;"
                                       << "Bold <x> <";
    QTest::newRow("any angle brackets go") << "a<cFF0000>b</c><x>c"
                                           << "abc";
    QTest::newRow("< without a > goes alone") << "1 < 2"
                                              << "1  2";
    QTest::newRow("> alone stays") << "2 > 1"
                                   << "2 > 1";
    QTest::newRow("entity cut short stays") << "&lt"
                                            << "&lt";
}

void TestLabel::plainText() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    TOVLabel label;
    QCOMPARE(label.GetTextOnly(text), plain);
    label.SetCaption(text);
    QCOMPARE(label.GetActualText(), plain);
}

void TestLabel::textBlock_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("lineSpace");
    QTest::addColumn<QString>("widest"); // the line whose width the block takes
    QTest::addColumn<int>("lines");      // lines counted in the height
    QTest::newRow("three lines, line space 2") << "ab\nabcd\nc" << 2 << "abcd" << 3;
    QTest::newRow("break at the end opens no line") << "ab\r\n" << 5 << "ab" << 1;
    QTest::newRow("CR alone breaks") << "ab\rabc" << 0 << "abc" << 2;
    QTest::newRow("empty first line keeps its room") << "\nabc" << 1 << "abc" << 2;
    QTest::newRow("tags are not measured") << "<b></b>\n<u>a</u>" << 0 << "a" << 2;
    QTest::newRow("nothing") << "" << 3 << "" << 0;
}

void TestLabel::textBlock() {
    QFETCH(QString, caption);
    QFETCH(int, lineSpace);
    QFETCH(QString, widest);
    QFETCH(int, lines);
    TOVLabel label;
    // The height of a line in the test's font; 13 pixels here makes the three-line case
    // 43 pixels high.
    QFont font(TestFont());
    for (int px = 8; px < 20 && QFontMetrics(font).height() != 13; ++px)
        font.setPixelSize(px);
    if (QFontMetrics(font).height() != 13)
        QSKIP("no pixel size of the test font gives lines of 13 pixels");
    label.setFont(font);
    label.SetLineSpace(lineSpace);
    label.SetCaption(caption);

    const int height = lines == 0 ? 0 : 13 + (lines - 1) * (13 + lineSpace);
    const QRect block = label.CalcTextRect();
    QCOMPARE(block, QRect(0, 0, label.TextWidth(widest), height));
    QCOMPARE(label.CaptionWidth(), label.TextWidth(widest));
}

void TestLabel::autoSize() {
    QWidget parent;
    parent.resize(400, 200);
    auto *label = new TOVLabel(&parent);
    label->setFont(TestFont());
    QCOMPARE(label->Caption(), QString("OVLabel"));
    QCOMPARE(label->size(), label->CalcTextRect().size());

    label->SetCaption(u"<b>Wide</b> text\nline"_qs);
    const QSize block = label->CalcTextRect().size();
    QCOMPARE(label->size(), block);

    // The shadow's room is added whichever way it falls; line space changes the block.
    label->SetDropShadowOffsetX(-3);
    label->SetDropShadowOffsetY(2);
    QCOMPARE(label->size(), block);
    label->SetDropShadow(true);
    QCOMPARE(label->size(), block + QSize(3, 2));
    label->SetLineSpace(4);
    QCOMPARE(label->size(), block + QSize(3, 6));
    label->SetDropShadow(false);
    label->SetLineSpace(0);

    // A new font is measured again.
    QFont bigger = TestFont();
    bigger.setPixelSize(30);
    label->setFont(bigger);
    QVERIFY(label->width() > block.width());
    label->setFont(TestFont());
    QCOMPARE(label->size(), block);

    // Right-aligned: the right edge stays where it was.
    label->SetAlignment(Qt::AlignRight);
    label->move(300, 10);
    const int right = label->geometry().right();
    label->SetCaption(u"longer than before, much longer"_qs);
    QCOMPARE(label->geometry().right(), right);
    QVERIFY(label->x() < 300);

    // Without auto-size the bounds stay.
    label->SetAutoSize(false);
    const QRect bounds = label->geometry();
    label->SetCaption(u"x"_qs);
    QCOMPARE(label->geometry(), bounds);
}

void TestLabel::placement_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<TTextLayout>("layout");
    QTest::addColumn<QPoint>("shadow");  // offsets; (0, 0) for none
    QTest::addColumn<QString>("whereX"); // left, centre, right
    QTest::addColumn<QString>("whereY"); // top, centre, bottom
    QTest::newRow("left top") << int(Qt::AlignLeft) << TTextLayout::tlTop << QPoint() << "left"
                              << "top";
    QTest::newRow("centre centre")
        << int(Qt::AlignHCenter) << TTextLayout::tlCenter << QPoint() << "centre"
        << "centre";
    QTest::newRow("right bottom") << int(Qt::AlignRight) << TTextLayout::tlBottom << QPoint()
                                  << "right"
                                  << "bottom";
    QTest::newRow("shadow up left, top left")
        << int(Qt::AlignLeft) << TTextLayout::tlTop << QPoint(-3, -2) << "left"
        << "top";
    QTest::newRow("shadow down right, bottom right")
        << int(Qt::AlignRight) << TTextLayout::tlBottom << QPoint(3, 2) << "right"
        << "bottom";
}

void TestLabel::placement() {
    QFETCH(int, alignment);
    QFETCH(TTextLayout, layout);
    QFETCH(QPoint, shadow);
    QFETCH(QString, whereX);
    QFETCH(QString, whereY);
    const QColor shadowColor(0, 0, 0xff);
    // Where the ink of the word falls in a label of its own size, without a shadow.
    TOVLabel fitted;
    Prepare(fitted);
    fitted.SetCaption(u"Hi"_qs);
    const QRect inkFitted = Ink(Grab(fitted));
    const QSize block = fitted.size();

    TOVLabel label;
    Prepare(label);
    label.SetAutoSize(false);
    label.resize(200, 80);
    label.SetCaption(u"Hi"_qs);
    label.SetAlignment(Qt::Alignment(alignment));
    label.SetLayout(layout);
    if (!shadow.isNull()) {
        label.SetDropShadow(true);
        label.SetDropShadowOffsetX(shadow.x());
        label.SetDropShadowOffsetY(shadow.y());
        label.SetDropShadowColor(shadowColor);
    }
    const QImage image = Grab(label);

    // The text and its shadow both stay inside the label, the shadow's room kept free.
    const QSize room = label.size() - QSize(qAbs(shadow.x()), qAbs(shadow.y()));
    const int x = whereX == u"left"     ? 0
                  : whereX == u"centre" ? (room.width() - block.width()) / 2
                                        : room.width() - block.width();
    const int y = whereY == u"top"      ? 0
                  : whereY == u"centre" ? (room.height() - block.height()) / 2
                                        : room.height() - block.height();
    const QPoint origin(x + qMax(0, -shadow.x()), y + qMax(0, -shadow.y()));
    QImage text = image;
    for (int py = 0; py < text.height(); ++py)
        for (int px = 0; px < text.width(); ++px)
            if (text.pixelColor(px, py) != Qt::black)
                text.setPixelColor(px, py, Background);
    QCOMPARE(Ink(text), inkFitted.translated(origin));
    if (!shadow.isNull()) {
        QVERIFY(HasColor(image, shadowColor));
        QVERIFY(QRect(QPoint(), label.size()).contains(Ink(image)));
        QVERIFY(Ink(image).contains(inkFitted.translated(origin + shadow)));
    }
}

void TestLabel::disabledDrawsPlainTextEngraved() {
    TOVLabel label;
    Prepare(label);
    label.SetColor(QColor(0xc0, 0xc0, 0xc0)); // so the white highlight shows
    label.SetCaption(u"<cFF0000><b>H</b>&lt;i&gt;"_qs);
    label.setEnabled(false);
    label.SetAutoSize(false);
    label.resize(label.width() + 2, label.height() + 2);

    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(QColor(0xc0, 0xc0, 0xc0));
    {
        QPainter painter(&expected);
        painter.setFont(label.font());
        const int ascent = QFontMetrics(label.font()).ascent();
        painter.setPen(Qt::white);
        painter.drawText(1, 1 + ascent, u"H<i>"_qs);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawText(0, ascent, u"H<i>"_qs);
    }
    QCOMPARE(Grab(label), expected);
}

void TestLabel::languageFileSetsCaptionAndHint() {
    TTestDir dir;
    dir.Write(u"lang/test.lang"_qs, "\xEF\xBB\xBF"
                                    "OVSTR_FONTS=fonts\r\n"
                                    "[formTest]\r\n"
                                    "OVLabel.lFontCount=<b>3</b> fonts\r\n"
                                    "OVLabelHint.lFontCount=Fonts shown\r\n");
    QWidget form;
    auto *label = new TOVLabel(&form);
    label->setObjectName(u"lFontCount"_qs);
    TOVLangManager(u"test"_qs, dir.Path()).TranslateForm(u"formTest"_qs, &form);
    QCOMPARE(label->Caption(), QString("<b>3</b> fonts"));
    QCOMPARE(label->toolTip(), QString("Fonts shown"));
    QCOMPARE(label->size(), label->CalcTextRect().size());
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
