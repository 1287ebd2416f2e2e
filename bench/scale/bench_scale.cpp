// One library item of 100,000 fonts against one of 20,000, end to end in the main window:
//
// - start: the program started as a process of its own (this one, run again), from exec
//   to the first rows painted, with the memory it then holds and what it read from the
//   disk; warm and cold page cache; with the record cache, on a first start that has
//   none yet, and (the reference) with no cache possible;
// - list: the list verb over the 20,000, through the record cache and with --no-cache,
//   against the I/O floor of reading the files' names;
// - fill: the same in the running window, how long the progress window waits between
//   two rounds of events while files are read, and how long Cancel takes to answer;
// - filter: a key typed into the search box, a tag pressed and released, a sort order
//   changed, each to the painted list;
// - scroll: a row at a time, a page at a time and the thumb dragged through the list,
//   the worst repaint and the worst gap between two frames;
// - bad input: 100,000 files of which 10,000 are broken (the fill, and the failed-files
//   window opened on them), and a folder on a mount that never answers (Cancel).
//
// The fonts are generated as in the main window bench (one family each, "Generated Face
// N", names in the reverse order of the files), with glyphs, so that their rows draw.
// Figures are printed after the table with the goals and the ratio to the 20,000 case.

#include "app/formerrorfiles.h"
#include "app/formmain.h"
#include "app/formscanning.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/ovapplication.h"
#include "app/settings/setting.h"
#include "app/tags/ovtagbutton.h"
#include "app/tags/ovtags.h"
#include "common/benchrecorder.h"
#include "common/floorreader.h"
#include "fontlib/ovfontcache.h"
#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"
#include "support/stuckmount.h"
#include "ui/message.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

constexpr int Small = 20000;
constexpr int Large = 100000;

QTemporaryDir *gSandbox = nullptr;
QString gRoot;
QString gBuildBin; // lang/ and skin/ of the build, copied into each program folder

qint64 MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The number of a line of a /proc/self file ("VmRSS:" of status in kilobytes,
// "read_bytes:" of io).
long ProcValue(const char *File, const char *Key) {
    QFile f(QStringLiteral("/proc/self/") + QLatin1String(File));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(Key))
            return line.mid(qstrlen(Key)).trimmed().split(' ').value(0).toLong();
    return 0;
}

long StatusKb(const char *Key) {
    return ProcValue("status", Key);
}

long HeapBytes() {
    return long(mallinfo2().uordblks);
}

// --- The fonts ------------------------------------------------------------------------------

QString Folder(int Count, bool Broken = false) {
    return QStringLiteral("%1/fonts%2%3").arg(gRoot).arg(Count).arg(Broken ? "-broken" : "");
}

// Count fonts in their folder; with Broken every tenth is cut short after its directory.
// The 20,000 are hard links to the first 20,000 of the 100,000 (their pages are shared).
void WriteFonts(int Count, bool Broken) {
    const QString dir = Folder(Count, Broken);
    if (QDir(dir).entryList(QDir::Files).size() == Count)
        return;
    QDir().mkpath(dir);
    for (int i = 0; i < Count; ++i) {
        const QString path = QStringLiteral("%1/gen%2.ttf").arg(dir).arg(i, 6, 10, QChar(u'0'));
        if (Count == Small && !Broken) {
            const QString target =
                QStringLiteral("%1/gen%2.ttf").arg(Folder(Large)).arg(i, 6, 10, QChar(u'0'));
            ::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData());
            continue;
        }
        TSfntBuilder f =
            TSfntBuilder::Simple(QStringLiteral("Generated Face %1").arg(Count - 1 - i));
        f.Outlines = TTestOutlines{};
        QByteArray bytes = f.Build();
        if (Broken && i % 10 == 7)
            bytes.truncate(40);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
}

// How a cold start is made: the whole page cache dropped where the system lets this
// process (root), else each file of the fonts and of the record cache evicted.
bool gDropAll = false;

// Evicts the folder's files from the page cache, so that the next fill reads the disk.
void DropFromPageCache(const QString &Dir) {
    if (gDropAll) {
        ::sync();
        QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
        if (drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2)
            return;
    }
    QDirIterator it(Dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void WarmPageCache(const QString &Dir) {
    QDirIterator it(Dir, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(f.readAll().size());
    }
}

// --- Program folders ------------------------------------------------------------------------

void CopyTree(const QString &From, const QString &To) {
    QDirIterator it(From, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = To + file.mid(From.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

QString ProgramFolder(const QString &Fonts) {
    return gRoot + QStringLiteral("/program-") + QFileInfo(Fonts).fileName();
}

// Where a program folder keeps its record cache (a portable copy's).
QString CacheFolder(const QString &Fonts) {
    return ProgramFolder(Fonts) + QStringLiteral("/userdata/cache");
}

// What a start finds of the record cache.
enum TCacheMode { cmNone, cmFirst, cmCached };
const char *const CacheModeNames[] = {"no cache (reference)", "first start, no cache yet",
                                      "from the cache"};

// Makes the record cache of the program folder of Fonts as Mode wants it.
void PrepareCache(const QString &Fonts, int Mode);

// A portable program folder (the build's lang/ and skin/ beside it) whose library holds
// the group "Bench" with Fonts, shown last; every tenth font tagged "bench".
void PrepareProgram(const QString &Fonts) {
    const QString program = ProgramFolder(Fonts);
    QDir(program).removeRecursively();
    QDir().mkpath(program);
    CopyTree(gBuildBin + QStringLiteral("/lang"), program + QStringLiteral("/lang"));
    CopyTree(gBuildBin + QStringLiteral("/skin"), program + QStringLiteral("/skin"));
    TfMain main(program);
    main.pLibrary->OnChange = nullptr;
    OFSetting->CheckUpdate = 0;
    main.show();
    main.Library->AddGroup(QStringLiteral("Bench"));
    main.Library->AddFolder(QStringLiteral("Bench"), Fonts);
    OVRebuildLibraryPane(*main.pLibrary, *main.Library,
                         [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
    TOVTreePanelItems &items = main.pLibrary->GetSections(0)->Items();
    main.pLibrary->SetFocusedItem(items.Items(items.IndexOfCaption(QStringLiteral("Bench"))));
    QStringList files;
    TOVLibraryFill::ListFolderFonts(Fonts, &files);
    files.sort();
    for (int i = 0; i < files.size(); i += 10)
        main.TagsDatabase->AddEntry(files[i], QStringLiteral("bench"));
    main.TagsDatabase->Save();
    main.close();
}

// --- A window with the item shown -------------------------------------------------------------

struct TWindow {
    std::unique_ptr<TfMain> Main;
    TfScanning *Scanning = nullptr;

    explicit TWindow(const QString &Fonts) {
        Main = std::make_unique<TfMain>(ProgramFolder(Fonts));
        Scanning = new TfScanning(Main.get());
        new TfMessage(Main.get());
        Main->show();
    }
    ~TWindow() {
        Main->close();
        Main.reset();
        malloc_trim(0);
    }
    TOVFontListView &View() { return *Main->FontListView; }
    // Waits for the restored item (shown once the window has painted).
    bool WaitShown() {
        QEventLoop loop;
        QObject::connect(Main.get(), &TfMain::LibraryItemShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        if (View().Fonts().Count() == 0)
            loop.exec();
        View().repaint();
        return View().Fonts().Count() > 0;
    }
};

void PrepareCache(const QString &Fonts, int Mode) {
    const QString cache = CacheFolder(Fonts);
    QFile::remove(cache);
    QDir(cache).removeRecursively();
    if (Mode == cmNone) {
        QFile blocker(cache);
        blocker.open(QIODevice::WriteOnly);
        return;
    }
    if (Mode == cmCached) {
        TWindow w(Fonts);
        w.WaitShown();
        TOVFontCache::WaitForWrites(60000);
    }
}

// --- The start, in a process of its own ----------------------------------------------------------

// The child: the window as the program's entry makes it; the first paint of the preview
// list with rows in it ends the run with the figures on standard output.
int RunChild(int Argc, char **Argv) {
    const QString program = QString::fromLocal8Bit(Argv[2]);
    const qint64 startNs = QByteArray(Argv[3]).toLongLong();
    TOVApplication app(Argc, Argv);
    TOVApplication::setQuitOnLastWindowClosed(false);
    auto main = std::make_unique<TfMain>(program);
    new TfScanning(main.get());
    new TfMessage(main.get());
    TOVFontListView *view = main->FontListView;
    struct TWatch : QObject {
        TOVFontListView *View;
        bool Seen = false;
        qint64 StartNs;
        bool eventFilter(QObject *Watched, QEvent *Event) override {
            if (!Seen && Watched == View && Event->type() == QEvent::Paint &&
                View->Fonts().Count() > 0 && !View->Fonts().Updating()) {
                Seen = true;
                // After this paint is done and shown.
                QTimer::singleShot(0, View, [this] {
                    const double ms = (MonotonicNs() - StartNs) / 1e6;
                    // What came from the disk tells a warm start that was not.
                    std::printf("first_rows_ms=%.1f fonts=%d rss_kb=%ld hwm_kb=%ld heap_kb=%ld "
                                "read_kb=%ld\n",
                                ms, View->Fonts().Count(), StatusKb("VmRSS:"), StatusKb("VmHWM:"),
                                HeapBytes() / 1024, ProcValue("io", "read_bytes:") / 1024);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
            return false;
        }
    } watch;
    watch.View = view;
    watch.StartNs = startNs;
    view->installEventFilter(&watch);
    main->show();
    return TOVApplication::exec();
}

struct TStartFigures {
    std::vector<double> Ms;
    double RssMB = 0, HwmMB = 0, HeapMB = 0;
    double ReadMB = 0; // the most any start read from the disk
    int Fonts = 0;
};
std::map<std::string, TStartFigures> gStarts;

std::string StartKey(int Count, bool Cold, int Mode) {
    return std::to_string(Count) + (Cold ? " cold " : " warm ") + std::to_string(Mode);
}

double Median(std::vector<double> V) {
    if (V.empty())
        return 0;
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

void BM_Start(benchmark::State &State) {
    const int count = int(State.range(0));
    const bool cold = State.range(1) != 0;
    const int mode = int(State.range(2));
    const QString fonts = Folder(count);
    TStartFigures &f = gStarts[StartKey(count, cold, mode)];
    f = {};
    PrepareCache(fonts, mode);
    for (auto _ : State) {
        State.PauseTiming();
        if (mode == cmFirst)
            PrepareCache(fonts, mode);
        if (cold) {
            DropFromPageCache(Folder(Large));
            DropFromPageCache(CacheFolder(fonts));
        } else {
            WarmPageCache(fonts);
            WarmPageCache(CacheFolder(fonts));
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        State.ResumeTiming();
        const qint64 start = MonotonicNs();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), ProgramFolder(fonts), QString::number(start)});
        child.waitForFinished(120000);
        State.PauseTiming();
        const QByteArray out = child.readAllStandardOutput();
        std::map<QByteArray, double> values;
        for (const QByteArray &pair : out.trimmed().split(' '))
            if (const qsizetype eq = pair.indexOf('='); eq > 0)
                values[pair.left(eq)] = pair.mid(eq + 1).toDouble();
        if (!values.count("first_rows_ms")) {
            State.SkipWithError("the child did not show its rows");
            break;
        }
        f.Ms.push_back(values["first_rows_ms"]);
        f.RssMB = values["rss_kb"] / 1024;
        f.HwmMB = values["hwm_kb"] / 1024;
        f.HeapMB = values["heap_kb"] / 1024;
        f.ReadMB = std::max(f.ReadMB, values["read_kb"] / 1024);
        f.Fonts = int(values["fonts"]);
        State.ResumeTiming();
    }
    State.SetLabel(CacheModeNames[mode]);
    State.counters["median_ms"] = Median(f.Ms);
    State.counters["max_ms"] = f.Ms.empty() ? 0 : *std::max_element(f.Ms.begin(), f.Ms.end());
    State.counters["rss_MB"] = f.RssMB;
    State.counters["read_MB"] = f.ReadMB;
    State.counters["fonts"] = f.Fonts;
}

// --- The list verb ------------------------------------------------------------------------------

// The list verb over the 20,000 through the record cache and with --no-cache, both warm,
// against the I/O floor: the names of every file read on one thread.
std::map<std::string, double> gList;

// A program folder of orvelfont itself, so that its cache lies in the bench's folder.
QString ListProgram() {
    const QString program = gRoot + QStringLiteral("/program-list");
    if (!QFile::exists(program + QStringLiteral("/orvelfont"))) {
        QDir().mkpath(program);
        CopyTree(gBuildBin + QStringLiteral("/lang"), program + QStringLiteral("/lang"));
        QFile::copy(gBuildBin + QStringLiteral("/orvelfont"),
                    program + QStringLiteral("/orvelfont"));
        QFile::setPermissions(program + QStringLiteral("/orvelfont"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return program;
}

void BM_List(benchmark::State &State) {
    const int kind = int(State.range(0)); // 0 floor, 1 --no-cache, 2 through the cache
    const QString fonts = Folder(Small);
    WarmPageCache(fonts);
    QStringList names = QDir(fonts).entryList(QDir::Files, QDir::Name);
    const QString program = ListProgram();
    const auto list = [&](const QStringList &Extra) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program + QStringLiteral("/orvelfont"),
                QStringList{QStringLiteral("list")} + Extra + QStringList{fonts});
        p.waitForFinished(300000);
        return p.exitCode();
    };
    if (kind == 2) {
        QDir(program + QStringLiteral("/userdata/cache")).removeRecursively();
        list({}); // the first run writes the cache
        WarmPageCache(program + QStringLiteral("/userdata/cache"));
    }
    std::vector<double> ms;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        if (kind == 0) {
            std::uint64_t sink = 0;
            for (const QString &name : std::as_const(names))
                sink += FloorReadFile(QFile::encodeName(fonts + u'/' + name).constData()).Sink;
            benchmark::DoNotOptimize(sink);
        } else {
            list(kind == 1 ? QStringList{QStringLiteral("--no-cache")} : QStringList{});
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    static const char *const kinds[] = {"I/O floor", "--no-cache", "through the cache"};
    State.SetLabel(kinds[kind]);
    gList[kinds[kind]] = Median(ms);
    State.counters["median_ms"] = Median(ms);
}

// --- The fill in the running window --------------------------------------------------------------

struct TFillFigures {
    double Ms = 0;       // pane event to painted rows
    double WorstGap = 0; // longest wait between two rounds of events
    double HeapMB = 0;
    int Fonts = 0;
    int Failed = 0;
    double ErrorWindowMs = 0;
};
std::map<int, TFillFigures> gFills;

// Fires every 2 ms while events run: the longest time between two firings is the
// longest the progress window could not repaint.
struct TGapWatch {
    QTimer Timer;
    QElapsedTimer Clock;
    qint64 Last = 0;
    double Worst = 0;
    TGapWatch() {
        Timer.setInterval(2);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            const qint64 now = Clock.nsecsElapsed();
            Worst = std::max(Worst, (now - Last) / 1e6);
            Last = now;
        });
    }
    void Start() {
        Clock.start();
        Last = 0;
        Worst = 0;
        Timer.start();
    }
    // The stretch since the last round counts too.
    void Stop() {
        Timer.stop();
        Worst = std::max(Worst, (Clock.nsecsElapsed() - Last) / 1e6);
    }
};

std::map<int, TFillFigures> gUncachedFills;

void BM_Fill(benchmark::State &State) {
    const int count = int(State.range(0));
    const bool broken = State.range(1) != 0;
    const bool cached = State.range(2) != 0;
    const QString fonts = Folder(count, broken);
    PrepareCache(fonts, cached ? cmCached : cmNone);
    WarmPageCache(fonts);
    TFillFigures &f = cached ? gFills[broken ? -count : count] : gUncachedFills[count];
    for (auto _ : State) {
        State.PauseTiming();
        TWindow w(fonts);
        w.WaitShown();
        TOVFontCache::WaitForWrites(60000);
        w.View().Fonts().Clear();
        w.Main->Fill().MasterFonts().Clear();
        QThreadPool::globalInstance()->waitForDone(); // long lists are freed aside
        malloc_trim(0);
        const long before = HeapBytes();
        TGapWatch gaps;
        State.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        gaps.Start();
        w.Main->ShowLibraryItem();
        w.View().repaint();
        f.Ms = clock.nsecsElapsed() / 1e6;
        gaps.Stop();
        State.PauseTiming();
        f.WorstGap = gaps.Worst;
        f.Fonts = w.View().Fonts().Count();
        // What the list holds: the cache written and the records taken apart aside done.
        TOVFontCache::WaitForWrites(60000);
        QThreadPool::globalInstance()->waitForDone();
        malloc_trim(0);
        f.HeapMB = (HeapBytes() - before) / 1048576.0;
        f.Failed = int(w.Main->Fill().FailedFiles().size());
        if (broken) {
            // The failed-files window: made, shown and painted.
            QElapsedTimer open;
            open.start();
            TfErrorFiles errors(w.Main->Fill().FailedFiles(), w.Main.get());
            errors.show();
            errors.repaint();
            errors.mList->viewport()->repaint();
            f.ErrorWindowMs = open.nsecsElapsed() / 1e6;
        }
        State.ResumeTiming();
    }
    State.counters["ms"] = f.Ms;
    State.counters["worst_gap_ms"] = f.WorstGap;
    State.counters["fonts"] = f.Fonts;
    State.counters["heap_MB"] = f.HeapMB;
    if (broken) {
        State.counters["failed"] = f.Failed;
        State.counters["error_window_ms"] = f.ErrorWindowMs;
    }
}

// Cancel is clicked at a random moment of a fill of Count files; its latency is how long
// after the click the fill ended.
std::map<int, double> gCancel;

void BM_Cancel(benchmark::State &State) {
    const int count = int(State.range(0));
    const QString fonts = Folder(count);
    // Cancel stops files being read: none would be with the cache.
    PrepareCache(fonts, cmNone);
    TWindow W(fonts);
    W.WaitShown();
    std::mt19937 rng(7);
    double worst = 0;
    int clicks = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        qint64 clickedAt = -1;
        Clock.start();
        const int at = 20 + int(rng() % 400);
        QTimer::singleShot(at, W.Main.get(), [&] {
            clickedAt = Clock.nsecsElapsed();
            W.Scanning->btnCancel->click();
        });
        W.Main->ShowLibraryItem();
        const qint64 stopped = Clock.nsecsElapsed();
        if (clickedAt >= 0 && W.Main->Fill().MasterFonts().Count() < count) {
            worst = std::max(worst, (stopped - clickedAt) / 1e6);
            ++clicks;
        }
        QCoreApplication::processEvents();
    }
    gCancel[count] = worst;
    State.counters["worst_cancel_ms"] = worst;
    State.counters["clicks"] = clicks;
}

// --- Filter, tags, sort
// ---------------------------------------------------------------------------

struct TCommandFigures {
    double Worst = 0;
    double Mean = 0;
    int Rows = 0;
};
std::map<std::string, TCommandFigures> gCommands;

const char *const CommandNames[] = {"search key", "tag", "sort"};

void BM_Command(benchmark::State &State) {
    const int count = int(State.range(0));
    const int kind = int(State.range(1));
    TWindow w(Folder(count));
    w.WaitShown();
    TfMain &m = *w.Main;
    // Typed one key at a time and taken back the same way.
    const QStringList keys = {QStringLiteral("1"),  QStringLiteral("12"), QStringLiteral("123"),
                              QStringLiteral("12"), QStringLiteral("1"),  QString()};
    TOVTagButton *tag = nullptr;
    for (const auto &entry : m.TagButtons)
        if (entry.Button)
            tag = entry.Button;
    if (kind == 1 && !tag) {
        State.SkipWithError("no tag button");
        return;
    }
    QAction *const sorts[] = {m.acSortBySize, m.acSortByFile, m.acSortByPath, m.acSortByType,
                              m.acSortByName};
    double worst = 0, total = 0;
    int steps = 0, round = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        switch (kind) {
        case 0:
            m.eSearch->setText(keys[round % keys.size()]);
            break;
        case 1:
            tag->Click();
            break;
        default:
            sorts[round % 5]->trigger();
            break;
        }
        w.View().repaint();
        const double ms = clock.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        total += ms;
        ++steps;
        ++round;
    }
    TCommandFigures &f = gCommands[std::to_string(count) + ' ' + CommandNames[kind]];
    f.Worst = worst;
    f.Mean = total / steps;
    f.Rows = w.View().Fonts().Count();
    State.SetLabel(CommandNames[kind]);
    State.counters["worst_ms"] = worst;
}

// --- Scrolling
// ---------------------------------------------------------------------------------------

struct TScrollFigures {
    double WorstRepaint = 0;
    double WorstGap = 0;
};
std::map<std::string, TScrollFigures> gScrolls;
const char *const ScrollNames[] = {"row", "page", "thumb"};

// Each step moves the top row and paints; the visible faces of each position are opened
// once in a first pass (their first paint opens them), the second pass is measured.
void BM_Scroll(benchmark::State &State) {
    const int count = int(State.range(0));
    const int kind = int(State.range(1));
    TWindow w(Folder(count));
    w.WaitShown();
    TOVFontListView &v = w.View();
    const int page = std::max(1, v.VisibleRows() - 1);
    std::vector<int> tops;
    std::mt19937 rng(11);
    for (int i = 0; i < 600; ++i) {
        switch (kind) {
        case 0:
            tops.push_back(i);
            break;
        case 1:
            tops.push_back(i * page);
            break;
        default:
            // The thumb dragged down and up the whole bar, a mouse move per step.
            tops.push_back(int((i < 300 ? i : 600 - i) * (qint64(count) / 300)) + int(rng() % 7));
            break;
        }
    }
    for (int top : tops) {
        v.SetTopIndex(top);
        v.repaint();
    }
    double worst = 0, worstGap = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        for (int top : tops) {
            const qint64 t0 = clock.nsecsElapsed();
            if (kind == 2) {
                int pos = top;
                v.ScrollBar()->SetPosition(top);
                v.ScrollBarScroll(v.ScrollBar(), TScrollCode::scTrack, pos);
            } else {
                v.SetTopIndex(top);
            }
            v.repaint();
            QCoreApplication::processEvents();
            const qint64 t1 = clock.nsecsElapsed();
            worst = std::max(worst, (t1 - t0) / 1e6);
            worstGap = std::max(worstGap, (t1 - last) / 1e6);
            last = t1;
        }
    }
    gScrolls[std::to_string(count) + ' ' + ScrollNames[kind]] = {worst, worstGap};
    State.SetLabel(ScrollNames[kind]);
    State.counters["worst_repaint_ms"] = worst;
    State.counters["worst_gap_ms"] = worstGap;
}

// --- A folder that stops answering ----------------------------------------------------------

QString gNamespaceProblem = QStringLiteral("not tried");

QString StuckFolder() {
    return gRoot + QStringLiteral("/stuck");
}

struct TStuckFigures {
    double CancelMs = -1;
    double WorstGap = 0;
    int Fonts = 0;
};
std::map<int, TStuckFigures> gStuck;
const char *const StuckNames[] = {"listing", "reading"};

// The library's folder stops answering (a network mount whose server went away): its
// listing, or every read of its 1,000 files, never returns. Cancel is clicked 300 ms into
// the fill; the figures are how long after the click the fill ended and the longest the
// window went without events meanwhile.
void BM_Stuck(benchmark::State &State) {
    const int kind = int(State.range(0));
    if (!gNamespaceProblem.isEmpty()) {
        State.SkipWithError(qPrintable(u"no mount namespace of our own: "_qs + gNamespaceProblem));
        return;
    }
    TStuckFigures &f = gStuck[kind];
    for (auto _ : State) {
        State.PauseTiming();
        TWindow W(StuckFolder()); // the folder answers while the window is made
        W.WaitShown();
        QStringList files;
        for (int i = 0; i < 1000; ++i)
            files << QStringLiteral("gen%1.ttf").arg(i, 6, 10, QChar(u'0'));
        TStuckMount mount(StuckFolder(),
                          kind == 0 ? TStuckMount::TMode::Silent : TStuckMount::TMode::ReadsHang,
                          files);
        if (!mount.IsMounted()) {
            State.SkipWithError(qPrintable(mount.Problem()));
            break;
        }
        TGapWatch gaps;
        State.ResumeTiming();
        QElapsedTimer Clock;
        Clock.start();
        qint64 clickedAt = -1;
        QTimer::singleShot(300, W.Main.get(), [&] {
            clickedAt = Clock.nsecsElapsed();
            W.Scanning->btnCancel->click();
        });
        gaps.Start();
        W.Main->ShowLibraryItem();
        gaps.Stop();
        const qint64 ended = Clock.nsecsElapsed();
        State.PauseTiming();
        f.CancelMs = clickedAt < 0 ? -1 : (ended - clickedAt) / 1e6;
        f.WorstGap = gaps.Worst;
        f.Fonts = W.View().Fonts().Count();
        mount.Release();
        State.ResumeTiming();
    }
    State.SetLabel(StuckNames[kind]);
    State.counters["cancel_ms"] = f.CancelMs;
    State.counters["worst_gap_ms"] = f.WorstGap;
}

} // namespace

BENCHMARK(BM_Start)
    ->ArgsProduct({{Small, Large}, {0, 1}, {cmNone, cmFirst, cmCached}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_List)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Fill)
    ->Args({Small, 0, 1})
    ->Args({Large, 0, 1})
    ->Args({Large, 0, 0})
    ->Args({Large, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Cancel)->Arg(Large)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Command)
    ->ArgsProduct({{Small, Large}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);
BENCHMARK(BM_Stuck)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Scroll)
    ->ArgsProduct({{Small, Large}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv) {
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    // Before any thread runs; the stuck folder's mount is seen by this process alone.
    gNamespaceProblem.clear();
    EnterPrivateMountNamespace(&gNamespaceProblem);

    // Never the user's own settings, library or font caches. OV_BENCH_SCALE_DIR keeps the
    // fonts (some 500 MB) between runs; they are written again only when some are missing.
    gRoot = qEnvironmentVariable("OV_BENCH_SCALE_DIR");
    if (gRoot.isEmpty()) {
        gSandbox = new QTemporaryDir;
        gRoot = gSandbox->path();
    }
    for (const char *sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(gRoot + u'/' + QLatin1String(sub));
    QFile::setPermissions(gRoot + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (gRoot + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (gRoot + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (gRoot + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (gRoot + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("OV_UPDATE_URL", "http://127.0.0.1:9/orvelfont.update");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TOVApplication app(argc, argv);
    TOVApplication::setQuitOnLastWindowClosed(false);
    gDropAll = ::access("/proc/sys/vm/drop_caches", W_OK) == 0 &&
               qEnvironmentVariable("OV_BENCH_EVICT_ONLY") != u"1";
    gBuildBin = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));

    std::fprintf(stderr, "Writing %d fonts...\n", Large);
    WriteFonts(Large, false);
    WriteFonts(Small, false);
    WriteFonts(Large, true);
    QDir().mkpath(StuckFolder());
    for (const QString &fonts : {Folder(Small), Folder(Large), Folder(Large, true), StuckFolder()})
        PrepareProgram(fonts);

    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    std::printf("\n");
    std::printf("Cold starts: %s\n",
                gDropAll ? "the whole page cache dropped (/proc/sys/vm/drop_caches) before each"
                         : "the fonts and the record cache evicted (posix_fadvise DONTNEED)");
    // Today's figures and the goals, in seconds: warm and cold, 20,000 and 100,000.
    const std::map<std::string, std::pair<double, double>> goals{
        {StartKey(Small, false, cmCached), {0.22, 0.15}},
        {StartKey(Small, true, cmCached), {0.74, 0.30}},
        {StartKey(Large, false, cmCached), {0.66, 0.40}},
        {StartKey(Large, true, cmCached), {2.88, 0.80}},
    };
    for (const bool cold : {false, true}) {
        for (const int count : {Small, Large}) {
            const auto ref = gStarts.find(StartKey(count, cold, cmNone));
            if (ref == gStarts.end() || ref->second.Ms.empty())
                continue;
            const double refMs = Median(ref->second.Ms);
            std::printf("Start to first rows, %d fonts, %s, median of %zu:\n", count,
                        cold ? "cold" : "warm", ref->second.Ms.size());
            for (const int mode : {cmNone, cmFirst, cmCached}) {
                const auto it = gStarts.find(StartKey(count, cold, mode));
                if (it == gStarts.end() || it->second.Ms.empty())
                    continue;
                const TStartFigures &f = it->second;
                const double ms = Median(f.Ms);
                std::printf("  %-26s %6.0f ms  %.2fx the reference;  read %.1f MB;  heap %.0f MB "
                            "(%.0f bytes a font), resident %.0f MB\n",
                            CacheModeNames[mode], ms, ms / refMs, f.ReadMB, f.HeapMB,
                            f.Fonts ? f.HeapMB * 1048576 / f.Fonts : 0.0, f.RssMB);
                if (mode == cmFirst)
                    std::printf("  %-26s goal: no slower than the reference (1.00x)\n", "");
                if (const auto g = goals.find(it->first); g != goals.end())
                    std::printf("  %-26s goal: %.2f s where the issue measured %.2f s, so %.2fx\n",
                                "", g->second.second, g->second.first,
                                g->second.second / g->second.first);
            }
        }
    }
    if (gList.size() == 3) {
        const double floor = gList["I/O floor"];
        std::printf("list of %d fonts: %.0f ms with --no-cache (%.2fx the I/O floor), %.0f ms "
                    "through the cache (%.2fx; goal below 1.00x); the floor %.0f ms\n",
                    Small, gList["--no-cache"], gList["--no-cache"] / floor,
                    gList["through the cache"], gList["through the cache"] / floor, floor);
    }
    if (gFills.count(Small) && gFills.count(Large)) {
        const TFillFigures &s = gFills[Small], &l = gFills[Large];
        std::printf("Fill in the running window: %.0f ms / %.0f ms (%.2fx), heap %.0f / %.0f MB "
                    "(%.0f / %.0f bytes a font), longest wait for events %.1f / %.1f ms\n",
                    s.Ms, l.Ms, l.Ms / s.Ms, s.HeapMB, l.HeapMB, s.HeapMB * 1048576 / s.Fonts,
                    l.HeapMB * 1048576 / l.Fonts, s.WorstGap, l.WorstGap);
    }
    if (gCancel.count(Large))
        std::printf("Cancel during a fill of %d: answered within %.1f ms (goal 100)\n", Large,
                    gCancel[Large]);
    if (gUncachedFills.count(Large) && gFills.count(Large)) {
        const TFillFigures &u = gUncachedFills[Large], &c = gFills[Large];
        std::printf("Fill of %d in the running window from the cache %.0f ms, from the files %.0f "
                    "ms; longest wait for events %.1f / %.1f ms; heap a listed font after the fill "
                    "%.0f / %.0f bytes (goal 1 KB)\n",
                    Large, c.Ms, u.Ms, c.WorstGap, u.WorstGap, c.HeapMB * 1048576 / c.Fonts,
                    u.HeapMB * 1048576 / u.Fonts);
    }
    if (gFills.count(-Large)) {
        const TFillFigures &b = gFills[-Large];
        std::printf("%d files, %d failed: fill %.0f ms, longest wait for events %.1f ms, "
                    "failed-files window %.0f ms\n",
                    Large, b.Failed, b.Ms, b.WorstGap, b.ErrorWindowMs);
    }
    for (const char *name : CommandNames) {
        const auto s = gCommands.find(std::to_string(Small) + ' ' + name);
        const auto l = gCommands.find(std::to_string(Large) + ' ' + name);
        if (s == gCommands.end() || l == gCommands.end())
            continue;
        std::printf("%-10s worst %.1f ms (mean %.1f) at %d, worst %.1f ms (mean %.1f) at %d "
                    "(goal 50), %.2fx\n",
                    name, s->second.Worst, s->second.Mean, Small, l->second.Worst, l->second.Mean,
                    Large, l->second.Worst / s->second.Worst);
    }
    for (const auto &[kind, stuck] : gStuck)
        std::printf("A folder whose %s never answers: Cancel answered within %.0f ms (goal 100), "
                    "the window waited at most %.1f ms for events\n",
                    StuckNames[kind], stuck.CancelMs, stuck.WorstGap);
    for (const char *name : ScrollNames) {
        const auto s = gScrolls.find(std::to_string(Small) + ' ' + name);
        const auto l = gScrolls.find(std::to_string(Large) + ' ' + name);
        if (s == gScrolls.end() || l == gScrolls.end())
            continue;
        std::printf("Scroll by %-5s worst repaint %.1f / %.1f ms (goal 16), worst gap %.1f / "
                    "%.1f ms (goal 50)\n",
                    name, s->second.WorstRepaint, l->second.WorstRepaint, s->second.WorstGap,
                    l->second.WorstGap);
    }
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
