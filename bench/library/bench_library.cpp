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
    const QString path = gSandbox->filePath(QStringLiteral("library-%1.xml").arg(Groups));
    if (QFile::exists(path))
        return path;
    const QByteArray folder = gSandbox->path().toUtf8();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library>\n  <groups>\n";
    for (int g = 0; g < Groups; ++g)
        xml += "    <group name=\"Group " + QByteArray::number(g) +
               "\" expanded=\"true\">\n      <folder name=\"f\">" + folder +
               "</folder>\n    </group>\n";
    xml += "  </groups>\n  <sets>\n    <set name=\"Set\"/>\n  </sets>\n</library>\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Times Body (given the library file) once per iteration and reports the cost per group.
template <typename TBody> void Measure(benchmark::State &State, int Case, TBody Body) {
    const int groups = int(State.range(0));
    const QString path = WriteLibrary(groups);
    double totalUs = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        Body(path);
        totalUs += clock.nsecsElapsed() / 1e3;
    }
    const double perGroup = totalUs / double(State.iterations()) / groups;
    if (groups == SmallestLibrary)
        gReferenceUs[Case] = perGroup;
    State.counters["groups"] = groups;
    State.counters["us_per_group"] = perGroup;
    const double reference = gReferenceUs.count(Case) ? gReferenceUs[Case] : 0;
    State.counters["x_per_group_1000"] = reference > 0 ? perGroup / reference : 0;
}

void BM_Document(benchmark::State &State) {
    Measure(State, 0, [](const QString &Path) {
        TOVOrvelFontLibrary library;
        library.Load(Path);
        QStringList names;
        library.GetGroupNames(names);
        for (int g = 0; g < names.size(); ++g) {
            QStringList folders;
            library.GetGroupFolders(g, folders);
            benchmark::DoNotOptimize(library.GetGroupExpanded(names[g]));
        }
        for (const QString &name : names)
            library.SetGroupExpanded(name, false);
        benchmark::DoNotOptimize(library.ToXml().size());
    });
}

void BM_Pane(benchmark::State &State) {
    Measure(State, 1, [](const QString &Path) {
        TOVOrvelFontLibrary library;
        library.SetInstalledSource([](QStringList &) {});
        library.Load(Path);
        TOVTreePanel pane;
        OVBuildLibraryPane(pane, library, [](const QString &) { return 0; });
        OVLoadExpandStates(pane, library);
        OVStoreExpandStates(pane, library);
        benchmark::DoNotOptimize(library.ToXml().size());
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
    QApplication app(argc, argv);
    gSandbox = new QTemporaryDir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
