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
    const QString path = gDir->filePath(QStringLiteral("tags-%1.list").arg(Lines));
    if (!QFile::exists(path)) {
        QStringList text;
        text.reserve(Lines);
        for (int i = 0; i < Lines; ++i)
            text << FontPath(i) + u'\t' +
                        QStringLiteral("serif,client %1,\"say \"\"hi\"\"\"").arg(i % 2000);
        OVSaveTextLines(path, text);
    }
    return path;
}

void BM_ReadLines(benchmark::State &State) {
    const QString path = ListFile(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(OVLoadTextLines(path, TOVTextFallback::tfUtf8).size());
}
BENCHMARK(BM_ReadLines)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &State) {
    const QString path = ListFile(int(State.range(0)));
    for (auto _ : State) {
        TOVTags tags;
        tags.Load(path);
        benchmark::DoNotOptimize(tags.Entries().Count());
    }
}
BENCHMARK(BM_Load)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &State) {
    TOVTags tags;
    tags.Load(ListFile(int(State.range(0))));
    const QString out = gDir->filePath(QStringLiteral("saved.list"));
    for (auto _ : State)
        tags.Save(out);
}
BENCHMARK(BM_Save)->Arg(100000)->Unit(benchmark::kMillisecond);

// GetTags of paths spread over the whole list, asked in another letter case half the
// time, as a file name from the file system may differ from the stored one.
void BM_GetTags(benchmark::State &State) {
    const int n = int(State.range(0));
    TOVTags tags;
    tags.Load(ListFile(n));
    QStringList asked;
    for (int i = 0; i < 1024; ++i) {
        const QString p = FontPath(int((i * 7919LL) % n));
        asked << (i % 2 ? p.toUpper() : p);
    }
    qsizetype i = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(tags.GetTags(asked[i++ & 1023]).size());
}
BENCHMARK(BM_GetTags)->Arg(50)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A path that has no tags: the common case when listing a folder.
void BM_GetTagsMissing(benchmark::State &State) {
    TOVTags tags;
    tags.Load(ListFile(int(State.range(0))));
    const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (auto _ : State)
        benchmark::DoNotOptimize(tags.GetTags(path).size());
}
BENCHMARK(BM_GetTagsMissing)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Clearing the tags of a font in the middle, then tagging it again at the end, so the
// list keeps its size.
void BM_ClearMiddle(benchmark::State &State) {
    const int n = int(State.range(0));
    TOVTags tags;
    tags.Load(ListFile(n));
    int i = n / 2;
    for (auto _ : State) {
        const QString path = FontPath(i);
        tags.ClearTags(path);
        tags.AddEntry(path, QStringLiteral("serif"));
        i = (i + 1) % n;
    }
}
BENCHMARK(BM_ClearMiddle)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SetTags(benchmark::State &State) {
    const int n = int(State.range(0));
    TOVTags tags;
    tags.Load(ListFile(n));
    int i = 0;
    for (auto _ : State) {
        tags.SetTags(FontPath(i), i % 2 ? QStringLiteral("a, b") : QStringLiteral("c"));
        i = (i + 7919) % n;
    }
}
BENCHMARK(BM_SetTags)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const auto t = [&](const char *Name) {
        return recorder.Time(Name);
    };
    const double read = t("BM_ReadLines/100000"), load = t("BM_Load/100000");
    const double small = t("BM_GetTags/50"), large = t("BM_GetTags/100000");
    if (read > 0 && load > 0)
        std::printf("\nLoad of 100,000 lines: %.1f ms = %.2fx reading the lines alone "
                    "(%.1f ms; goal <= 2x)\n",
                    load, load / read, read);
    if (const double mid = t("BM_GetTags/50000"); small > 0 && mid > 0 && large > 0)
        std::printf("Lookup at 100,000 lines / at 50,000 / at 50: %.3f / %.3f / %.3f us; "
                    "100,000 against 50,000: %.2fx, against 50: %.2fx (goal about 1x; what "
                    "remains at 50 is the index fitting the processor's cache)\n",
                    large, mid, small, large / mid, large / small);
    if (const double clear = t("BM_ClearMiddle/100000"); clear > 0)
        std::printf("Clearing a line in the middle of 100,000 (and adding it back): %.1f us\n",
                    clear);
    benchmark::Shutdown();
    return 0;
}
