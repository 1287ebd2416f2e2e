// What the languages and features of the records cost, and how quickly they filter:
//   - reading the system's fonts with the font list (names, encodings, languages and
//     features), against the parts the languages and the features add, each measured on
//     its own on files already open: the rest is what the reading cost before them;
//   - the fill's filter over 100,000 records (copies of fixtures that cover different
//     languages and have different features) by two languages that must both be covered,
//     by one language and a feature, and by the search text for reference.
// The axis and feature changes of a list of 20,000 rows are measured with the preview
// list's other changes in bench/fontview.

#include "app/fill/ovfontfilter.h"
#include "fontlib/charmap.h"
#include "fontlib/layoutfeatures.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/ovfontreader.h"
#include "platform/fontfeature.h"
#include "support/sfntwriter.h"

#include <benchmark/benchmark.h>

#include "common/benchrecorder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <memory>

namespace {

// A face of the system's fonts with where its tables lie, for reading them again.
struct TFace {
    QString File;
    TOVTableSpan Cmap, OS2, Gsub, Gpos;
};

QStringList GFiles;
std::vector<TFace> GFaces;

// The faces of every .ttf, .otf and .ttc under /usr/share/fonts (a collection's members).
void FindFaces() {
    QDirIterator it(QStringLiteral("/usr/share/fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u".ttf") || path.endsWith(u".otf") || path.endsWith(u".ttc"))
            GFiles << path;
    }
    GFiles.sort();
    for (const QString &path : std::as_const(GFiles)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = f.read(1 << 16);
        QList<quint32> offsets{0};
        if (head.startsWith("ttcf")) {
            offsets.clear();
            const quint32 n = qFromBigEndian<quint32>(head.constData() + 8);
            for (quint32 m = 0; m < n && 16 + 4 * m <= quint32(head.size()); ++m)
                offsets << qFromBigEndian<quint32>(head.constData() + 12 + 4 * m);
        }
        for (const quint32 at : offsets) {
            f.seek(at);
            const QByteArray dir = f.read(12 + 16 * 64);
            if (dir.size() < 12)
                continue;
            TFace face{path, {}, {}, {}, {}};
            const int tables = qFromBigEndian<quint16>(dir.constData() + 4);
            for (int i = 0; i < tables && 28 + 16 * i <= dir.size(); ++i) {
                const char *e = dir.constData() + 12 + 16 * i;
                const TOVTableSpan span{qFromBigEndian<quint32>(e + 8),
                                        qFromBigEndian<quint32>(e + 12)};
                const QByteArray tag(e, 4);
                if (tag == "cmap")
                    face.Cmap = span;
                else if (tag == "OS/2")
                    face.OS2 = span;
                else if (tag == "GSUB")
                    face.Gsub = span;
                else if (tag == "GPOS")
                    face.Gpos = span;
            }
            GFaces.push_back(face);
        }
    }
}

void PerFace(benchmark::State &State) {
    State.counters["faces"] = double(GFaces.size());
    State.counters["per_face"] =
        benchmark::Counter(double(GFaces.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// The whole reading, as the font list does it.
void BM_AddSystem(benchmark::State &State) {
    for (auto _ : State) {
        auto list = std::make_unique<TOVFontList>();
        list->BeginUpdate();
        for (const QString &f : std::as_const(GFiles)) {
            try {
                list->Add(f);
            } catch (const EOVFontError &) {
            }
        }
        State.PauseTiming();
        list.reset();
        State.ResumeTiming();
    }
    PerFace(State);
}

// The character maps of CJK and Hangul fonts hold tens of thousands of characters in
// thousands of runs; those of most other fonts a few hundred runs in a few KiB.
constexpr qint64 SmallMap = 16 * 1024;
int GSmallFaces = 0;

// The part of it the languages are: code pages, character map and the decision, on
// files already open (the reading opens each once anyway). Argument 1: the faces with
// small maps alone.
void BM_CoverageOnly(benchmark::State &State) {
    const bool small = State.range(0) != 0;
    std::vector<std::unique_ptr<TOVFontReader>> readers;
    std::vector<const TFace *> faces;
    for (const TFace &f : GFaces) {
        if (small && f.Cmap.Length >= SmallMap)
            continue;
        faces.push_back(&f);
        readers.push_back(std::make_unique<TOVFontReader>());
        readers.back()->Open(f.File);
    }
    for (auto _ : State) {
        for (size_t i = 0; i < faces.size(); ++i) {
            TOVFontReader &in = *readers[i];
            const auto pages = OVReadCodePages(in, faces[i]->OS2);
            benchmark::DoNotOptimize(OVReadLanguageCoverage(in, faces[i]->Cmap, pages));
        }
    }
    if (small)
        GSmallFaces = int(faces.size());
    State.counters["faces"] = double(faces.size());
}

// The part the layout features are.
void BM_FeaturesOnly(benchmark::State &State) {
    std::vector<std::unique_ptr<TOVFontReader>> readers;
    for (const TFace &f : GFaces) {
        readers.push_back(std::make_unique<TOVFontReader>());
        readers.back()->Open(f.File);
    }
    for (auto _ : State)
        for (size_t i = 0; i < GFaces.size(); ++i)
            benchmark::DoNotOptimize(
                OVReadLayoutFeatures(*readers[i], GFaces[i].Gsub, GFaces[i].Gpos));
    PerFace(State);
}

// ---- the filter over 100,000 records ----

constexpr int RecordCount = 100000;

struct TRecords {
    QTemporaryDir Dir;
    TOVFontList Sources;
    TOVFontList Records;
    TRecords() {
        // 64 fonts, each covering a few of these languages and having some features.
        const QStringList languages{"en", "de", "fr", "hu", "pl", "ru",
                                    "el", "ko", "ja", "ar", "he"};
        const QList<QByteArray> features{"kern", "liga", "smcp", "onum", "ss01", "salt"};
        const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
        QRandomGenerator random(27);
        Sources.SetSortType(TOVFontSortType::fstNone);
        for (int i = 0; i < 64; ++i) {
            TSfntBuilder f = TSfntBuilder::Simple(QStringLiteral("Font %1").arg(i));
            QMap<char32_t, bool> codes;
            for (const QString &tag : languages)
                if (random.bounded(3) == 0)
                    for (const TOVCharRange &r : coverage.Characters(coverage.IndexOf(tag)))
                        for (quint32 c = 0; c < r.Count; ++c)
                            codes[r.First + c] = true;
            TTestCharMap map{3, 10, 12};
            for (auto it = codes.cbegin(); it != codes.cend(); ++it)
                map.Glyphs.append({it.key(), 1});
            f.CharMaps = {map};
            for (const QByteArray &tag : features)
                if (random.bounded(2) == 0)
                    f.Gsub << TTestFeature{tag};
            QFile out(Dir.filePath(QStringLiteral("f%1.ttf").arg(i)));
            out.open(QIODevice::WriteOnly);
            out.write(f.Build());
            out.close();
            Sources.Add(out.fileName());
        }
        Records.SetSortType(TOVFontSortType::fstNone);
        Records.BeginUpdate();
        for (int i = 0; i < RecordCount; ++i) {
            auto copy = std::make_unique<TOVFontInfo>();
            copy->Assign(*Sources[i % Sources.Count()]);
            Records.Add(std::move(copy));
        }
        Records.EndUpdate();
    }
    static TRecords &Get() {
        static TRecords records;
        return records;
    }
};

int GPassing[3] = {};

// Tests every record and copies those that pass, as the fill does for the preview list.
void BM_Filter100000(benchmark::State &State) {
    TRecords &r = TRecords::Get();
    const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
    TOVFontFilter filter;
    const int kind = int(State.range(0));
    if (kind == 0) {
        filter.Languages.Set(coverage.IndexOf("ko"));
        filter.Languages.Set(coverage.IndexOf("hu"));
    } else if (kind == 1) {
        filter.Languages.Set(coverage.IndexOf("ru"));
        filter.Features = {OVTag("smcp")};
    } else {
        filter.Search = QStringLiteral("Font 4");
    }
    for (auto _ : State) {
        TOVFontList rows;
        rows.SetSortType(TOVFontSortType::fstNone);
        rows.BeginUpdate();
        for (int i = 0; i < r.Records.Count(); ++i) {
            TOVFontInfo &record = *r.Records[i];
            if (!filter.Passes(record))
                continue;
            auto copy = std::make_unique<TOVFontInfo>();
            copy->Assign(record);
            rows.Add(std::move(copy));
        }
        GPassing[kind] = rows.Count();
        State.PauseTiming();
        rows.Clear();
        State.ResumeTiming();
    }
    State.counters["passing"] = GPassing[kind];
}

BENCHMARK(BM_AddSystem)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CoverageOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FeaturesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Filter100000)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    FindFaces();
    TOVBenchRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double faces = double(GFaces.size());
    const double add = recorder.Time("BM_AddSystem") * 1000 / faces;
    const double coverage = recorder.Time("BM_CoverageOnly/0") * 1000 / faces;
    const double smallCoverage =
        GSmallFaces ? recorder.Time("BM_CoverageOnly/1") * 1000 / GSmallFaces : 0;
    const double features = recorder.Time("BM_FeaturesOnly") * 1000 / faces;
    const double before = add - coverage - features;
    if (add > 0) {
        std::printf("\nReading the %d faces under /usr/share/fonts: %.2f us per face\n", int(faces),
                    add);
        std::printf("  of it the languages %.2f us, the features %.2f us; without them %.2f us\n",
                    coverage, features, before);
        std::printf("  languages add %.0f%% to the reading (goal at most 10%%), features %.0f%%\n",
                    100 * coverage / before, 100 * features / before);
        std::printf("  the %d faces whose character map is under %lld KiB: languages %.2f us "
                    "per face, %.0f%% of the reading without them\n",
                    GSmallFaces, SmallMap / 1024, smallCoverage, 100 * smallCoverage / before);
    }
    const char *const names[] = {"two languages (ko, hu)", "a language and a feature",
                                 "the search text, for reference"};
    for (int kind = 0; kind < 3; ++kind)
        if (const double t = recorder.Time("BM_Filter100000/" + std::to_string(kind)); t > 0)
            std::printf("Filter over %d records by %s: %.2f ms, %d passing (goal 50 ms: %.2fx)\n",
                        RecordCount, names[kind], t, GPassing[kind], t / 50.0);
    benchmark::Shutdown();
    return 0;
}
