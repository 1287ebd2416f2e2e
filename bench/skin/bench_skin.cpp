// The skin at start and at every resize, on the default skin the build draws.
//
// Goals: loading the skin (skin.xml, the header of every picture, the four bar pictures
// decoded) and reading every picture the window applies stay within 20 ms together at
// start; tiling the four bars of a window 1920 pixels wide stays well within one frame
// (16 ms). Reference: reading the bytes of every file of the skin folder (the I/O floor).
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
    const QDir Folder = QFileInfo(SkinFile()).dir();
    const QStringList Names = Folder.entryList(QDir::Files);
    for (auto _ : State)
        benchmark::DoNotOptimize(OVReadFolderBytes(Folder, Names));
}
BENCHMARK(BM_ReadFilesFloor)->Unit(benchmark::kMillisecond);

void BM_LoadSkin(benchmark::State &State) {
    const qreal Ratio = qreal(State.range(0));
    for (auto _ : State) {
        TOVSkin Skin;
        benchmark::DoNotOptimize(Skin.LoadSkin(SkinFile(), Ratio).size());
    }
}
BENCHMARK(BM_LoadSkin)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What ApplySkin reads besides: every picture not read at load, once.
void BM_LoadAndApplyPictures(benchmark::State &State) {
    const qreal Ratio = qreal(State.range(0));
    for (auto _ : State) {
        TOVSkin Skin;
        Skin.LoadSkin(SkinFile(), Ratio);
        qint64 Pixels = 0;
        for (const TOVSkinElement &E : Skin.Elements())
            if (E.Image.isNull() && E.HasPicture())
                Pixels += E.Picture(Ratio).sizeInBytes();
        benchmark::DoNotOptimize(Pixels);
    }
}
BENCHMARK(BM_LoadAndApplyPictures)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The menu bar, tool bar, list bar and status bar of a window 1920 wide, tiled into the
// window's back store (here an image of the screen's format).
void BM_TileBars(benchmark::State &State) {
    const qreal Ratio = qreal(State.range(0));
    TOVSkin Skin;
    Skin.LoadSkin(SkinFile(), Ratio);
    QImage Store(QSize(1920, 200) * Ratio, QImage::Format_ARGB32_Premultiplied);
    Store.setDevicePixelRatio(Ratio);
    for (auto _ : State) {
        QPainter P(&Store);
        int Top = 0;
        for (QLatin1StringView Name : {X::MainMenu, X::Toolbar, X::ListBar, X::StatusBar}) {
            const TOVSkinElement *E = Skin.FindElement(Name);
            OVTileBar(P, QRect(0, Top, 1920, E->Height), E->Image);
            Top += E->Height;
        }
    }
}
BENCHMARK(BM_TileBars)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The run's mean times in milliseconds, by benchmark name.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Ms;
    void ReportRuns(const std::vector<Run> &Runs) override {
        for (const Run &R : Runs)
            if (R.run_type == Run::RT_Iteration)
                Ms[R.benchmark_name()] = R.GetAdjustedRealTime(); // in the unit asked, ms
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    const auto Get = [&](const char *Name) {
        const auto It = Reporter.Ms.find(Name);
        return It == Reporter.Ms.end() ? -1.0 : It->second;
    };
    const double Floor = Get("BM_ReadFilesFloor");
    for (const char *Ratio : {"1", "2"}) {
        const std::string Suffix = std::string("/") + Ratio;
        const double Load = Get(("BM_LoadSkin" + Suffix).c_str());
        const double Apply = Get(("BM_LoadAndApplyPictures" + Suffix).c_str());
        const double Tile = Get(("BM_TileBars" + Suffix).c_str());
        if (Load < 0)
            continue;
        std::printf("ratio %s: load %.2f ms = %.1f x floor; load and apply %.2f ms (goal <= 20); "
                    "tiling 4 bars of 1920 %.3f ms (goal well below 16)\n",
                    Ratio, Load, Floor > 0 ? Load / Floor : 0.0, Apply, Tile);
    }
    benchmark::Shutdown();
    return 0;
}
