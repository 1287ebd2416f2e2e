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
#include "fontlib/installedfonts.h"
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
    auto main = std::make_unique<TfMain>(gProgram);
    main->pLibrary->OnChange = nullptr;
    OFSetting->LastShowing.clear(); // nothing is restored at show
    main->resize(997, 737);
    main->show();
    if (Folder.isEmpty()) {
        main->pLibrary->SetFocusedItem(main->pLibrary->GetSections(0)->Items().Items(0));
    } else {
        main->Library->AddGroup(QStringLiteral("Bench"));
        main->Library->AddFolder(QStringLiteral("Bench"), Folder);
        OVRebuildLibraryPane(*main->pLibrary, *main->Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &items = main->pLibrary->GetSections(0)->Items();
        main->pLibrary->SetFocusedItem(items.Items(items.IndexOfCaption(QStringLiteral("Bench"))));
    }
    QCoreApplication::processEvents();
    return main;
}

void ReadNamesAlone(benchmark::State &State, const QStringList &Files, double &Reference) {
    double totalMs = 0;
    for (auto _ : State) {
        QElapsedTimer clock;
        clock.start();
        TOVFontList list;
        list.BeginUpdate();
        for (const QString &file : Files) {
            try {
                list.Add(file);
            } catch (...) {
            }
        }
        list.EndUpdate();
        benchmark::DoNotOptimize(list.Count());
        totalMs += clock.nsecsElapsed() / 1e6;
    }
    Reference = totalMs / double(State.iterations());
    State.counters["files"] = double(Files.size());
    State.counters["ms"] = Reference;
}

void ShowItem(benchmark::State &State, const QString &Folder, double Reference) {
    double totalMs = 0;
    double fillMs = 0;
    double bytesPerFont = 0;
    int fonts = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto main = NewWindow(Folder);
        const long before = HeapBytes();
        State.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        main->ShowLibraryItem(); // what the change event runs
        fillMs += clock.nsecsElapsed() / 1e6;
        QImage rows = main->FontListView->RenderClient(); // the first painted rows
        totalMs += clock.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(rows.constBits());
        State.PauseTiming();
        fonts = main->Fill().MasterFonts().Count();
        bytesPerFont = fonts ? double(HeapBytes() - before) / fonts : 0;
        main->close();
        main.reset();
        State.ResumeTiming();
    }
    const double ms = totalMs / double(State.iterations());
    State.counters["fonts"] = fonts;
    State.counters["ms"] = ms;
    State.counters["fill_ms"] = fillMs / double(State.iterations());
    State.counters["x_names_alone"] = Reference > 0 ? ms / Reference : 0;
    State.counters["bytes_per_font"] = bytesPerFont;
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
    double worst = 0;
    int clicks = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto main = NewWindow(gGenerated);
        State.ResumeTiming();
        QElapsedTimer Clock;
        qint64 clickedAt = -1;
        Clock.start();
        QTimer::singleShot(10, main.get(), [&] {
            clickedAt = Clock.nsecsElapsed();
            fScanning->btnCancel->click();
        });
        main->ShowLibraryItem();
        const qint64 stopped = Clock.nsecsElapsed();
        if (clickedAt >= 0 && main->Fill().MasterFonts().Count() < 5000) {
            worst = std::max(worst, (stopped - clickedAt) / 1e6);
            ++clicks;
        }
        State.PauseTiming();
        main->close();
        main.reset();
        State.ResumeTiming();
    }
    State.counters["worst_cancel_ms"] = worst;
    State.counters["clicks"] = clicks;
}

// 20,000 fonts: links to the installed TrueType and OpenType files, read once.
const TOVFontList &TwentyThousand() {
    static TOVFontList master;
    static QTemporaryDir links;
    QStringList faces;
    for (const QString &file : std::as_const(gInstalledFiles))
        if (file.endsWith(u".ttf", Qt::CaseInsensitive) ||
            file.endsWith(u".otf", Qt::CaseInsensitive))
            faces << file;
    if (master.Count() > 0 || faces.isEmpty())
        return master;
    master.SetSortType(TOVFontSortType::fstNone);
    master.BeginUpdate();
    for (int i = 0; master.Count() < 20000 && i < 40000; ++i) {
        const QString &face = faces[i % faces.size()];
        const QString link = links.filePath(QStringLiteral("f%1.%2").arg(i).arg(face.right(3)));
        QFile::link(face, link);
        try {
            master.Add(link);
        } catch (...) {
        }
    }
    master.EndUpdate();
    return master;
}

const char *const CommandNames[] = {"size",        "bold", "colours",
                                    "sample text", "sort", "sort, all marked"};

// One command, then the list's paint: its 20,000 rows are copies of the fonts above (the
// fill is not measured here), the page in view drawn once before.
void BM_DisplayCommand20000(benchmark::State &State) {
    const int kind = int(State.range(0));
    auto main = NewWindow(gGenerated);
    TOVFontListView &view = *main->FontListView;
    view.Fonts().AddFonts(TwentyThousand());
    view.SetTopIndex(5000);
    if (kind == 5)
        main->acSelectAll->trigger();
    view.repaint();
    int round = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : State) {
        const bool odd = ++round % 2;
        switch (kind) {
        case 0:
            (odd ? main->acIncFontSize : main->acDecFontSize)->trigger();
            break;
        case 1:
            main->acBold->trigger();
            break;
        case 2:
            main->iExcColor->click();
            break;
        case 3:
            main->mSampleText->setPlainText(odd ? QStringLiteral("Sphinx of black quartz")
                                                : QStringLiteral("The quick brown fox"));
            break;
        default:
            (odd ? main->acSortBySize : main->acSortByName)->trigger();
            break;
        }
        view.repaint();
    }
    const double ms = clock.nsecsElapsed() / 1e6 / double(State.iterations());
    // Of the goal: one frame (16 ms) for a look, 50 ms for a sort.
    State.counters["x_goal"] = ms / (kind >= 4 ? 50.0 : 16.0);
    State.SetLabel(CommandNames[kind]);
    State.counters["fonts"] = view.Fonts().Count();
    State.counters["marked"] = double(view.Selection().size());
    main->close();
}

// The I/O floor of the skin: the bytes of every file of its folder, read once.
double gSkinFloorMs = 0;

void BM_SkinFilesFloor(benchmark::State &State) {
    const QDir folder(gProgram + QStringLiteral("/skin/default"));
    const QStringList names = folder.entryList(QDir::Files);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : State)
        benchmark::DoNotOptimize(OVReadFolderBytes(folder, names));
    gSkinFloorMs = clock.nsecsElapsed() / 1e6 / double(State.iterations());
    State.counters["files"] = double(names.size());
}

// What the window's construction spends on the skin: skin.xml, every picture's header and
// the bars' pictures read (at the screen's density), then every element applied to its
// controls, which reads the pictures not held.
void BM_SkinLoadAndApply(benchmark::State &State) {
    auto main = NewWindow(QString());
    QElapsedTimer clock;
    clock.start();
    for (auto _ : State) {
        main->LoadSkin();
        main->ApplySkin();
    }
    const double ms = clock.nsecsElapsed() / 1e6 / double(State.iterations());
    State.counters["ms"] = ms;
    State.counters["x_goal"] = ms / 20.0;
    State.counters["x_floor"] = gSkinFloorMs > 0 ? ms / gSkinFloorMs : 0;
    State.counters["ratio"] = main->devicePixelRatioF();
    main->close();
}

// A resize of the window (one pixel wider, then back) until the menu bar, tool bar, list
// bar and status bar are painted again, their controls laid out for the new width; with
// range 1 the whole window, the preview list's rows of the installed fonts included.
void BM_ResizeRepaint(benchmark::State &State) {
    const bool whole = State.range(0) == 1;
    auto main = NewWindow(QString());
    main->ShowLibraryItem();
    main->resize(1600, 900);
    QCoreApplication::processEvents();
    int round = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : State) {
        main->resize(1600 + (++round % 2), 900);
        QCoreApplication::processEvents(); // the resize reaches the bars and lays them out
        if (whole) {
            main->repaint();
        } else {
            for (QWidget *bar :
                 {main->tbMainMenu, static_cast<QWidget *>(main->pToolbar),
                  static_cast<QWidget *>(main->pListBar), static_cast<QWidget *>(main->pBottom)})
                bar->repaint();
        }
    }
    const double ms = clock.nsecsElapsed() / 1e6 / double(State.iterations());
    State.SetLabel(whole ? "whole window" : "the four bars");
    State.counters["ms"] = ms;
    State.counters["x_frame"] = ms / 16.0;
    State.counters["width"] = main->pToolbar->width();
    main->close();
}

} // namespace

void BM_NotifyFontChange(benchmark::State &State) {
    auto main = NewWindow(QString());
    for (auto _ : State)
        main->NotifyFontChange();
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
    const QString root = gSandbox->path();
    for (const char *sub : {"home", "data", "config", "cache", "runtime", "program", "gen"})
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gProgram = root + QStringLiteral("/program");
    // The window in its skin, as it runs.
    QFile::link(QStringLiteral(OV_PROGRAM_DIR "/skin"), gProgram + QStringLiteral("/skin"));
    gGenerated = root + QStringLiteral("/gen");

    for (int i = 0; i < 5000; ++i) {
        const QString path =
            QStringLiteral("%1/gen%2.ttf").arg(gGenerated).arg(i, 4, 10, QLatin1Char('0'));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(
                TSfntBuilder::Simple(QStringLiteral("Generated Face %1").arg(4999 - i)).Build());
        gGeneratedFiles << path;
    }
    EnumInstalledFonts(gInstalledFiles);
    // Warm the page cache so every run reads from memory.
    for (const QString &f : gInstalledFiles + gGeneratedFiles) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll().size());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gSandbox;
    return 0;
}
