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
#include "ui/langmanager.h"
#include "ui/ovlabel.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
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
#include <memory>
#include <sys/types.h>

namespace {

// Copies a folder tree (the program's language files) into the test's program folder.

// The object names of a menu's visible items, a submenu by its menu's name.
QStringList VisibleItems(const QMenu &Menu) {
    QStringList Names;
    for (const QAction *Item : Menu.actions())
        if (Item->isVisible() && !Item->isSeparator())
            Names << (Item->menu() ? Item->menu()->objectName() : Item->objectName());
    return Names;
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
        auto Main = std::make_unique<TfMain>(FProgram);
        FDataFolder = Main->DataFolder;
        return Main;
    }

    // A group Name (made when missing) that holds Folder, in the library and the pane.
    TOVTreePanelItem *AddGroup(TfMain &Main, const QString &Folder, const QString &Name) {
        if (Main.Library->FindGroup(Name).isNull())
            Main.Library->AddGroup(Name);
        Main.Library->AddFolder(Name, Folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &Items = Main.pLibrary->GetSections(0)->Items();
        return Items.Items(Items.IndexOfCaption(Name));
    }

    // Runs Trigger and waits until an item is shown and no fill runs or waits any more.
    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy Shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !Shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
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
        QStringList Names;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            Names << Main.FontListView->Fonts().GetItems(i)->GetName();
        if (Sorted)
            Names.sort();
        return Names;
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TTestDir>();
        QVERIFY(FSandbox->IsValid());
        const QString Root = FSandbox->Path();
        for (const char *Sub : {"home", "data", "config", "cache", "runtime"})
            QDir().mkpath(Root + u'/' + QLatin1String(Sub));
        QFile::setPermissions(Root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", (Root + QStringLiteral("/home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (Root + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (Root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (Root + QStringLiteral("/cache")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (Root + QStringLiteral("/runtime")).toLocal8Bit());

        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));

        // Real fonts (linked, not copied) so that every row can be drawn: a TrueType file
        // with an upper-case extension, an OpenType file, a collection, and files that are
        // no fonts; a broken file beside a good one; forty files to cancel in.
        const QString Sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        const QString SerifBold =
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
        const QString Roman = QStringLiteral("/usr/share/fonts/opentype/urw-base35/C059-Roman.otf");
        const QString Cjk =
            QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        for (const QString &Needed : {Sans, SerifBold, Roman, Cjk})
            if (!QFile::exists(Needed))
                QSKIP("fonts-dejavu-core, fonts-urw-base35 and fonts-noto-cjk are needed");
        FFixtures = FSandbox->MakeDir(QStringLiteral("fonts"));
        FSandbox->MakeDir(QStringLiteral("fonts/plain"));
        FSandbox->MakeDir(QStringLiteral("fonts/broken"));
        FSandbox->MakeDir(QStringLiteral("fonts/many"));
        QFile::link(Sans, FFixtures + QStringLiteral("/plain/sans.ttf"));
        QFile::link(SerifBold, FFixtures + QStringLiteral("/plain/SERIFBOLD.TTF"));
        QFile::link(Roman, FFixtures + QStringLiteral("/plain/roman.otf"));
        QFile::link(Cjk, FFixtures + QStringLiteral("/plain/cjk.ttc"));
        FSandbox->Write(QStringLiteral("fonts/plain/readme.txt"), "not a font");
        FSandbox->Write(QStringLiteral("fonts/plain/empty.ttf"), QByteArray());
        QFile::link(Sans, FFixtures + QStringLiteral("/broken/good.ttf"));
        FSandbox->Write(QStringLiteral("fonts/broken/bad.ttf"), QByteArray(300, 'x'));
        QStringList Many;
        for (const char *Folder :
             {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/urw-base35"})
            for (const QFileInfo &F :
                 QDir(QLatin1String(Folder))
                     .entryInfoList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
                Many << F.filePath();
        if (Many.size() < 40)
            QSKIP("not enough font files for the cancel case");
        for (int i = 0; i < 40; ++i)
            QFile::link(Many[i],
                        FFixtures +
                            QStringLiteral("/many/f%1.%2").arg(i).arg(QFileInfo(Many[i]).suffix()));

        // What the font model itself reads from the plain folder.
        TOVFontList Direct;
        for (const char *Name : {"sans.ttf", "SERIFBOLD.TTF", "roman.otf", "cjk.ttc"})
            Direct.Add(FFixtures + QStringLiteral("/plain/") + QLatin1String(Name));
        for (int i = 0; i < Direct.Count(); ++i) {
            FPlainNames << Direct.GetItems(i)->GetName();
            if (Direct.GetItems(i)->FileName().endsWith(QLatin1String("roman.otf")))
                FRomanName = Direct.GetItems(i)->GetName();
        }
        FPlainNames.sort();
        QCOMPARE(FPlainNames.size(), 13); // three single faces and ten of the collection
    }

    void cleanup() {
        // Each case starts from a first run.
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
    }

    void firstStartCreatesDataFiles() {
        {
            auto Main = NewWindow();
            QVERIFY(QFile::exists(FDataFolder + QStringLiteral("/orvelfont.ini")));
            QVERIFY(QFile::exists(FDataFolder + QStringLiteral("/samples.history")));
            // The starter library: one group and one set, nothing on disk until the end.
            QCOMPARE(Main->pLibrary->GetSections(0)->Items().Count(), 2);
            QCOMPARE(Main->pLibrary->GetSections(1)->Items().Count(), 1);
            QVERIFY(!QFile::exists(FDataFolder + QStringLiteral("/library.xml")));
            QCOMPARE(Main->FocusedKind(), TOVItemKind::ikNone);
        }
        TOVOrvelFontLibrary Saved;
        QVERIFY(Saved.Load(FDataFolder + QStringLiteral("/library.xml")));
        QCOMPARE(Saved.GroupCount(), 1);
        QCOMPARE(Saved.SetCount(), 1);
    }

    void folderScanListsFontFiles() {
        // Upper-case extension and OpenType count; a text file and an empty font file do not.
        QStringList Paths;
        QCOMPARE(TOVLibraryFill::ListFolderFonts(FFixtures + QStringLiteral("/plain"), &Paths), 4);
        Paths.sort();
        QCOMPARE(Paths, (QStringList{FFixtures + QStringLiteral("/plain/SERIFBOLD.TTF"),
                                     FFixtures + QStringLiteral("/plain/cjk.ttc"),
                                     FFixtures + QStringLiteral("/plain/roman.otf"),
                                     FFixtures + QStringLiteral("/plain/sans.ttf")}));
        QCOMPARE(TOVLibraryFill::ListFolderFonts(FFixtures + QStringLiteral("/missing")), 0);
    }

    void groupFillsListWithCountAndSize() {
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        QCOMPARE(Main->Fill().MasterFonts().Count(), 13);
        QCOMPARE(ShownNames(*Main), FPlainNames);
        // The collection file counts once in the size.
        qint64 Size = 0;
        for (const char *Name : {"sans.ttf", "SERIFBOLD.TTF", "roman.otf", "cjk.ttc"})
            Size += QFileInfo(FFixtures + QStringLiteral("/plain/") + QLatin1String(Name)).size();
        const QString Megabytes = QLocale().toString(double(Size) / 1024 / 1024, 'f', 2);
        QCOMPARE(
            Main->lFontCount->Caption(),
            QStringLiteral("<b>13</b> %1 (<b>%2</b> MB)").arg(LangStr("OVSTR_FONTS"), Megabytes));
        QVERIFY(!Main->lLoadFailed->isVisible());
        QVERIFY(Main->Fill().FailedFiles().isEmpty());
        // Marking one face of the collection adds the file's size once.
        const TOVFontList &Rows = Main->FontListView->Fonts();
        for (int i = 0; i < Rows.Count(); ++i)
            if (Rows.GetItems(i)->GetName() == QLatin1String("Noto Sans CJK JP"))
                Main->FontListView->Select(i, true, true);
        const QString CjkMegabytes = QLocale().toString(
            double(QFileInfo(FFixtures + QStringLiteral("/plain/cjk.ttc")).size()) / 1024 / 1024,
            'f', 2);
        QCOMPARE(Main->lSelInfo2->text(),
                 LangFormat(QStringLiteral("OVSTR_SELINFO1"), {1, CjkMegabytes}));
    }

    // Commands take the marked fonts in marking order, else the current font, else none.
    void workingSelection() {
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        QCOMPARE(Main->GatherSelectedFonts(), 1);
        QVERIFY(ShowGroup(*Main, FSandbox->MakeDir(QStringLiteral("nofonts")),
                          QStringLiteral("Empty")));
        QCOMPARE(Main->GatherSelectedFonts(), 0);
        QVERIFY(Main->SelectedFiles.isEmpty());
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        TOVFontListView &View = *Main->FontListView;
        const auto Entry = [&](int Row) {
            return TOVMarkedFont{View.Fonts()[Row]->FileName(), Row};
        };
        View.SetItemIndex(2);
        QCOMPARE(Main->GatherSelectedFonts(), 1);
        QCOMPARE(Main->SelectedFiles, TOVSelectionList{Entry(2)});
        View.Select(3, true, true);
        View.Select(1, true, true);
        QCOMPARE(Main->GatherSelectedFonts(), 2);
        QCOMPARE(Main->SelectedFiles, (TOVSelectionList{Entry(3), Entry(1)}));
        QCOMPARE(Main->SelectedRecord(Main->SelectedFiles[0]), View.Fonts()[3]);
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
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        for (int i = 0; i < Main->Fill().MasterFonts().Count(); ++i) {
            TOVFontInfo *Record = Main->Fill().MasterFonts().GetItems(i);
            if (Record->GetName() == QLatin1String("DejaVu Sans"))
                Record->SetTags(QStringLiteral("serif,script"));
            else if (Record->GetName() == QLatin1String("DejaVu Serif Bold"))
                Record->SetTags(QStringLiteral("Serif"));
            else if (Record->GetName() == QLatin1String("Noto Sans CJK JP"))
                Record->SetTags(QStringLiteral("script"));
        }
        // The bold face is current and marked: it stays current while it passes; the
        // filter clears the marks.
        const TOVFontList &Rows = Main->FontListView->Fonts();
        for (int i = 0; i < Rows.Count(); ++i)
            if (Rows.GetItems(i)->GetName() == QLatin1String("DejaVu Serif Bold")) {
                Main->FontListView->SetItemIndex(i);
                Main->FontListView->Select(i, true, true);
            }
        Main->TagFilter = Tags;
        Main->eSearch->setText(Search); // runs the filter
        if (Search.isEmpty())
            Main->ApplyFilter(true, false);
        QCOMPARE(ShownNames(*Main), Expected);
        QVERIFY(Main->FontListView->Selection().isEmpty());
        QCOMPARE(Main->lSelInfo2->text(), QString());
        if (Expected.contains(QStringLiteral("DejaVu Serif Bold")))
            QCOMPARE(Rows.GetItems(Main->FontListView->ItemIndex())->GetName(),
                     QStringLiteral("DejaVu Serif Bold"));
        else if (!Expected.isEmpty())
            QCOMPARE(Main->FontListView->ItemIndex(), 0);
    }

    void cancelKeepsFilesReadSoFar() {
        auto Main = NewWindow();
        Main->show();
        int Steps = 0;
        Main->Fill().OnStep = [&](int Index, int) {
            Steps = Index + 1;
            if (Index == 10) // ten files read: Cancel, as the user clicks it
                fScanning->btnCancel->click();
        };
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/many"), QStringLiteral("Many")));
        QCOMPARE(Steps, 11);
        QStringList Files;
        for (int i = 0; i < Main->Fill().MasterFonts().Count(); ++i)
            Files << Main->Fill().MasterFonts().GetItems(i)->FileName();
        Files.removeDuplicates();
        QCOMPARE(Files.size(), 10);
        const QStringList Names = ShownNames(*Main, false);
        QCOMPARE(Names.size(), Main->Fill().MasterFonts().Count());
        for (int i = 1; i < Names.size(); ++i)
            QVERIFY2(OVCompareText(Names[i - 1], Names[i]) <= 0, qPrintable(Names[i]));
        QVERIFY(!Main->lLoadFailed->isVisible());
        QVERIFY(!fScanning->isVisible());
    }

    void failedFilesShowMarkAndList() {
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/broken"), QStringLiteral("Broken")));
        QCOMPARE(ShownNames(*Main), QStringList{"DejaVu Sans"});
        QCOMPARE(Main->Fill().FailedFiles(),
                 QStringList{FFixtures + QStringLiteral("/broken/bad.ttf")});
        QVERIFY(Main->lLoadFailed->isVisible());

        QString Listed;
        const TWindowAnswer<TfErrorFiles> Answer([&](TfErrorFiles &Window) {
            Listed = Window.mList->toPlainText();
            Window.btnClose->click();
        });
        QTest::mouseClick(Main->lLoadFailed, Qt::LeftButton);
        QVERIFY2(Answer.Answered(), "the list of failed files did not open");
        QCOMPARE(Listed, FFixtures + QStringLiteral("/broken/bad.ttf"));
    }

    // The font tools open on the font the command takes; each window is answered and gone.
    void fontToolsOpenOnTheirFont() {
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        Main->FontListView->SetItemIndex(1);
        const auto Opens = [&]<class T>(QAction *Action, T *) {
            QString Title;
            TWindowAnswer<T> Answer([&](T &Window) {
                Title = Window.windowTitle();
                Window.reject();
            });
            Action->trigger();
            return Answer.Answered() ? Title : QStringLiteral("(no window)");
        };
        QVERIFY(Opens(Main->acProperties, static_cast<TfProperties *>(nullptr)) != u"(no window)");
        QVERIFY(Opens(Main->acCharMap, static_cast<TfCharMap *>(nullptr)) != u"(no window)");
        QVERIFY(Opens(Main->acPrint, static_cast<TfPrint *>(nullptr)) != u"(no window)");
        QVERIFY(Opens(Main->acExportAsImage, static_cast<TfExportAsImage *>(nullptr)) !=
                u"(no window)");
        QVERIFY(!QApplication::activeModalWidget());
    }

    void undrawableFaceFailsAtEveryShowing() {
        // Names the reader accepts, but no outlines: the row cannot be drawn.
        const QString Broken =
            FSandbox->Write(QStringLiteral("fonts/undrawable/broken.ttf"),
                            TSfntBuilder::Simple(QStringLiteral("Undrawable")).Build());
        auto Main = NewWindow();
        Main->show();
        AddGroup(*Main, QFileInfo(Broken).path(), QStringLiteral("Undrawable"));
        TOVTreePanelItem *Plain =
            AddGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Plain"));
        TOVTreePanelItems &Items = Main->pLibrary->GetSections(0)->Items();
        TOVTreePanelItem *Undrawable =
            Items.Items(Items.IndexOfCaption(QStringLiteral("Undrawable")));
        for (int Showing = 1; Showing <= 2; ++Showing) {
            QVERIFY(ShowItem(*Main, Undrawable));
            Main->FontListView->RenderClient(); // the row is drawn, as on screen
            QCOMPARE(Main->Fill().FailedFiles(), QStringList{Broken});
            QVERIFY2(Main->lLoadFailed->isVisible(), qPrintable(QString::number(Showing)));
            QVERIFY(ShowItem(*Main, Plain));
            QVERIFY(Main->Fill().FailedFiles().isEmpty());
            QVERIFY(!Main->lLoadFailed->isVisible());
        }
    }

    void menuTitleLetGoWhenMenuCloses() {
        auto Main = NewWindow();
        QVERIFY(ShowWindow(*Main));
        QToolButton *Title = Main->tbFont;
        // The title's look, as the bar shows it (the button alone paints no background).
        const auto Look = [&] {
            return Main->tbMainMenu->grab().toImage().pixelColor(Title->geometry().topLeft() +
                                                                 QPoint(2, 2));
        };
        const QColor Plain = Look();
        // The pointer went over the title and away again while its menu had the mouse,
        // as a desktop does when the menu is closed by a click elsewhere: the title heard
        // it come but not go.
        QCursor::setPos(Main->FontListView->mapToGlobal(Main->FontListView->rect().center()));
        const QPointF Inside = Title->rect().center();
        QEnterEvent Enter(Inside, Inside, Title->mapToGlobal(Inside));
        QCoreApplication::sendEvent(Title, &Enter);
        QHoverEvent Hover(QEvent::HoverEnter, Inside, Title->mapToGlobal(Inside), QPointF(-1, -1));
        QCoreApplication::sendEvent(Title, &Hover);
        Title->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(Look() != Plain);
        const TWindowAnswer<QMenu> Close(
            [&](QMenu &Menu) { QTest::mouseClick(&Menu, Qt::LeftButton, {}, QPoint(-40, -40)); });
        Title->showMenu();
        QVERIFY(Close.Answered());
        QTRY_COMPARE(Look(), Plain);
    }

    void barsHoldTheirControls_data() {
        QTest::addColumn<QSize>("Asked");
        QTest::newRow("small") << QSize(560, 420);
        QTest::newRow("narrower than designed") << QSize(780, 560);
        QTest::newRow("as designed") << QSize(997, 737);
    }

    void barsHoldTheirControls() {
        QFETCH(QSize, Asked);
        auto Main = NewWindow();
        OFSetting->Width = Asked.width();
        OFSetting->Height = Asked.height();
        QVERIFY(ShowWindow(*Main));
        QVERIFY(Main->width() >= qMin(Asked.width(), Main->minimumWidth()));
        QVERIFY(Main->height() >= 400);
        // Every control of the tool bar and the list bar shows whole, none over another
        // (but the two colour swatches, which overlap as designed).
        for (QWidget *Bar : {Main->pToolbar, Main->pListBar}) {
            QList<const QWidget *> Shown;
            for (const QWidget *Control : Bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (Control->isVisible()) {
                    QVERIFY2(Bar->rect().contains(Control->geometry()),
                             qPrintable(Control->objectName()));
                    for (const QWidget *Other : std::as_const(Shown))
                        QVERIFY2(!Other->geometry().intersects(Control->geometry()) ||
                                     (Control == Main->sFontColor && Other == Main->sBackColor),
                                 qPrintable(Control->objectName() + u' ' + Other->objectName()));
                    Shown << Control;
                }
        }
        if (Asked.width() >= 997)
            QCOMPARE(Main->pSampleText->geometry(), QRect(244, 8, 363, 42));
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
                               << QStringList{"acExploreSysFolder", "acWindowsCharMap",
                                              "acFindDuplicate",    "acRenameFile",
                                              "acViewBackupFolder", "miHideWhenMinimized",
                                              "miImportOldSettings"};
        QTest::newRow("Help") << "pmHelp" << QStringList{"acHelp",  "acHomepage",    "acEmail",
                                                         "acAbout", "acCheckUpdate", "acShowLog"};
    }

    void menusInOrder() {
        QFETCH(QString, Menu);
        QFETCH(QStringList, Items);
        auto Main = NewWindow();
        const auto *Found = Main->findChild<QMenu *>(Menu, Qt::FindDirectChildrenOnly);
        QVERIFY(Found);
        QCOMPARE(VisibleItems(*Found), Items);
    }

    void duplicatePathsLoadOnce() {
        const QString Alpha = FFixtures + QStringLiteral("/plain/sans.ttf");
        auto Main = NewWindow();
        Main->show();
        // A set listing one file twice (written by hand or by an older version).
        Main->Library->AddSet(QStringLiteral("Twice"));
        QDomElement Set = Main->Library->FindSet(QStringLiteral("Twice"));
        QDomDocument Doc = Set.ownerDocument();
        for (int i = 0; i < 2; ++i) {
            QDomElement Entry = Doc.createElement(QStringLiteral("font"));
            Entry.setAttribute(QStringLiteral("name"), QStringLiteral("Alpha"));
            Entry.appendChild(Doc.createTextNode(Alpha));
            Set.appendChild(Entry);
        }
        OVRebuildLibraryPane(*Main->pLibrary, *Main->Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &Sets = Main->pLibrary->GetSections(1)->Items();
        QVERIFY(ShowItem(*Main, Sets.Items(Sets.IndexOfCaption(QStringLiteral("Twice")))));
        QCOMPARE(ShownNames(*Main), QStringList{"DejaVu Sans"});
        // Adding the same file again to what is shown adds nothing.
        Main->AddFilesToMaster({Alpha, Alpha});
        QCOMPARE(Main->Fill().MasterFonts().Count(), 1);
    }

    void collectionMembersRemovedTogether() {
        auto Main = NewWindow();
        Main->show();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Fixtures")));
        int Two = -1;
        for (int i = 0; i < Main->Fill().MasterFonts().Count(); ++i)
            if (Main->Fill().MasterFonts().GetItems(i)->GetName() ==
                QLatin1String("Noto Sans CJK KR"))
                Two = i;
        QVERIFY(Two >= 0);
        Main->RemoveFont(Two, Main->Fill().MasterFonts());
        QCOMPARE(Main->Fill().MasterFonts().Count(), 3);
        QStringList Left{"DejaVu Sans", "DejaVu Serif Bold", FRomanName};
        Left.sort();
        QCOMPARE(ShownNames(*Main), Left);
        QVERIFY_THROWS_EXCEPTION(EOVRangeError, Main->RemoveFont(3, Main->Fill().MasterFonts()));
    }

    void secondFillWaitsForTheFirst() {
        auto Main = NewWindow();
        Main->show();
        int Fills = 0;
        bool Nested = false;
        Main->Fill().OnStep = [&](int Index, int Count) {
            if (Index == 0)
                ++Fills;
            // A refresh asked in the middle of a fill must not start inside it.
            if (Index == 5 && Count == 40 && Fills == 1) {
                Main->ShowLibraryItem();
                Nested = Main->Fill().Loading() && Fills > 1;
            }
        };
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/many"), QStringLiteral("Many")));
        QCOMPARE(Fills, 2);
        QVERIFY(!Nested);
        QCOMPARE(Main->FontListView->Fonts().Count(), 40);
    }

    void closeDuringAFillWaitsForIt() {
        auto Main = NewWindow();
        Main->show();
        QSignalSpy Closed(Main.get(), &TfMain::MainClosed);
        bool Refused = false;
        Main->Fill().OnStep = [&](int Index, int) {
            if (Index == 5 && Closed.isEmpty())
                Refused = !Main->close(); // the user closes the window while files are read
        };
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/many"), QStringLiteral("Many")));
        QVERIFY(Refused);
        // Cancelled where it was, then closed once the fill was out: saved and ended.
        QCOMPARE(Main->Fill().MasterFonts().Count(), 5);
        QCOMPARE(Closed.count(), 1);
        QVERIFY(!Main->isVisible());
        TOrvelFontSetting Saved;
        Saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        QCOMPARE(Saved.LastShowingName, QStringLiteral("Many"));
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
            auto Main = NewWindow();
            Main->show();
            QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Kept")));
            Main->move(Position);
            Main->resize(820, 610);
            Main->FontListView->SetFontColor(QColor(0x12, 0x34, 0x56));
            Main->FontListView->SetBackColor(QColor(0xFE, 0xDC, 0xBA));
            Main->FontListView->SetFontSize(31);
            Main->FontListView->SetFontStyle(TFontStyle::fsBold | TFontStyle::fsUnderline);
            Main->FontListView->SetAntiAlias(true);
            QSignalSpy Closed(Main.get(), &TfMain::MainClosed);
            QVERIFY(Main->close());
            QCOMPARE(Closed.count(), 1);
        }
        auto Main = NewWindow();
        // The item shown last comes at once, not after the delay for a user moving
        // through the pane.
        Main->pLibrary->SetChangeDelay(600000);
        QVERIFY(ShowWindow(*Main));
        QCOMPARE(Main->size(), QSize(820, 610));
        if (Centred) {
            // Centred on the primary work area, give or take the window frame.
            const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
            const QSize Frame = Main->frameGeometry().size() - Main->size();
            const QPoint Centred(Work.left() + (Work.width() - 820) / 2,
                                 Work.top() + (Work.height() - 610) / 2);
            QVERIFY(qAbs(Main->pos().x() - Centred.x()) <= Frame.width());
            QVERIFY(qAbs(Main->pos().y() - Centred.y()) <= Frame.height());
        } else {
            QCOMPARE(Main->pos(), Position);
        }
        QCOMPARE(Main->FontListView->FontColor(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(Main->FontListView->BackColor(), QColor(0xFE, 0xDC, 0xBA));
        QCOMPARE(Main->FontListView->FontSize(), 31);
        QCOMPARE(Main->FontListView->FontStyle(), TFontStyle::fsBold | TFontStyle::fsUnderline);
        QVERIFY(Main->FontListView->AntiAlias());
        QVERIFY(Main->acBold->isChecked() && Main->acUnderline->isChecked());
        QVERIFY(!Main->acItalic->isChecked());
        QCOMPARE(Main->FocusedKind(), TOVItemKind::ikGroup);
        QCOMPARE(Main->pLibrary->FocusedItem()->Caption(), QStringLiteral("Kept"));
        QCOMPARE(Main->FontListView->Fonts().Count(), 13);
    }

    void folderItemRestoredByPath() {
        {
            auto Main = NewWindow();
            Main->show();
            Main->Library->AddGroup(QStringLiteral("Holder"));
            Main->Library->AddFolder(QStringLiteral("Holder"),
                                     FFixtures + QStringLiteral("/plain"));
            TOVTreePanelItem *Group =
                AddGroup(*Main, FFixtures + QStringLiteral("/broken"), QStringLiteral("Holder"));
            QVERIFY(ShowItem(*Main, Group->Owner()->Items(Group->Index() + 2)));
            QCOMPARE(Main->FocusedKind(), TOVItemKind::ikFolder);
            QCOMPARE(Main->pLibrary->FocusedItem()->Info(), QStringLiteral("2"));
            QVERIFY(Main->close());
        }
        auto Main = NewWindow();
        QCOMPARE(OFSetting->LastShowingName,
                 QStringLiteral("Holder:") + FFixtures + QStringLiteral("/broken"));
        QVERIFY(ShowWindow(*Main));
        QCOMPARE(Main->FocusedKind(), TOVItemKind::ikFolder);
        QCOMPARE(ShownNames(*Main), QStringList{"DejaVu Sans"});
    }

    // Typing starts with the box showing "16" and the cursor at its end; "\b" is
    // Backspace and "↓" the Down key. How typing ends: Enter, Escape, the list taking the
    // focus, or the window closing.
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
        auto Main = NewWindow();
        QVERIFY(ShowWindow(*Main)); // the installed fonts of a first start
        QLineEdit *Box = Main->cbFontSize->lineEdit();
        QCOMPARE(Box->text(), QStringLiteral("16"));
        Main->cbFontSize->setFocus();
        QTest::keyClick(Box, Qt::Key_End);
        for (const QChar Key : Typing) {
            if (Key == u'\b')
                QTest::keyClick(Box, Qt::Key_Backspace);
            else if (Key == u'↓')
                QTest::keyClick(Box, Qt::Key_Down);
            else
                QTest::keyClicks(Box, QString(Key));
        }
        if (End != QLatin1String("none") && End != QLatin1String("Close"))
            QCOMPARE(Main->FontListView->FontSize(), 16); // nothing taken while typing
        // The offscreen platform activates no window: the focus moves are told directly.
        if (End == QLatin1String("Enter")) {
            QTest::keyClick(Box, Qt::Key_Return);
            QCOMPARE(Main->focusWidget(), Main->FontListView);
        } else if (End == QLatin1String("Escape")) {
            QTest::keyClick(Box, Qt::Key_Escape);
            QCOMPARE(Main->focusWidget(), Main->FontListView);
        } else if (End == QLatin1String("FocusOut")) {
            QFocusEvent Out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(Box, &Out);
        } else if (End == QLatin1String("Close")) {
            QVERIFY(Main->close());
            QCOMPARE(OFSetting->FontSize, Size);
        }
        QCOMPARE(Main->FontListView->FontSize(), Size);
        QCOMPARE(Box->text(), QString::number(Size));
    }

    void sizeBoxFollowsTheList() {
        auto Main = NewWindow();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Plain")));
        Main->FontListView->setFocus();
        QTest::keyClick(Main->FontListView, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(Main->FontListView, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(Main->FontListView, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(Main->FontListView->FontSize(), 17);
        QTRY_COMPARE(Main->cbFontSize->currentText(), QStringLiteral("17"));
        QVERIFY(Main->close());
        QCOMPARE(OFSetting->FontSize, 17);
    }

    void quickSearchTextBelongsToItsItem() {
        auto Main = NewWindow();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Plain")));
        QTest::keyClicks(Main->FontListView, QStringLiteral("DeJ"));
        QCOMPARE(Main->lQuickSearch->text(), QStringLiteral("dej"));
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/broken"), QStringLiteral("Other")));
        QCOMPARE(Main->lQuickSearch->text(), QString());
        QCOMPARE(Main->FontListView->SearchText(), QString());
    }

    void terminationClosesLikeExit() {
        auto Main = NewWindow();
        Main->show();
        TOVSignalWatcher Watcher;
        QVERIFY(Watcher.IsWatching());
        connect(&Watcher, &TOVSignalWatcher::Received, Main.get(), &TfMain::SessionEnding);
        QSignalSpy Closed(Main.get(), &TfMain::MainClosed);
        Main->ChooseSample(1); // the sample shown last: only a save at close writes it
        std::raise(SIGTERM);
        QTRY_COMPARE(Closed.count(), 1);
        QVERIFY(!Main->isVisible());
        TOrvelFontSetting Saved;
        Saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        QCOMPARE(Saved.LastTextIndex, 1);
    }

    void failedSaveAtCloseIsToldOnce() {
        auto Main = NewWindow();
        QVERIFY(ShowGroup(*Main, FFixtures + QStringLiteral("/plain"), QStringLiteral("Kept")));
        // Neither file can be written: a folder stands where each goes.
        const QString Samples = FDataFolder + QStringLiteral("/samples.history");
        const QString LibraryFile = FDataFolder + QStringLiteral("/library.xml");
        QVERIFY(QFile::remove(Samples));
        QVERIFY(QDir().mkdir(Samples));
        QVERIFY(QDir().mkdir(LibraryFile));

        QStringList Told;
        const TWindowAnswer<QMessageBox> Answer([&](QMessageBox &Box) {
            Told << Box.text();
            Box.accept();
        });
        QSignalSpy Closed(Main.get(), &TfMain::MainClosed);
        QVERIFY(Main->close());
        QVERIFY2(Answer.Answered(), "no message about the failed save");
        // One message, naming each file; the run ends all the same.
        QCOMPARE(Told.size(), 1);
        QVERIFY2(Told[0].contains(Samples) && Told[0].contains(LibraryFile), qPrintable(Told[0]));
        QCOMPARE(Closed.count(), 1);
        QVERIFY(!Main->isVisible());
        QVERIFY(Main->SaveFailed());
        QVERIFY(QFileInfo(LibraryFile).isDir()); // nothing more tried at destruction
    }

    void failedSaveOnSignalEndsTheProgram() {
        // The real program in a program folder of its own, so its data stay in the sandbox.
        const QString Folder = FSandbox->MakeDir(QStringLiteral("e2e"));
        CopyTree(FProgram + QStringLiteral("/lang"), Folder + QStringLiteral("/lang"));
        CopyTree(FProgram + QStringLiteral("/skin"), Folder + QStringLiteral("/skin"));
        const QString Program = Folder + QStringLiteral("/orvelfont");
        QVERIFY(QFile::copy(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), Program));
        const QString Data = Folder + QStringLiteral("/userdata");

        // Started and running its event loop once it answers a second start; asked
        // directly, so that the question never takes the channel itself.
        const QString Channel =
            OVInstanceChannelPath(QString::fromLatin1(TOVSingleInstance::DefaultName));
        const auto Start = [&](QProcess &Run) {
            Run.start(Program, {});
            if (!Run.waitForStarted())
                return false;
            return QTest::qWaitFor(
                [&] {
                    QLocalSocket Second;
                    Second.connectToServer(Channel);
                    if (!Second.waitForConnected(200))
                        return false;
                    Second.write(QByteArray(TOVSingleInstance::RestoreMessage) + '\n');
                    return Second.waitForReadyRead(2000) && Second.readLine() == "OK\n";
                },
                15000);
        };
        QProcess First;
        const auto Kill = qScopeGuard([&] { First.kill(); });
        QVERIFY(Start(First));
        QVERIFY(QFile::remove(Data + QStringLiteral("/samples.history")));
        QVERIFY(QDir().mkdir(Data + QStringLiteral("/samples.history")));
        QVERIFY(QDir().mkdir(Data + QStringLiteral("/library.xml")));
        ::kill(pid_t(First.processId()), SIGTERM);
        QVERIFY2(First.waitForFinished(15000), "the program did not end after a failed save");
        QCOMPARE(First.exitStatus(), QProcess::NormalExit);
        QCOMPARE(First.exitCode(), 1);
        const QString Said = QString::fromLocal8Bit(First.readAllStandardError());
        QVERIFY2(Said.contains(Data + QStringLiteral("/samples.history")) &&
                     Said.contains(Data + QStringLiteral("/library.xml")),
                 qPrintable(Said));

        // With the folders out of the way the next start works and saves.
        QVERIFY(QDir(Data + QStringLiteral("/samples.history")).removeRecursively());
        QVERIFY(QDir(Data + QStringLiteral("/library.xml")).removeRecursively());
        QProcess Next;
        const auto KillNext = qScopeGuard([&] { Next.kill(); });
        QVERIFY(Start(Next));
        ::kill(pid_t(Next.processId()), SIGTERM);
        QVERIFY(Next.waitForFinished(15000));
        QCOMPARE(Next.exitCode(), 0);
        QVERIFY(QFileInfo(Data + QStringLiteral("/library.xml")).isFile());
    }

    void secondStartRestoresFirst() {
        TOVSingleInstance Instance;
        QCOMPARE(Instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        auto Main = NewWindow();
        connect(&Instance, &TOVSingleInstance::RestoreRequested, Main.get(),
                &TfMain::RestoreRequest);
        Main->show();
        Main->setWindowState(Qt::WindowMinimized);
        QVERIFY(Main->isMinimized());

        // The real program, as a user starts it again.
        QProcess Second;
        Second.setProcessChannelMode(QProcess::MergedChannels);
        Second.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), {});
        QVERIFY(Second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 15000);
        QCOMPARE(Second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Second.exitCode(), 0);
        QCOMPARE(Second.readAll(), QByteArray()); // it said nothing and opened nothing
        QVERIFY(!Main->isMinimized());
        QCOMPARE(Main->windowState(), Qt::WindowNoState);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
