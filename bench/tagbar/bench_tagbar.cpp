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
    gMain->pLibrary->OnChange = nullptr;
    gMain->resize(1200, 800);
    gMain->show();
    gMain->Library->AddGroup(QStringLiteral("Bench"));
    gMain->Library->AddFolder(QStringLiteral("Bench"), gFonts);
    OVRebuildLibraryPane(*gMain->pLibrary, *gMain->Library,
                         [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
    TOVTreePanelItems &Items = gMain->pLibrary->GetSections(0)->Items();
    gMain->pLibrary->SetFocusedItem(Items.Items(Items.IndexOfCaption(QStringLiteral("Bench"))));
    gMain->ShowLibraryItem();
    QCoreApplication::processEvents();
    return *gMain;
}

// The mean time of Run over the runs, in ms, with the counters every figure carries.
template <class Work> double Measure(benchmark::State &State, Work Run, double Floor = 0) {
    double TotalMs = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        Run();
        TotalMs += Clock.nsecsElapsed() / 1e6;
    }
    const double Ms = TotalMs / double(State.iterations());
    State.counters["fonts"] = Window().Fill().MasterFonts().Count();
    State.counters["ms"] = Ms;
    if (Floor > 0)
        State.counters["x_floor"] = Ms / Floor;
    return Ms;
}

void BM_SplitTagsAlone(benchmark::State &State) {
    TOVFontList &Master = Window().Fill().MasterFonts();
    gSplitMs = Measure(State, [&] {
        qsizetype Tags = 0;
        for (int i = 0; i < Master.Count(); ++i)
            Tags += OVSplitTags(Master[i]->Tags()).size();
        benchmark::DoNotOptimize(Tags);
    });
}

void BM_RebuildTagBar(benchmark::State &State) {
    TfMain &Main = Window();
    Measure(
        State, [&] { Main.RebuildTagBar(); }, gSplitMs); // lays the bar out too
    State.counters["tags"] = double(Main.TagButtons.size());
}

void BM_LayoutTagBar(benchmark::State &State) {
    TfMain &Main = Window();
    Main.RebuildTagBar();
    // A bar 300 pixels narrower and back: buttons go, then come again (two layouts a run).
    Measure(State, [&] {
        Main.btnMoreTags->move(Main.btnMoreTags->x() - 300, Main.btnMoreTags->y());
        Main.LayoutTagBar();
        Main.btnMoreTags->move(Main.btnMoreTags->x() + 300, Main.btnMoreTags->y());
        Main.LayoutTagBar();
    });
}

void BM_MoreTagsMenu(benchmark::State &State) {
    TfMain &Main = Window();
    Main.RebuildTagBar();
    Measure(State, [&] { emit Main.pmMoreTags->aboutToShow(); });
    State.counters["items"] = double(Main.pmMoreTags->actions().size());
}

const QStringList PressedTags = {TagName(17), TagName(1234)};

void BM_FilterPassesAlone(benchmark::State &State) {
    TOVFontList &Master = Window().Fill().MasterFonts();
    const TOVFontFilter Filter{QString(), PressedTags};
    gPassesMs = Measure(State, [&] {
        int Passing = 0;
        for (int i = 0; i < Master.Count(); ++i)
            Passing += Filter.Passes(*Master[i]) ? 1 : 0;
        benchmark::DoNotOptimize(Passing);
    });
}

void BM_ApplyFilterTwoTags(benchmark::State &State) {
    TfMain &Main = Window();
    Main.TagFilter = PressedTags;
    Measure(
        State, [&] { Main.ApplyFilter(true, false); }, gPassesMs);
    State.counters["rows"] = Main.FontListView->Fonts().Count();
    Main.TagFilter.clear();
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
    QApplication App(argc, argv);
    gProgram = gSandbox->MakeDir(QStringLiteral("program"));
    // The window in its skin, as it runs.
    QFile::link(QStringLiteral(OV_PROGRAM_DIR "/skin"), gProgram + QStringLiteral("/skin"));
    gSandbox->MakeDir(QStringLiteral("program/userdata"));
    gFonts = gSandbox->MakeDir(QStringLiteral("fonts"));

    // Every font two tags, 2,000 tags in all; the tags.list the window loads at start.
    QStringList Lines;
    for (int i = 0; i < FontCount; ++i) {
        const QString Path =
            QStringLiteral("%1/f%2.ttf").arg(gFonts).arg(i, 5, 10, QLatin1Char('0'));
        QFile File(Path);
        if (File.open(QIODevice::WriteOnly))
            File.write(TSfntBuilder::Simple(QStringLiteral("Bench Face %1").arg(i)).Build());
        Lines << Path + u'\t' + TagName(i) + u',' + TagName(i * 7 + 3);
    }
    OVSaveTextLines(gProgram + QStringLiteral("/userdata/tags.list"), Lines);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gMain.reset();
    delete gSandbox;
    return 0;
}
