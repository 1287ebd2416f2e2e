// How fast the font list reads names and encodings, against the I/O floor, FreeType and
// fontconfig, measured in one run on the system's fonts and on generated fixtures. After
// the table it prints per-face times and the ratios against their goals.

#include "benchcorpus.h"
#include "common/floorreader.h"

#include "fontlib/ovfontlist.h"
#include "platform/oslocale.h"
#include "platform/textcompare.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int FixtureCount = 5000;
const char *const SystemFontRoot = "/usr/share/fonts";

TBenchCorpus GSystem;
TBenchCorpus GFixtures;
FT_Library GFreeType = nullptr;

// ---- the ways of reading a face's names ----

// The real path: records made by TOVFontList::Add, in an update so the list never sorts.
int AddAll(const TBenchCorpus &Corpus, TOVFontList &List) {
    List.BeginUpdate();
    for (const QString &name : Corpus.Files) {
        try {
            List.Add(name);
        } catch (const EOVFontError &) {
            // a file the list rejects adds no face; the face count shows it
        }
    }
    return List.Count();
}

int FreeTypeReadFile(const char *Path, std::uint64_t &Sink) {
    int faces = 0;
    FT_Long total = 1;
    for (FT_Long index = 0; index < total; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(GFreeType, Path, index, &face) != 0)
            continue;
        if (index == 0)
            total = face->num_faces;
        const FT_UInt names = FT_Get_Sfnt_Name_Count(face);
        for (FT_UInt i = 0; i < names; ++i) {
            FT_SfntName name;
            if (FT_Get_Sfnt_Name(face, i, &name) == 0 && name.string_len > 0)
                Sink += name.string[0] + name.string_len;
        }
        Sink += FT_UInt(face->num_charmaps);
        FT_Done_Face(face);
        ++faces;
    }
    return faces;
}

// What fc-scan does with each file it is given: query every face (and named instance).
int FontconfigScanFile(const char *Path) {
    FcFontSet *set = FcFontSetCreate();
    int count = 0;
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8 *>(Path), ~0u, nullptr, &count, set);
    const int fonts = set->nfont;
    FcFontSetDestroy(set);
    return fonts > 0 ? count : 0;
}

// The file date as TOVFontInfo::SetFileName takes it, once per face: a status of the path
// and a conversion to local time, apart from the status the open file already gave.
int FileDateByPath(const TBenchCorpus &Corpus, std::uint64_t &Sink) {
    int faces = 0;
    for (qsizetype i = 0; i < Corpus.Files.size(); ++i) {
        for (int member = 0; member < Corpus.FileFaces[size_t(i)]; ++member) {
            const QDateTime stamp = QFileInfo(Corpus.Files[i]).lastModified();
            Sink += quint64(stamp.date().day() + stamp.time().second());
            ++faces;
        }
    }
    return faces;
}

// ---- benchmarks ----

// Seconds per face, shown in the table.
void ReportFaces(benchmark::State &State, const TBenchCorpus &Corpus, int FacesRead) {
    State.counters["faces"] = FacesRead;
    State.counters["per_face"] = benchmark::Counter(
        Corpus.Faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Add(benchmark::State &State, const TBenchCorpus *Corpus) {
    int faces = 0;
    for (auto _ : State) {
        auto list = std::make_unique<TOVFontList>();
        faces = AddAll(*Corpus, *list);
        State.PauseTiming(); // freeing the records is no part of reading them
        list.reset();
        State.ResumeTiming();
    }
    ReportFaces(State, *Corpus, faces);
}

void BM_Floor(benchmark::State &State, const TBenchCorpus *Corpus) {
    int faces = 0;
    for (auto _ : State) {
        faces = 0;
        for (const QByteArray &path : Corpus->NativeFiles) {
            const TFloorResult r = FloorReadFile(path.constData());
            faces += r.Faces;
            benchmark::DoNotOptimize(r.Sink);
        }
    }
    ReportFaces(State, *Corpus, faces);
}

void BM_FreeType(benchmark::State &State, const TBenchCorpus *Corpus) {
    int faces = 0;
    std::uint64_t sink = 0;
    for (auto _ : State) {
        faces = 0;
        for (const QByteArray &path : Corpus->NativeFiles)
            faces += FreeTypeReadFile(path.constData(), sink);
    }
    benchmark::DoNotOptimize(sink);
    if (faces == 0)
        State.SkipWithError("FreeType opened none of the faces");
    ReportFaces(State, *Corpus, faces);
}

void BM_FcScan(benchmark::State &State, const TBenchCorpus *Corpus) {
    int faces = 0;
    for (auto _ : State) {
        faces = 0;
        for (const QByteArray &path : Corpus->NativeFiles)
            faces += FontconfigScanFile(path.constData());
    }
    if (faces == 0)
        State.SkipWithError("fontconfig read none of the faces");
    ReportFaces(State, *Corpus, faces);
}

void BM_FileDate(benchmark::State &State, const TBenchCorpus *Corpus) {
    int faces = 0;
    std::uint64_t sink = 0;
    for (auto _ : State)
        faces = FileDateByPath(*Corpus, sink);
    benchmark::DoNotOptimize(sink);
    ReportFaces(State, *Corpus, faces);
}

// A folder added in one update: the records are read, then EndUpdate sorts them once by
// display name. The sort's part is timed on its own.
void BM_AddFolder(benchmark::State &State, const TBenchCorpus *Corpus) {
    using TClock = std::chrono::steady_clock;
    double sortSeconds = 0;
    double totalSeconds = 0;
    int faces = 0;
    for (auto _ : State) {
        auto list = std::make_unique<TOVFontList>();
        const auto start = TClock::now();
        faces = AddAll(*Corpus, *list);
        const auto read = TClock::now();
        list->EndUpdate();
        const auto done = TClock::now();
        sortSeconds += std::chrono::duration<double>(done - read).count();
        totalSeconds += std::chrono::duration<double>(done - start).count();
        State.PauseTiming();
        list.reset();
        State.ResumeTiming();
    }
    const double n = double(State.iterations());
    State.counters["faces"] = faces;
    State.counters["sort_ms"] = 1e3 * sortSeconds / n;
    State.counters["sort_share"] = totalSeconds > 0 ? sortSeconds / totalSeconds : 0;
}

// ---- summary ----

// Keeps the figure the summary uses for each benchmark: the best of the repetitions (other
// work on the machine only ever adds time), or the one run when there are none.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    struct TFigure {
        double Seconds = 0; // real time per iteration
        std::map<std::string, double> Counters;
        bool Best = false;
    };
    std::map<std::string, TFigure> Figures;

    void ReportRuns(const std::vector<Run> &Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run &run : Runs) {
            if (run.error_occurred)
                continue;
            const bool best = run.run_type == Run::RT_Aggregate;
            if (best && run.aggregate_name != "min")
                continue;
            TFigure &f = Figures[run.run_name.function_name];
            if (f.Best && !best)
                continue;
            f.Best = best;
            f.Seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto &[key, counter] : run.counters)
                f.Counters[key] = counter.value;
        }
    }

    std::optional<double> PerFaceMicros(const std::string &Name, int Faces) const {
        const auto it = Figures.find(Name);
        if (it == Figures.end() || Faces == 0)
            return std::nullopt;
        return 1e6 * it->second.Seconds / Faces;
    }
};

void PrintRatio(const char *What, std::optional<double> A, std::optional<double> B, bool AtMost,
                double Goal) {
    if (!A || !B || *B <= 0) {
        std::printf("  %-16s   n/a\n", What);
        return;
    }
    const double ratio = *A / *B;
    const bool met = AtMost ? ratio <= Goal : ratio >= Goal;
    std::printf("  %-16s %6.2f   goal %s %.1f   %s\n", What, ratio, AtMost ? "<=" : ">=", Goal,
                met ? "met" : "MISSED");
}

void PrintCorpusSummary(const TCollectingReporter &R, const TBenchCorpus &Corpus, const char *Title,
                        bool References) {
    const std::string suffix = "/" + Corpus.Label.toStdString();
    std::printf("\n%s: %lld files, %d faces\n", Title, static_cast<long long>(Corpus.Files.size()),
                Corpus.Faces);
    const auto add = R.PerFaceMicros("Add" + suffix, Corpus.Faces);
    const auto floor = R.PerFaceMicros("Floor" + suffix, Corpus.Faces);
    const auto freetype = R.PerFaceMicros("FreeType" + suffix, Corpus.Faces);
    const auto fcscan = R.PerFaceMicros("FcScan" + suffix, Corpus.Faces);
    const auto date = R.PerFaceMicros("FileDate" + suffix, Corpus.Faces);
    auto line = [](const char *What, std::optional<double> Micros, const char *Note = "") {
        if (Micros)
            std::printf("  %-34s %9.2f us per face%s\n", What, *Micros, Note);
        else
            std::printf("  %-34s       n/a%s\n", What, Note);
    };
    line("TOVFontList::Add (names, encodings)", add);
    line("I/O floor (open, 3 preads, close)", floor);
    if (References) {
        line("FreeType (FT_New_Face, names)", freetype);
        line("fontconfig (FcFreeTypeQueryAll)", fcscan);
    }
    line("  of Add: the file date by path", date, "  (stat, local time)");
    PrintRatio("Add / floor", add, floor, true, 1.5);
    if (References) {
        PrintRatio("FreeType / Add", freetype, add, false, 8);
        PrintRatio("fc-scan / Add", fcscan, add, false, 25);
    } else {
        std::printf("  (FreeType and fontconfig reject the fixtures: their other tables are "
                    "stand-ins)\n");
    }
}

void PrintSummary(const TCollectingReporter &R) {
    std::printf("\nSummary (best of the repetitions, warm page cache, user language %u)\n",
                unsigned(OVUserLangID()));
    PrintCorpusSummary(R, GSystem, "Fonts under /usr/share/fonts", true);
    PrintCorpusSummary(R, GFixtures, "Generated fixtures", false);
    const auto it = R.Figures.find("AddFolder/fixtures");
    if (it != R.Figures.end()) {
        const auto &c = it->second.Counters;
        const double totalMs = 1e3 * it->second.Seconds;
        const double sortMs = c.count("sort_ms") ? c.at("sort_ms") : 0;
        std::printf("\nAdding %d fixtures in one update: %.1f ms in all, of which the one sort "
                    "by name %.1f ms (%.0f%%)\n",
                    GFixtures.Faces, totalMs, sortMs, totalMs > 0 ? 100 * sortMs / totalMs : 0);
    }
}

void Register(const char *Way, void (*Fn)(benchmark::State &, const TBenchCorpus *),
              const TBenchCorpus &Corpus) {
    if (Corpus.IsEmpty())
        return;
    const std::string name = std::string(Way) + "/" + Corpus.Label.toStdString();
    benchmark::RegisterBenchmark(name.c_str(), Fn, &Corpus)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics("min", [](const std::vector<double> &V) {
            return V.empty() ? 0.0 : *std::min_element(V.begin(), V.end());
        });
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);

    // Defaults for a noisy machine; flags given on the command line come later and win.
    std::vector<char *> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=10", "--benchmark_min_time=0.1",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string &d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    GSystem = TBenchCorpus::FromTree(QStringLiteral("system"), QString::fromLatin1(SystemFontRoot));
    GFixtures = TBenchCorpus::Fixtures(QStringLiteral("fixtures"), FixtureCount);
    if (GSystem.IsEmpty())
        std::fprintf(stderr, "No .ttf, .otf or .ttc files under %s\n", SystemFontRoot);
    if (GFixtures.IsEmpty())
        std::fprintf(stderr, "Could not write the fixture fonts\n");
    GSystem.WarmPageCache();
    GFixtures.WarmPageCache();

    if (FT_Init_FreeType(&GFreeType) != 0) {
        std::fprintf(stderr, "FreeType did not start\n");
        return 1;
    }
    FcInit();
    // Built once here, so no benchmark pays for the collator's setup.
    OVSortKey(QStringLiteral("warm"));

    for (const TBenchCorpus *corpus : {&GSystem, &GFixtures}) {
        Register("Add", BM_Add, *corpus);
        Register("Floor", BM_Floor, *corpus);
        // FreeType and fontconfig take the fixtures for no fonts at all: their tables
        // besides cmap and name are 8-byte stand-ins.
        if (corpus == &GSystem) {
            Register("FreeType", BM_FreeType, *corpus);
            Register("FcScan", BM_FcScan, *corpus);
        }
        Register("FileDate", BM_FileDate, *corpus);
    }
    Register("AddFolder", BM_AddFolder, GFixtures);

    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    std::fflush(stdout);

    FT_Done_FreeType(GFreeType);
    benchmark::Shutdown();
    return 0;
}
