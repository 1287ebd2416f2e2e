// Font tools benchmarks, each printed with a reference from the same run:
// - the character map of the largest CJK face on the machine: opening it (glyph set,
//   grid, block list) and its first paint from a cold face, against the same for DejaVu
//   Sans; then one page scrolled down, against the one-frame budget of 16 ms;
// - the print preview of 3,000 fonts: the layout and the first page (its faces opened),
//   against 30 fonts;
// - the print verb writing the catalogue of 1,000 fonts as a PDF, against loading the
//   same 1,000 fonts alone (what any command on them costs).

#include "app/cli/folderfonts.h"
#include "app/cli/printcommand.h"
#include "common/benchrecorder.h"
#include "fontlib/ovfontlist.h"
#include "tools/chargrid.h"
#include "tools/formcharmap.h"
#include "tools/formprint.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point Start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// Every face of the installed font files (each member of a collection).
QList<TOVToolFont> InstalledFaces() {
    static const QList<TOVToolFont> faces = [] {
        QList<TOVToolFont> list;
        TOVFontList fonts;
        fonts.SetSortType(TOVFontSortType::fstNone);
        QStringList files;
        QDirIterator it(QStringLiteral("/usr/share/fonts"),
                        {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        std::sort(files.begin(), files.end());
        for (const QString &f : std::as_const(files)) {
            try {
                fonts.Add(f);
            } catch (const EOVFontError &) {
            }
        }
        for (int i = 0; i < fonts.Count(); ++i)
            list << OVToolFont(*fonts[i]);
        return list;
    }();
    return faces;
}

struct TCjk {
    TOVToolFont Font;
    quint32 Chars = 0;
};

// The installed face with the most characters.
const TCjk &LargestFace() {
    static const TCjk largest = [] {
        TCjk best;
        for (const TOVToolFont &f : InstalledFaces()) {
            const auto set = TOVFaceRenderer::Instance().GlyphSet(f.Face);
            if (set && set->GlyphsSupported > best.Chars)
                best = {f, set->GlyphsSupported};
        }
        return best;
    }();
    return largest;
}

TOVToolFont SansFace() {
    for (const TOVToolFont &f : InstalledFaces())
        if (f.FileName.endsWith(u"/DejaVuSans.ttf"))
            return f;
    return InstalledFaces().value(0);
}

struct TCharMapFigures {
    QString Name;
    quint32 Chars = 0;
    double PageScrollMs = 0;
};
TCharMapFigures CharMapFigures;

// Opening the window on a face not open yet, and its first paint.
void OpenAndPaint(benchmark::State &State, const TOVToolFont &Font) {
    for (auto _ : State) {
        State.PauseTiming();
        TOVFaceRenderer::Instance().CloseAll();
        State.ResumeTiming();
        TfCharMap form;
        QString reason;
        form.ShowCharMap(Font, reason);
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        form.sgCharMap->viewport()->repaint();
        benchmark::DoNotOptimize(form.sgCharMap->CellsPainted());
        State.PauseTiming();
        // The window's own teardown is not part of opening it.
        form.hide();
        State.ResumeTiming();
    }
}

void BM_CharMap_LargestFace(benchmark::State &State) {
    const TCjk &cjk = LargestFace();
    if (cjk.Chars == 0) {
        State.SkipWithError("no installed face");
        return;
    }
    OpenAndPaint(State, cjk.Font);
    State.counters["chars"] = cjk.Chars;
    CharMapFigures.Name = cjk.Font.Name;
    CharMapFigures.Chars = cjk.Chars;
}

void BM_CharMap_DejaVuSans(benchmark::State &State) {
    OpenAndPaint(State, SansFace());
}

// One page down through the largest face, its faces and glyphs warm or not.
void BM_CharMap_PageDown(benchmark::State &State) {
    TfCharMap form;
    QString reason;
    form.ShowCharMap(LargestFace().Font, reason);
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    TOVCharGrid &grid = *form.sgCharMap;
    const int page = std::max(1, grid.viewport()->height() / grid.RowHeight());
    int row = 0;
    double worst = 0;
    for (auto _ : State) {
        row = row + page < grid.Rows() ? row + page : 0;
        const auto t0 = TClock::now();
        grid.SetCurrent(0, row);
        grid.viewport()->repaint();
        worst = std::max(worst, MsSince(t0));
    }
    State.counters["worst_ms"] = worst;
    CharMapFigures.PageScrollMs = worst;
}

// The fonts to print: the installed faces over and over, Count in all.
QList<TOVToolFont> Repeated(int Count) {
    const QList<TOVToolFont> faces = InstalledFaces();
    QList<TOVToolFont> list;
    for (int i = 0; i < Count && !faces.isEmpty(); ++i)
        list << faces[i % faces.size()];
    return list;
}

void Preview(benchmark::State &State, int Count) {
    const QList<TOVToolFont> fonts = Repeated(Count);
    for (auto _ : State) {
        State.PauseTiming();
        // The first page opens its faces, as it does when the dialog comes up.
        TOVFaceRenderer::Instance().CloseAll();
        State.ResumeTiming();
        TfPrint dialog;
        dialog.Setup(fonts, TOVPrintSettings{}, QStringLiteral("The quick brown fox"), 1,
                     QStringLiteral("16"));
        benchmark::DoNotOptimize(dialog.PreviewLayout().PageCount);
        State.counters["pages"] = dialog.PreviewLayout().PageCount;
    }
}

void BM_PrintPreview_3000(benchmark::State &State) {
    Preview(State, 3000);
}
void BM_PrintPreview_30(benchmark::State &State) {
    Preview(State, 30);
}

// 1,000 font files: links to the installed ones, each a path of its own.
const QString &ThousandFolder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        QStringList files;
        QDirIterator it(QStringLiteral("/usr/share/fonts/truetype"), {QStringLiteral("*.ttf")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        std::sort(files.begin(), files.end());
        for (int i = 0; i < 1000 && !files.isEmpty(); ++i)
            QFile::link(files[i % files.size()],
                        dir.filePath(QStringLiteral("f%1.ttf").arg(i, 4, 10, QChar(u'0'))));
        return true;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

void BM_PrintVerb_1000(benchmark::State &State) {
    const QString folder = ThousandFolder();
    QTemporaryDir out;
    QString sink;
    QTextStream stream(&sink);
    for (auto _ : State) {
        State.PauseTiming();
        TOVFaceRenderer::Instance().CloseAll();
        State.ResumeTiming();
        const int status = OVRunPrintCommand(
            {QStringLiteral("--pdf"), out.filePath(QStringLiteral("c.pdf")), folder}, stream,
            stream);
        if (status != 0)
            State.SkipWithError(qPrintable(sink));
    }
    State.counters["fonts"] = 1000;
    State.counters["pdf_MB"] = QFileInfo(out.filePath(QStringLiteral("c.pdf"))).size() / 1048576.0;
}

void BM_Reference_Load1000(benchmark::State &State) {
    const QString folder = ThousandFolder();
    QString sink;
    QTextStream stream(&sink);
    for (auto _ : State) {
        TOVFontList master;
        master.SetSortType(TOVFontSortType::fstName);
        OVAddFolderFonts({folder}, master, QStringLiteral("bench"), stream);
        benchmark::DoNotOptimize(master.Count());
    }
}

BENCHMARK(BM_CharMap_LargestFace)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CharMap_DejaVuSans)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CharMap_PageDown)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PrintPreview_3000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PrintPreview_30)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PrintVerb_1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reference_Load1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TOVLangManager language(QStringLiteral("english"));
    OFLang = &language;
    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const auto ms = [&](const char *Name) {
        return recorder.Time(Name);
    };
    const double cjk = ms("BM_CharMap_LargestFace"), sans = ms("BM_CharMap_DejaVuSans"),
                 p3000 = ms("BM_PrintPreview_3000"), p30 = ms("BM_PrintPreview_30"),
                 verb = ms("BM_PrintVerb_1000"), load = ms("BM_Reference_Load1000");
    if (cjk > 0)
        std::printf("\nCharacter map of %s (%u characters): open and first paint %.1f ms (goal "
                    "200 ms: %.2fx); DejaVu Sans %.1f ms, so %.2fx; worst page down %.2f ms "
                    "(frame 16 ms: %.2fx)\n",
                    qPrintable(CharMapFigures.Name), CharMapFigures.Chars, cjk, cjk / 200.0, sans,
                    sans > 0 ? cjk / sans : 0.0, CharMapFigures.PageScrollMs,
                    CharMapFigures.PageScrollMs / 16.0);
    if (p30 > 0)
        std::printf("Print preview, layout and first page: 3,000 fonts %.1f ms, 30 fonts %.1f ms "
                    "= %.2fx\n",
                    p3000, p30, p3000 / p30);
    if (load > 0)
        std::printf("Print verb, PDF of 1,000 fonts: %.0f ms (%.2f ms per font); loading the "
                    "same fonts alone %.0f ms, so %.2fx\n",
                    verb, verb / 1000, load, verb / load);
    OFLang = nullptr;
    benchmark::Shutdown();
    return 0;
}
