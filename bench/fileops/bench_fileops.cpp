// Finding duplicates among 20,000 generated fonts with 300 duplicate groups, and copying
// 1,000 fonts, each against a reference measured in the same run:
//
// - read phase (every file read into the values the search compares) against reading the
//   names alone (the font list adding each file): goal x_names_alone <= 1.5;
// - compare phase (grouping through the hash), goal under 50 ms, beside the pairwise loop
//   it replaces (n (n - 1) / 2 pair steps, timed once);
// - copying 1,000 fonts of 60 KB with TOVFileOperation against one
//   "cp --preserve=timestamps" of the same files: goal x_cp <= 1.5.

#include "fontlib/ovfontlist.h"
#include "ops/duplicatesearch.h"
#include "ops/fileoperation.h"
#include "support/sfntwriter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int FontCount = 20000;
constexpr int GroupCount = 300; // groups of two or three copies
constexpr int CopyCount = 1000;
constexpr int CopySize = 60 * 1024;

QTemporaryDir *gRoot = nullptr;
QStringList gFonts;      // the 20,000, as scanned
QStringList gCopySource; // the 1,000
QString gCopyDest;
double gNamesAloneMs = 0;
double gCpMs = 0;

QByteArray Face(int Number, int Padding) {
    TSfntBuilder b = TSfntBuilder::Simple(QStringLiteral("Bench Face %1").arg(Number));
    b.Names << WinName(3, QStringLiteral("bench:%1").arg(Number))
            << WinName(5, QStringLiteral("Version 1.%1").arg(Number % 7));
    QByteArray bytes = b.Build();
    bytes.append(Padding, '\0');
    return bytes;
}

void Write(const QString &Path, const QByteArray &Bytes) {
    QFile f(Path);
    if (f.open(QIODevice::WriteOnly))
        f.write(Bytes);
}

void EmptyFolder(const QString &Folder) {
    QDir dir(Folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

double Ms(const QElapsedTimer &Clock) {
    return double(Clock.nsecsElapsed()) / 1e6;
}

void BM_NamesAlone(benchmark::State &State) {
    double total = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        TOVFontList list;
        list.SetSortType(TOVFontSortType::fstNone);
        list.BeginUpdate();
        for (const QString &file : std::as_const(gFonts))
            list.Add(file);
        list.EndUpdate();
        benchmark::DoNotOptimize(list.Count());
        total += Ms(clock);
    }
    gNamesAloneMs = total / double(State.iterations());
    State.counters["files"] = double(gFonts.size());
    State.counters["ms"] = gNamesAloneMs;
}

void BM_ReadPhase(benchmark::State &State) {
    double total = 0;
    for (auto _ : State) {
        TOVDuplicateSearch search;
        QElapsedTimer clock;
        clock.start();
        search.Read(gFonts);
        total += Ms(clock);
        benchmark::DoNotOptimize(search.Records().size());
    }
    const double ms = total / double(State.iterations());
    State.counters["ms"] = ms;
    State.counters["x_names_alone"] = gNamesAloneMs > 0 ? ms / gNamesAloneMs : 0;
}

void BM_ComparePhase(benchmark::State &State) {
    TOVDuplicateSearch search;
    search.Read(gFonts);
    double total = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        search.Compare();
        total += Ms(clock);
        benchmark::DoNotOptimize(search.Groups().size());
    }
    State.counters["ms"] = total / double(State.iterations());
    State.counters["groups"] = double(search.Groups().size());
}

// The loop the hash replaces, without its list work: the pair steps alone.
void BM_PairwiseSteps(benchmark::State &State) {
    TOVDuplicateSearch search;
    search.Read(gFonts);
    const QList<TOVFDFontInfo> &records = search.Records();
    const int n = int(records.size());
    double total = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        QList<bool> grouped(n, false);
        qint64 found = 0;
        for (int i = 0; i < n; ++i) {
            if (grouped[i])
                continue;
            for (int j = i + 1; j < n; ++j) {
                TOVFDFontInfo temp;
                if (!grouped[j] && IsDuplicateFont(records[i], records[j], temp)) {
                    grouped[j] = true;
                    ++found;
                }
            }
        }
        total += Ms(clock);
        benchmark::DoNotOptimize(found);
    }
    State.counters["ms"] = total / double(State.iterations());
}

void BM_Reference_Cp(benchmark::State &State) {
    double total = 0;
    for (auto _ : State) {
        State.PauseTiming();
        EmptyFolder(gCopyDest);
        State.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QProcess cp;
        cp.start(QStringLiteral("cp"),
                 QStringList{QStringLiteral("--preserve=timestamps")} + gCopySource << gCopyDest);
        cp.waitForFinished(-1);
        total += Ms(clock);
    }
    gCpMs = total / double(State.iterations());
    State.counters["ms"] = gCpMs;
}

void BM_Copy_FileOperation(benchmark::State &State) {
    double total = 0;
    int done = 0;
    for (auto _ : State) {
        State.PauseTiming();
        EmptyFolder(gCopyDest);
        TOVFileOperation op(nullptr, TOVFileOpCode::foCopy);
        for (const QString &file : std::as_const(gCopySource))
            op.Sources.append({file, {}});
        op.Destination = gCopyDest;
        State.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const TOVFileOpResult result = op.Execute();
        total += Ms(clock);
        done = 0;
        for (const TOVFileOutcome &file : result.Files)
            done += file.State == TOVFileState::fsDone;
    }
    const double ms = total / double(State.iterations());
    State.counters["ms"] = ms;
    State.counters["done"] = done;
    State.counters["x_cp"] = gCpMs > 0 ? ms / gCpMs : 0;
}

BENCHMARK(BM_NamesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPhase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ComparePhase)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PairwiseSteps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Reference_Cp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Copy_FileOperation)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gRoot = new QTemporaryDir;
    const QString fonts = gRoot->filePath(QStringLiteral("fonts"));
    const QString copies = gRoot->filePath(QStringLiteral("copy-source"));
    gCopyDest = gRoot->filePath(QStringLiteral("copy-dest"));
    for (const QString &folder : {fonts, copies, gCopyDest})
        QDir().mkpath(folder);

    // 300 groups of two or three copies among unique faces, 20,000 files in all.
    int written = 0;
    for (int g = 0; g < GroupCount; ++g) {
        const QByteArray bytes = Face(g, 0);
        for (int c = 0; c < 2 + g % 2; ++c) {
            Write(QStringLiteral("%1/dup%2-%3.ttf").arg(fonts).arg(g).arg(c), bytes);
            ++written;
        }
    }
    for (int i = GroupCount; written < FontCount; ++i, ++written)
        Write(QStringLiteral("%1/face%2.ttf").arg(fonts).arg(i), Face(i, 0));
    gFonts = OVScanFolders({fonts}, false);
    for (int i = 0; i < CopyCount; ++i) {
        const QString path = QStringLiteral("%1/copy%2.ttf").arg(copies).arg(i);
        Write(path, Face(i, CopySize));
        gCopySource << path;
    }
    // Warm the page cache so every run reads from memory.
    for (const QString &file : gFonts + gCopySource) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(f.readAll().size());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gRoot;
    return 0;
}
