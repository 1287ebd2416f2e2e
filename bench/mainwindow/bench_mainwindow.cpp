// Showing a library item, end to end: from the pane's change event to the first painted
// rows of the preview list, against reading the same files' names alone (the font list
// adding them, nothing else). Also the memory each listed font costs and how long a click
// on Cancel waits before the fill stops.
//
// Figures printed per run: ratio (show / names alone, goal <= 2), bytes per listed font,
// worst Cancel latency in ms (goal < 100). And the display commands with 20,000 fonts
// listed, each from its action (or control) to the painted list: size, bold, colours
// exchanged, sample text (goal 16 ms each) and sort order (goal 50 ms), with no row and
// with every row marked. The heap per font counts the master record,
// its copy in the preview list and the face-table entry. And the skin: read and applied to
// the window (goal 20 ms) against reading the skin folder's bytes alone, and a resize of
// the window until its four bars are painted again (goal: one frame, 16 ms).

#include "app/formmain.h"
#include "app/formscanning.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "common/folderbytes.h"
#include "fontlib/common.h"
#include "fontlib/ovfontlist.h"
#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

QTemporaryDir *gSandbox = nullptr;
QString gProgram;
QString gGenerated;
QStringList gGeneratedFiles;
QStringList gInstalledFiles;
// Names-alone reference of each corpus, measured first, so the ratio is printed beside it.
double gNamesInstalledMs = 0;
double gNamesGeneratedMs = 0;

// Heap bytes in use: unlike the resident size, it drops when records are freed, so each
// run measures its own fill.
long HeapBytes() {
    return long(mallinfo2().uordblks);
}

// A window with a group holding Folder, or the "Installed" item; the item is focused but
// not yet shown (the pane's delay is skipped: the measurement starts at its event).
std::unique_ptr<TfMain> NewWindow(const QString &Folder) {
    QDir(gProgram + QStringLiteral("/userdata")).removeRecursively();
    auto Main = std::make_unique<TfMain>(gProgram);
    Main->pLibrary->OnChange = nullptr;
    OFSetting->LastShowing.clear(); // nothing is restored at show
    Main->resize(997, 737);
    Main->show();
    if (Folder.isEmpty()) {
        Main->pLibrary->SetFocusedItem(Main->pLibrary->GetSections(0)->Items().Items(0));
    } else {
        Main->Library->AddGroup(QStringLiteral("Bench"));
        Main->Library->AddFolder(QStringLiteral("Bench"), Folder);
        OVRebuildLibraryPane(*Main->pLibrary, *Main->Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &Items = Main->pLibrary->GetSections(0)->Items();
        Main->pLibrary->SetFocusedItem(Items.Items(Items.IndexOfCaption(QStringLiteral("Bench"))));
    }
    QCoreApplication::processEvents();
    return Main;
}

void ReadNamesAlone(benchmark::State &State, const QStringList &Files, double &Reference) {
    double TotalMs = 0;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        TOVFontList List;
        List.BeginUpdate();
        for (const QString &File : Files) {
            try {
                List.Add(File);
            } catch (...) {
            }
        }
        List.EndUpdate();
        benchmark::DoNotOptimize(List.Count());
        TotalMs += Clock.nsecsElapsed() / 1e6;
    }
    Reference = TotalMs / double(State.iterations());
    State.counters["files"] = double(Files.size());
    State.counters["ms"] = Reference;
}

void ShowItem(benchmark::State &State, const QString &Folder, double Reference) {
    double TotalMs = 0;
    double FillMs = 0;
    double BytesPerFont = 0;
    int Fonts = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto Main = NewWindow(Folder);
        const long Before = HeapBytes();
        State.ResumeTiming();
        QElapsedTimer Clock;
        Clock.start();
        Main->ShowLibraryItem(); // what the change event runs
        FillMs += Clock.nsecsElapsed() / 1e6;
        QImage Rows = Main->FontListView->RenderClient(); // the first painted rows
        TotalMs += Clock.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(Rows.constBits());
        State.PauseTiming();
        Fonts = Main->Fill().MasterFonts().Count();
        BytesPerFont = Fonts ? double(HeapBytes() - Before) / Fonts : 0;
        Main->close();
        Main.reset();
        State.ResumeTiming();
    }
    const double Ms = TotalMs / double(State.iterations());
    State.counters["fonts"] = Fonts;
    State.counters["ms"] = Ms;
    State.counters["fill_ms"] = FillMs / double(State.iterations());
    State.counters["x_names_alone"] = Reference > 0 ? Ms / Reference : 0;
    State.counters["bytes_per_font"] = BytesPerFont;
}

void BM_NamesAlone_Installed(benchmark::State &State) {
    ReadNamesAlone(State, gInstalledFiles, gNamesInstalledMs);
}
void BM_ShowItem_Installed(benchmark::State &State) {
    ShowItem(State, QString(), gNamesInstalledMs);
}
void BM_NamesAlone_Generated5000(benchmark::State &State) {
    ReadNamesAlone(State, gGeneratedFiles, gNamesGeneratedMs);
}
void BM_ShowItem_Generated5000(benchmark::State &State) {
    ShowItem(State, gGenerated, gNamesGeneratedMs);
}

// Cancel is clicked 10 ms into a fill of 5000 files (which takes some 40 ms here); the
// latency is how long after the click the fill stopped. "clicks" counts the runs in which
// the click came before the fill had ended, the runs the figure stands for.
void BM_CancelLatency(benchmark::State &State) {
    double Worst = 0;
    int Clicks = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto Main = NewWindow(gGenerated);
        State.ResumeTiming();
        QElapsedTimer Clock;
        qint64 ClickedAt = -1;
        Clock.start();
        QTimer::singleShot(10, Main.get(), [&] {
            ClickedAt = Clock.nsecsElapsed();
            fScanning->btnCancel->click();
        });
        Main->ShowLibraryItem();
        const qint64 Stopped = Clock.nsecsElapsed();
        if (ClickedAt >= 0 && Main->Fill().MasterFonts().Count() < 5000) {
            Worst = std::max(Worst, (Stopped - ClickedAt) / 1e6);
            ++Clicks;
        }
        State.PauseTiming();
        Main->close();
        Main.reset();
        State.ResumeTiming();
    }
    State.counters["worst_cancel_ms"] = Worst;
    State.counters["clicks"] = Clicks;
}

// 20,000 fonts: links to the installed TrueType and OpenType files, read once.
const TOVFontList &TwentyThousand() {
    static TOVFontList Master;
    static QTemporaryDir Links;
    QStringList Faces;
    for (const QString &File : std::as_const(gInstalledFiles))
        if (File.endsWith(u".ttf", Qt::CaseInsensitive) ||
            File.endsWith(u".otf", Qt::CaseInsensitive))
            Faces << File;
    if (Master.Count() > 0 || Faces.isEmpty())
        return Master;
    Master.SetSortType(TOVFontSortType::fstNone);
    Master.BeginUpdate();
    for (int i = 0; Master.Count() < 20000 && i < 40000; ++i) {
        const QString &Face = Faces[i % Faces.size()];
        const QString Link = Links.filePath(QStringLiteral("f%1.%2").arg(i).arg(Face.right(3)));
        QFile::link(Face, Link);
        try {
            Master.Add(Link);
        } catch (...) {
        }
    }
    Master.EndUpdate();
    return Master;
}

const char *const CommandNames[] = {"size",        "bold", "colours",
                                    "sample text", "sort", "sort, all marked"};

// One command, then the list's paint: its 20,000 rows are copies of the fonts above (the
// fill is not measured here), the page in view drawn once before.
void BM_DisplayCommand20000(benchmark::State &State) {
    const int Kind = int(State.range(0));
    auto Main = NewWindow(gGenerated);
    TOVFontListView &View = *Main->FontListView;
    View.Fonts().AddFonts(TwentyThousand());
    View.SetTopIndex(5000);
    if (Kind == 5)
        Main->acSelectAll->trigger();
    View.repaint();
    int Round = 0;
    QElapsedTimer Clock;
    Clock.start();
    for (auto _ : State) {
        const bool Odd = ++Round % 2;
        switch (Kind) {
        case 0:
            (Odd ? Main->acIncFontSize : Main->acDecFontSize)->trigger();
            break;
        case 1:
            Main->acBold->trigger();
            break;
        case 2:
            Main->iExcColor->click();
            break;
        case 3:
            Main->mSampleText->setPlainText(Odd ? QStringLiteral("Sphinx of black quartz")
                                                : QStringLiteral("The quick brown fox"));
            break;
        default:
            (Odd ? Main->acSortBySize : Main->acSortByName)->trigger();
            break;
        }
        View.repaint();
    }
    const double Ms = Clock.nsecsElapsed() / 1e6 / double(State.iterations());
    // Of the goal: one frame (16 ms) for a look, 50 ms for a sort.
    State.counters["x_goal"] = Ms / (Kind >= 4 ? 50.0 : 16.0);
    State.SetLabel(CommandNames[Kind]);
    State.counters["fonts"] = View.Fonts().Count();
    State.counters["marked"] = double(View.Selection().size());
    Main->close();
}

// The I/O floor of the skin: the bytes of every file of its folder, read once.
double gSkinFloorMs = 0;

void BM_SkinFilesFloor(benchmark::State &State) {
    const QDir Folder(gProgram + QStringLiteral("/skin/default"));
    const QStringList Names = Folder.entryList(QDir::Files);
    QElapsedTimer Clock;
    Clock.start();
    for (auto _ : State)
        benchmark::DoNotOptimize(OVReadFolderBytes(Folder, Names));
    gSkinFloorMs = Clock.nsecsElapsed() / 1e6 / double(State.iterations());
    State.counters["files"] = double(Names.size());
}

// What the window's construction spends on the skin: skin.xml, every picture's header and
// the bars' pictures read (at the screen's density), then every element applied to its
// controls, which reads the pictures not held.
void BM_SkinLoadAndApply(benchmark::State &State) {
    auto Main = NewWindow(QString());
    QElapsedTimer Clock;
    Clock.start();
    for (auto _ : State) {
        Main->LoadSkin();
        Main->ApplySkin();
    }
    const double Ms = Clock.nsecsElapsed() / 1e6 / double(State.iterations());
    State.counters["ms"] = Ms;
    State.counters["x_goal"] = Ms / 20.0;
    State.counters["x_floor"] = gSkinFloorMs > 0 ? Ms / gSkinFloorMs : 0;
    State.counters["ratio"] = Main->devicePixelRatioF();
    Main->close();
}

// A resize of the window (one pixel wider, then back) until the menu bar, tool bar, list
// bar and status bar are painted again, their controls laid out for the new width; with
// range 1 the whole window, the preview list's rows of the installed fonts included.
void BM_ResizeRepaint(benchmark::State &State) {
    const bool Whole = State.range(0) == 1;
    auto Main = NewWindow(QString());
    Main->ShowLibraryItem();
    Main->resize(1600, 900);
    QCoreApplication::processEvents();
    int Round = 0;
    QElapsedTimer Clock;
    Clock.start();
    for (auto _ : State) {
        Main->resize(1600 + (++Round % 2), 900);
        QCoreApplication::processEvents(); // the resize reaches the bars and lays them out
        if (Whole) {
            Main->repaint();
        } else {
            for (QWidget *Bar :
                 {Main->tbMainMenu, static_cast<QWidget *>(Main->pToolbar),
                  static_cast<QWidget *>(Main->pListBar), static_cast<QWidget *>(Main->pBottom)})
                Bar->repaint();
        }
    }
    const double Ms = Clock.nsecsElapsed() / 1e6 / double(State.iterations());
    State.SetLabel(Whole ? "whole window" : "the four bars");
    State.counters["ms"] = Ms;
    State.counters["x_frame"] = Ms / 16.0;
    State.counters["width"] = Main->pToolbar->width();
    Main->close();
}

} // namespace

void BM_NotifyFontChange(benchmark::State &State) {
    auto Main = NewWindow(QString());
    for (auto _ : State)
        Main->NotifyFontChange();
}
BENCHMARK(BM_NotifyFontChange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesAlone_Installed)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShowItem_Installed)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NamesAlone_Generated5000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShowItem_Generated5000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CancelLatency)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SkinFilesFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_SkinLoadAndApply)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ResizeRepaint)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_DisplayCommand20000)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char **argv) {
    // Never the user's own settings, library or font caches.
    gSandbox = new QTemporaryDir;
    const QString Root = gSandbox->path();
    for (const char *Sub : {"home", "data", "config", "cache", "runtime", "program", "gen"})
        QDir().mkpath(Root + u'/' + QLatin1String(Sub));
    QFile::setPermissions(Root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (Root + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (Root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (Root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (Root + QStringLiteral("/runtime")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    gProgram = Root + QStringLiteral("/program");
    // The window in its skin, as it runs.
    QFile::link(QStringLiteral(OV_PROGRAM_DIR "/skin"), gProgram + QStringLiteral("/skin"));
    gGenerated = Root + QStringLiteral("/gen");

    for (int i = 0; i < 5000; ++i) {
        const QString Path =
            QStringLiteral("%1/gen%2.ttf").arg(gGenerated).arg(i, 4, 10, QLatin1Char('0'));
        QFile File(Path);
        if (File.open(QIODevice::WriteOnly))
            File.write(
                TSfntBuilder::Simple(QStringLiteral("Generated Face %1").arg(4999 - i)).Build());
        gGeneratedFiles << Path;
    }
    EnumInstalledFonts(gInstalledFiles);
    // Warm the page cache so every run reads from memory.
    for (const QString &F : gInstalledFiles + gGeneratedFiles) {
        QFile File(F);
        if (File.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(File.readAll().size());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
