// The tag bar with a large item shown: 20,000 fonts carrying 2,000 distinct tags (two
// each). Building the bar (RebuildTagBar, which lays it out) and filtering the list by
// two pressed tags (ApplyFilter) each run on every showing and every click, so each must
// stay within 30 ms; beside them the floors they cannot go below: splitting every tags
// text alone, and testing every record against the filter without copying any.
//
// Figures printed per run: ms of each and its ratio to its floor; also the more-tags
// menu made for the 1,990 or so tags without a button (when it opens) and a layout alone
// (at every resize of the bar).

#include "app/fill/ovfontfilter.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/windowparts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <memory>

namespace {

constexpr int FontCount = 20000;
constexpr int TagCount = 2000;

TSandbox *gSandbox = nullptr;
QString gProgram;
QString gFonts;
std::unique_ptr<TfMain> gMain;
double gSplitMs = 0;
double gPassesMs = 0;

QString TagName(int I) {
    return QStringLiteral("tag %1").arg(I % TagCount, 4, 10, QLatin1Char('0'));
}

// The window shows a group holding the 20,000 fonts; made once, the fill is not measured.
TfMain &Window() {
    if (gMain)
        return *gMain;
    gMain = std::make_unique<TfMain>(gProgram);
    Pane(*gMain)->OnChange = nullptr;
    gMain->resize(1200, 800);
    gMain->show();
    LibraryOf(*gMain)->AddGroup(QStringLiteral("Bench"));
    LibraryOf(*gMain)->AddFolder(QStringLiteral("Bench"), gFonts);
    OVRebuildLibraryPane(*Pane(*gMain), *LibraryOf(*gMain),
                         [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
    TOVTreePanelItems &items = Pane(*gMain)->GetSections(0)->Items();
    Pane(*gMain)->SetFocusedItem(items.Items(items.IndexOfCaption(QStringLiteral("Bench"))));
    gMain->ShowLibraryItem();
    QCoreApplication::processEvents();
    return *gMain;
}

// The mean time of Run over the runs, in ms, with the counters every figure carries.
template <class Work> double Measure(benchmark::State &State, Work Run, double Floor = 0) {
    double totalMs = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        Run();
        totalMs += clock.nsecsElapsed() / 1e6;
    }
    const double ms = totalMs / double(State.iterations());
    State.counters["fonts"] = FillOf(Window()).MasterFonts().Count();
    State.counters["ms"] = ms;
    if (Floor > 0)
        State.counters["x_floor"] = ms / Floor;
    return ms;
}

void BM_SplitTagsAlone(benchmark::State &State) {
    TOVFontList &master = FillOf(Window()).MasterFonts();
    gSplitMs = Measure(State, [&] {
        qsizetype tags = 0;
        for (int i = 0; i < master.Count(); ++i)
            tags += OVSplitTags(master[i]->Tags()).size();
        benchmark::DoNotOptimize(tags);
    });
}

void BM_RebuildTagBar(benchmark::State &State) {
    TfMain &main = Window();
    Measure(
        State, [&] { Part<TOVTagBarPart>(main).RebuildTagBar(); },
        gSplitMs); // lays the bar out too
    State.counters["tags"] = double(Part<TOVTagBarPart>(main).TagButtons().size());
}

void BM_LayoutTagBar(benchmark::State &State) {
    TfMain &main = Window();
    Part<TOVTagBarPart>(main).RebuildTagBar();
    // A bar 300 pixels narrower and back: buttons go, then come again (two layouts a run).
    Measure(State, [&] {
        Child<TOVPngButton>(main, "btnMoreTags")
            ->move(Child<TOVPngButton>(main, "btnMoreTags")->x() - 300,
                   Child<TOVPngButton>(main, "btnMoreTags")->y());
        Part<TOVTagBarPart>(main).LayoutTagBar();
        Child<TOVPngButton>(main, "btnMoreTags")
            ->move(Child<TOVPngButton>(main, "btnMoreTags")->x() + 300,
                   Child<TOVPngButton>(main, "btnMoreTags")->y());
        Part<TOVTagBarPart>(main).LayoutTagBar();
    });
}

void BM_MoreTagsMenu(benchmark::State &State) {
    TfMain &main = Window();
    Part<TOVTagBarPart>(main).RebuildTagBar();
    Measure(State, [&] { emit Child<QMenu>(main, "pmMoreTags")->aboutToShow(); });
    State.counters["items"] = double(Child<QMenu>(main, "pmMoreTags")->actions().size());
}

const QStringList PressedTags = {TagName(17), TagName(1234)};

void BM_FilterPassesAlone(benchmark::State &State) {
    TOVFontList &master = FillOf(Window()).MasterFonts();
    const TOVFontFilter Filter{QString(), PressedTags};
    gPassesMs = Measure(State, [&] {
        int passing = 0;
        for (int i = 0; i < master.Count(); ++i)
            passing += Filter.Passes(*master[i]) ? 1 : 0;
        benchmark::DoNotOptimize(passing);
    });
}

void BM_ApplyFilterTwoTags(benchmark::State &State) {
    TfMain &main = Window();
    Part<TOVPreviewPart>(main).SetTagFilter(PressedTags);
    Measure(
        State, [&] { main.ApplyFilter(true, false); }, gPassesMs);
    State.counters["rows"] = ListView(main)->Fonts().Count();
    Part<TOVPreviewPart>(main).SetTagFilter({});
}

} // namespace

BENCHMARK(BM_SplitTagsAlone)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RebuildTagBar)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LayoutTagBar)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MoreTagsMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterPassesAlone)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ApplyFilterTwoTags)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv) {
    // Never the user's own settings, library, tags or font caches.
    gSandbox = new TSandbox;
    gSandbox->Apply();
    QApplication app(argc, argv);
    gProgram = gSandbox->MakeDir(QStringLiteral("program"));
    // The window in its skin, as it runs.
    QFile::link(QStringLiteral(OV_PROGRAM_DIR "/skin"), gProgram + QStringLiteral("/skin"));
    gSandbox->MakeDir(QStringLiteral("program/userdata"));
    gFonts = gSandbox->MakeDir(QStringLiteral("fonts"));

    // Every font two tags, 2,000 tags in all; the tags.list the window loads at start.
    QStringList lines;
    for (int i = 0; i < FontCount; ++i) {
        const QString path =
            QStringLiteral("%1/f%2.ttf").arg(gFonts).arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(TSfntBuilder::Simple(QStringLiteral("Bench Face %1").arg(i)).Build());
        lines << path + u'\t' + TagName(i) + u',' + TagName(i * 7 + 3);
    }
    OVSaveTextLines(gProgram + QStringLiteral("/userdata/tags.list"), lines);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gMain.reset();
    delete gSandbox;
    return 0;
}
