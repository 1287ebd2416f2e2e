// Reading the names of today's font files: 20,000 WOFF2 files and 2,000 variable fonts
// whose named instances are some 20,000 faces, by the font list, against the least any
// reader must do (the I/O floor; for WOFF2 also decoding its brotli stream, since the
// naming table lies near its end) and against fontconfig's scan of the same files.
//
// The corpora are hard links to Debian's WOFF2 files (fonts-dejavu-web; else our own
// wrapping of the TrueType files under /usr/share/fonts) and variable fonts
// (fonts-inter-variable): real files, their pages shared, so the page cache is warm.
// Each way reads a whole corpus once per run: --benchmark_repetitions=N for more.

#include "common/floorreader.h" // the floor of bench_fontlib

#include "fontlib/ovfontlist.h"
#include "platform/textcompare.h"
#include "support/webfontwriter.h"

#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WebFontCount = 20000;
constexpr int VariableFontCount = 2000;

struct TCorpus {
    std::string Label;
    QStringList Files;
    std::vector<QByteArray> Native;
    int Faces = 0; // as the font list reads them
    qint64 Bytes = 0;
    std::shared_ptr<QTemporaryDir> Dir;
};

TCorpus GWeb;
TCorpus GVariable;

QStringList FilesUnder(const QString &Root, const QStringList &Patterns) {
    QStringList files;
    QDirIterator it(Root, Patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Count hard links to Sources in turn, in a new temporary folder.
TCorpus Linked(const std::string &Label, const QStringList &Sources, int Count,
               const QString &Suffix) {
    TCorpus c;
    c.Label = Label;
    c.Dir = std::make_shared<QTemporaryDir>();
    if (Sources.isEmpty() || !c.Dir->isValid())
        return c;
    for (int i = 0; i < Count; ++i) {
        const QString path = c.Dir->filePath(QStringLiteral("f%1%2").arg(i).arg(Suffix));
        if (::link(QFile::encodeName(Sources[i % Sources.size()]).constData(),
                   QFile::encodeName(path).constData()) != 0)
            return {};
        c.Files << path;
        c.Native.push_back(QFile::encodeName(path));
    }
    TOVFontList list;
    list.BeginUpdate();
    for (const QString &f : std::as_const(c.Files)) {
        try {
            list.Add(f);
        } catch (const EOVFontError &) {
        }
        c.Bytes += QFileInfo(f).size();
    }
    c.Faces = list.Count();
    return c;
}

// Debian's WOFF2 files, or, where they are missing, the TrueType files of the system
// wrapped by our own writer (written once into the corpus folder).
QStringList WebFontSources(std::shared_ptr<QTemporaryDir> &Keep) {
    QStringList sources = FilesUnder(QStringLiteral("/usr/share/fonts/woff2"), {"*.woff2"});
    if (!sources.isEmpty())
        return sources;
    Keep = std::make_shared<QTemporaryDir>();
    for (const QString &ttf :
         FilesUnder(QStringLiteral("/usr/share/fonts/truetype/dejavu"), {"*.ttf"})) {
        QFile in(ttf);
        const QString out = Keep->filePath(QFileInfo(ttf).completeBaseName() + ".woff2");
        QFile o(out);
        if (in.open(QIODevice::ReadOnly) && o.open(QIODevice::WriteOnly))
            o.write(BuildWoff2(in.readAll()));
        sources << out;
    }
    return sources;
}

void WarmPageCache(const TCorpus &C) {
    char buffer[65536];
    for (const QByteArray &path : C.Native) {
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
    }
}

// ---- the ways of reading ----

int AddAll(const TCorpus &C) {
    TOVFontList list;
    list.BeginUpdate();
    for (const QString &f : C.Files) {
        try {
            list.Add(f);
        } catch (const EOVFontError &) {
        }
    }
    return list.Count();
}

// The whole file in one read: a web font's tables are all inside its compressed data.
qint64 ReadWhole(const char *Path, std::vector<char> &Buffer) {
    const int fd = ::open(Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    qint64 got = -1;
    if (::fstat(fd, &st) == 0) {
        Buffer.resize(size_t(st.st_size));
        got = ::pread(fd, Buffer.data(), Buffer.size(), 0);
    }
    ::close(fd);
    return got;
}

// WOFF2: the whole stream decoded and thrown away, as a reader must to reach a table near
// its end; the directory is walked only as far as the stream's start.
bool DecodeWoff2(const std::vector<char> &File, std::vector<char> &Out) {
    if (File.size() < 48)
        return false;
    const auto *b = reinterpret_cast<const uint8_t *>(File.data());
    const int tables = (b[12] << 8) | b[13];
    const size_t packed =
        (size_t(b[20]) << 24) | (size_t(b[21]) << 16) | (size_t(b[22]) << 8) | b[23];
    size_t at = 48;
    for (int t = 0; t < tables && at < File.size(); ++t) {
        const uint8_t flags = b[at++];
        if ((flags & 0x3F) == 63)
            at += 4;
        const int tag = flags & 0x3F;
        const int version = flags >> 6;
        const bool transformed = (tag == 10 || tag == 11) ? version != 3 : version != 0;
        for (int n = 0; n < (transformed ? 2 : 1); ++n)
            while (at < File.size() && (b[at++] & 0x80)) {
            }
    }
    if (at > File.size() || packed > File.size() - at)
        return false;
    BrotliDecoderState *s = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    size_t availIn = packed;
    const uint8_t *in = b + at;
    BrotliDecoderResult rc = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (rc == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        size_t availOut = Out.size();
        auto *out = reinterpret_cast<uint8_t *>(Out.data());
        rc = BrotliDecoderDecompressStream(s, &availIn, &in, &availOut, &out, nullptr);
    }
    BrotliDecoderDestroyInstance(s);
    return rc == BROTLI_DECODER_RESULT_SUCCESS;
}

int FcScanFile(const char *Path) {
    FcFontSet *set = FcFontSetCreate();
    int count = 0;
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8 *>(Path), ~0u, nullptr, &count, set);
    // The whole variable font is a pattern of its own beside its instances.
    int faces = 0;
    for (int i = 0; i < set->nfont; ++i) {
        FcBool variable = FcFalse;
        FcPatternGetBool(set->fonts[i], FC_VARIABLE, 0, &variable);
        faces += !variable;
    }
    FcFontSetDestroy(set);
    return faces;
}

// ---- benchmarks ----

void Report(benchmark::State &State, const TCorpus &C, int Faces) {
    State.counters["files"] = double(C.Files.size());
    State.counters["faces"] = Faces;
}

void BM_Add(benchmark::State &State, const TCorpus *C) {
    int faces = 0;
    for (auto _ : State)
        faces = AddAll(*C);
    Report(State, *C, faces);
}

void BM_ReadWhole(benchmark::State &State, const TCorpus *C) {
    std::vector<char> buffer;
    qint64 bytes = 0;
    for (auto _ : State) {
        bytes = 0;
        for (const QByteArray &path : C->Native)
            bytes += ReadWhole(path.constData(), buffer);
    }
    State.counters["bytes"] = double(bytes);
    Report(State, *C, 0);
}

void BM_Decode(benchmark::State &State, const TCorpus *C) {
    std::vector<char> file, out(1 << 16);
    int decoded = 0;
    for (auto _ : State) {
        decoded = 0;
        for (const QByteArray &path : C->Native)
            decoded += ReadWhole(path.constData(), file) > 0 && DecodeWoff2(file, out);
    }
    if (decoded == 0)
        State.SkipWithError("no stream decoded");
    Report(State, *C, decoded);
}

void BM_Floor(benchmark::State &State, const TCorpus *C) {
    int faces = 0;
    for (auto _ : State) {
        faces = 0;
        for (const QByteArray &path : C->Native) {
            const TFloorResult r = FloorReadFile(path.constData());
            faces += r.Faces;
            benchmark::DoNotOptimize(r.Sink);
        }
    }
    Report(State, *C, faces);
}

void BM_FcScan(benchmark::State &State, const TCorpus *C) {
    int faces = 0;
    for (auto _ : State) {
        faces = 0;
        for (const QByteArray &path : C->Native)
            faces += FcScanFile(path.constData());
    }
    if (faces == 0)
        State.SkipWithError("fontconfig read none of the files");
    Report(State, *C, faces);
}

// ---- summary ----

class TReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Seconds; // best real time of a run over the corpus
    std::map<std::string, double> Faces;

    void ReportRuns(const std::vector<Run> &Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run &run : Runs) {
            if (run.error_occurred || run.run_type == Run::RT_Aggregate)
                continue;
            const std::string name = run.run_name.function_name;
            const double s =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (!Seconds.count(name) || s < Seconds[name])
                Seconds[name] = s;
            if (run.counters.count("faces"))
                Faces[name] = run.counters.at("faces").value;
        }
    }
    std::optional<double> Get(const std::string &Name) const {
        const auto it = Seconds.find(Name);
        return it == Seconds.end() ? std::nullopt : std::optional<double>(it->second);
    }
};

void Line(const char *What, std::optional<double> Seconds, const TCorpus &C, int Faces) {
    if (!Seconds) {
        std::printf("  %-36s      n/a\n", What);
        return;
    }
    std::printf("  %-36s %8.2f s  %8.1f us per file", What, *Seconds,
                1e6 * *Seconds / double(C.Files.size()));
    if (Faces > 0)
        std::printf("  %8.1f us per face (%d)", 1e6 * *Seconds / Faces, Faces);
    std::printf("\n");
}

void Ratio(const char *What, std::optional<double> A, std::optional<double> B) {
    if (A && B && *B > 0)
        std::printf("  %-36s %8.2f\n", What, *A / *B);
}

void Summary(const TReporter &R) {
    std::printf("\nSummary (best run, warm page cache)\n");
    const auto faces = [&](const std::string &Name) {
        const auto it = R.Faces.find(Name);
        return it == R.Faces.end() ? 0 : int(it->second);
    };
    if (!GWeb.Files.isEmpty()) {
        std::printf("\n%lld WOFF2 files (%.1f MB), %d faces\n", qint64(GWeb.Files.size()),
                    double(GWeb.Bytes) / 1e6, GWeb.Faces);
        const auto add = R.Get("Add/woff2");
        const auto whole = R.Get("ReadWhole/woff2");
        const auto decode = R.Get("Decode/woff2");
        const auto fc = R.Get("FcScan/woff2");
        Line("TOVFontList::Add (names, encodings)", add, GWeb, faces("Add/woff2"));
        Line("I/O floor (open, read whole, close)", whole, GWeb, 0);
        Line("decoding floor (read, whole stream)", decode, GWeb, 0);
        Line("fontconfig (FcFreeTypeQueryAll)", fc, GWeb, faces("FcScan/woff2"));
        Ratio("Add / I/O floor", add, whole);
        Ratio("Add / decoding floor", add, decode);
        Ratio("fc-scan / Add", fc, add);
    }
    if (!GVariable.Files.isEmpty()) {
        std::printf("\n%lld variable fonts (%.1f MB), %d faces (named instances)\n",
                    qint64(GVariable.Files.size()), double(GVariable.Bytes) / 1e6, GVariable.Faces);
        const auto add = R.Get("Add/variable");
        const auto floor = R.Get("Floor/variable");
        const auto fc = R.Get("FcScan/variable");
        Line("TOVFontList::Add (names, instances)", add, GVariable, faces("Add/variable"));
        Line("I/O floor (open, 3 preads, close)", floor, GVariable, 0);
        Line("fontconfig (FcFreeTypeQueryAll)", fc, GVariable, faces("FcScan/variable"));
        Ratio("Add / I/O floor", add, floor);
        Ratio("fc-scan / Add", fc, add);
    }
}

void Register(const char *Way, void (*Fn)(benchmark::State &, const TCorpus *), const TCorpus &C) {
    if (C.Files.isEmpty())
        return;
    const std::string name = std::string(Way) + "/" + C.Label;
    benchmark::RegisterBenchmark(name.c_str(), Fn, &C)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::vector<char *> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=1"};
    for (std::string &d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    std::shared_ptr<QTemporaryDir> wrapped;
    GWeb = Linked("woff2", WebFontSources(wrapped), WebFontCount, QStringLiteral(".woff2"));
    GVariable = Linked(
        "variable",
        FilesUnder(QStringLiteral("/usr/share/fonts"), {"*.var.ttf", "*VF*.ttf", "*\\[*\\].ttf"}),
        VariableFontCount, QStringLiteral(".ttf"));
    if (GWeb.Files.isEmpty())
        std::fprintf(stderr, "No WOFF2 files could be made\n");
    if (GVariable.Files.isEmpty())
        std::fprintf(stderr, "No variable fonts under /usr/share/fonts (fonts-inter-variable)\n");
    WarmPageCache(GWeb);
    WarmPageCache(GVariable);
    FcInit();
    OVSortKey(QStringLiteral("warm"));

    Register("Add", BM_Add, GWeb);
    Register("ReadWhole", BM_ReadWhole, GWeb);
    Register("Decode", BM_Decode, GWeb);
    Register("FcScan", BM_FcScan, GWeb);
    Register("Add", BM_Add, GVariable);
    Register("Floor", BM_Floor, GVariable);
    Register("FcScan", BM_FcScan, GVariable);

    TReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
