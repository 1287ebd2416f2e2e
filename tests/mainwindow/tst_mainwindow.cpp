// The main window end to end under the offscreen platform: a program folder made for
// the test (with the language files), a sandboxed home and XDG folders, real fixture font
// files, the real library pane with its delay, and the real program for a second start.

#include "app/fill/ovlibraryfill.h"
#include "app/formerrorfiles.h"
#include "app/formmain.h"
#include "app/formscanning.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/singleinstance.h"
#include "app/windowplacement.h"
#include "fontlib/ovfontcache.h"
#include "fontview/ovfontlistview.h"
#include "platform/instancechannel.h"
#include "platform/signalwatcher.h"
#include "platform/textcompare.h"
#include "support/modalanswer.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "tools/formcharmap.h"
#include "tools/formexportasimage.h"
#include "tools/formprint.h"
#include "tools/formproperties.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/ovlabel.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <sys/types.h>

namespace {

// Copies a folder tree (the program's language files) into the test's program folder.

// The object names of a menu's visible items, a submenu by its menu's name.
QStringList VisibleItems(const QMenu &Menu) {
    QStringList names;
    for (const QAction *item : Menu.actions())
        if (item->isVisible() && !item->isSeparator())
            names << (item->menu() ? item->menu()->objectName() : item->objectName());
    return names;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDir> FSandbox;
    QString FProgram;  // the program folder of this run
    QString FFixtures; // font folders
    QString FDataFolder;
    QStringList FPlainNames; // sorted
    QString FRomanName;

    std::unique_ptr<TfMain> NewWindow() {
        auto main = std::make_unique<TfMain>(FProgram);
        FDataFolder = main->DataFolder;
        return main;
    }

    // A group Name (made when missing) that holds Folder, in the library and the pane.
    TOVTreePanelItem *AddGroup(TfMain &Main, const QString &Folder, const QString &Name) {
        if (Main.Library->FindGroup(Name).isNull())
            Main.Library->AddGroup(Name);
        Main.Library->AddFolder(Name, Folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
        return items.Items(items.IndexOfCaption(Name));
    }

    // Runs Trigger and waits until an item is shown and no fill runs or waits any more.
    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    // Focuses Item; true once the pane's delayed change has shown it.
    [[nodiscard]] bool ShowItem(TfMain &Main, TOVTreePanelItem *Item) {
        return Shows(Main, [&] { Main.pLibrary->SetFocusedItem(Item); });
    }

    [[nodiscard]] bool ShowGroup(TfMain &Main, const QString &Folder, const QString &Name) {
        return ShowItem(Main, AddGroup(Main, Folder, Name));
    }

    // Shows the window; true once the item shown last at the previous close is shown.
    [[nodiscard]] bool ShowWindow(TfMain &Main) {
        return Shows(Main, [&] { Main.show(); });
    }

    QStringList ShownNames(TfMain &Main, bool Sorted = true) {
        QStringList names;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            names << Main.FontListView->Fonts().GetItems(i)->GetName();
        if (Sorted)
            names.sort();
        return names;
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TTestDir>();
        QVERIFY(FSandbox->IsValid());
        const QString root = FSandbox->Path();
        for (const char *sub : {"home", "data", "config", "cache", "runtime"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());

        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));

        // Real fonts (linked, not copied) so that every row can be drawn: a TrueType file
        // with an upper-case extension, an OpenType file, a collection, and files that are
        // no fonts; a broken file beside a good one; forty files to cancel in.
        const QString sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        const QString serifBold =
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
        const QString roman = QStringLiteral("/usr/share/fonts/opentype/urw-base35/C059-Roman.otf");
        const QString cjk =
            QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        for (const QString &needed : {sans, serifBold, roman, cjk})
            if (!QFile::exists(needed))
                QSKIP("fonts-dejavu-core, fonts-urw-base35 and fonts-noto-cjk are needed");
        FFixtures = FSandbox->MakeDir(QStringLiteral("fonts"));
        FSandbox->MakeDir(QStringLiteral("fonts/plain"));
        FSandbox->MakeDir(QStringLiteral("fonts/broken"));
        FSandbox->MakeDir(QStringLiteral("fonts/many"));
        QFile::link(sans, FFixtures + QStringLiteral("/plain/sans.ttf"));
        QFile::link(serifBold, FFixtures + QStringLiteral("/plain/SERIFBOLD.TTF"));
        QFile::link(roman, FFixtures + QStringLiteral("/plain/roman.otf"));
        QFile::link(cjk, FFixtures + QStringLiteral("/plain/cjk.ttc"));
        FSandbox->Write(QStringLiteral("fonts/plain/readme.txt"), "not a font");
        FSandbox->Write(QStringLiteral("fonts/plain/empty.ttf"), QByteArray());
        QFile::link(sans, FFixtures + QStringLiteral("/broken/good.ttf"));
        FSandbox->Write(QStringLiteral("fonts/broken/bad.ttf"), QByteArray(300, 'x'));
        QStringList many;
        for (const char *folder :
             {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/urw-base35"})
            for (const QFileInfo &f :
                 QDir(QLatin1String(folder))
                     .entryInfoList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
                many << f.filePath();
        if (many.size() < 40)
            QSKIP("not enough font files for the cancel case");
        for (int i = 0; i < 40; ++i)
            QFile::link(many[i],
                        FFixtures +
                            QStringLiteral("/many/f%1.%2").arg(i).arg(QFileInfo(many[i]).suffix()));

        // What the font model itself reads from the plain folder.
        TOVFontList direct;
        for (const char *name : {"sans.ttf", "SERIFBOLD.TTF", "roman.otf", "cjk.ttc"})
            direct.Add(FFixtures + QStringLiteral("/plain/") + QLatin1String(name));
        for (int i = 0; i < direct.Count(); ++i) {
            FPlainNames << direct.GetItems(i)->GetName();
            if (direct.GetItems(i)->FileName().endsWith(QLatin1String("roman.otf")))
                FRomanName = direct.GetItems(i)->GetName();
        }
        FPlainNames.sort();
        QCOMPARE(FPlainNames.size(), 13); // three single faces and ten of the collection
    }

    void cleanup() {
        // Each case starts from a first run: the font cache of the case written first.
        TOVFontCache::WaitForWrites(10000);
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
    }

    void firstStartCreatesDataFiles() {
        {
            auto main = NewWindow();
            QVERIFY(QFile::exists(FDataFolder + QStringLiteral("/orvelfont.ini")));
            QVERIFY(QFile::exists(FDataFolder + QStringLiteral("/samples.history")));
            // The starter library: one group and one set, nothing on disk until the end.
            QCOMPARE(main->pLibrary->GetSections(0)->Items().Count(), 2);
            QCOMPARE(main->pLibrary->GetSections(1)->Items().Count(), 1);
            QVERIFY(!QFile::exists(FDataFolder + QStringLiteral("/library.xml")));
            QCOMPARE(main->FocusedKind(), TOVItemKind::ikNone);
        }
        TOVOrvelFontLibrary saved;
        QVERIFY(saved.Load(FDataFolder + QStringLiteral("/library.xml")));
        QCOMPARE(saved.GroupCount(), 1);
        QCOMPARE(saved.SetCount(), 1);
    }

    void folderScanListsFontFiles() {
        // Upper-case extension and OpenType count; a text file and an empty font file do not.
        QStringList paths;
        QCOMPARE(TOVLibraryFill::ListFolderFonts(FFixtures + QStringLiteral("/plain"), &paths), 4);
        paths.sort();
        QCOMPARE(paths, (QStringList{FFixtures + QStringLiteral("/plain/SERIFBOLD.TTF"),
                                     FFixtures + QStringLiteral("/plain/cjk.ttc"),
                                     FFixtures + QStringLiteral("/plain/roman.otf"),
                                     FFixtures + QStringLiteral("/plain/sans.ttf")}));
        QCOMPARE(TOVLibraryFill::ListFolderFonts(FFixtures + QStringLiteral("/missing")), 0);
    }

    void groupFillsListWithCountAndSize() {
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        QCOMPARE(main->Fill().MasterFonts().Count(), 13);
        QCOMPARE(ShownNames(*main), FPlainNames);
        // The collection file counts once in the size.
        qint64 size = 0;
        for (const char *name : {"sans.ttf", "SERIFBOLD.TTF", "roman.otf", "cjk.ttc"})
            size += QFileInfo(FFixtures + QStringLiteral("/plain/") + QLatin1String(name)).size();
        const QString megabytes = QLocale().toString(double(size) / 1024 / 1024, 'f', 2);
        QCOMPARE(
            main->lFontCount->Caption(),
            QStringLiteral("<b>13</b> %1 (<b>%2</b> MB)").arg(LangStr("OVSTR_FONTS"), megabytes));
        QVERIFY(!main->lLoadFailed->isVisible());
        QVERIFY(main->Fill().FailedFiles().isEmpty());
        // Marking one face of the collection adds the file's size once.
        const TOVFontList &rows = main->FontListView->Fonts();
        for (int i = 0; i < rows.Count(); ++i)
            if (rows.GetItems(i)->GetName() == QLatin1String("Noto Sans CJK JP"))
                main->FontListView->Select(i, true, true);
        const QString cjkMegabytes = QLocale().toString(
            double(QFileInfo(FFixtures + QStringLiteral("/plain/cjk.ttc")).size()) / 1024 / 1024,
            'f', 2);
        QCOMPARE(main->lSelInfo2->text(),
                 LangFormat(QStringLiteral("OVSTR_SELINFO1"), {1, cjkMegabytes}));
    }

    // Commands take the marked fonts in marking order, else the current font, else none.
    void workingSelection() {
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        QCOMPARE(main->GatherSelectedFonts(), 1);
        QVERIFY(ShowGroup(*main, FSandbox->MakeDir(QStringLiteral("nofonts")),
                          QStringLiteral("Empty")));
        QCOMPARE(main->GatherSelectedFonts(), 0);
        QVERIFY(main->SelectedFiles.isEmpty());
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        TOVFontListView &view = *main->FontListView;
        const auto entry = [&](int Row) {
            return TOVMarkedFont::Of(*view.Fonts()[Row], Row);
        };
        view.SetItemIndex(2);
        QCOMPARE(main->GatherSelectedFonts(), 1);
        QCOMPARE(main->SelectedFiles, TOVSelectionList{entry(2)});
        view.Select(3, true, true);
        view.Select(1, true, true);
        QCOMPARE(main->GatherSelectedFonts(), 2);
        QCOMPARE(main->SelectedFiles, (TOVSelectionList{entry(3), entry(1)}));
        QCOMPARE(main->SelectedRecord(main->SelectedFiles[0]), view.Fonts()[3]);
    }

    void filterKeepsPassingRecords_data() {
        QTest::addColumn<QString>("Search");
        QTest::addColumn<QStringList>("Tags");
        QTest::addColumn<QStringList>("Expected");
        QTest::newRow("no filter") << QString() << QStringList() << FPlainNames;
        QTest::newRow("name, any case")
            << QStringLiteral("sERIF bOLD") << QStringList() << QStringList{"DejaVu Serif Bold"};
        QTest::newRow("file name")
            << QStringLiteral("roman.o") << QStringList() << QStringList{FRomanName};
        QTest::newRow("tags text") << QStringLiteral("scrip") << QStringList()
                                   << QStringList{"DejaVu Sans", "Noto Sans CJK JP"};
        QTest::newRow("tag pressed hides untagged")
            << QString() << QStringList{"SERIF"} << QStringList{"DejaVu Sans", "DejaVu Serif Bold"};
        QTest::newRow("any pressed tag")
            << QString() << QStringList{"serif", "script"}
            << QStringList{"DejaVu Sans", "DejaVu Serif Bold", "Noto Sans CJK JP"};
        QTest::newRow("search and tag")
            << QStringLiteral("sans") << QStringList{"serif"} << QStringList{"DejaVu Sans"};
        QTest::newRow("nothing passes") << QStringLiteral("zzz") << QStringList() << QStringList();
    }

    void filterKeepsPassingRecords() {
        QFETCH(QString, Search);
        QFETCH(QStringList, Tags);
        QFETCH(QStringList, Expected);
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        for (int i = 0; i < main->Fill().MasterFonts().Count(); ++i) {
            TOVFontInfo *record = main->Fill().MasterFonts().GetItems(i);
            if (record->GetName() == QLatin1String("DejaVu Sans"))
                record->SetTags(QStringLiteral("serif,script"));
            else if (record->GetName() == QLatin1String("DejaVu Serif Bold"))
                record->SetTags(QStringLiteral("Serif"));
            else if (record->GetName() == QLatin1String("Noto Sans CJK JP"))
                record->SetTags(QStringLiteral("script"));
        }
        // The bold face is current and marked: it stays current while it passes; the
        // filter clears the marks.
        const TOVFontList &rows = main->FontListView->Fonts();
        for (int i = 0; i < rows.Count(); ++i)
            if (rows.GetItems(i)->GetName() == QLatin1String("DejaVu Serif Bold")) {
                main->FontListView->SetItemIndex(i);
                main->FontListView->Select(i, true, true);
            }
        main->TagFilter = Tags;
        main->eSearch->setText(Search); // runs the filter
        if (Search.isEmpty())
            main->ApplyFilter(true, false);
        QCOMPARE(ShownNames(*main), Expected);
        QVERIFY(main->FontListView->Selection().isEmpty());
        QCOMPARE(main->lSelInfo2->text(), QString());
        if (Expected.contains(QStringLiteral("DejaVu Serif Bold")))
            QCOMPARE(rows.GetItems(main->FontListView->ItemIndex())->GetName(),
                     QStringLiteral("DejaVu Serif Bold"));
        else if (!Expected.isEmpty())
            QCOMPARE(main->FontListView->ItemIndex(), 0);
    }

    void cancelKeepsFilesReadSoFar() {
        auto main = NewWindow();
        main->show();
        int steps = 0;
        main->Fill().OnStep = [&](int Index, int) {
            steps = Index + 1;
            if (Index == 10) // ten files read: Cancel, as the user clicks it
                fScanning->btnCancel->click();
        };
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/many"), QStringLiteral("Many")));
        QCOMPARE(steps, 11);
        QStringList files;
        for (int i = 0; i < main->Fill().MasterFonts().Count(); ++i)
            files << main->Fill().MasterFonts().GetItems(i)->FileName();
        files.removeDuplicates();
        QCOMPARE(files.size(), 10);
        const QStringList names = ShownNames(*main, false);
        QCOMPARE(names.size(), main->Fill().MasterFonts().Count());
        for (int i = 1; i < names.size(); ++i)
            QVERIFY2(OVCompareText(names[i - 1], names[i]) <= 0, qPrintable(names[i]));
        QVERIFY(!main->lLoadFailed->isVisible());
        QVERIFY(!fScanning->isVisible());
    }

    void failedFilesShowMarkAndList() {
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/broken"), QStringLiteral("Broken")));
        QCOMPARE(ShownNames(*main), QStringList{"DejaVu Sans"});
        QCOMPARE(main->Fill().FailedFiles(),
                 QStringList{FFixtures + QStringLiteral("/broken/bad.ttf")});
        QVERIFY(main->lLoadFailed->isVisible());

        QString listed;
        const TWindowAnswer<TfErrorFiles> answer([&](TfErrorFiles &Window) {
            listed = Window.mList->toPlainText();
            Window.btnClose->click();
        });
        QTest::mouseClick(main->lLoadFailed, Qt::LeftButton);
        QVERIFY2(answer.Answered(), "the list of failed files did not open");
        QCOMPARE(listed, FFixtures + QStringLiteral("/broken/bad.ttf"));
    }

    // The font tools open on the font the command takes; each window is answered and gone.
    void fontToolsOpenOnTheirFont() {
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        main->FontListView->SetItemIndex(1);
        const auto opens = [&]<class T>(QAction *Action, T *) {
            QString title;
            TWindowAnswer<T> answer([&](T &Window) {
                title = Window.windowTitle();
                Window.reject();
            });
            Action->trigger();
            return answer.Answered() ? title : QStringLiteral("(no window)");
        };
        QVERIFY(opens(main->acProperties, static_cast<TfProperties *>(nullptr)) != u"(no window)");
        QVERIFY(opens(main->acCharMap, static_cast<TfCharMap *>(nullptr)) != u"(no window)");
        QVERIFY(opens(main->acPrint, static_cast<TfPrint *>(nullptr)) != u"(no window)");
        QVERIFY(opens(main->acExportAsImage, static_cast<TfExportAsImage *>(nullptr)) !=
                u"(no window)");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void undrawableFaceFailsAtEveryShowing() {
        // Names the reader accepts, but no outlines: the row cannot be drawn.
        const QString broken =
            FSandbox->Write(QStringLiteral("fonts/undrawable/broken.ttf"),
                            TSfntBuilder::Simple(QStringLiteral("Undrawable")).Build());
        auto main = NewWindow();
        main->show();
        AddGroup(*main, QFileInfo(broken).path(), QStringLiteral("Undrawable"));
        TOVTreePanelItem *plain =
            AddGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Plain"));
        TOVTreePanelItems &items = main->pLibrary->GetSections(0)->Items();
        TOVTreePanelItem *undrawable =
            items.Items(items.IndexOfCaption(QStringLiteral("Undrawable")));
        for (int showing = 1; showing <= 2; ++showing) {
            QVERIFY(ShowItem(*main, undrawable));
            main->FontListView->RenderClient(); // the row is drawn, as on screen
            QCOMPARE(main->Fill().FailedFiles(), QStringList{broken});
            QVERIFY2(main->lLoadFailed->isVisible(), qPrintable(QString::number(showing)));
            QVERIFY(ShowItem(*main, plain));
            QVERIFY(main->Fill().FailedFiles().isEmpty());
            QVERIFY(!main->lLoadFailed->isVisible());
        }
    }

    void menuTitleLetGoWhenMenuCloses() {
        auto main = NewWindow();
        QVERIFY(ShowWindow(*main));
        QToolButton *title = main->tbFont;
        // The title's look, as the bar shows it (the button alone paints no background).
        const auto look = [&] {
            return main->tbMainMenu->grab().toImage().pixelColor(title->geometry().topLeft() +
                                                                 QPoint(2, 2));
        };
        const QColor plain = look();
        // The pointer went over the title and away again while its menu had the mouse,
        // as a desktop does when the menu is closed by a click elsewhere: the title heard
        // it come but not go.
        QCursor::setPos(main->FontListView->mapToGlobal(main->FontListView->rect().center()));
        const QPointF inside = title->rect().center();
        QEnterEvent enter(inside, inside, title->mapToGlobal(inside));
        QCoreApplication::sendEvent(title, &enter);
        QHoverEvent hover(QEvent::HoverEnter, inside, title->mapToGlobal(inside), QPointF(-1, -1));
        QCoreApplication::sendEvent(title, &hover);
        title->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(look() != plain);
        const TWindowAnswer<QMenu> close(
            [&](QMenu &Menu) { QTest::mouseClick(&Menu, Qt::LeftButton, {}, QPoint(-40, -40)); });
        title->showMenu();
        QVERIFY(close.Answered());
        QTRY_COMPARE(look(), plain);
    }

    void barsHoldTheirControls_data() {
        QTest::addColumn<QSize>("Asked");
        QTest::newRow("small") << QSize(560, 420);
        QTest::newRow("narrower than designed") << QSize(780, 560);
        QTest::newRow("as designed") << QSize(997, 737);
    }

    void barsHoldTheirControls() {
        QFETCH(QSize, Asked);
        auto main = NewWindow();
        OFSetting->Width = Asked.width();
        OFSetting->Height = Asked.height();
        QVERIFY(ShowWindow(*main));
        QVERIFY(main->width() >= qMin(Asked.width(), main->minimumWidth()));
        QVERIFY(main->height() >= 400);
        // Every control of the tool bar and the list bar shows whole, none over another
        // (but the two colour swatches, which overlap as designed).
        for (QWidget *bar : {main->pToolbar, main->pListBar}) {
            QList<const QWidget *> shown;
            for (const QWidget *control : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (control->isVisible()) {
                    QVERIFY2(bar->rect().contains(control->geometry()),
                             qPrintable(control->objectName()));
                    for (const QWidget *other : std::as_const(shown))
                        QVERIFY2(!other->geometry().intersects(control->geometry()) ||
                                     (control == main->sFontColor && other == main->sBackColor),
                                 qPrintable(control->objectName() + u' ' + other->objectName()));
                    shown << control;
                }
        }
        if (Asked.width() >= 997)
            QCOMPARE(main->pSampleText->geometry(), QRect(244, 8, 363, 42));
    }

    void menusInOrder_data() {
        QTest::addColumn<QString>("Menu");
        QTest::addColumn<QStringList>("Items");
        QTest::newRow("Font") << "pmFont"
                              << QStringList{"acInstall", "acUninstall",     "acEditTags",
                                             "acCharMap", "acExploreFolder", "acProperties",
                                             "acPrint",   "acExportAsImage", "acExit"};
        QTest::newRow("Edit") << "pmEdit"
                              << QStringList{"acSelect",       "acSelectAll",    "acDeselectAll",
                                             "acCopyFontName", "acCopyFileName", "miCopyTo",
                                             "miMoveTo",       "acDelete",       "acFind",
                                             "acFindNext",     "acPrevSelected", "acNextSelected"};
        QTest::newRow("View") << "pmView"
                              << QStringList{"acBold",         "acItalic",       "acUnderline",
                                             "acAntiAliasing", "acFontColor",    "acBackColor",
                                             "miShowFileName", "miShowFullPath", "miShowEngName",
                                             "miSortBy",       "miLanguage"};
        QTest::newRow("Tools") << "pmTools"
                               << QStringList{"acExploreSysFolder",  "acWindowsCharMap",
                                              "acFindDuplicate",     "acRenameFile",
                                              "acViewBackupFolder",  "miHideWhenMinimized",
                                              "miImportOldSettings", "miClearFontCache"};
        QTest::newRow("Help") << "pmHelp" << QStringList{"acHelp",  "acHomepage",    "acEmail",
                                                         "acAbout", "acCheckUpdate", "acShowLog"};
    }

    void menusInOrder() {
        QFETCH(QString, Menu);
        QFETCH(QStringList, Items);
        auto main = NewWindow();
        const auto *found = main->findChild<QMenu *>(Menu, Qt::FindDirectChildrenOnly);
        QVERIFY(found);
        QCOMPARE(VisibleItems(*found), Items);
    }

    void duplicatePathsLoadOnce() {
        const QString alpha = FFixtures + QStringLiteral("/plain/sans.ttf");
        auto main = NewWindow();
        main->show();
        // A set listing one file twice (written by hand or by an older version).
        main->Library->AddSet(QStringLiteral("Twice"));
        QDomElement set = main->Library->FindSet(QStringLiteral("Twice"));
        QDomDocument doc = set.ownerDocument();
        for (int i = 0; i < 2; ++i) {
            QDomElement entry = doc.createElement(QStringLiteral("font"));
            entry.setAttribute(QStringLiteral("name"), QStringLiteral("Alpha"));
            entry.appendChild(doc.createTextNode(alpha));
            set.appendChild(entry);
        }
        OVRebuildLibraryPane(*main->pLibrary, *main->Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &sets = main->pLibrary->GetSections(1)->Items();
        QVERIFY(ShowItem(*main, sets.Items(sets.IndexOfCaption(QStringLiteral("Twice")))));
        QCOMPARE(ShownNames(*main), QStringList{"DejaVu Sans"});
        // Adding the same file again to what is shown adds nothing.
        main->AddFilesToMaster({alpha, alpha});
        QCOMPARE(main->Fill().MasterFonts().Count(), 1);
    }

    void collectionMembersRemovedTogether() {
        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        int two = -1;
        for (int i = 0; i < main->Fill().MasterFonts().Count(); ++i)
            if (main->Fill().MasterFonts().GetItems(i)->GetName() ==
                QLatin1String("Noto Sans CJK KR"))
                two = i;
        QVERIFY(two >= 0);
        main->RemoveFont(two, main->Fill().MasterFonts());
        QCOMPARE(main->Fill().MasterFonts().Count(), 3);
        QStringList left{"DejaVu Sans", "DejaVu Serif Bold", FRomanName};
        left.sort();
        QCOMPARE(ShownNames(*main), left);
        QVERIFY_THROWS_EXCEPTION(EOVRangeError, main->RemoveFont(3, main->Fill().MasterFonts()));
    }

    // Each named instance of a variable font is a row, the file counted once and its rows
    // removed together; a web font is listed as the font it wraps.
    void variableAndWebFontRows() {
        const QString inter =
            QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
        const QString woff2 = QStringLiteral("/usr/share/fonts/woff2/dejavu/DejaVuSans.woff2");
        if (!QFile::exists(inter) || !QFile::exists(woff2))
            QSKIP("fonts-inter-variable and fonts-dejavu-web are needed");
        const QString folder = FSandbox->MakeDir(QStringLiteral("fonts/today"));
        QFile::link(inter, folder + QStringLiteral("/inter.ttf"));
        QFile::link(woff2, folder + QStringLiteral("/sans.woff2"));
        TOVFontList direct;
        direct.Add(inter);
        const int instances = direct.Count();
        QVERIFY(instances > 1);

        auto main = NewWindow();
        main->show();
        QVERIFY(ShowGroup(*main, folder, QStringLiteral("Today")));
        TOVFontList &master = main->Fill().MasterFonts();
        QCOMPARE(master.Count(), instances + 1);
        const QStringList shown = ShownNames(*main);
        QVERIFY2(shown.contains("Inter Thin") && shown.contains("DejaVu Sans"),
                 qPrintable(shown.join(", ")));
        const qint64 size = QFileInfo(inter).size() + QFileInfo(woff2).size();
        QCOMPARE(main->lFontCount->Caption(),
                 QStringLiteral("<b>%1</b> %2 (<b>%3</b> MB)")
                     .arg(instances + 1)
                     .arg(LangStr("OVSTR_FONTS"),
                          QLocale().toString(double(size) / 1024 / 1024, 'f', 2)));

        int thin = -1;
        for (int i = 0; i < master.Count(); ++i)
            if (master.GetItems(i)->GetName() == QLatin1String("Inter Thin"))
                thin = i;
        main->RemoveFont(thin, master);
        QCOMPARE(ShownNames(*main), QStringList{"DejaVu Sans"});
    }

    void secondFillWaitsForTheFirst() {
        auto main = NewWindow();
        main->show();
        int fills = 0;
        bool nested = false;
        main->Fill().OnStep = [&](int Index, int Count) {
            if (Index == 0)
                ++fills;
            // A refresh asked in the middle of a fill must not start inside it.
            if (Index == 5 && Count == 40 && fills == 1) {
                main->ShowLibraryItem();
                nested = main->Fill().Loading() && fills > 1;
            }
        };
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/many"), QStringLiteral("Many")));
        QCOMPARE(fills, 2);
        QVERIFY(!nested);
        QCOMPARE(main->FontListView->Fonts().Count(), 40);
    }

    void closeDuringAFillWaitsForIt() {
        auto main = NewWindow();
        main->show();
        QSignalSpy closed(main.get(), &TfMain::MainClosed);
        bool refused = false;
        main->Fill().OnStep = [&](int Index, int) {
            if (Index == 5 && closed.isEmpty())
                refused = !main->close(); // the user closes the window while files are read
        };
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/many"), QStringLiteral("Many")));
        QVERIFY(refused);
        // Cancelled where it was, then closed once the fill was out: saved and ended.
        QCOMPARE(main->Fill().MasterFonts().Count(), 5);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!main->isVisible());
        TOrvelFontSetting saved;
        saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        QCOMPARE(saved.LastShowingName, QStringLiteral("Many"));
    }

    // A start shows its rows from the record cache and ends with what the files hold: a
    // font changed since the last start shows its new name, and a folder's count that the
    // cache gave is counted again. Clear Font Cache empties the cache and says so.
    void cachedStartEndsAsTheFilesSay() {
        TOVFontCache::SetSettleNs(0);
        const auto settle =
            qScopeGuard([] { TOVFontCache::SetSettleNs(TOVFontCache::DefaultSettleNs); });
        const QString folder = FSandbox->MakeDir(QStringLiteral("fonts/cached"));
        const QString other = FSandbox->MakeDir(QStringLiteral("fonts/other"));
        const auto write = [&](const QString &File, const QString &Name) {
            TSfntBuilder f = TSfntBuilder::Simple(Name);
            f.Outlines = TTestOutlines{};
            FSandbox->Write(QStringLiteral("fonts/") + File, f.Build());
        };
        write(QStringLiteral("cached/a.ttf"), QStringLiteral("Cached Alpha"));
        write(QStringLiteral("cached/b.ttf"), QStringLiteral("Cached Bravo"));
        write(QStringLiteral("cached/c.ttf"), QStringLiteral("Cached Charlie"));
        write(QStringLiteral("other/x.ttf"), QStringLiteral("Other X"));
        const auto otherCount = [](TfMain &Main) {
            TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
            const TOVTreePanelItem *group =
                items.Items(items.IndexOfCaption(QStringLiteral("Other")));
            return items.Items(group->Index() + 1)->Info();
        };
        {
            auto main = NewWindow();
            main->show();
            AddGroup(*main, other, QStringLiteral("Other"));
            QVERIFY(ShowGroup(*main, other, QStringLiteral("Other")));
            QVERIFY(ShowGroup(*main, folder, QStringLiteral("Cached")));
            QCOMPARE(main->Fill().FilesFromCache(), 0);
            QVERIFY(main->close());
        }
        QVERIFY(TOVFontCache::WaitForWrites(10000));
        const QDir cache(FProgram + QStringLiteral("/userdata/cache"));
        QCOMPARE(cache.entryList({QStringLiteral("*.cache")}, QDir::Files).size(), 2);

        write(QStringLiteral("cached/b.ttf"), QStringLiteral("Cached Bravo Two"));
        write(QStringLiteral("other/y.ttf"), QStringLiteral("Other Y"));
        auto main = NewWindow();
        QCOMPARE(otherCount(*main), QStringLiteral("1")); // as the cache has it
        main->pLibrary->SetChangeDelay(600000);
        QVERIFY(ShowWindow(*main));
        QCOMPARE(ShownNames(*main),
                 (QStringList{"Cached Alpha", "Cached Bravo Two", "Cached Charlie"}));
        QCOMPARE(main->Fill().FilesFromCache(), 2);
        QVERIFY(main->Fill().ChangedSinceShown());
        QTRY_COMPARE(otherCount(*main), QStringLiteral("2"));

        main->miClearFontCache->trigger();
        QTRY_COMPARE(fMessage ? fMessage->Text() : QString(), LangStr(LK_FONT_CACHE_CLEARED));
        QVERIFY(TOVFontCache::WaitForWrites(10000));
        QCOMPARE(cache.entryList({QStringLiteral("*.cache")}, QDir::Files), QStringList());
    }

    void stateSurvivesRestart_data() {
        QTest::addColumn<QPoint>("Position");
        QTest::addColumn<bool>("Centred");
        QTest::newRow("on a monitor") << QPoint(40, 30) << false;
        QTest::newRow("monitor gone") << QPoint(-20000, -20000) << true;
    }

    void stateSurvivesRestart() {
        QFETCH(QPoint, Position);
        QFETCH(bool, Centred);
        {
            auto main = NewWindow();
            main->show();
            QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Kept")));
            main->move(Position);
            main->resize(820, 610);
            main->FontListView->SetFontColor(QColor(0x12, 0x34, 0x56));
            main->FontListView->SetBackColor(QColor(0xFE, 0xDC, 0xBA));
            main->FontListView->SetFontSize(31);
            main->FontListView->SetFontStyle(TFontStyle::fsBold | TFontStyle::fsUnderline);
            main->FontListView->SetAntiAlias(true);
            QSignalSpy closed(main.get(), &TfMain::MainClosed);
            QVERIFY(main->close());
            QCOMPARE(closed.count(), 1);
        }
        auto main = NewWindow();
        // The item shown last comes at once, not after the delay for a user moving
        // through the pane.
        main->pLibrary->SetChangeDelay(600000);
        QVERIFY(ShowWindow(*main));
        QCOMPARE(main->size(), QSize(820, 610));
        if (Centred) {
            // Centred on the primary work area, give or take the window frame.
            const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
            const QSize frame = main->frameGeometry().size() - main->size();
            const QPoint centred(work.left() + (work.width() - 820) / 2,
                                 work.top() + (work.height() - 610) / 2);
            QVERIFY(qAbs(main->pos().x() - centred.x()) <= frame.width());
            QVERIFY(qAbs(main->pos().y() - centred.y()) <= frame.height());
        } else {
            QCOMPARE(main->pos(), Position);
        }
        QCOMPARE(main->FontListView->FontColor(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(main->FontListView->BackColor(), QColor(0xFE, 0xDC, 0xBA));
        QCOMPARE(main->FontListView->FontSize(), 31);
        QCOMPARE(main->FontListView->FontStyle(), TFontStyle::fsBold | TFontStyle::fsUnderline);
        QVERIFY(main->FontListView->AntiAlias());
        QVERIFY(main->acBold->isChecked() && main->acUnderline->isChecked());
        QVERIFY(!main->acItalic->isChecked());
        QCOMPARE(main->FocusedKind(), TOVItemKind::ikGroup);
        QCOMPARE(main->pLibrary->FocusedItem()->Caption(), QStringLiteral("Kept"));
        QCOMPARE(main->FontListView->Fonts().Count(), 13);
    }

    // The saved placement within the monitors, whatever orvelfont.ini says: two monitors,
    // the primary 1920 x 1040 at the origin, the second 1280 x 1024 to its right (or one
    // of 800 x 600); the window's minimum 700 x 400, designed 997 x 737, a frame of 10 x 30.
    void placementWithinTheMonitors_data() {
        QTest::addColumn<QRect>("Saved"); // left, top, width, height as stored
        QTest::addColumn<QList<QRect>>("Monitors");
        QTest::addColumn<QRect>("Placed");
        const int most = std::numeric_limits<int>::max();
        const QList<QRect> two{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
        QTest::newRow("as saved") << QRect(40, 30, 820, 610) << two << QRect(40, 30, 820, 610);
        QTest::newRow("wider than any buffer")
            << QRect(40, 30, most, most) << two << QRect(40, 30, 1920, 1040);
        QTest::newRow("on the second, taller than it")
            << QRect(2000, 10, 900, 5000) << two << QRect(2000, 10, 900, 1024);
        QTest::newRow("below the minimum")
            << QRect(40, 30, -5, 0) << two << QRect(40, 30, 700, 400);
        QTest::newRow("monitor gone: centred, no larger than the primary")
            << QRect(-20000, -20000, most, 600) << two << QRect(-5, 205, 1920, 600);
        QTest::newRow("small monitor: the designed size still")
            << QRect(0, 0, 997, most) << QList<QRect>{QRect(0, 0, 800, 600)}
            << QRect(0, 0, 997, 737);
    }

    void placementWithinTheMonitors() {
        QFETCH(QRect, Saved);
        QFETCH(QList<QRect>, Monitors);
        QFETCH(QRect, Placed);
        // QRect keeps width and height as given; its right edge is not used here.
        const TOVSavedPlacement saved{Saved.x(), Saved.y(), Saved.width(), Saved.height()};
        QCOMPARE(OVPlaceWindow(saved, QSize(700, 400), QSize(997, 737), Monitors, QSize(10, 30)),
                 Placed);
    }

    // The real window with such a file opens on the screen, within it.
    void absurdSizeOpensWithinTheScreen() {
        {
            auto main = NewWindow();
            OFSetting->Width = std::numeric_limits<int>::max();
            OFSetting->Height = std::numeric_limits<int>::max();
            OFSetting->LeftPaneWidth = std::numeric_limits<int>::max();
            QVERIFY(ShowWindow(*main));
            const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(main->width() <= qMax(work.width(), 997));
            QVERIFY(main->height() <= qMax(work.height(), 737));
            QVERIFY(main->pLeftPane->width() < main->width());
            QVERIFY(!main->FontListView->RenderClient().isNull());
        }
    }

    void folderItemRestoredByPath() {
        {
            auto main = NewWindow();
            main->show();
            main->Library->AddGroup(QStringLiteral("Holder"));
            main->Library->AddFolder(QStringLiteral("Holder"),
                                     FFixtures + QStringLiteral("/plain"));
            TOVTreePanelItem *group =
                AddGroup(*main, FFixtures + QStringLiteral("/broken"), QStringLiteral("Holder"));
            QVERIFY(ShowItem(*main, group->Owner()->Items(group->Index() + 2)));
            QCOMPARE(main->FocusedKind(), TOVItemKind::ikFolder);
            QCOMPARE(main->pLibrary->FocusedItem()->Info(), QStringLiteral("2"));
            QVERIFY(main->close());
        }
        auto main = NewWindow();
        QCOMPARE(OFSetting->LastShowingName,
                 QStringLiteral("Holder:") + FFixtures + QStringLiteral("/broken"));
        QVERIFY(ShowWindow(*main));
        QCOMPARE(main->FocusedKind(), TOVItemKind::ikFolder);
        QCOMPARE(ShownNames(*main), QStringList{"DejaVu Sans"});
    }

    // Typing starts with the box showing "16" and the cursor at its end; "\b" is
    // Backspace and "↓" the Down key. How typing ends: Enter, Escape, the list taking the
    // focus, or the window closing.
    // Qt's own dialogs speak the language chosen at the next start too, and Qt's English
    // again once the window has gone.
    void qtDialogsSpeakTheLanguage() {
        const auto qtTexts = [] {
            QDialogButtonBox buttons(QDialogButtonBox::Ok);
            QFileDialog files;
            files.setOption(QFileDialog::DontUseNativeDialog);
            return QStringList{buttons.button(QDialogButtonBox::Ok)->text(),
                               files.labelText(QFileDialog::LookIn)};
        };
        const QStringList english = qtTexts();
        {
            auto main = NewWindow();
            OFSetting->Language = QStringLiteral("한글"); // as the language menu sets it
            QVERIFY(main->close());
        }
        auto main = NewWindow();
        QCOMPARE(qtTexts(),
                 (QStringList{QStringLiteral("확인"), QStringLiteral("다음에서 찾기:")}));
        main.reset();
        QCOMPARE(qtTexts(), english);
    }

    void sizeBoxTakesTypedSizes_data() {
        QTest::addColumn<QString>("Typing");
        QTest::addColumn<QString>("End");
        QTest::addColumn<int>("Size");
        QTest::newRow("replaced, Enter") << "\b\b48"
                                         << "Enter" << 48;
        QTest::newRow("last digit changed") << "\b2"
                                            << "Enter" << 12;
        QTest::newRow("three digits, list focused") << "\b\b120"
                                                    << "FocusOut" << 120;
        QTest::newRow("letters are not taken") << "\b\bab"
                                               << "Enter" << 16;
        QTest::newRow("a size the list refuses") << "\b\b600"
                                                 << "Enter" << 16;
        QTest::newRow("Escape keeps the size") << "\b\b30"
                                               << "Escape" << 16;
        QTest::newRow("the next item") << "↓"
                                       << "none" << 18;
        QTest::newRow("closing takes what it shows") << "\b\b48"
                                                     << "Close" << 48;
    }

    void sizeBoxTakesTypedSizes() {
        QFETCH(QString, Typing);
        QFETCH(QString, End);
        QFETCH(int, Size);
        auto main = NewWindow();
        QVERIFY(ShowWindow(*main)); // the installed fonts of a first start
        QLineEdit *box = main->cbFontSize->lineEdit();
        QCOMPARE(box->text(), QStringLiteral("16"));
        main->cbFontSize->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        for (const QChar key : Typing) {
            if (key == u'\b')
                QTest::keyClick(box, Qt::Key_Backspace);
            else if (key == u'↓')
                QTest::keyClick(box, Qt::Key_Down);
            else
                QTest::keyClicks(box, QString(key));
        }
        if (End != QLatin1String("none") && End != QLatin1String("Close"))
            QCOMPARE(main->FontListView->FontSize(), 16); // nothing taken while typing
        // The offscreen platform activates no window: the focus moves are told directly.
        if (End == QLatin1String("Enter")) {
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(main->focusWidget(), main->FontListView);
        } else if (End == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            QCOMPARE(main->focusWidget(), main->FontListView);
        } else if (End == QLatin1String("FocusOut")) {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(box, &out);
        } else if (End == QLatin1String("Close")) {
            QVERIFY(main->close());
            QCOMPARE(OFSetting->FontSize, Size);
        }
        QCOMPARE(main->FontListView->FontSize(), Size);
        QCOMPARE(box->text(), QString::number(Size));
    }

    void sizeBoxFollowsTheList() {
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Plain")));
        main->FontListView->setFocus();
        QTest::keyClick(main->FontListView, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(main->FontListView, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(main->FontListView, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(main->FontListView->FontSize(), 17);
        QTRY_COMPARE(main->cbFontSize->currentText(), QStringLiteral("17"));
        QVERIFY(main->close());
        QCOMPARE(OFSetting->FontSize, 17);
    }

    void quickSearchTextBelongsToItsItem() {
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Plain")));
        QTest::keyClicks(main->FontListView, QStringLiteral("DeJ"));
        QCOMPARE(main->lQuickSearch->text(), QStringLiteral("dej"));
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/broken"), QStringLiteral("Other")));
        QCOMPARE(main->lQuickSearch->text(), QString());
        QCOMPARE(main->FontListView->SearchText(), QString());
    }

    void terminationClosesLikeExit() {
        auto main = NewWindow();
        main->show();
        TOVSignalWatcher watcher;
        QVERIFY(watcher.IsWatching());
        connect(&watcher, &TOVSignalWatcher::Received, main.get(), &TfMain::SessionEnding);
        QSignalSpy closed(main.get(), &TfMain::MainClosed);
        main->ChooseSample(1); // the sample shown last: only a save at close writes it
        std::raise(SIGTERM);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!main->isVisible());
        TOrvelFontSetting saved;
        saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        QCOMPARE(saved.LastTextIndex, 1);
    }

    // A signal ends the run, saving as it does, while a message asks the user something
    // (here the one about unreadable tags, shown as the item shown last is read): the
    // message is answered no, and nothing waits for the user.
    void terminationWithAMessageOpen() {
        {
            auto main = NewWindow();
            QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Kept")));
            QVERIFY(main->close());
        }
        QVERIFY(QDir().mkdir(FDataFolder + QStringLiteral("/tags.list")));
        auto main = NewWindow();
        TOVSignalWatcher watcher;
        QVERIFY(watcher.IsWatching());
        connect(&watcher, &TOVSignalWatcher::Received, main.get(), &TfMain::SessionEnding);
        QSignalSpy closed(main.get(), &TfMain::MainClosed);
        bool asked = false;
        WhenModal<QMessageBox>([&](QMessageBox *) {
            asked = true;
            main->ChooseSample(1); // kept only by the save at close
            std::raise(SIGTERM);
        });
        main->show();
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(asked);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!main->isVisible());
        TOrvelFontSetting saved;
        saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        QCOMPARE(saved.LastTextIndex, 1);
        QCOMPARE(saved.LastShowingName, QStringLiteral("Kept"));
        QDir(FDataFolder + QStringLiteral("/tags.list")).removeRecursively();
    }

    void failedSaveAtCloseIsToldOnce() {
        auto main = NewWindow();
        QVERIFY(ShowGroup(*main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Kept")));
        // Neither file can be written: a folder stands where each goes.
        const QString samples = FDataFolder + QStringLiteral("/samples.history");
        const QString libraryFile = FDataFolder + QStringLiteral("/library.xml");
        QVERIFY(QFile::remove(samples));
        QVERIFY(QDir().mkdir(samples));
        QVERIFY(QDir().mkdir(libraryFile));

        QStringList told;
        const TWindowAnswer<QMessageBox> answer([&](QMessageBox &Box) {
            told << Box.text();
            Box.accept();
        });
        QSignalSpy closed(main.get(), &TfMain::MainClosed);
        QVERIFY(main->close());
        QVERIFY2(answer.Answered(), "no message about the failed save");
        // One message, naming each file; the run ends all the same.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(samples) && told[0].contains(libraryFile), qPrintable(told[0]));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!main->isVisible());
        QVERIFY(main->SaveFailed());
        QVERIFY(QFileInfo(libraryFile).isDir()); // nothing more tried at destruction
    }

    void failedSaveOnSignalEndsTheProgram() {
        // The real program in a program folder of its own, so its data stay in the sandbox.
        const QString folder = FSandbox->MakeDir(QStringLiteral("e2e"));
        CopyTree(FProgram + QStringLiteral("/lang"), folder + QStringLiteral("/lang"));
        CopyTree(FProgram + QStringLiteral("/skin"), folder + QStringLiteral("/skin"));
        const QString program = folder + QStringLiteral("/orvelfont");
        QVERIFY(QFile::copy(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), program));
        const QString data = folder + QStringLiteral("/userdata");

        // Started and running its event loop once it answers a second start; asked
        // directly, so that the question never takes the channel itself.
        const QString channel =
            OVInstanceChannelPath(QString::fromLatin1(TOVSingleInstance::DefaultName));
        const auto start = [&](QProcess &Run) {
            Run.start(program, {});
            if (!Run.waitForStarted())
                return false;
            return QTest::qWaitFor(
                [&] {
                    QLocalSocket second;
                    second.connectToServer(channel);
                    if (!second.waitForConnected(200))
                        return false;
                    second.write(QByteArray(TOVSingleInstance::RestoreMessage) + '\n');
                    return second.waitForReadyRead(2000) && second.readLine() == "OK\n";
                },
                15000);
        };
        QProcess first;
        const auto kill = qScopeGuard([&] { first.kill(); });
        QVERIFY(start(first));
        QVERIFY(QFile::remove(data + QStringLiteral("/samples.history")));
        QVERIFY(QDir().mkdir(data + QStringLiteral("/samples.history")));
        QVERIFY(QDir().mkdir(data + QStringLiteral("/library.xml")));
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY2(first.waitForFinished(15000), "the program did not end after a failed save");
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(first.readAllStandardError());
        QVERIFY2(said.contains(data + QStringLiteral("/samples.history")) &&
                     said.contains(data + QStringLiteral("/library.xml")),
                 qPrintable(said));

        // With the folders out of the way the next start works and saves.
        QVERIFY(QDir(data + QStringLiteral("/samples.history")).removeRecursively());
        QVERIFY(QDir(data + QStringLiteral("/library.xml")).removeRecursively());
        QProcess next;
        const auto killNext = qScopeGuard([&] { next.kill(); });
        QVERIFY(start(next));
        ::kill(pid_t(next.processId()), SIGTERM);
        QVERIFY(next.waitForFinished(15000));
        QCOMPARE(next.exitCode(), 0);
        QVERIFY(QFileInfo(data + QStringLiteral("/library.xml")).isFile());
    }

    void secondStartRestoresFirst() {
        TOVSingleInstance instance;
        QCOMPARE(instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        auto main = NewWindow();
        connect(&instance, &TOVSingleInstance::RestoreRequested, main.get(),
                &TfMain::RestoreRequest);
        main->show();
        main->setWindowState(Qt::WindowMinimized);
        QVERIFY(main->isMinimized());

        // The real program, as a user starts it again.
        QProcess second;
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), {});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAll(), QByteArray()); // it said nothing and opened nothing
        QVERIFY(!main->isMinimized());
        QCOMPARE(main->windowState(), Qt::WindowNoState);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
