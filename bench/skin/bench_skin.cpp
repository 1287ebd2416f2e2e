// The skin at start and at every resize, on the default skin the build draws.
//
// Goals: loading the skin (skin.xml, the header of every picture, the four bar pictures
// decoded) and reading every picture the window applies stay within 20 ms together at
// start, on a light palette and on a dark one (skin.xml read, then skin-dark.xml and its
// pictures); tiling the four bars of a window 1920 pixels wide stays well within one frame
// (16 ms). Reference: reading the bytes of every file of the light set (the I/O floor).
//
// Printed after the table: load / floor, load + apply in ms against the 20 ms goal, and
// the bars' tiling in ms against one frame.

#include "common/folderbytes.h"
#include "ui/ovskin.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <map>

namespace {

namespace X = OVSkinXml;

QString SkinFile() {
    return OVSkinFile(QStringLiteral(OV_PROGRAM_DIR));
}

void BM_ReadFilesFloor(benchmark::State &State) {
    const QDir folder = QFileInfo(SkinFile()).dir();
    QStringList names = folder.entryList(QDir::Files);
    // One set: the dark one's files are read instead of these, not besides.
    names.removeIf(
        [](const QString &Name) { return Name.contains(u"-dark") || Name == X::DarkFileName; });
    for (auto _ : State)
        benchmark::DoNotOptimize(OVReadFolderBytes(folder, names));
}
BENCHMARK(BM_ReadFilesFloor)->Unit(benchmark::kMillisecond);

// Arguments: the screen's ratio, and 1 for a dark palette.
void BM_LoadSkin(benchmark::State &State) {
    const qreal ratio = qreal(State.range(0));
    for (auto _ : State) {
        TOVSkin skin;
        benchmark::DoNotOptimize(OVLoadSkinFor(skin, SkinFile(), State.range(1), ratio).size());
    }
}
BENCHMARK(BM_LoadSkin)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// What ApplySkin reads besides: every picture not read at load, once.
void BM_LoadAndApplyPictures(benchmark::State &State) {
    const qreal ratio = qreal(State.range(0));
    for (auto _ : State) {
        TOVSkin skin;
        OVLoadSkinFor(skin, SkinFile(), State.range(1), ratio);
        qint64 pixels = 0;
        for (const TOVSkinElement &e : skin.Elements())
            if (e.Image.isNull() && e.HasPicture())
                pixels += e.Picture(ratio).sizeInBytes();
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_LoadAndApplyPictures)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The menu bar, tool bar, list bar and status bar of a window 1920 wide, tiled into the
// window's back store (here an image of the screen's format).
void BM_TileBars(benchmark::State &State) {
    const qreal ratio = qreal(State.range(0));
    TOVSkin skin;
    skin.LoadSkin(SkinFile(), ratio);
    QImage store(QSize(1920, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    store.setDevicePixelRatio(ratio);
    for (auto _ : State) {
        QPainter p(&store);
        int top = 0;
        for (QLatin1StringView name : {X::MainMenu, X::Toolbar, X::ListBar, X::StatusBar}) {
            const TOVSkinElement *e = skin.FindElement(name);
            OVTileBar(p, QRect(0, top, 1920, e->Height), e->Image);
            top += e->Height;
        }
    }
}
BENCHMARK(BM_TileBars)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The run's mean times in milliseconds, by benchmark name.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Ms;
    void ReportRuns(const std::vector<Run> &Runs) override {
        for (const Run &r : Runs)
            if (r.run_type == Run::RT_Iteration)
                Ms[r.benchmark_name()] = r.GetAdjustedRealTime(); // in the unit asked, ms
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto get = [&](const char *Name) {
        const auto it = reporter.Ms.find(Name);
        return it == reporter.Ms.end() ? -1.0 : it->second;
    };
    const double floor = get("BM_ReadFilesFloor");
    for (const char *ratio : {"1", "2"})
        for (const char *dark : {"0", "1"}) {
            const std::string suffix = std::string("/") + ratio + "/" + dark;
            const double load = get(("BM_LoadSkin" + suffix).c_str());
            const double apply = get(("BM_LoadAndApplyPictures" + suffix).c_str());
            const double tile = get((std::string("BM_TileBars/") + ratio).c_str());
            if (load < 0)
                continue;
            std::printf("ratio %s, %s palette: load %.2f ms = %.1f x floor; load and apply "
                        "%.2f ms (goal <= 20); tiling 4 bars of 1920 %.3f ms (goal well below "
                        "16)\n",
                        ratio, *dark == '1' ? "dark" : "light", load,
                        floor > 0 ? load / floor : 0.0, apply, tile);
        }
    benchmark::Shutdown();
    return 0;
}
