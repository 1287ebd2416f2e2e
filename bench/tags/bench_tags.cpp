// Tags database at the sizes the main window meets: it looks up the tags of every font it
// lists (tens of thousands), so a lookup must cost the same at 50 lines and at 100,000,
// and loading a large tags.list must stay close to reading its lines alone.
//
// Figures printed per run: Load / reading the lines (goal <= 2), lookups at 100,000 lines
// against 50,000 and 50 (goal about 1), and the cost of clearing a line in the middle
// (which moves every line after it).

#include "app/tags/ovtags.h"
#include "common/benchrecorder.h"
#include "fontlib/textfile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir *gDir = nullptr;

QString FontPath(int I) {
    return QStringLiteral("/home/ann/Fonts/Client %1/Family %2/Face-%3 Regular.ttf")
        .arg(I % 97)
        .arg(I % 1013)
        .arg(I);
}

// A tags.list of Lines lines, written once per size.
QString ListFile(int Lines) {
    const QString Path = gDir->filePath(QStringLiteral("tags-%1.list").arg(Lines));
    if (!QFile::exists(Path)) {
        QStringList Text;
        Text.reserve(Lines);
        for (int I = 0; I < Lines; ++I)
            Text << FontPath(I) + u'\t' +
                        QStringLiteral("serif,client %1,\"say \"\"hi\"\"\"").arg(I % 2000);
        OVSaveTextLines(Path, Text);
    }
    return Path;
}

void BM_ReadLines(benchmark::State &State) {
    const QString Path = ListFile(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(OVLoadTextLines(Path, TOVTextFallback::tfUtf8).size());
}
BENCHMARK(BM_ReadLines)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &State) {
    const QString Path = ListFile(int(State.range(0)));
    for (auto _ : State) {
        TOVTags Tags;
        Tags.Load(Path);
        benchmark::DoNotOptimize(Tags.Entries().Count());
    }
}
BENCHMARK(BM_Load)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &State) {
    TOVTags Tags;
    Tags.Load(ListFile(int(State.range(0))));
    const QString Out = gDir->filePath(QStringLiteral("saved.list"));
    for (auto _ : State)
        Tags.Save(Out);
}
BENCHMARK(BM_Save)->Arg(100000)->Unit(benchmark::kMillisecond);

// GetTags of paths spread over the whole list, asked in another letter case half the
// time, as a file name from the file system may differ from the stored one.
void BM_GetTags(benchmark::State &State) {
    const int N = int(State.range(0));
    TOVTags Tags;
    Tags.Load(ListFile(N));
    QStringList Asked;
    for (int I = 0; I < 1024; ++I) {
        const QString P = FontPath(int((I * 7919LL) % N));
        Asked << (I % 2 ? P.toUpper() : P);
    }
    qsizetype I = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Tags.GetTags(Asked[I++ & 1023]).size());
}
BENCHMARK(BM_GetTags)->Arg(50)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A path that has no tags: the common case when listing a folder.
void BM_GetTagsMissing(benchmark::State &State) {
    TOVTags Tags;
    Tags.Load(ListFile(int(State.range(0))));
    const QString Path = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (auto _ : State)
        benchmark::DoNotOptimize(Tags.GetTags(Path).size());
}
BENCHMARK(BM_GetTagsMissing)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Clearing the tags of a font in the middle, then tagging it again at the end, so the
// list keeps its size.
void BM_ClearMiddle(benchmark::State &State) {
    const int N = int(State.range(0));
    TOVTags Tags;
    Tags.Load(ListFile(N));
    int I = N / 2;
    for (auto _ : State) {
        const QString Path = FontPath(I);
        Tags.ClearTags(Path);
        Tags.AddEntry(Path, QStringLiteral("serif"));
        I = (I + 1) % N;
    }
}
BENCHMARK(BM_ClearMiddle)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SetTags(benchmark::State &State) {
    const int N = int(State.range(0));
    TOVTags Tags;
    Tags.Load(ListFile(N));
    int I = 0;
    for (auto _ : State) {
        Tags.SetTags(FontPath(I), I % 2 ? QStringLiteral("a, b") : QStringLiteral("c"));
        I = (I + 7919) % N;
    }
}
BENCHMARK(BM_SetTags)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    gDir = &Dir;
    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder Recorder;
    benchmark::RunSpecifiedBenchmarks(&Recorder);
    const auto T = [&](const char *Name) {
        return Recorder.Time(Name);
    };
    const double Read = T("BM_ReadLines/100000"), Load = T("BM_Load/100000");
    const double Small = T("BM_GetTags/50"), Large = T("BM_GetTags/100000");
    if (Read > 0 && Load > 0)
        std::printf("\nLoad of 100,000 lines: %.1f ms = %.2fx reading the lines alone "
                    "(%.1f ms; goal <= 2x)\n",
                    Load, Load / Read, Read);
    if (const double Mid = T("BM_GetTags/50000"); Small > 0 && Mid > 0 && Large > 0)
        std::printf("Lookup at 100,000 lines / at 50,000 / at 50: %.3f / %.3f / %.3f us; "
                    "100,000 against 50,000: %.2fx, against 50: %.2fx (goal about 1x; what "
                    "remains at 50 is the index fitting the processor's cache)\n",
                    Large, Mid, Small, Large / Mid, Large / Small);
    if (const double Clear = T("BM_ClearMiddle/100000"); Clear > 0)
        std::printf("Clearing a line in the middle of 100,000 (and adding it back): %.1f us\n",
                    Clear);
    benchmark::Shutdown();
    return 0;
}
