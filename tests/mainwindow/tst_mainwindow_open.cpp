// Opening font files on the real main window, offscreen: files and folders given at the
// start, handed over by a second start of the real program over the real channel, and
// dropped on the list with real mime data; rows dragged out with the files they carry.
// A sandboxed user, a program folder made for the test, fonts written for it under names
// with blanks and letters past ASCII.

#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/parts/fileops/fileopspart.h"
#include "app/parts/preview/formerrorfiles.h"
#include "app/settings/setting.h"
#include "app/singleinstance.h"
#include "fontlib/common.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/windowparts.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <memory>

class TestMainWindowOpen : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;
    QString FFonts;
    QString FDataFolder;

    QString Fonts(const QString &Relative) const { return FFonts + u'/' + Relative; }

    std::unique_ptr<TfMain> NewWindow() {
        auto main = std::make_unique<TfMain>(FProgram);
        FDataFolder = GetUserDataFolder(FProgram);
        return main;
    }

    // Runs Trigger; true once the opened files are shown and no fill runs or waits.
    [[nodiscard]] bool ShowsOpened(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor(
            [&] {
                return !shown.isEmpty() && !FillOf(Main).Busy() &&
                       Main.FocusedKind() == TOVItemKind::ikOpened;
            },
            20000);
    }

    static QStringList RowNames(TfMain &Main) {
        QStringList names;
        for (int i = 0; i < ListView(Main)->Fonts().Count(); ++i)
            names << ListView(Main)->Fonts().GetItems(i)->GetName();
        names.sort();
        return names;
    }

    static QString CurrentName(TfMain &Main) {
        const TOVFontListView &view = *ListView(Main);
        return view.ItemIndex() >= 0 ? view.Fonts().GetItems(view.ItemIndex())->GetName()
                                     : QString();
    }

    // Presses on From and moves to To with the button down: the files the drag carried
    // (none when no drag began), else the button is let go at To. The offscreen platform
    // ends a drag at once, leaving its QDrag to be deleted later: it is read then.
    static QList<QUrl> DragOut(TfMain &Main, QPoint From, QPoint To) {
        TOVFontListView *view = ListView(Main);
        QTest::mousePress(view, Qt::LeftButton, {}, From);
        QMouseEvent move(QEvent::MouseMove, To, view->mapToGlobal(To), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(view, &move);
        std::unique_ptr<QDrag> drag(view->findChild<QDrag *>());
        if (!drag) {
            QTest::mouseRelease(view, Qt::LeftButton, {}, To);
            return {};
        }
        return drag->mimeData()->urls();
    }

    // A point in a row's sample, and one in its check column.
    static QPoint InRow(TfMain &Main, int Row) {
        const QRect r = ListView(Main)->RowRect(Row);
        return {r.left() + TOVFontListView::CheckAreaWidth + 40, r.center().y()};
    }
    static QPoint InCheckColumn(TfMain &Main, int Row) {
        const QRect r = ListView(Main)->RowRect(Row);
        return {r.left() + TOVFontListView::CheckAreaWidth / 2, r.center().y()};
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TSandbox>();
        FSandbox->Apply();
        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));
        FFonts = FSandbox->MakeDir(QStringLiteral("fonts"));
        const auto font = [&](const QString &Relative, const QString &Name) {
            TSfntBuilder f = TSfntBuilder::Simple(Name);
            f.Outlines = TTestOutlines{};
            FSandbox->Write(QStringLiteral("fonts/") + Relative, f.Build());
        };
        font(QStringLiteral("Alpha Sans 한글.ttf"), QStringLiteral("Alpha Sans"));
        font(QStringLiteral("folder of fonts/beta.ttf"), QStringLiteral("Beta Serif"));
        font(QStringLiteral("folder of fonts/GAMMA.TTF"), QStringLiteral("Gamma Mono"));
        FSandbox->Write(QStringLiteral("fonts/folder of fonts/readme.txt"), "no font");
        font(QStringLiteral("delta.ttf"), QStringLiteral("Delta Display"));
        TPfmFields pfm;
        pfm.FaceName = "Echo Type";
        FSandbox->Write(QStringLiteral("fonts/echo.pfm"), BuildPfm(pfm));
        FSandbox->Write(QStringLiteral("fonts/echo.pfb"), BuildPfb("EchoType"));
        FSandbox->Write(QStringLiteral("fonts/bad.ttf"), QByteArray(300, 'x'));
        FSandbox->Write(QStringLiteral("fonts/notes.txt"), "not a font");
    }

    void cleanup() { QDir(FProgram + QStringLiteral("/userdata")).removeRecursively(); }

    // Given at the start: a file, a folder (its fonts, not its other files), a Type 1
    // outline (its metrics file's font), and files that cannot be shown, which are told as
    // failed files are. The item stands above the library, and the first file given is
    // current.
    void openedAtTheStartShowAboveTheLibrary() {
        auto main = NewWindow();
        const QStringList failed{Fonts("missing.ttf"), Fonts("bad.ttf"), Fonts("notes.txt")};
        main->OpenFiles(
            QStringList{Fonts("delta.ttf"), Fonts("folder of fonts"), Fonts("echo.pfb")} + failed);
        QVERIFY(ShowsOpened(*main, [&] { main->show(); }));

        TOVTreePanel &pane = *Pane(*main);
        QCOMPARE(pane.GetSections(0)->Tag(), int(psOpened));
        QCOMPARE(pane.GetSections(0)->Caption(), LangStr(LK_OPENED));
        QCOMPARE(pane.GetSections(1)->Tag(), int(psLibrary));
        QCOMPARE(pane.GetSections(0)->Items().Count(), 1);
        QCOMPARE(pane.FocusedItem(), pane.GetSections(0)->Items().Items(0));
        QCOMPARE(pane.FocusedItem()->Caption(), LangStr(LK_OPENED_FILES));
        QCOMPARE(RowNames(*main),
                 (QStringList{"Beta Serif", "Delta Display", "Echo Type", "Gamma Mono"}));
        QCOMPARE(CurrentName(*main), QStringLiteral("Delta Display"));

        QStringList told = FillOf(*main).FailedFiles();
        told.sort();
        QStringList expected = failed;
        expected.sort();
        QCOMPARE(told, expected);
        QVERIFY(Child<QLabel>(*main, "lLoadFailed")->isVisible());
        QString listed;
        const TWindowAnswer<TfErrorFiles> answer([&](TfErrorFiles &Window) {
            listed = Window.mList->toPlainText();
            Window.btnClose->click();
        });
        QTest::mouseClick(Child<QLabel>(*main, "lLoadFailed"), Qt::LeftButton);
        QVERIFY2(answer.Answered(), "the list of failed files did not open");
        for (const QString &file : failed)
            QVERIFY2(listed.contains(file), qPrintable(listed));
    }

    // The opened files are this run's: the library file never holds them, the next start
    // shows the item shown before them, and Close takes the item away. Put into a set by
    // the font list's Add to Set, they are the set's, and saved.
    void openedFilesStayOutOfTheLibrary() {
        {
            auto main = NewWindow();
            main->show();
            QTRY_VERIFY(!FillOf(*main).Busy());
            TOVTreePanelItem *set = OVPaneSection(*Pane(*main), psSets)->Items().Items(0);
            QSignalSpy shown(main.get(), &TfMain::LibraryItemShown);
            Pane(*main)->SetFocusedItem(set);
            QTRY_VERIFY(!shown.isEmpty() && !FillOf(*main).Busy());
            QVERIFY(ShowsOpened(*main, [&] {
                main->OpenFiles({Fonts("delta.ttf"), Fonts("folder of fonts")});
            }));
            QVERIFY(main->close());
        }
        TOrvelFontSetting settings;
        settings.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        QCOMPARE(settings.LastShowing, QStringLiteral("set"));
        const QByteArray saved = ReadTestFile(FDataFolder + QStringLiteral("/library.xml"));
        QVERIFY2(!saved.contains(FFonts.toUtf8()), saved.constData());

        auto main = NewWindow();
        QSignalSpy shown(main.get(), &TfMain::LibraryItemShown);
        main->show();
        QTRY_VERIFY(!shown.isEmpty() && !FillOf(*main).Busy());
        QCOMPARE(main->FocusedKind(), TOVItemKind::ikSet);
        QVERIFY(!OVPaneSection(*Pane(*main), psOpened));

        QVERIFY(ShowsOpened(*main, [&] { main->OpenFiles({Fonts("folder of fonts")}); }));
        const QString setName = OVPaneSection(*Pane(*main), psSets)->Items().Items(0)->Caption();
        ListView(*main)->SelectAll();
        Child<QMenu>(*main, "pmiAddToSet")->aboutToShow();
        QAction *setItem = nullptr;
        for (QAction *item : Child<QMenu>(*main, "pmiAddToSet")->actions())
            if (item->text() == setName)
                setItem = item;
        QVERIFY(setItem);
        setItem->trigger();
        TOVOrvelFontLibrary library;
        QVERIFY(library.Load(FDataFolder + QStringLiteral("/library.xml")));
        QStringList inSet;
        library.GetSetFonts(setName, &inSet);
        inSet.sort();
        QCOMPARE(inSet, (QStringList{Fonts("folder of fonts/GAMMA.TTF"),
                                     Fonts("folder of fonts/beta.ttf")}));

        Child<QAction>(*main, "acLibraryCloseOpened")->trigger();
        QVERIFY(!OVPaneSection(*Pane(*main), psOpened));
        QCOMPARE(main->FocusedKind(), TOVItemKind::ikNone);
        QVERIFY(FillOf(*main).Opened().isEmpty());
    }

    // A second start may come while a modal window is up, which may show a font of the
    // list (Properties, Print): its files are shown once the window has closed.
    void openedOnceTheModalWindowCloses() {
        auto main = NewWindow();
        main->show();
        QTRY_VERIFY(!FillOf(*main).Busy());
        bool heldBack = false;
        const TWindowAnswer<QMessageBox> answer([&](QMessageBox &Box) {
            main->OpenFiles({Fonts("delta.ttf")});
            heldBack = main->FocusedKind() != TOVItemKind::ikOpened &&
                       ListView(*main)->Fonts().Count() == 0;
            Box.accept();
        });
        QVERIFY(ShowsOpened(*main, [&] {
            QMessageBox::information(main.get(), main->windowTitle(), QStringLiteral("Busy"));
        }));
        QVERIFY(answer.Answered());
        QVERIFY(heldBack);
        QCOMPARE(RowNames(*main), QStringList{"Delta Display"});
    }

    // A file moved by Move To stays opened where it went: listed at once, and read from
    // there when the item is shown again.
    void openedFilesFollowTheirMoves() {
        const QString work = FSandbox->MakeDir(QStringLiteral("work"));
        const QString dest = FSandbox->MakeDir(QStringLiteral("dest"));
        QVERIFY(QFile::copy(Fonts("delta.ttf"), work + QStringLiteral("/delta.ttf")));
        auto main = NewWindow();
        QVERIFY(ShowsOpened(*main, [&] {
            main->OpenFiles({work + QStringLiteral("/delta.ttf")});
            main->show();
        }));
        OFSetting->FavDests = {dest};
        Part<TOVFileOpsPart>(*main).ShowRecentDestinations();
        FavDestItem(*main, 6)->trigger(); // Edit > Move To, item 1
        QCOMPARE(FillOf(*main).Opened(), QStringList{dest + QStringLiteral("/delta.ttf")});
        QCOMPARE(RowNames(*main), QStringList{"Delta Display"});
        QVERIFY(ShowsOpened(*main, [&] { main->ShowLibraryItem(); }));
        QCOMPARE(RowNames(*main), QStringList{"Delta Display"});
        QVERIFY(FillOf(*main).FailedFiles().isEmpty());
    }

    // The real program started again, from another folder, with a relative path, a
    // file:// address (escaped blanks and letters past ASCII) and a folder, and with the
    // desktop's activation tokens: it hands all of it over, says nothing and ends; the
    // window comes back and shows the files, the first of them current. A third start's
    // files join them.
    void secondStartHandsItsFiles() {
        TOVSingleInstance instance;
        QCOMPARE(instance.Acquire(), TOVSingleInstance::TAcquireResult::arFirst);
        auto main = NewWindow();
        QList<TOVInstanceRequest> requests;
        connect(&instance, &TOVSingleInstance::RestoreRequested, main.get(),
                [&](const TOVInstanceRequest &Request) {
                    requests << Request;
                    main->RestoreRequest(Request);
                });
        main->show();
        QTRY_VERIFY(!FillOf(*main).Busy());
        main->setWindowState(Qt::WindowMinimized);

        const auto start = [&](const QStringList &Args, const QProcessEnvironment &Env) {
            QProcess second;
            second.setProcessChannelMode(QProcess::MergedChannels);
            second.setProcessEnvironment(Env);
            second.setWorkingDirectory(FFonts);
            second.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), Args);
            if (!second.waitForStarted())
                return QByteArray("not started");
            // The window answers from the event loop, which runs meanwhile.
            if (!QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000))
                return QByteArray("still running");
            if (second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0)
                return QByteArray("status ") + QByteArray::number(second.exitCode());
            return second.readAll();
        };
        QProcessEnvironment env = FSandbox->Environment();
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("wl-42"));
        env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launcher-9_TIME77"));
        const QString address =
            QUrl::fromLocalFile(Fonts("Alpha Sans 한글.ttf")).toString(QUrl::FullyEncoded);
        QVERIFY(address.contains(u"%20") && address.contains(u"%ED"));
        QVERIFY(ShowsOpened(*main, [&] {
            QCOMPARE(start({QStringLiteral("delta.ttf"), address, Fonts("folder of fonts")}, env),
                     QByteArray()); // it said nothing and opened nothing
        }));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].Paths, (QStringList{Fonts("delta.ttf"), Fonts("Alpha Sans 한글.ttf"),
                                                 Fonts("folder of fonts")}));
        QCOMPARE(requests[0].Token, (TOVActivationToken{QStringLiteral("wl-42"),
                                                        QStringLiteral("launcher-9_TIME77")}));
        QVERIFY(!main->isMinimized());
        QCOMPARE(RowNames(*main),
                 (QStringList{"Alpha Sans", "Beta Serif", "Delta Display", "Gamma Mono"}));
        QCOMPARE(CurrentName(*main), QStringLiteral("Delta Display"));

        QVERIFY(ShowsOpened(*main, [&] {
            QCOMPARE(start({QStringLiteral("./echo.pfm")}, FSandbox->Environment()), QByteArray());
        }));
        QCOMPARE(RowNames(*main), (QStringList{"Alpha Sans", "Beta Serif", "Delta Display",
                                               "Echo Type", "Gamma Mono"}));
        QCOMPARE(CurrentName(*main), QStringLiteral("Echo Type"));
        QVERIFY(requests[1].Token.IsEmpty());
    }

    // Dropped from a file manager (a uri-list) or as plain file:// text: fonts and folders
    // are opened; what holds neither is refused, so the file manager keeps it.
    void dropsOpenFontsAndFolders_data() {
        QTest::addColumn<QString>("Kind");
        QTest::addColumn<QStringList>("Dropped");
        QTest::addColumn<QStringList>("Shown"); // empty: refused
        QTest::newRow("a uri-list of a file and a folder")
            << "urls" << QStringList{"delta.ttf", "folder of fonts"}
            << QStringList{"Beta Serif", "Delta Display", "Gamma Mono"};
        QTest::newRow("plain file:// text")
            << "text" << QStringList{"Alpha Sans 한글.ttf"} << QStringList{"Alpha Sans"};
        QTest::newRow("a text file among fonts is passed over")
            << "urls" << QStringList{"notes.txt", "delta.ttf"} << QStringList{"Delta Display"};
        QTest::newRow("no font, no folder") << "urls" << QStringList{"notes.txt"} << QStringList();
    }
    void dropsOpenFontsAndFolders() {
        QFETCH(QString, Kind);
        QFETCH(QStringList, Dropped);
        QFETCH(QStringList, Shown);
        auto main = NewWindow();
        main->show();
        QTRY_VERIFY(!FillOf(*main).Busy());
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &name : Dropped)
            urls << QUrl::fromLocalFile(Fonts(name));
        if (Kind == u"urls") {
            data.setUrls(urls);
        } else {
            QStringList lines;
            for (const QUrl &url : urls)
                lines << url.toString(QUrl::FullyEncoded);
            data.setText(lines.join(u"\r\n"));
        }
        TOVFontListView *view = ListView(*main);
        QVERIFY(view->acceptDrops());
        const QPoint at = view->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        QCOMPARE(enter.isAccepted(), !Shown.isEmpty());
        if (Shown.isEmpty())
            return;
        QCOMPARE(enter.dropAction(), Qt::CopyAction); // never a move
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QVERIFY(ShowsOpened(*main, [&] { QApplication::sendEvent(view, &drop); }));
        QVERIFY(drop.isAccepted());
        QCOMPARE(RowNames(*main), Shown);
    }

    // A row dragged out carries its file; a marked row the marked ones; a Type 1 row its
    // outline too. A drag begins only past the drag distance and never from the check
    // column, whose clicks mark.
    void dragsCarryTheRowsFiles() {
        auto main = NewWindow();
        QVERIFY(ShowsOpened(*main, [&] {
            main->OpenFiles({Fonts("delta.ttf"), Fonts("echo.pfm"), Fonts("folder of fonts")});
            main->show();
        }));
        TOVFontListView &view = *ListView(*main);
        const auto row = [&](const char *Name) {
            for (int i = 0; i < view.Fonts().Count(); ++i)
                if (view.Fonts().GetItems(i)->GetName() == QLatin1String(Name))
                    return i;
            return -1;
        };
        const auto url = [&](const QString &Relative) {
            return QUrl::fromLocalFile(Fonts(Relative));
        };
        const int delta = row("Delta Display"), echo = row("Echo Type"), beta = row("Beta Serif");
        const int distance = QApplication::startDragDistance();
        const QPoint down(0, distance + 1);

        QCOMPARE(DragOut(*main, InRow(*main, delta), InRow(*main, delta) + down),
                 QList<QUrl>{url("delta.ttf")});
        QCOMPARE(DragOut(*main, InRow(*main, echo), InRow(*main, echo) + down),
                 (QList<QUrl>{url("echo.pfm"), url("echo.pfb")}));
        // Not yet past the distance: no drag, a plain click.
        QVERIFY(DragOut(*main, InRow(*main, delta), InRow(*main, delta) + down / 2).isEmpty());
        QCOMPARE(view.ItemIndex(), delta);
        QVERIFY(view.Selection().isEmpty());

        // The check column marks, however far the press moves within it.
        QVERIFY(DragOut(*main, InCheckColumn(*main, beta), InCheckColumn(*main, beta)).isEmpty());
        QVERIFY(view.Fonts().GetItems(beta)->Selected());
        QVERIFY(DragOut(*main, InCheckColumn(*main, echo), InCheckColumn(*main, echo) + down)
                    .isEmpty());
        view.Select(echo, true, true);
        QCOMPARE(DragOut(*main, InRow(*main, echo), InRow(*main, echo) + down),
                 (QList<QUrl>{url("folder of fonts/beta.ttf"), url("echo.pfm"), url("echo.pfb")}));
        QCOMPARE(view.Selection().size(), 2); // the drag left the marks as they were
    }
};

QTEST_MAIN(TestMainWindowOpen)
#include "tst_mainwindow_open.moc"
