// One job of 1,000 fonts through the real glyphdrop, started by the runner the Install
// and Uninstall commands use, on a sandboxed fonts folder read by a fontconfig
// configuration of its own: by copy, in place, and an uninstall to a backup folder.
//
// Figures per job: ms, ms per font, x the reference (the same files copied by this
// process and the folder's cache renewed once with fc-cache), and cache_writes: how often
// fontconfig's cache file of the fonts folder was written during the job, counted with
// inotify. One per job, not one per font, is the goal.

#include "ops/glyphdroprunner.h"
#include "ops/installjobs.h"
#include "platform/fontsfolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int JobSize = 1000;

QTemporaryDir *gSandbox = nullptr;
QString gFonts, gCache, gSources, gBackup, gProgram;
QStringList gSourceFiles;
double gReferenceMs = 0;

QString Root(const QString &Relative) {
    return gSandbox->filePath(Relative);
}

void EmptyFolder(const QString &Folder) {
    QDir dir(Folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        dir.remove(name);
}

// The fonts folder as a user has it before a job: its cache up to date.
void EmptyFontsFolder() {
    EmptyFolder(gFonts);
    OVRenewFontCache(gFonts);
}

void CopyFile(const QString &From, const QString &To) {
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(From).constData(),
                               QFile::encodeName(To).constData(), error);
}

// Counts the cache files fontconfig puts in place in the cache folder while it lives.
class TCacheWrites {
public:
    TCacheWrites() {
        FFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FFd >= 0)
            // fontconfig writes a cache file beside it and renames it into place.
            inotify_add_watch(FFd, QFile::encodeName(gCache).constData(), IN_MOVED_TO);
    }
    ~TCacheWrites() {
        if (FFd >= 0)
            close(FFd);
    }
    int Count() {
        static const QRegularExpression cacheFile(QStringLiteral("\\.cache-[0-9]+$"));
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = read(FFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len && cacheFile.match(QFile::decodeName(event->name)).hasMatch())
                    ++FCount;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return FCount;
    }

private:
    int FFd = -1;
    int FCount = 0;
};

TOVJobItems InstallJob() {
    TOVJobItems job;
    for (int i = 0; i < gSourceFiles.size(); ++i)
        job.append({{gSourceFiles[i], QStringLiteral("Bench Face %1 (TrueType)").arg(i)},
                    TOVInstallScope::isUser});
    return job;
}

int Done(const TOVGlyphdropResult &Result) {
    int done = 0;
    for (const TOVInstallJobLine &line : Result.Lines)
        done += line.Value == OVResultDone;
    return done;
}

void Report(benchmark::State &State, double TotalMs, int Writes, int Done) {
    const double ms = TotalMs / double(State.iterations());
    State.counters["fonts"] = JobSize;
    State.counters["done"] = Done;
    State.counters["ms_per_font"] = ms / JobSize;
    State.counters["x_reference"] = gReferenceMs > 0 ? ms / gReferenceMs : 0;
    State.counters["cache_writes"] = double(Writes) / double(State.iterations());
}

// The floor of an install by copy: the copies alone and one renewal of the cache.
void BM_Reference_CopyAndRenewOnce(benchmark::State &State) {
    double total = 0;
    int writes = 0;
    for (auto _ : State) {
        State.PauseTiming();
        EmptyFontsFolder();
        TCacheWrites counter;
        State.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        for (const QString &source : gSourceFiles)
            CopyFile(source, gFonts + u'/' + QFileInfo(source).fileName());
        OVRenewFontCache(gFonts);
        total += clock.nsecsElapsed() / 1e6;
        writes += counter.Count();
    }
    gReferenceMs = total / double(State.iterations());
    Report(State, total, writes, JobSize);
}

// Times one job a run: Prepare (untimed) gives the job, the runner sends it to glyphdrop.
void TimeJobs(benchmark::State &State, TOVJobVerb Verb, const QString &Folder,
              const std::function<TOVJobItems()> &Prepare) {
    double total = 0;
    int writes = 0, done = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const TOVJobItems job = Prepare();
        TCacheWrites counter;
        TOVGlyphdropRunner runner(gProgram, nullptr);
        State.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        done = Done(runner.Run(Verb, job, Folder));
        total += clock.nsecsElapsed() / 1e6;
        writes += counter.Count();
    }
    Report(State, total, writes, done);
}

TOVJobItems FreshInstallJob() {
    EmptyFontsFolder();
    return InstallJob();
}

void BM_Install1000_Copy(benchmark::State &State) {
    TimeJobs(State, TOVJobVerb::jvInstall, gFonts, FreshInstallJob);
}

void BM_Install1000_InPlace(benchmark::State &State) {
    TimeJobs(State, TOVJobVerb::jvInstall, QString(), FreshInstallJob);
}

void BM_Uninstall1000_Backup(benchmark::State &State) {
    TimeJobs(State, TOVJobVerb::jvUninstall, gBackup, [] {
        EmptyFolder(gFonts);
        EmptyFolder(gBackup);
        TOVJobItems job;
        for (const QString &source : gSourceFiles) {
            const QString installed = gFonts + u'/' + QFileInfo(source).fileName();
            CopyFile(source, installed);
            job.append({{installed, QStringLiteral("Bench Face")}, TOVInstallScope::isUser});
        }
        OVRenewFontCache(gFonts);
        return job;
    });
}

// The smallest real font file of the system: fontconfig reads each copy as it would
// read a user's fonts.
QString SmallestSystemFont() {
    QString best;
    qint64 size = -1;
    QDirIterator it(QStringLiteral("/usr/share/fonts"),
                    {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (size < 0 || info.size() < size) {
            size = info.size();
            best = info.filePath();
        }
    }
    return best;
}

} // namespace

BENCHMARK(BM_Reference_CopyAndRenewOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Install1000_Copy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Install1000_InPlace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Uninstall1000_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    // Never the user's own fonts or caches: glyphdrop inherits this sandbox.
    gSandbox = new QTemporaryDir;
    for (const char *sub : {"home", "data/fonts", "config", "cache/fontconfig", "runtime",
                            "program", "src", "backup"})
        QDir().mkpath(Root(QString::fromLatin1(sub)));
    QFile::setPermissions(Root("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    gFonts = Root("data/fonts");
    gCache = Root("cache/fontconfig");
    gSources = Root("src");
    gBackup = Root("backup");
    gProgram = Root("program");
    QFile::link(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop"), gProgram + "/glyphdrop");
    const QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir>"
                                        "<cachedir>%2</cachedir></fontconfig>\n")
                             .arg(gFonts, gCache);
    QFile confFile(Root("fonts.conf"));
    if (!confFile.open(QIODevice::WriteOnly) || confFile.write(conf.toUtf8()) < 0)
        return 1;
    confFile.close();
    qputenv("HOME", QFile::encodeName(Root("home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Root("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Root("cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Root("runtime")));
    qputenv("FONTCONFIG_FILE", QFile::encodeName(Root("fonts.conf")));
    qunsetenv("FONTCONFIG_PATH");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);

    const QString font = SmallestSystemFont();
    if (font.isEmpty()) {
        std::fprintf(stderr, "bench_ops: no font files under /usr/share/fonts\n");
        return 1;
    }
    const QString ext = QFileInfo(font).suffix();
    for (int i = 0; i < JobSize; ++i) {
        const QString path =
            QStringLiteral("%1/bench%2.%3").arg(gSources).arg(i, 4, 10, QChar(u'0')).arg(ext);
        CopyFile(font, path);
        gSourceFiles << path;
    }
    std::printf("bench_ops: %d copies of %s (%lld bytes)\n", JobSize, qPrintable(font),
                QFileInfo(font).size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
