// Preview list benchmarks. Each figure is printed with a reference measured in the same
// run: a full repaint of a 1000 x 800 list of 12 installed faces, against Qt drawing the
// same faces through QFont; the same with anti-aliasing; a one-row scroll; a focus change
// and a mark, each painting the rows it changed; a row in a hostile face against one in
// an installed face; a scroll from top to bottom through 5000 fonts, counting the
// faces it opens; and, with 20,000 fonts listed, a change of size, style, colour or
// sample text, of an axis value or a feature switch painted (counting the rows drawn,
// against the rows visible) and a change of the sort order, with no row marked and with
// all of them. Colour fonts: a full
// repaint of twelve rows of colour emoji, against the twelve installed faces; and the
// colour glyph cache under a sweep through a thousand emoji, with the bytes it keeps
// against its bound and a warm row against a row drawn afresh.

#include "common/benchrecorder.h"
#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

QStringList InstalledFaces() {
    QStringList files;
    QDirIterator it(QStringLiteral("/usr/share/fonts/truetype"), {QStringLiteral("*.ttf")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

// Twelve different faces, registered and drawn once so their glyphs are cached.
struct TTwelve {
    TOVFontListView View;
    QStringList Files;
    explicit TTwelve(bool AntiAlias) {
        Files = InstalledFaces().mid(0, 12);
        View.resize(1000, 800);
        View.SetAntiAlias(AntiAlias);
        View.setAttribute(Qt::WA_DontShowOnScreen);
        View.show();
        View.Fonts().SetSortType(TOVFontSortType::fstNone);
        View.Fonts().BeginUpdate();
        for (const QString &f : std::as_const(Files))
            if (TOVFontInfo *r = View.Fonts().Add(f))
                r->LoadFont();
        View.Fonts().EndUpdate();
        View.repaint();
    }
};

void BM_FullRepaint(benchmark::State &State) {
    TTwelve t(false);
    for (auto _ : State)
        t.View.repaint();
    State.counters["rows"] = t.View.VisibleRows();
}

void BM_FullRepaintAntiAlias(benchmark::State &State) {
    TTwelve t(true);
    for (auto _ : State)
        t.View.repaint();
}

void BM_ScrollOneRow(benchmark::State &State) {
    TTwelve t(false);
    t.View.resize(1000, 700); // 12 fonts, fewer rows: the bar can scroll
    t.View.repaint();
    int top = 0;
    for (auto _ : State) {
        top = 1 - top;
        t.View.SetTopIndex(top);
        t.View.repaint();
    }
}

// The rows of the view's client area from First, Count of them, in widget coordinates.
QRect Rows(const TOVFontListView &View, int First, int Count) {
    const QRect client = View.contentsRect();
    return QRect(client.left(), client.top() + First * View.ItemHeight(), client.width(),
                 Count * View.ItemHeight());
}

// The current row moves between rows 3 and 4; the paint covers what changed.
void BM_FocusChangeRepaint(benchmark::State &State) {
    TTwelve t(false);
    int current = 3;
    for (auto _ : State) {
        current = 7 - current;
        t.View.SetItemIndex(current);
        t.View.repaint(Rows(t.View, 3, 2));
    }
}

// Row 5's mark is toggled; the paint covers that row.
void BM_MarkRepaint(benchmark::State &State) {
    TTwelve t(false);
    bool marked = false;
    for (auto _ : State) {
        marked = !marked;
        t.View.Select(5, marked, true);
        t.View.repaint(Rows(t.View, 5, 1));
    }
}

// The same faces, sizes and texts drawn through Qt's font machinery.
void BM_QtFontReference(benchmark::State &State) {
    TTwelve t(false);
    QList<QFont> fonts;
    for (const QString &f : std::as_const(t.Files)) {
        const int id = QFontDatabase::addApplicationFont(f);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        QFont font(families.value(0));
        font.setPixelSize(21);
        fonts << font;
    }
    QImage page(1000, 800, QImage::Format_RGB32);
    const int h = t.View.ItemHeight();
    for (auto _ : State) {
        page.fill(Qt::white);
        QPainter p(&page);
        for (int i = 0; i < fonts.size(); ++i) {
            p.setFont(fonts[i]);
            p.drawText(QRect(34, i * h + t.View.TitleHeight(), 960, h),
                       Qt::AlignLeft | Qt::AlignTop, TOVFontListView::DefaultText);
        }
    }
}

// The renderer alone drawing what BM_QtFontReference draws: the fair comparison.
void BM_RendererSamples(benchmark::State &State) {
    TTwelve t(false);
    QList<TOVFaceFont> fonts;
    for (const QString &f : std::as_const(t.Files)) {
        TOVFaceFont font;
        font.Face.FileName = f;
        font.PixelSize = 21;
        fonts << font;
    }
    QImage page(1000, 800, QImage::Format_RGB32);
    const int h = t.View.ItemHeight();
    TOVFaceRenderer &r = TOVFaceRenderer::Instance();
    for (auto _ : State) {
        page.fill(Qt::white);
        for (int i = 0; i < fonts.size(); ++i) {
            const QRect box(34, i * h + t.View.TitleHeight(), 960, h);
            r.DrawText(page, box, box.topLeft(), TOVFontListView::DefaultText, fonts[i],
                       qRgb(0, 0, 0));
        }
    }
}

// One preview row, 1000 x 100, at 72 pixels, drawn again and again: in an installed
// face, and in a legal but hostile one whose em of 16 units lies under outlines drawn
// for 1000 (each glyph thousands of pixels square, so only the part in the row is
// rasterised, on every repaint).
struct TRowFigures {
    double CacheMB = 0;
    double LargestGlyphKB = 0;
};
TRowFigures HostileFigures;

void DrawRows(benchmark::State &State, const TOVFaceFont &Font) {
    TOVFaceRenderer &r = TOVFaceRenderer::Instance();
    QImage row(1000, 100, QImage::Format_RGB32);
    const auto m = r.Metrics(Font);
    if (!m) {
        State.SkipWithError("the face cannot be opened");
        return;
    }
    const QPoint origin(0, 60 - m->Ascent); // the baseline 60 pixels down
    for (auto _ : State) {
        row.fill(Qt::white);
        r.DrawText(row, row.rect(), origin, TOVFontListView::DefaultText, Font, qRgb(0, 0, 0));
    }
}

void BM_RowAt72(benchmark::State &State) {
    TOVFaceFont font;
    font.Face.FileName = InstalledFaces().value(0);
    font.PixelSize = 72;
    DrawRows(State, font);
}

void BM_HostileRowAt72(benchmark::State &State) {
    QTemporaryDir dir;
    TSfntBuilder f = TSfntBuilder::Simple(QStringLiteral("Em16"));
    TTestOutlines em16;
    em16.UnitsPerEm = 16;
    f.Outlines = em16;
    TOVFaceFont font;
    font.Face.FileName = dir.filePath(QStringLiteral("em16.ttf"));
    QFile out(font.Face.FileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(f.Build()) <= 0) {
        State.SkipWithError("cannot write the fixture");
        return;
    }
    out.close();
    font.PixelSize = 72;
    TOVFaceRenderer &r = TOVFaceRenderer::Instance();
    r.CloseAll();
    DrawRows(State, font);
    HostileFigures.CacheMB = r.CacheBytes() / 1048576.0;
    HostileFigures.LargestGlyphKB = r.LargestGlyphImage() / 1024.0;
    State.counters["cache_MB"] = HostileFigures.CacheMB;
    State.counters["largest_glyph_KB"] = HostileFigures.LargestGlyphKB;
    r.CloseAll();
}

const QString Emoji = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
const QString EmojiSample = QStringLiteral(
    "😀😂🥰😎🤔🎉👍🏽❤️🐱🍕🚀🌈🇰🇷👨‍👩‍👧");

// Twelve emoji rows: links to the emoji font, each a face of its own path.
void BM_FullRepaintEmoji(benchmark::State &State) {
    if (!QFile::exists(Emoji)) {
        State.SkipWithError("fonts-noto-color-emoji is not installed");
        return;
    }
    QTemporaryDir dir;
    TOVFontListView view;
    view.resize(1000, 800);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.SetText(EmojiSample);
    view.Fonts().SetSortType(TOVFontSortType::fstNone);
    view.Fonts().BeginUpdate();
    for (int i = 0; i < 12; ++i) {
        const QString link = dir.filePath(QStringLiteral("emoji%1.ttf").arg(i));
        QFile::link(Emoji, link);
        if (TOVFontInfo *r = view.Fonts().Add(link))
            r->LoadFont();
    }
    view.Fonts().EndUpdate();
    view.repaint(); // faces opened, glyphs cached
    for (auto _ : State)
        view.repaint();
    State.counters["rows"] = view.VisibleRows();
}

struct TColorCacheFigures {
    double PeakMB = 0;
    double LimitMB = 0;
    int Glyphs = 0;
};
TColorCacheFigures ColorCacheFigures;

// A row of 40 emoji at 48 pixels, from the cache (0) or after a sweep through a thousand
// others has pushed it out (1).
void BM_EmojiRowColorCache(benchmark::State &State) {
    if (!QFile::exists(Emoji)) {
        State.SkipWithError("fonts-noto-color-emoji is not installed");
        return;
    }
    TOVFaceRenderer &r = TOVFaceRenderer::Instance();
    r.CloseAll();
    TOVFaceFont font;
    font.Face.FileName = Emoji;
    font.PixelSize = 48;
    QString row, sweep;
    for (char32_t c = 0x1F600; c < 0x1F628; ++c)
        row += QString::fromUcs4(&c, 1);
    // The pictographs and the supplemental symbols, none of them in the row.
    for (char32_t c = 0x1F300; c < 0x1FA00; c = c == 0x1F5FF ? 0x1F900 : c + 1)
        sweep += QString::fromUcs4(&c, 1);
    QImage page(40 * 64, 64, QImage::Format_RGB32);
    QImage wide(1024 * 64, 64, QImage::Format_RGB32);
    const auto draw = [&](QImage &Image, const QString &Text) {
        Image.fill(Qt::white);
        r.DrawText(Image, Image.rect(), QPoint(0, 0), Text, font, qRgb(0, 0, 0));
        ColorCacheFigures.PeakMB =
            std::max(ColorCacheFigures.PeakMB, r.ColorCacheBytes() / 1048576.0);
    };
    draw(page, row);
    const bool cold = State.range(0) == 1;
    for (auto _ : State) {
        if (cold) {
            State.PauseTiming();
            draw(wide, sweep);
            State.ResumeTiming();
        }
        draw(page, row);
    }
    ColorCacheFigures.LimitMB = r.ColorCacheLimit() / 1048576.0;
    ColorCacheFigures.Glyphs = int(sweep.size() / 2);
    r.CloseAll();
}

struct TScrollFigures {
    double MaxRepaintMs = 0;
    double PerNewRowUs = 0;
    quint64 Opened = 0;
    int MaxOpen = 0;
    int Rows = 0;
};
TScrollFigures ScrollFigures;

// 5000 fonts: links to the installed files, so each row is a face of its own path.
void BM_ScrollThrough5000(benchmark::State &State) {
    QTemporaryDir dir;
    const QStringList real = InstalledFaces();
    TOVFontList master;
    master.SetSortType(TOVFontSortType::fstNone);
    master.BeginUpdate();
    for (int i = 0; i < 5000; ++i) {
        const QString link = dir.filePath(QStringLiteral("f%1.ttf").arg(i, 4, 10, QChar(u'0')));
        QFile::link(real[i % real.size()], link);
        if (TOVFontInfo *r = master.Add(link)) {
            r->SetAutoUnload(true);
            r->LoadFont();
        }
    }
    master.EndUpdate();
    for (auto _ : State) {
        State.PauseTiming();
        TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
        renderer.CloseAll();
        TOVFontListView view;
        view.resize(1000, 800);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        view.Fonts().SetSortType(TOVFontSortType::fstNone);
        view.Fonts().AddFonts(master);
        const quint64 before = renderer.FacesOpened();
        State.ResumeTiming();
        double worst = 0;
        int maxOpen = 0;
        const auto start = std::chrono::steady_clock::now();
        const int last = view.Fonts().Count() - view.VisibleRows() + 1;
        for (int top = 0; top <= last; ++top) {
            const auto t0 = std::chrono::steady_clock::now();
            view.SetTopIndex(top);
            view.repaint();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            worst = std::max(worst, ms);
            maxOpen = std::max(maxOpen, renderer.OpenFaceCount());
        }
        const double total =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        ScrollFigures.MaxRepaintMs = worst;
        ScrollFigures.Opened = renderer.FacesOpened() - before;
        ScrollFigures.MaxOpen = maxOpen;
        ScrollFigures.Rows = view.Fonts().Count();
        ScrollFigures.PerNewRowUs = total / view.Fonts().Count();
        State.counters["faces_opened"] = double(ScrollFigures.Opened);
        State.counters["max_open"] = maxOpen;
        State.counters["worst_repaint_ms"] = worst;
    }
}

// 20,000 fonts: links to the installed files, each row a face of its own path, read
// once for every benchmark that lists them.
struct TTwentyThousand {
    QTemporaryDir Dir;
    TOVFontList Master;
    TTwentyThousand() {
        const QStringList real = InstalledFaces();
        Master.SetSortType(TOVFontSortType::fstNone);
        Master.BeginUpdate();
        for (int i = 0; i < 20000 && !real.isEmpty(); ++i) {
            const QString link = Dir.filePath(QStringLiteral("f%1.ttf").arg(i, 5, 10, QChar(u'0')));
            QFile::link(real[i % real.size()], link);
            Master.Add(link);
        }
        Master.EndUpdate();
    }
    static TTwentyThousand &Get() {
        static TTwentyThousand fonts;
        return fonts;
    }
};

// Counts the rows each paint draws.
class TCountingView : public TOVFontListView {
public:
    int Drawn = 0;

protected:
    void DrawItem(QImage &Canvas, int Index, bool EraseBackground, int Y) override {
        ++Drawn;
        TOVFontListView::DrawItem(Canvas, Index, EraseBackground, Y);
    }
};

// The view of the 20,000 fonts, 1000 x 800, its first page drawn once (faces open).
struct TBigList {
    TCountingView View;
    TBigList() {
        View.resize(1000, 800);
        View.setAttribute(Qt::WA_DontShowOnScreen);
        View.show();
        View.Fonts().SetSortType(TOVFontSortType::fstNone);
        View.Fonts().AddFonts(TTwentyThousand::Get().Master);
        View.SetTopIndex(5000); // mid-list: the rows above and below are many
        View.repaint();
    }
};

constexpr int ChangeKinds = 8;

struct TChangeFigures {
    double RowsDrawn[ChangeKinds] = {};
    int VisibleRows = 0;
    int Count = 0;
};
TChangeFigures ChangeFigures;

const char *const ChangeNames[ChangeKinds] = {"size",     "style", "colour",   "text",
                                              "new size", "axis",  "features", "new axis"};

// One change of what every row draws, then the paint it asks for. The first four
// alternate between two values (their glyphs cached after the first round); "new size"
// steps through 40 sizes from 20 to 59 points, none drawn in the 39 changes before, so
// its glyphs are rasterised afresh unless the cache still holds them. "axis" and
// "features" alternate the weight of every variable row between 300 and 700 and
// standard ligatures off and on (once the faces at both weights are open); "new axis"
// steps through 40 weights, each opening the variable rows' faces at it.
void BM_Change20000(benchmark::State &State) {
    const int kind = int(State.range(0));
    TBigList big;
    TOVFontListView &v = big.View;
    int round = 0;
    big.View.Drawn = 0;
    for (auto _ : State) {
        ++round;
        switch (kind) {
        case 0:
            v.SetFontSize(round % 2 ? 17 : 16);
            break;
        case 1:
            v.SetFontStyle(round % 2 ? TFontStyles(TFontStyle::fsBold) : TFontStyles());
            break;
        case 2:
            v.SetFontColor(round % 2 ? QColor(0x12, 0x34, 0x56) : QColor(Qt::black));
            break;
        case 3:
            v.SetText(round % 2 ? QStringLiteral("Sphinx of black quartz, judge my vow")
                                : TOVFontListView::DefaultText);
            break;
        case 4:
            v.SetFontSize(20 + round % 40);
            break;
        case 5: {
            TOVTypography t;
            t.SetAxis(OVTag("wght"), round % 2 ? 700 : 300);
            v.SetTypography(t);
            break;
        }
        case 6: {
            TOVTypography t;
            if (round % 2)
                t.SetFeature(OVTag("liga"), 0);
            v.SetTypography(t);
            break;
        }
        default: {
            TOVTypography t;
            t.SetAxis(OVTag("wght"), 100 + 20 * (round % 40));
            v.SetTypography(t);
            break;
        }
        }
        v.repaint();
    }
    ChangeFigures.RowsDrawn[kind] = double(big.View.Drawn) / double(State.iterations());
    if (kind == 0)
        ChangeFigures.VisibleRows = v.VisibleRows();
    ChangeFigures.Count = v.Fonts().Count();
    State.SetLabel(ChangeNames[kind]);
    State.counters["rows_drawn"] = ChangeFigures.RowsDrawn[kind];
    State.counters["visible_rows"] = v.VisibleRows();
}

// The sort order changes between name and size, and the list is painted; with every row
// marked, the marks follow their files to their new rows.
void BM_Sort20000(benchmark::State &State) {
    const bool marked = State.range(0) != 0;
    TBigList big;
    TOVFontListView &v = big.View;
    if (marked)
        v.SelectAll();
    bool bySize = false;
    for (auto _ : State) {
        bySize = !bySize;
        v.Fonts().SetSortType(bySize ? TOVFontSortType::fstSize : TOVFontSortType::fstName);
        v.repaint();
    }
    State.SetLabel(marked ? "all marked" : "none marked");
    State.counters["marked"] = double(v.Selection().size());
}

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FullRepaintAntiAlias)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FocusChangeRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MarkRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RendererSamples)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_QtFontReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RowAt72)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_HostileRowAt72)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FullRepaintEmoji)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EmojiRowColorCache)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);
// Each round sweeps a thousand emoji first (not timed).
BENCHMARK(BM_EmojiRowColorCache)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ScrollThrough5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Change20000)
    ->DenseRange(0, ChangeKinds - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(BM_Sort20000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const auto ms = [&](const char *Name) {
        return recorder.Time(Name);
    };
    const double full = ms("BM_FullRepaint/"), aa = ms("BM_FullRepaintAntiAlias"),
                 scroll = ms("BM_ScrollOneRow"), qt = ms("BM_QtFontReference"),
                 samples = ms("BM_RendererSamples"), focus = ms("BM_FocusChangeRepaint"),
                 mark = ms("BM_MarkRepaint");
    std::printf("\nFull repaint 1000x800, 12 faces: %.2f ms (goal 16 ms: %.2fx of the frame)\n",
                full, full / 16.0);
    std::printf("One-row scroll: %.2f ms (%.2fx of the frame)\n", scroll, scroll / 16.0);
    if (full > 0)
        std::printf("Focus change / full repaint: %.3f ms / %.2f ms = %.2fx; one mark: %.3f ms = "
                    "%.2fx\n",
                    focus, full, focus / full, mark, mark / full);
    if (full > 0)
        std::printf("Anti-aliased repaint / plain repaint: %.2fx (goal within 2x)\n", aa / full);
    if (qt > 0)
        std::printf("Renderer / Qt (QFont) drawing the same 12 samples: %.3f ms / %.3f ms = "
                    "%.2fx (goal at most 1x); whole list repaint / Qt samples: %.2fx\n",
                    samples, qt, samples / qt, full / qt);
    const double row72 = ms("BM_RowAt72"), hostile = ms("BM_HostileRowAt72");
    if (row72 > 0 && hostile > 0)
        std::printf("Row at 72 px in a face with an em of 16 units: %.2f ms, %.2fx the row in an "
                    "installed face (%.3f ms); caches %.1f MB (bound %.0f MB), largest glyph image "
                    "%.0f KB (the row is %.0f KB)\n",
                    hostile, hostile / row72, row72, HostileFigures.CacheMB,
                    TOVFaceRenderer::DefaultCacheLimit / 1048576.0, HostileFigures.LargestGlyphKB,
                    1000 * 100 / 1024.0);
    if (const double emoji = ms("BM_FullRepaintEmoji"); emoji > 0 && full > 0)
        std::printf("Full repaint 1000x800, 12 rows of colour emoji: %.2f ms (goal 16 ms: %.2fx of "
                    "the frame; %.2fx the 12 installed faces)\n",
                    emoji, emoji / 16.0, emoji / full);
    if (const double warm = ms("BM_EmojiRowColorCache/0"), cold = ms("BM_EmojiRowColorCache/1");
        warm > 0 && cold > 0)
        std::printf("Colour cache under a sweep through %d emoji at 48 px: at most %.2f MB kept "
                    "(bound %.2f MB); a row of 40 emoji %.3f ms from the cache, %.3f ms afresh "
                    "(%.1fx)\n",
                    ColorCacheFigures.Glyphs, ColorCacheFigures.PeakMB, ColorCacheFigures.LimitMB,
                    warm, cold, cold / warm);
    if (ScrollFigures.Rows > 0)
        std::printf("Scroll through %d fonts: %llu faces opened (one per row), at most %d open "
                    "(bound %d), %.1f us per newly visible row, worst repaint %.2f ms (goal 100 "
                    "ms)\n",
                    ScrollFigures.Rows, (unsigned long long)ScrollFigures.Opened,
                    ScrollFigures.MaxOpen, TOVFaceRenderer::DefaultOpenFaceLimit,
                    ScrollFigures.PerNewRowUs, ScrollFigures.MaxRepaintMs);
    if (ChangeFigures.Count > 0) {
        std::printf("With %d fonts listed, %d rows visible (goal: each change painted within "
                    "16 ms, only the visible rows drawn):\n",
                    ChangeFigures.Count, ChangeFigures.VisibleRows);
        for (int kind = 0; kind < ChangeKinds; ++kind) {
            const double t = ms(("BM_Change20000/" + std::to_string(kind)).c_str());
            std::printf("  %-8s %.2f ms (%.2fx of the frame), %.1f rows drawn per change\n",
                        ChangeNames[kind], t, t / 16.0, ChangeFigures.RowsDrawn[kind]);
        }
        const double none = ms("BM_Sort20000/0"), all = ms("BM_Sort20000/1");
        std::printf("  sort order changed and painted: %.2f ms with no mark, %.2f ms with all "
                    "%d marked (goal 50 ms: %.2fx, %.2fx)\n",
                    none, all, ChangeFigures.Count, none / 50.0, all / 50.0);
    }
    benchmark::Shutdown();
    return 0;
}
