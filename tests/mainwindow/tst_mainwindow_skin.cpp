// The main window in its skin, on the real window under the offscreen platform with the
// default skin the build draws: the row icons in every row, the bars tiled at any width,
// the tool and style buttons cut from their strips, a skin with faults (the window starts
// in its built-in look with one message), the about window from the Help menu, and the
// web commands reaching the desktop's handlers (caught here, so nothing opens).

#include "app/fill/ovlibraryfill.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/tags/ovtags.h"
#include "fontview/ovfontlistview.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/showsat.h"
#include "support/testdir.h"
#include "support/urlcatcher.h"
#include "ui/formabout.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinxml.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace X = OVSkinXml;

namespace {

// What a button with Picture at its top-left corner shows when grabbed: the picture over
// the button's background.
QImage OverBackground(const QImage &Shot, const QImage &Picture, const QColor &Background) {
    QImage expected(Shot.size(), Shot.format());
    expected.fill(Background);
    QPainter(&expected).drawImage(QPoint(0, 0), Picture);
    return expected;
}

// Whether Picture is shown anywhere inside Area of Shot.
bool ShowsIn(const QImage &Shot, const QImage &Picture, const QRect &Area) {
    for (int y = Area.top(); y + Picture.height() <= Area.bottom() + 1; ++y)
        for (int xp = Area.left(); xp + Picture.width() <= Area.right() + 1; ++xp)
            if (ShowsAt(Shot, Picture, QPoint(xp, y)))
                return true;
    return false;
}

// Frame K of an element's strip, as the window cuts it at a ratio of 1.
QImage Frame(const TOVSkinElement &E, int K) {
    const QImage strip = E.Picture(1.0);
    const QSize size = E.Horizontal() ? QSize(strip.width() / E.FrameCount, strip.height())
                                      : QSize(strip.width(), strip.height() / E.FrameCount);
    return strip.copy(E.Horizontal() ? QRect(QPoint(K * size.width(), 0), size)
                                     : QRect(QPoint(0, K * size.height()), size));
}

} // namespace

class TestMainWindowSkin : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;
    QString FFixtures;
    TOVSkin FSkin; // the default skin, as the tests' oracle

    std::unique_ptr<TfMain> OpenWindow(const QString &Program) {
        auto main = std::make_unique<TfMain>(Program);
        main->pLibrary->SetChangeDelay(0);
        if (!Shows(*main, [&] { main->show(); }))
            return {};
        return main;
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    // A group of Folders shown in Main.
    [[nodiscard]] bool ShowGroup(TfMain &Main, const QStringList &Folders) {
        const QString name = QStringLiteral("Shown");
        Main.Library->AddGroup(name);
        for (const QString &folder : Folders)
            Main.Library->AddFolder(name, folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
        return Shows(
            Main, [&] { Main.pLibrary->SetFocusedItem(items.Items(items.IndexOfCaption(name))); });
    }

    // A program folder with the language files and the default skin.
    QString NewProgram(const QString &Name) {
        const QString program = FSandbox->MakeDir(Name);
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), program + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), program + QStringLiteral("/skin"));
        return program;
    }

    // The same with Skin for skin.xml (the default skin's pictures beside it); none at all
    // when Skin is empty.
    QString ProgramWith(const QString &Name, const QByteArray &Skin) {
        const QString program = NewProgram(Name);
        const QString file = OVSkinFile(program);
        QFile::remove(file);
        if (!Skin.isEmpty())
            FSandbox->Write(QDir(FSandbox->Root()).relativeFilePath(file), Skin);
        return program;
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TSandbox>();
        FSandbox->Apply();
        if (DejaVuSans().isEmpty())
            QSKIP("fonts-dejavu-core is needed for an installed font");
        // One installed font: the sandbox's fonts folder is the installed list.
        FSandbox->CopyFont(DejaVuSans(), QStringLiteral("installed.ttf"));
        FSandbox->Activate();
        FProgram = NewProgram(QStringLiteral("program"));
        QVERIFY(FSkin.LoadSkin(OVSkinFile(FProgram)).isEmpty());

        // One font of each format, drawable, none installed.
        FFixtures = FSandbox->MakeDir(QStringLiteral("fixtures"));
        const auto face = [](const QString &Name) {
            TSfntBuilder font = TSfntBuilder::Simple(Name);
            font.Outlines = TTestOutlines{};
            return font;
        };
        FSandbox->Write(QStringLiteral("fixtures/a.ttf"), face(QStringLiteral("Alpha")).Build());
        FSandbox->Write(QStringLiteral("fixtures/b.otf"), face(QStringLiteral("Bravo")).Build());
        FSandbox->Write(QStringLiteral("fixtures/c.ttc"),
                        BuildCollection({face(QStringLiteral("Charlie"))}));
        TPfmFields pfm;
        pfm.FaceName = "Delta Type";
        FSandbox->Write(QStringLiteral("fixtures/d.pfm"), BuildPfm(pfm));
        FSandbox->Write(QStringLiteral("fixtures/d.pfb"), BuildPfb("DeltaType"));
    }

    void cleanup() { QDir(FProgram + QStringLiteral("/userdata")).removeRecursively(); }

    // Every row shows its format's icon, its mark (checked where marked), the tags icon
    // where it has tags and the installed icon where it is installed.
    void rowIconsInEveryRow() {
        auto main = OpenWindow(FProgram);
        QVERIFY(main);
        main->resize(997, 737);
        const QString tagged = FFixtures + QStringLiteral("/b.otf");
        main->TagsDatabase->AddEntry(tagged, QStringLiteral("serif"));
        QVERIFY(ShowGroup(*main, {FSandbox->Fonts, FFixtures}));
        TOVFontListView &view = *main->FontListView;
        QCOMPARE(view.Fonts().Count(), 5);
        view.Select(2, true, false);
        view.Select(3, true, false);

        const auto icon = [&](QLatin1StringView Name) {
            return FSkin.FindElement(Name)->Picture(1.0);
        };
        const QPoint origin = view.contentsRect().topLeft();
        const int h = view.ItemHeight(), t = view.TitleHeight();
        const int c = TOVFontListView::CheckAreaWidth, w = view.contentsRect().width();
        QVERIFY(view.Fonts().Count() * h <= view.contentsRect().height()); // all in view
        QSet<TFontFileFormat> formats;
        int installed = 0;
        for (int row = 0; row < view.Fonts().Count(); ++row) {
            // The current row is shaded over its icons: another one is current.
            view.SetItemIndex(row == 0 ? 1 : 0);
            const QImage shot = view.grab().toImage();
            const TOVFontInfo &font = *view.Fonts()[row];
            const QString shown = font.FileName();
            const QRect title(origin + QPoint(0, row * h), QSize(w, t));
            const QRect check(origin + QPoint(0, row * h), QSize(c, h));
            formats << font.Format();
            installed += font.Installed();
            QLatin1StringView format;
            switch (font.Format()) {
            case TFontFileFormat::ffTrueType:
                format = X::IconTrueType;
                break;
            case TFontFileFormat::ffTrueTypeCollection:
                format = X::IconTrueTypeCollection;
                break;
            case TFontFileFormat::ffOpenType:
                format = X::IconOpenType;
                break;
            default:
                format = X::IconType1;
                break;
            }
            QVERIFY2(ShowsIn(shot, icon(format), title.adjusted(c, 0, 0, 0)), qPrintable(shown));
            QVERIFY2(ShowsIn(shot, icon(font.Selected() ? X::IconCheck : X::IconUncheck), check),
                     qPrintable(shown));
            QCOMPARE(ShowsIn(shot, icon(X::IconTags), title), font.FileName() == tagged);
            QCOMPARE(ShowsIn(shot, icon(X::IconInstalled), title.intersected(check)),
                     font.Installed());
        }
        QCOMPARE(formats.size(), 4);
        QCOMPARE(installed, 1);
    }

    // Each bar shows the left end of its picture at its left edge and the right end at its
    // right edge, at any width the window takes. The picture is one of 30 columns, each of
    // its own colour (the default skin's bars look alike along their length).
    void barsTiled_data() {
        QTest::addColumn<int>("Width");
        QTest::newRow("narrowest") << 0;
        QTest::newRow("as designed") << 997;
        QTest::newRow("wide") << 1713;
    }

    void barsTiled() {
        QFETCH(int, Width);
        QByteArray skin = "<skin><elements>";
        for (const auto &[element, barHeight] :
             {std::pair{X::Toolbar, 74}, {X::ListBar, 26}, {X::StatusBar, 26}, {X::MainMenu, 22}})
            skin += QStringLiteral("<element name=\"%1\"><img src=\"columns.png\" load=\"true\"/>"
                                   "<style height=\"%2\"/></element>")
                        .arg(element)
                        .arg(barHeight)
                        .toUtf8();
        skin += "</elements></skin>";
        const QString program = ProgramWith(QStringLiteral("tiles-%1").arg(Width), skin);
        QImage columns(30, 74, QImage::Format_RGB32);
        for (int c = 0; c < columns.width(); ++c)
            for (int y = 0; y < columns.height(); ++y)
                columns.setPixel(c, y, qRgb(40 + 7 * c, 230 - 5 * c, 3 * y));
        QVERIFY(columns.save(QFileInfo(OVSkinFile(program)).dir().filePath(u"columns.png"_qs)));
        TOVSkin tiles;
        QVERIFY(tiles.LoadSkin(OVSkinFile(program)).isEmpty());
        auto main = OpenWindow(program);
        QVERIFY(main);
        main->resize(std::max(Width, main->minimumWidth()), 737);
        QTRY_COMPARE(main->pToolbar->width(), main->width());
        struct TBar {
            QWidget *Bar;
            QLatin1StringView Element;
            int FreeRows; // rows at the top that no control covers
            int FreeFrom; // the first column no control covers
        };
        const TBar bars[] = {
            {main->pToolbar, X::Toolbar, 6, 0},
            {main->pListBar, X::ListBar, 2, 0},
            {main->pBottom, X::StatusBar, 3, 0},
            {main->tbMainMenu, X::MainMenu, 22, main->tbDonation->geometry().right() + 1}};
        for (const TBar &bar : bars) {
            const QImage picture = tiles.FindElement(bar.Element)->Image;
            QVERIFY(!picture.isNull());
            QCOMPARE(bar.Bar->height(), tiles.FindElement(bar.Element)->Height);
            const QImage shot = bar.Bar->grab().toImage();
            const int w = shot.width(), p = picture.width();
            const QRect top(0, 0, p, bar.FreeRows);
            const auto same = [&](int Left) {
                return ShowsAt(shot, picture.copy(top), QPoint(Left, 0));
            };
            if (bar.FreeFrom == 0) {
                QVERIFY2(same(0), bar.Element.data());
                QVERIFY2(same(p), bar.Element.data());
            }
            QVERIFY2(same(w - p), bar.Element.data());
        }
    }

    // The tool and style buttons show the frames of their strips: normal, pressed while
    // their style is on, faded while their command cannot run.
    void toolButtonsPictured_data() {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<QString>("Element");
        QTest::addColumn<QString>("Toggle"); // an action triggered first
        QTest::addColumn<int>("Shown");      // the frame
        QTest::newRow("print") << "btnPrint" << QString(X::ToolBtnPrint) << "" << 0;
        QTest::newRow("install, not for installed fonts")
            << "btnInstall" << QString(X::ToolBtnInstall) << "" << 3;
        QTest::newRow("uninstall") << "btnUninstall" << QString(X::ToolBtnUninstall) << "" << 0;
        QTest::newRow("character map") << "btnCharMap" << QString(X::ToolBtnCharMap) << "" << 0;
        QTest::newRow("properties") << "btnProperties" << QString(X::ToolBtnProperties) << "" << 0;
        QTest::newRow("bold off") << "btnBold" << QString(X::StyleBold) << "" << 0;
        QTest::newRow("bold on") << "btnBold" << QString(X::StyleBold) << "acBold" << 2;
        QTest::newRow("italic on") << "btnItalic" << QString(X::StyleItalic) << "acItalic" << 2;
        QTest::newRow("underline on")
            << "btnUnderline" << QString(X::StyleUnderline) << "acUnderline" << 2;
        QTest::newRow("smoothing on")
            << "btnAntiAlias" << QString(X::StyleAntialias) << "acAntiAliasing" << 2;
    }

    void toolButtonsPictured() {
        QFETCH(QString, Button);
        QFETCH(QString, Element);
        QFETCH(QString, Toggle);
        QFETCH(int, Shown);
        auto main = OpenWindow(FProgram); // showing the installed fonts
        QVERIFY(main);
        if (!Toggle.isEmpty())
            main->findChild<QAction *>(Toggle)->trigger();
        auto *pictured = main->findChild<TOVPngButton *>(Button);
        QVERIFY(pictured);
        const QImage expected = Frame(*FSkin.FindElement(Element), Shown);
        QCOMPARE(pictured->size(), expected.size());
        const QImage shot = pictured->grab().toImage();
        QCOMPARE(shot, OverBackground(shot, expected, pictured->palette().color(QPalette::Window)));
    }

    // A skin with faults: the window starts, tells them in one message naming the file,
    // and keeps its built-in look for what could not be taken.
    void skinWithFaults_data() {
        QTest::addColumn<QByteArray>("Skin");
        QTest::addColumn<QString>("Told"); // in the message besides the file's name
        QTest::addColumn<bool>("PrintSkinned");
        const QByteArray print = R"(<element name="toolbtn_print">
<img src="toolbtn_print.png" arrange="vertical" num="4"/></element>)";
        QTest::newRow("not well-formed")
            << QByteArray("<skin>\n<elements>\n" + print + "\n<element name=\"toolbar\">\n</skin>")
            << "line 6" << false;
        QTest::newRow("no skin.xml") << QByteArray() << "" << false;
        QTest::newRow("a colour of five digits")
            << QByteArray("<skin><elements>\n" + print +
                          "\n<element name=\"toolbar\"><img src=\"toolbar.png\" load=\"true\"/>"
                          "<style color=\"#12345\"/></element></elements></skin>")
            << "#12345" << true;
        QTest::newRow("a picture outside the skin")
            << QByteArray("<skin><elements>\n" + print +
                          "\n<element name=\"toolbar\"><img src=\"../../lang/english.lang\" "
                          "load=\"true\"/></element></elements></skin>")
            << "../../lang/english.lang" << true;
    }

    void skinWithFaults() {
        QFETCH(QByteArray, Skin);
        QFETCH(QString, Told);
        QFETCH(bool, PrintSkinned);
        const QString program =
            ProgramWith(QStringLiteral("faulty-%1").arg(QTest::currentDataTag()), Skin);
        QString message;
        const TWindowAnswer<QMessageBox> answer([&](QMessageBox &Box) {
            message = Box.text();
            Box.accept();
        });
        auto main = OpenWindow(program);
        QVERIFY(main);
        QTRY_VERIFY(answer.Answered());
        QVERIFY2(message.contains(OVSkinFile(program)), qPrintable(message));
        QVERIFY2(message.contains(Told), qPrintable(message));
        // The tool bar keeps its plain colour; the preview list its own marks.
        const QImage bar = main->pToolbar->grab().toImage();
        QCOMPARE(bar.pixelColor(2, 2), main->pToolbar->Color());
        QCOMPARE(bar.pixelColor(bar.width() - 3, 2), main->pToolbar->Color());
        QVERIFY(main->FontListView->Icon(TOVListIcon::liTrueType).isNull());
        QCOMPARE(main->btnPrint->ImageNormal() == Frame(*FSkin.FindElement(X::ToolBtnPrint), 0)
                                                      .convertToFormat(QImage::Format_ARGB32),
                 PrintSkinned);
        QVERIFY(!main->btnPrint->ImageNormal().isNull()); // a picture of its own
    }

    // Help > About: the about window over the main window with the release's version, which
    // a key other than Enter, Escape or Space leaves open.
    void aboutFromTheHelpMenu() {
        auto main = OpenWindow(FProgram);
        QVERIFY(main);
        QVERIFY(main->pmHelp->actions().contains(main->acAbout));
        QVERIFY(main->acAbout->isEnabled());
        QPoint centre;
        bool stayedOpen = false;
        const TWindowAnswer<TfAbout> answer([&](TfAbout &About) {
            centre = About.geometry().center();
            QTest::keyClick(&About, Qt::Key_A);
            stayedOpen = About.isVisible();
            QTest::keyClick(&About, Qt::Key_Escape);
        });
        main->acAbout->trigger();
        QVERIFY(answer.Answered());
        QCOMPARE(centre, main->frameGeometry().center());
        QVERIFY(stayedOpen);
        QTRY_VERIFY(main->findChildren<TfAbout *>().isEmpty()); // freed when closed
    }

    // Every web command opens its address once through the desktop.
    void webCommands_data() {
        QTest::addColumn<QString>("Target"); // an action triggered, or a control clicked
        QTest::addColumn<int>("Clicks");     // 2: a double click
        QTest::addColumn<QUrl>("Opened");
        const QUrl home(QStringLiteral("https://orvelfont.org/"));
        QTest::newRow("Help") << "acHelp" << 0
                              << QUrl(QStringLiteral("https://orvelfont.org/help/orvelfont"));
        QTest::newRow("F1") << "" << 0
                            << QUrl(QStringLiteral("https://orvelfont.org/help/orvelfont"));
        QTest::newRow("Homepage") << "acHomepage" << 0 << home;
        QTest::newRow("E-mail") << "acEmail" << 0
                                << QUrl(QStringLiteral("mailto:contact@orvelfont.org"));
        QTest::newRow("Donation title")
            << "tbDonation" << 1 << QUrl(QStringLiteral("https://orvelfont.org/donation"));
        QTest::newRow("Donation item")
            << "miDonate" << 0 << QUrl(QStringLiteral("https://orvelfont.org/donation"));
        QTest::newRow("homepage label") << "lDeveloper" << 1 << home;
        QTest::newRow("homepage label, double click") << "lDeveloper" << 2 << home;
    }

    void webCommands() {
        QFETCH(QString, Target);
        QFETCH(int, Clicks);
        QFETCH(QUrl, Opened);
        auto main = OpenWindow(FProgram);
        QVERIFY(main);
        QVERIFY(main->acEmail->text() == QStringLiteral("&Email to contact@orvelfont.org"));
        QCOMPARE(main->lDeveloper->text(), QStringLiteral("orvelfont.org"));
        // The language file reaches the label by the name it has always had.
        QCOMPARE(main->lDeveloper->toolTip(), QStringLiteral("Open the OrvelFont homepage"));
        TUrlCatcher catcher({QStringLiteral("https"), QStringLiteral("mailto")});
        if (Target.isEmpty()) {
            // Keys reach the window's commands once it has the focus back from the
            // progress window.
            main->activateWindow();
            QVERIFY(QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == main->windowHandle(); }));
            QTest::keyClick(main.get(), Qt::Key_F1);
        } else if (auto *action = main->findChild<QAction *>(Target)) {
            action->trigger();
        } else {
            auto *control = main->findChild<QWidget *>(Target);
            QVERIFY(control && control->isEnabled());
            QTest::mouseClick(control, Qt::LeftButton);
            if (Clicks == 2) {
                // The second click of a double click, as the desktop sends it.
                QTest::mousePress(control, Qt::LeftButton);
                QTest::mouseDClick(control, Qt::LeftButton);
                QTest::mouseRelease(control, Qt::LeftButton);
            }
        }
        QCOMPARE(catcher.Opened, QList<QUrl>{Opened});
    }

    // The e-mail command names the address in the language chosen, after a change too.
    void emailCaptionFollowsTheLanguage() {
        auto main = OpenWindow(FProgram);
        QVERIFY(main);
        QAction *korean = nullptr;
        for (QAction *item : main->miLanguage->actions())
            if (item->data().toString() == QStringLiteral("한글"))
                korean = item;
        QVERIFY(korean);
        const TWindowAnswer<QMessageBox> told([](QMessageBox &Box) { Box.accept(); });
        korean->trigger();
        QVERIFY(told.Answered());
        QCOMPARE(main->acEmail->text(),
                 QStringLiteral("contact@orvelfont.org(으)로 메일 보내기(&E)"));
    }
};

QTEST_MAIN(TestMainWindowSkin)
#include "tst_mainwindow_skin.moc"
