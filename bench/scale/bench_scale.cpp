// One library item of 100,000 fonts against one of 20,000, end to end in the main window:
//
// - start: the program started as a process of its own (this one, run again), from exec
//   to the first rows painted, with the memory it then holds; warm and cold page cache;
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

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const char *Key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(Key))
            return line.mid(qstrlen(Key) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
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
    const QString Dir = Folder(Count, Broken);
    if (QDir(Dir).entryList(QDir::Files).size() == Count)
        return;
    QDir().mkpath(Dir);
    for (int i = 0; i < Count; ++i) {
        const QString Path = QStringLiteral("%1/gen%2.ttf").arg(Dir).arg(i, 6, 10, QChar(u'0'));
        if (Count == Small && !Broken) {
            const QString Target =
                QStringLiteral("%1/gen%2.ttf").arg(Folder(Large)).arg(i, 6, 10, QChar(u'0'));
            ::link(QFile::encodeName(Target).constData(), QFile::encodeName(Path).constData());
            continue;
        }
        TSfntBuilder f =
            TSfntBuilder::Simple(QStringLiteral("Generated Face %1").arg(Count - 1 - i));
        f.Outlines = TTestOutlines{};
        QByteArray Bytes = f.Build();
        if (Broken && i % 10 == 7)
            Bytes.truncate(40);
        QFile Out(Path);
        if (Out.open(QIODevice::WriteOnly))
            Out.write(Bytes);
    }
}

// Evicts the folder's files from the page cache, so that the next fill reads the disk.
void DropFromPageCache(const QString &Dir) {
    QDirIterator It(Dir, QDir::Files);
    while (It.hasNext()) {
        const QByteArray Path = QFile::encodeName(It.next());
        const int fd = ::open(Path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void WarmPageCache(const QString &Dir) {
    QDirIterator It(Dir, QDir::Files);
    while (It.hasNext()) {
        QFile f(It.next());
        if (f.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(f.readAll().size());
    }
}

// --- Program folders ------------------------------------------------------------------------

void CopyTree(const QString &From, const QString &To) {
    QDirIterator It(From, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString File = It.next();
        const QString Target = To + File.mid(From.size());
        QDir().mkpath(QFileInfo(Target).path());
        QFile::copy(File, Target);
    }
}

QString ProgramFolder(const QString &Fonts) {
    return gRoot + QStringLiteral("/program-") + QFileInfo(Fonts).fileName();
}

// A portable program folder (the build's lang/ and skin/ beside it) whose library holds
// the group "Bench" with Fonts, shown last; every tenth font tagged "bench".
void PrepareProgram(const QString &Fonts) {
    const QString Program = ProgramFolder(Fonts);
    QDir(Program).removeRecursively();
    QDir().mkpath(Program);
    CopyTree(gBuildBin + QStringLiteral("/lang"), Program + QStringLiteral("/lang"));
    CopyTree(gBuildBin + QStringLiteral("/skin"), Program + QStringLiteral("/skin"));
    TfMain Main(Program);
    Main.pLibrary->OnChange = nullptr;
    OFSetting->CheckUpdate = 0;
    Main.show();
    Main.Library->AddGroup(QStringLiteral("Bench"));
    Main.Library->AddFolder(QStringLiteral("Bench"), Fonts);
    OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                         [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
    TOVTreePanelItems &Items = Main.pLibrary->GetSections(0)->Items();
    Main.pLibrary->SetFocusedItem(Items.Items(Items.IndexOfCaption(QStringLiteral("Bench"))));
    QStringList Files;
    TOVLibraryFill::ListFolderFonts(Fonts, &Files);
    Files.sort();
    for (int i = 0; i < Files.size(); i += 10)
        Main.TagsDatabase->AddEntry(Files[i], QStringLiteral("bench"));
    Main.TagsDatabase->Save();
    Main.close();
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
        QEventLoop Loop;
        QObject::connect(Main.get(), &TfMain::LibraryItemShown, &Loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &Loop, &QEventLoop::quit);
        if (View().Fonts().Count() == 0)
            Loop.exec();
        View().repaint();
        return View().Fonts().Count() > 0;
    }
};

// --- The start, in a process of its own ----------------------------------------------------------

// The child: the window as the program's entry makes it; the first paint of the preview
// list with rows in it ends the run with the figures on standard output.
int RunChild(int Argc, char **Argv) {
    const QString Program = QString::fromLocal8Bit(Argv[2]);
    const qint64 StartNs = QByteArray(Argv[3]).toLongLong();
    TOVApplication App(Argc, Argv);
    TOVApplication::setQuitOnLastWindowClosed(false);
    auto Main = std::make_unique<TfMain>(Program);
    new TfScanning(Main.get());
    new TfMessage(Main.get());
    TOVFontListView *View = Main->FontListView;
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
                    const double Ms = (MonotonicNs() - StartNs) / 1e6;
                    std::printf("first_rows_ms=%.1f fonts=%d rss_kb=%ld hwm_kb=%ld heap_kb=%ld\n",
                                Ms, View->Fonts().Count(), StatusKb("VmRSS:"), StatusKb("VmHWM:"),
                                HeapBytes() / 1024);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
            return false;
        }
    } Watch;
    Watch.View = View;
    Watch.StartNs = StartNs;
    View->installEventFilter(&Watch);
    Main->show();
    return TOVApplication::exec();
}

struct TStartFigures {
    std::vector<double> Ms;
    double RssMB = 0, HwmMB = 0, HeapMB = 0;
    int Fonts = 0;
};
std::map<std::string, TStartFigures> gStarts;

double Median(std::vector<double> V) {
    if (V.empty())
        return 0;
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

void BM_Start(benchmark::State &State) {
    const int Count = int(State.range(0));
    const bool Cold = State.range(1) != 0;
    const QString Fonts = Folder(Count);
    TStartFigures &F = gStarts[std::to_string(Count) + (Cold ? " cold" : " warm")];
    F = {};
    for (auto _ : State) {
        State.PauseTiming();
        if (Cold)
            DropFromPageCache(Folder(Large));
        else
            WarmPageCache(Fonts);
        QProcess Child;
        Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        State.ResumeTiming();
        const qint64 Start = MonotonicNs();
        Child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), ProgramFolder(Fonts), QString::number(Start)});
        Child.waitForFinished(120000);
        State.PauseTiming();
        const QByteArray Out = Child.readAllStandardOutput();
        std::map<QByteArray, double> Values;
        for (const QByteArray &Pair : Out.trimmed().split(' '))
            if (const qsizetype Eq = Pair.indexOf('='); Eq > 0)
                Values[Pair.left(Eq)] = Pair.mid(Eq + 1).toDouble();
        if (!Values.count("first_rows_ms")) {
            State.SkipWithError("the child did not show its rows");
            break;
        }
        F.Ms.push_back(Values["first_rows_ms"]);
        F.RssMB = Values["rss_kb"] / 1024;
        F.HwmMB = Values["hwm_kb"] / 1024;
        F.HeapMB = Values["heap_kb"] / 1024;
        F.Fonts = int(Values["fonts"]);
        State.ResumeTiming();
    }
    State.counters["median_ms"] = Median(F.Ms);
    State.counters["max_ms"] = F.Ms.empty() ? 0 : *std::max_element(F.Ms.begin(), F.Ms.end());
    State.counters["rss_MB"] = F.RssMB;
    State.counters["fonts"] = F.Fonts;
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
            const qint64 Now = Clock.nsecsElapsed();
            Worst = std::max(Worst, (Now - Last) / 1e6);
            Last = Now;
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

void BM_Fill(benchmark::State &State) {
    const int Count = int(State.range(0));
    const bool Broken = State.range(1) != 0;
    const QString Fonts = Folder(Count, Broken);
    WarmPageCache(Fonts);
    TFillFigures &F = gFills[Broken ? -Count : Count];
    for (auto _ : State) {
        State.PauseTiming();
        TWindow W(Fonts);
        W.WaitShown();
        W.View().Fonts().Clear();
        W.Main->Fill().MasterFonts().Clear();
        QThreadPool::globalInstance()->waitForDone(); // long lists are freed aside
        malloc_trim(0);
        const long Before = HeapBytes();
        TGapWatch Gaps;
        State.ResumeTiming();
        QElapsedTimer Clock;
        Clock.start();
        Gaps.Start();
        W.Main->ShowLibraryItem();
        W.View().repaint();
        F.Ms = Clock.nsecsElapsed() / 1e6;
        Gaps.Stop();
        State.PauseTiming();
        F.WorstGap = Gaps.Worst;
        F.Fonts = W.View().Fonts().Count();
        F.HeapMB = (HeapBytes() - Before) / 1048576.0;
        F.Failed = int(W.Main->Fill().FailedFiles().size());
        if (Broken) {
            // The failed-files window: made, shown and painted.
            QElapsedTimer Open;
            Open.start();
            TfErrorFiles Errors(W.Main->Fill().FailedFiles(), W.Main.get());
            Errors.show();
            Errors.repaint();
            Errors.mList->viewport()->repaint();
            F.ErrorWindowMs = Open.nsecsElapsed() / 1e6;
        }
        State.ResumeTiming();
    }
    State.counters["ms"] = F.Ms;
    State.counters["worst_gap_ms"] = F.WorstGap;
    State.counters["fonts"] = F.Fonts;
    State.counters["heap_MB"] = F.HeapMB;
    if (Broken) {
        State.counters["failed"] = F.Failed;
        State.counters["error_window_ms"] = F.ErrorWindowMs;
    }
}

// Cancel is clicked at a random moment of a fill of Count files; its latency is how long
// after the click the fill ended.
std::map<int, double> gCancel;

void BM_Cancel(benchmark::State &State) {
    const int Count = int(State.range(0));
    const QString Fonts = Folder(Count);
    TWindow W(Fonts);
    W.WaitShown();
    std::mt19937 Rng(7);
    double Worst = 0;
    int Clicks = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        qint64 ClickedAt = -1;
        Clock.start();
        const int At = 20 + int(Rng() % 400);
        QTimer::singleShot(At, W.Main.get(), [&] {
            ClickedAt = Clock.nsecsElapsed();
            W.Scanning->btnCancel->click();
        });
        W.Main->ShowLibraryItem();
        const qint64 Stopped = Clock.nsecsElapsed();
        if (ClickedAt >= 0 && W.Main->Fill().MasterFonts().Count() < Count) {
            Worst = std::max(Worst, (Stopped - ClickedAt) / 1e6);
            ++Clicks;
        }
        QCoreApplication::processEvents();
    }
    gCancel[Count] = Worst;
    State.counters["worst_cancel_ms"] = Worst;
    State.counters["clicks"] = Clicks;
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
    const int Count = int(State.range(0));
    const int Kind = int(State.range(1));
    TWindow W(Folder(Count));
    W.WaitShown();
    TfMain &M = *W.Main;
    // Typed one key at a time and taken back the same way.
    const QStringList Keys = {QStringLiteral("1"),  QStringLiteral("12"), QStringLiteral("123"),
                              QStringLiteral("12"), QStringLiteral("1"),  QString()};
    TOVTagButton *Tag = nullptr;
    for (const auto &Entry : M.TagButtons)
        if (Entry.Button)
            Tag = Entry.Button;
    if (Kind == 1 && !Tag) {
        State.SkipWithError("no tag button");
        return;
    }
    QAction *const Sorts[] = {M.acSortBySize, M.acSortByFile, M.acSortByPath, M.acSortByType,
                              M.acSortByName};
    double Worst = 0, Total = 0;
    int Steps = 0, Round = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        switch (Kind) {
        case 0:
            M.eSearch->setText(Keys[Round % Keys.size()]);
            break;
        case 1:
            Tag->Click();
            break;
        default:
            Sorts[Round % 5]->trigger();
            break;
        }
        W.View().repaint();
        const double Ms = Clock.nsecsElapsed() / 1e6;
        Worst = std::max(Worst, Ms);
        Total += Ms;
        ++Steps;
        ++Round;
    }
    TCommandFigures &F = gCommands[std::to_string(Count) + ' ' + CommandNames[Kind]];
    F.Worst = Worst;
    F.Mean = Total / Steps;
    F.Rows = W.View().Fonts().Count();
    State.SetLabel(CommandNames[Kind]);
    State.counters["worst_ms"] = Worst;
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
    const int Count = int(State.range(0));
    const int Kind = int(State.range(1));
    TWindow W(Folder(Count));
    W.WaitShown();
    TOVFontListView &V = W.View();
    const int Page = std::max(1, V.VisibleRows() - 1);
    std::vector<int> Tops;
    std::mt19937 Rng(11);
    for (int i = 0; i < 600; ++i) {
        switch (Kind) {
        case 0:
            Tops.push_back(i);
            break;
        case 1:
            Tops.push_back(i * Page);
            break;
        default:
            // The thumb dragged down and up the whole bar, a mouse move per step.
            Tops.push_back(int((i < 300 ? i : 600 - i) * (qint64(Count) / 300)) + int(Rng() % 7));
            break;
        }
    }
    for (int Top : Tops) {
        V.SetTopIndex(Top);
        V.repaint();
    }
    double Worst = 0, WorstGap = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        qint64 Last = 0;
        for (int Top : Tops) {
            const qint64 T0 = Clock.nsecsElapsed();
            if (Kind == 2) {
                int Pos = Top;
                V.ScrollBar()->SetPosition(Top);
                V.ScrollBarScroll(V.ScrollBar(), TScrollCode::scTrack, Pos);
            } else {
                V.SetTopIndex(Top);
            }
            V.repaint();
            QCoreApplication::processEvents();
            const qint64 T1 = Clock.nsecsElapsed();
            Worst = std::max(Worst, (T1 - T0) / 1e6);
            WorstGap = std::max(WorstGap, (T1 - Last) / 1e6);
            Last = T1;
        }
    }
    gScrolls[std::to_string(Count) + ' ' + ScrollNames[Kind]] = {Worst, WorstGap};
    State.SetLabel(ScrollNames[Kind]);
    State.counters["worst_repaint_ms"] = Worst;
    State.counters["worst_gap_ms"] = WorstGap;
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
    const int Kind = int(State.range(0));
    if (!gNamespaceProblem.isEmpty()) {
        State.SkipWithError(qPrintable(u"no mount namespace of our own: "_qs + gNamespaceProblem));
        return;
    }
    TStuckFigures &F = gStuck[Kind];
    for (auto _ : State) {
        State.PauseTiming();
        TWindow W(StuckFolder()); // the folder answers while the window is made
        W.WaitShown();
        QStringList Files;
        for (int i = 0; i < 1000; ++i)
            Files << QStringLiteral("gen%1.ttf").arg(i, 6, 10, QChar(u'0'));
        TStuckMount Mount(StuckFolder(),
                          Kind == 0 ? TStuckMount::TMode::Silent : TStuckMount::TMode::ReadsHang,
                          Files);
        if (!Mount.IsMounted()) {
            State.SkipWithError(qPrintable(Mount.Problem()));
            break;
        }
        TGapWatch Gaps;
        State.ResumeTiming();
        QElapsedTimer Clock;
        Clock.start();
        qint64 ClickedAt = -1;
        QTimer::singleShot(300, W.Main.get(), [&] {
            ClickedAt = Clock.nsecsElapsed();
            W.Scanning->btnCancel->click();
        });
        Gaps.Start();
        W.Main->ShowLibraryItem();
        Gaps.Stop();
        const qint64 Ended = Clock.nsecsElapsed();
        State.PauseTiming();
        F.CancelMs = ClickedAt < 0 ? -1 : (Ended - ClickedAt) / 1e6;
        F.WorstGap = Gaps.Worst;
        F.Fonts = W.View().Fonts().Count();
        Mount.Release();
        State.ResumeTiming();
    }
    State.SetLabel(StuckNames[Kind]);
    State.counters["cancel_ms"] = F.CancelMs;
    State.counters["worst_gap_ms"] = F.WorstGap;
}

} // namespace

BENCHMARK(BM_Start)
    ->Args({Small, 0})
    ->Args({Large, 0})
    ->Args({Small, 1})
    ->Args({Large, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Fill)
    ->Args({Small, 0})
    ->Args({Large, 0})
    ->Args({Large, 1})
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
    for (const char *Sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(gRoot + u'/' + QLatin1String(Sub));
    QFile::setPermissions(gRoot + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (gRoot + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (gRoot + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (gRoot + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (gRoot + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("OV_UPDATE_URL", "http://127.0.0.1:9/orvelfont.update");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TOVApplication App(argc, argv);
    TOVApplication::setQuitOnLastWindowClosed(false);
    gBuildBin = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));

    std::fprintf(stderr, "Writing %d fonts...\n", Large);
    WriteFonts(Large, false);
    WriteFonts(Small, false);
    WriteFonts(Large, true);
    QDir().mkpath(StuckFolder());
    for (const QString &Fonts : {Folder(Small), Folder(Large), Folder(Large, true), StuckFolder()})
        PrepareProgram(Fonts);

    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder Recorder;
    benchmark::RunSpecifiedBenchmarks(&Recorder);

    std::printf("\n");
    for (const char *Kind : {"warm", "cold"}) {
        const auto S = gStarts.find(std::to_string(Small) + ' ' + Kind);
        const auto L = gStarts.find(std::to_string(Large) + ' ' + Kind);
        if (S == gStarts.end() || L == gStarts.end() || S->second.Ms.empty() ||
            L->second.Ms.empty())
            continue;
        const double s = Median(S->second.Ms), l = Median(L->second.Ms);
        std::printf("Start to first rows (%s page cache), median of %zu: %d fonts %.0f ms (goal "
                    "500), %d fonts %.0f ms (goal 2500), %.2fx; slowest %.0f / %.0f ms\n",
                    Kind, S->second.Ms.size(), S->second.Fonts, s, L->second.Fonts, l, l / s,
                    *std::max_element(S->second.Ms.begin(), S->second.Ms.end()),
                    *std::max_element(L->second.Ms.begin(), L->second.Ms.end()));
        std::printf("  memory then: %.0f MB resident (peak %.0f, heap %.0f) at %d fonts; %.0f MB "
                    "(peak %.0f, heap %.0f) at %d (goal 250 MB), %.2fx\n",
                    S->second.RssMB, S->second.HwmMB, S->second.HeapMB, S->second.Fonts,
                    L->second.RssMB, L->second.HwmMB, L->second.HeapMB, L->second.Fonts,
                    L->second.RssMB / S->second.RssMB);
    }
    if (gFills.count(Small) && gFills.count(Large)) {
        const TFillFigures &S = gFills[Small], &L = gFills[Large];
        std::printf("Fill in the running window: %.0f ms / %.0f ms (%.2fx), heap %.0f / %.0f MB "
                    "(%.0f / %.0f bytes a font), longest wait for events %.1f / %.1f ms\n",
                    S.Ms, L.Ms, L.Ms / S.Ms, S.HeapMB, L.HeapMB, S.HeapMB * 1048576 / S.Fonts,
                    L.HeapMB * 1048576 / L.Fonts, S.WorstGap, L.WorstGap);
    }
    if (gCancel.count(Large))
        std::printf("Cancel during a fill of %d: answered within %.1f ms (goal 100)\n", Large,
                    gCancel[Large]);
    if (gFills.count(-Large)) {
        const TFillFigures &B = gFills[-Large];
        std::printf("%d files, %d failed: fill %.0f ms, longest wait for events %.1f ms, "
                    "failed-files window %.0f ms\n",
                    Large, B.Failed, B.Ms, B.WorstGap, B.ErrorWindowMs);
    }
    for (const char *Name : CommandNames) {
        const auto S = gCommands.find(std::to_string(Small) + ' ' + Name);
        const auto L = gCommands.find(std::to_string(Large) + ' ' + Name);
        if (S == gCommands.end() || L == gCommands.end())
            continue;
        std::printf("%-10s worst %.1f ms (mean %.1f) at %d, worst %.1f ms (mean %.1f) at %d "
                    "(goal 50), %.2fx\n",
                    Name, S->second.Worst, S->second.Mean, Small, L->second.Worst, L->second.Mean,
                    Large, L->second.Worst / S->second.Worst);
    }
    for (const auto &[Kind, S] : gStuck)
        std::printf("A folder whose %s never answers: Cancel answered within %.0f ms (goal 100), "
                    "the window waited at most %.1f ms for events\n",
                    StuckNames[Kind], S.CancelMs, S.WorstGap);
    for (const char *Name : ScrollNames) {
        const auto S = gScrolls.find(std::to_string(Small) + ' ' + Name);
        const auto L = gScrolls.find(std::to_string(Large) + ' ' + Name);
        if (S == gScrolls.end() || L == gScrolls.end())
            continue;
        std::printf("Scroll by %-5s worst repaint %.1f / %.1f ms (goal 16), worst gap %.1f / "
                    "%.1f ms (goal 50)\n",
                    Name, S->second.WorstRepaint, L->second.WorstRepaint, S->second.WorstGap,
                    L->second.WorstGap);
    }
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
