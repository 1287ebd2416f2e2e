// Loading a library of many groups, the way the program does at start and at close:
//   document  Load, list every group's folders and its stored "expanded", store every
//             group's state again and build the bytes Save writes;
//   pane      the same through the library pane (build, expand states, save).
// Each group holds one existing folder. Figures per run: microseconds per group, and the
// ratio of that to the smallest library's (goal: about 1, i.e. linear in the groups).

#include "app/library/librarypane.h"
#include "app/library/libraryxml.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

QTemporaryDir *gSandbox = nullptr;
// Microseconds per group of the smallest library, per case, measured first.
std::map<int, double> gReferenceUs;
constexpr int SmallestLibrary = 1000;

// "library.xml" with Groups groups, each holding the same existing folder.
QString WriteLibrary(int Groups) {
    const QString Path = gSandbox->filePath(QStringLiteral("library-%1.xml").arg(Groups));
    if (QFile::exists(Path))
        return Path;
    const QByteArray Folder = gSandbox->path().toUtf8();
    QByteArray Xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library>\n  <groups>\n";
    for (int g = 0; g < Groups; ++g)
        Xml += "    <group name=\"Group " + QByteArray::number(g) +
               "\" expanded=\"true\">\n      <folder name=\"f\">" + Folder +
               "</folder>\n    </group>\n";
    Xml += "  </groups>\n  <sets>\n    <set name=\"Set\"/>\n  </sets>\n</library>\n";
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Xml) != Xml.size())
        qFatal("cannot write %s", qPrintable(Path));
    return Path;
}

// Times Body (given the library file) once per iteration and reports the cost per group.
template <typename TBody> void Measure(benchmark::State &State, int Case, TBody Body) {
    const int Groups = int(State.range(0));
    const QString Path = WriteLibrary(Groups);
    double TotalUs = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        Body(Path);
        TotalUs += Clock.nsecsElapsed() / 1e3;
    }
    const double PerGroup = TotalUs / double(State.iterations()) / Groups;
    if (Groups == SmallestLibrary)
        gReferenceUs[Case] = PerGroup;
    State.counters["groups"] = Groups;
    State.counters["us_per_group"] = PerGroup;
    const double Reference = gReferenceUs.count(Case) ? gReferenceUs[Case] : 0;
    State.counters["x_per_group_1000"] = Reference > 0 ? PerGroup / Reference : 0;
}

void BM_Document(benchmark::State &State) {
    Measure(State, 0, [](const QString &Path) {
        TOVOrvelFontLibrary Library;
        Library.Load(Path);
        QStringList Names;
        Library.GetGroupNames(Names);
        for (int g = 0; g < Names.size(); ++g) {
            QStringList Folders;
            Library.GetGroupFolders(g, Folders);
            benchmark::DoNotOptimize(Library.GetGroupExpanded(Names[g]));
        }
        for (const QString &Name : Names)
            Library.SetGroupExpanded(Name, false);
        benchmark::DoNotOptimize(Library.ToXml().size());
    });
}

void BM_Pane(benchmark::State &State) {
    Measure(State, 1, [](const QString &Path) {
        TOVOrvelFontLibrary Library;
        Library.SetInstalledSource([](QStringList &) {});
        Library.Load(Path);
        TOVTreePanel Pane;
        OVBuildLibraryPane(Pane, Library, [](const QString &) { return 0; });
        OVLoadExpandStates(Pane, Library);
        OVStoreExpandStates(Pane, Library);
        benchmark::DoNotOptimize(Library.ToXml().size());
    });
}

} // namespace

BENCHMARK(BM_Document)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(3);
BENCHMARK(BM_Pane)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(3);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    gSandbox = new QTemporaryDir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
