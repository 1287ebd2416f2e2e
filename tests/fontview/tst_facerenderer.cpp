// Each row draws its own face: the right member of a collection (of a WOFF2 one too), a
// copy of a font that
// claims the names of an installed one, a Type 1 font through its outline file. A face
// that cannot be opened says so in its row. The open set stays within its bound.

#include "fontview/ovfontlistview.h"
#include "support/sfntedit.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/webfontwriter.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

const QString Cjk = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
const QString Sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString Serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
const QString Inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
const QString Type1 = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusRoman-Regular.pfb");

// The sample band of a row: right of the check column, below the title band.
QImage SampleOf(TOVFontListView &View, int Row) {
    const QImage page = View.RenderClient();
    const int y = (Row - View.TopIndex()) * View.ItemHeight() + View.TitleHeight();
    return page.copy(TOVFontListView::CheckAreaWidth + 10, y, View.ItemWidth() - 40,
                     View.SampleHeight());
}

int InkPixels(const QImage &Image) {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += qGray(Image.pixel(x, y)) < 128;
    return n;
}

std::unique_ptr<TOVFontListView> MakeView() {
    auto view = std::make_unique<TOVFontListView>();
    view->SetBorderStyle(TFormBorderStyle::bsNone);
    view->resize(700, 500);
    view->SetFontSize(28);
    view->show();
    view->Fonts().SetSortType(TOVFontSortType::fstNone);
    return view;
}

} // namespace

class TestFaceRenderer : public QObject {
    Q_OBJECT

private slots:
    void collectionMembersDrawTheirOwnGlyphs();
    void webCollectionMembersDrawTheirOwnGlyphs();
    void renamedCopyDrawsItsOwnGlyphs();
    void type1DrawsThroughItsOutlineFile();
    void unopenableFaceIsMarkedAndFailed();
    void openSetStaysBounded();
    void outlinesAndStyles();
    void instanceRowsDrawAtTheirWeight();
};

void TestFaceRenderer::collectionMembersDrawTheirOwnGlyphs() {
    if (!QFile::exists(Cjk))
        QSKIP("fonts-noto-cjk is not installed");
    auto view = MakeView();
    // Han characters whose Japanese and Korean forms differ.
    view->SetText(QStringLiteral("直骨令述"));
    view->Fonts().AddTTC(Cjk);
    const int jp = view->Fonts().IndexOf(QStringLiteral("Noto Sans CJK JP"));
    const int kr = view->Fonts().IndexOf(QStringLiteral("Noto Sans CJK KR"));
    QVERIFY(jp >= 0 && kr >= 0);
    view->SetItemIndex(4); // neither row shaded as the current one
    QVERIFY(view->ItemIndex() != jp && view->ItemIndex() != kr);
    const QImage a = SampleOf(*view, jp);
    const QImage b = SampleOf(*view, kr);
    QVERIFY(InkPixels(a) > 100);
    QVERIFY(InkPixels(b) > 100);
    QVERIFY(a != b);
    // And a member drawn again draws the same pixels.
    QCOMPARE(SampleOf(*view, jp), a);
}

// A WOFF2 collection's member offsets lie in its decoded image, not in the file: each
// row still draws its own member, as the same font outside the collection draws.
void TestFaceRenderer::webCollectionMembersDrawTheirOwnGlyphs() {
    TTestDir dir;
    const auto font = [](const char *Name, qint16 XMin, qint16 XMax) {
        TSfntBuilder f = TSfntBuilder::Simple(QString::fromLatin1(Name));
        f.Outlines = TTestOutlines{};
        f.Outlines->XMin = XMin;
        f.Outlines->XMax = XMax;
        return f.Build();
    };
    const QByteArray wide = font("Web Wide", 50, 550);
    const QByteArray narrow = font("Web Narrow", 250, 330);
    auto view = MakeView();
    view->SetText(QStringLiteral("HHH"));
    view->Fonts().Add(
        dir.Write(QStringLiteral("pair.woff2"), BuildWoff2Collection({wide, narrow})));
    view->Fonts().Add(dir.Write(QStringLiteral("narrow.ttf"), narrow));
    view->Fonts().Add(dir.Write(QStringLiteral("other.ttf"), font("Other", 0, 600)));
    QCOMPARE(view->Fonts().Count(), 4);
    QCOMPARE(view->Fonts()[1]->GetName(), QStringLiteral("Web Narrow"));
    view->SetItemIndex(3); // none of the compared rows shaded as the current one
    const QImage first = SampleOf(*view, 0);
    const QImage second = SampleOf(*view, 1);
    QVERIFY(InkPixels(second) > 100);
    QVERIFY2(InkPixels(first) > 3 * InkPixels(second),
             qPrintable(QStringLiteral("%1 %2").arg(InkPixels(first)).arg(InkPixels(second))));
    QCOMPARE(second, SampleOf(*view, 2));
    QVERIFY(view->FailedFiles().isEmpty());
}

void TestFaceRenderer::renamedCopyDrawsItsOwnGlyphs() {
    if (!QFile::exists(Sans) || !QFile::exists(Serif))
        QSKIP("fonts-dejavu-core is not installed");
    TTestDir dir;
    QFile serif(Serif);
    QVERIFY(serif.open(QIODevice::ReadOnly));
    // A serif face that claims to be the installed DejaVu Sans.
    const QString impostor =
        dir.Write(QStringLiteral("impostor.ttf"),
                  RenameSfnt(serif.readAll(), QStringLiteral("DejaVu Sans"), QStringLiteral("Book"),
                             QStringLiteral("DejaVu Sans")));
    auto view = MakeView();
    view->SetText(QStringLiteral("Rag Wg"));
    view->Fonts().Add(impostor);
    view->Fonts().Add(Sans);
    view->Fonts().Add(Serif);
    view->Fonts().Add(Sans);
    view->SetItemIndex(3); // none of the compared rows shaded as the current one
    QCOMPARE(view->Fonts()[0]->GetName(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(view->Fonts()[1]->GetName(), QStringLiteral("DejaVu Sans"));
    const QImage copy = SampleOf(*view, 0);
    QVERIFY(InkPixels(copy) > 100);
    QVERIFY(copy != SampleOf(*view, 1)); // not the installed face of that name
    QCOMPARE(copy, SampleOf(*view, 2));  // but the serif glyphs it holds
}

void TestFaceRenderer::type1DrawsThroughItsOutlineFile() {
    if (!QFile::exists(Type1))
        QSKIP("the URW Type 1 fonts are not installed");
    TTestDir dir;
    TPfmFields fields;
    fields.FaceName = "Nimbus Roman";
    dir.Write(QStringLiteral("nimbus.pfm"), BuildPfm(fields));
    QVERIFY(!dir.Copy(Type1, QStringLiteral("nimbus.pfb")).isEmpty());
    auto view = MakeView();
    view->SetText(QStringLiteral("Hamburgefonts"));
    QVERIFY(view->Fonts().Add(dir.Path(QStringLiteral("nimbus.pfm"))));
    QVERIFY(InkPixels(SampleOf(*view, 0)) > 100);
    QVERIFY(view->FailedFiles().isEmpty());
}

void TestFaceRenderer::unopenableFaceIsMarkedAndFailed() {
    TTestDir dir;
    // Names and a character map the reader accepts, but no outlines to draw.
    const QString broken = dir.Write(QStringLiteral("broken.ttf"),
                                     TSfntBuilder::Simple(QStringLiteral("Broken")).Build());
    auto view = MakeView();
    QStringList reported;
    view->OnFaceFailed = [&](TOVFontListView *, const QString &File) {
        reported << File;
    };
    auto *record = view->Fonts().Add(broken);
    QVERIFY(record);
    record->SetLoaded(true);
    const QImage page = view->RenderClient();
    QCOMPARE(view->FailedFiles(), QStringList{broken});
    QCOMPARE(reported, QStringList{broken});
    QVERIFY(!record->Loaded());
    // The row says so in red rather than showing some other font.
    int red = 0;
    for (int y = view->TitleHeight(); y < view->ItemHeight(); ++y)
        for (int x = 0; x < view->ItemWidth(); ++x) {
            const QColor c = page.pixel(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    QVERIFY(red > 10);
    view->RenderClient(); // drawing again reports nothing new
    QCOMPARE(reported.size(), 1);
}

void TestFaceRenderer::openSetStaysBounded() {
    if (!QFile::exists(Cjk))
        QSKIP("fonts-noto-cjk is not installed");
    TOVFaceRenderer &r = TOVFaceRenderer::Instance();
    r.CloseAll();
    r.SetOpenFaceLimit(3);
    const quint32 offsets[] = {52, 320, 588, 856, 1124};
    QImage img(50, 50, QImage::Format_RGB32);
    for (quint32 off : offsets) {
        TOVFaceFont f;
        f.Face.FileName = Cjk;
        f.Face.Offset = off;
        QVERIFY(r.DrawText(img, img.rect(), QPoint(0, 0), QStringLiteral("字"), f, 0));
        QVERIFY(r.OpenFaceCount() <= 3);
    }
    TOVFaceId first{Cjk, QString(), 52};
    TOVFaceId last{Cjk, QString(), 1124};
    QVERIFY(!r.IsOpen(first)); // least recently drawn went first
    QVERIFY(r.IsOpen(last));
    TOVFaceId bad{Cjk, QString(), 53};
    QVERIFY(!r.Metrics({bad, 16, {}, true}));
    QVERIFY(!r.FailureReason(bad).isEmpty());
    r.SetOpenFaceLimit(TOVFaceRenderer::DefaultOpenFaceLimit);
}

void TestFaceRenderer::outlinesAndStyles() {
    if (!QFile::exists(Sans))
        QSKIP("fonts-dejavu-core is not installed");
    TOVFaceRenderer &r = TOVFaceRenderer::Instance();
    TOVFaceFont f;
    f.Face.FileName = Sans;
    f.PixelSize = 40;
    const auto path = r.TextPath(QStringLiteral("Ag"), f, QPointF(0, 0));
    QVERIFY(path && !path->isEmpty());
    const auto m = r.Metrics(f);
    QVERIFY(m);
    QVERIFY(path->boundingRect().bottom() <= m->Height() + 1);

    auto ink = [&](TFontStyles Style) {
        TOVFaceFont s = f;
        s.Style = Style;
        QImage img(200, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        r.DrawText(img, img.rect(), QPoint(0, 0), QStringLiteral("lll"), s, qRgb(0, 0, 0));
        return img;
    };
    const QImage plain = ink({});
    QVERIFY(InkPixels(ink(TFontStyle::fsBold)) > InkPixels(plain) * 1.2); // synthesised
    // Underline: a row of ink below the baseline where the plain text has none.
    const QImage under = ink(TFontStyle::fsUnderline);
    const int below = m->Ascent + 2;
    int plainRow = 0, underRow = 0;
    for (int y = below; y < std::min(60, m->Height()); ++y) {
        int a = 0, b = 0;
        for (int x = 0; x < 40; ++x) {
            a += qGray(plain.pixel(x, y)) < 128;
            b += qGray(under.pixel(x, y)) < 128;
        }
        plainRow = std::max(plainRow, a);
        underRow = std::max(underRow, b);
    }
    QCOMPARE(plainRow, 0);
    QVERIFY(underRow > 30);
}

// A variable font's rows: each named instance drawn at its own weight.
void TestFaceRenderer::instanceRowsDrawAtTheirWeight() {
    if (!QFile::exists(Inter))
        QSKIP("fonts-inter-variable is not installed");
    auto view = MakeView();
    view->Fonts().Add(Inter);
    const int thin = view->Fonts().IndexOf(QStringLiteral("Inter Thin"));
    const int black = view->Fonts().IndexOf(QStringLiteral("Inter Black"));
    QVERIFY(thin >= 0 && black >= 0);
    view->SetItemIndex(4); // neither row shaded as the current one
    QVERIFY(view->ItemIndex() != thin && view->ItemIndex() != black);
    // Each row scrolled into view.
    view->SetTopIndex(thin);
    const QImage light = SampleOf(*view, thin);
    view->SetTopIndex(black);
    QVERIFY(black >= view->TopIndex() && black < view->TopIndex() + view->VisibleRows());
    const QImage heavy = SampleOf(*view, black);
    QVERIFY(InkPixels(light) > 100);
    QVERIFY2(InkPixels(heavy) > 2 * InkPixels(light),
             qPrintable(QStringLiteral("%1 %2").arg(InkPixels(heavy)).arg(InkPixels(light))));
}

QTEST_MAIN(TestFaceRenderer)
#include "tst_facerenderer.moc"
