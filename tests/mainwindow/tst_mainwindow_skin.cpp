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
#include "support/testdir.h"
#include "ui/formabout.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinxml.h"

#include <QApplication>
#include <QDesktopServices>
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

// Whether Shot shows Picture with its top-left corner at At: every fully opaque pixel of
// the picture is there in its own colour (edges blended into the background are not
// compared).
bool ShowsAt(const QImage &Shot, const QImage &Picture, QPoint At) {
    const QImage P = Picture.convertToFormat(QImage::Format_ARGB32);
    if (!Shot.rect().contains(QRect(At, P.size())))
        return false;
    int Compared = 0;
    for (int Y = 0; Y < P.height(); ++Y)
        for (int Xp = 0; Xp < P.width(); ++Xp) {
            const QRgb Pixel = P.pixel(Xp, Y);
            if (qAlpha(Pixel) != 255)
                continue;
            if ((Shot.pixel(At.x() + Xp, At.y() + Y) & 0xFFFFFF) != (Pixel & 0xFFFFFF))
                return false;
            ++Compared;
        }
    return Compared > 0;
}

// What a button with Picture at its top-left corner shows when grabbed: the picture over
// the button's background.
QImage OverBackground(const QImage &Shot, const QImage &Picture, const QColor &Background) {
    QImage Expected(Shot.size(), Shot.format());
    Expected.fill(Background);
    QPainter(&Expected).drawImage(QPoint(0, 0), Picture);
    return Expected;
}

// Whether Picture is shown anywhere inside Area of Shot.
bool ShowsIn(const QImage &Shot, const QImage &Picture, const QRect &Area) {
    for (int Y = Area.top(); Y + Picture.height() <= Area.bottom() + 1; ++Y)
        for (int Xp = Area.left(); Xp + Picture.width() <= Area.right() + 1; ++Xp)
            if (ShowsAt(Shot, Picture, QPoint(Xp, Y)))
                return true;
    return false;
}

// Frame K of an element's strip, as the window cuts it at a ratio of 1.
QImage Frame(const TOVSkinElement &E, int K) {
    const QImage Strip = E.Picture(1.0);
    const QSize Size = E.Horizontal() ? QSize(Strip.width() / E.FrameCount, Strip.height())
                                      : QSize(Strip.width(), Strip.height() / E.FrameCount);
    return Strip.copy(E.Horizontal() ? QRect(QPoint(K * Size.width(), 0), Size)
                                     : QRect(QPoint(0, K * Size.height()), Size));
}

// Receives the addresses the desktop would open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl &Url) { Urls << Url; }
};

} // namespace

class TestMainWindowSkin : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;
    QString FFixtures;
    TOVSkin FSkin; // the default skin, as the tests' oracle

    std::unique_ptr<TfMain> OpenWindow(const QString &Program) {
        auto Main = std::make_unique<TfMain>(Program);
        Main->pLibrary->SetChangeDelay(0);
        if (!Shows(*Main, [&] { Main->show(); }))
            return {};
        return Main;
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy Shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !Shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    // A group of Folders shown in Main.
    [[nodiscard]] bool ShowGroup(TfMain &Main, const QStringList &Folders) {
        const QString Name = QStringLiteral("Shown");
        Main.Library->AddGroup(Name);
        for (const QString &Folder : Folders)
            Main.Library->AddFolder(Name, Folder);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &Items = Main.pLibrary->GetSections(0)->Items();
        return Shows(
            Main, [&] { Main.pLibrary->SetFocusedItem(Items.Items(Items.IndexOfCaption(Name))); });
    }

    // A program folder with the language files and the default skin.
    QString NewProgram(const QString &Name) {
        const QString Program = FSandbox->MakeDir(Name);
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), Program + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), Program + QStringLiteral("/skin"));
        return Program;
    }

    // The same with Skin for skin.xml (the default skin's pictures beside it); none at all
    // when Skin is empty.
    QString ProgramWith(const QString &Name, const QByteArray &Skin) {
        const QString Program = NewProgram(Name);
        const QString File = OVSkinFile(Program);
        QFile::remove(File);
        if (!Skin.isEmpty())
            FSandbox->Write(QDir(FSandbox->Root()).relativeFilePath(File), Skin);
        return Program;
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
        const auto Face = [](const QString &Name) {
            TSfntBuilder Font = TSfntBuilder::Simple(Name);
            Font.Outlines = TTestOutlines{};
            return Font;
        };
        FSandbox->Write(QStringLiteral("fixtures/a.ttf"), Face(QStringLiteral("Alpha")).Build());
        FSandbox->Write(QStringLiteral("fixtures/b.otf"), Face(QStringLiteral("Bravo")).Build());
        FSandbox->Write(QStringLiteral("fixtures/c.ttc"),
                        BuildCollection({Face(QStringLiteral("Charlie"))}));
        TPfmFields Pfm;
        Pfm.FaceName = "Delta Type";
        FSandbox->Write(QStringLiteral("fixtures/d.pfm"), BuildPfm(Pfm));
        FSandbox->Write(QStringLiteral("fixtures/d.pfb"), BuildPfb("DeltaType"));
    }

    void cleanup() { QDir(FProgram + QStringLiteral("/userdata")).removeRecursively(); }

    // Every row shows its format's icon, its mark (checked where marked), the tags icon
    // where it has tags and the installed icon where it is installed.
    void rowIconsInEveryRow() {
        auto Main = OpenWindow(FProgram);
        QVERIFY(Main);
        Main->resize(997, 737);
        const QString Tagged = FFixtures + QStringLiteral("/b.otf");
        Main->TagsDatabase->AddEntry(Tagged, QStringLiteral("serif"));
        QVERIFY(ShowGroup(*Main, {FSandbox->Fonts, FFixtures}));
        TOVFontListView &View = *Main->FontListView;
        QCOMPARE(View.Fonts().Count(), 5);
        View.Select(2, true, false);
        View.Select(3, true, false);

        const auto Icon = [&](QLatin1StringView Name) {
            return FSkin.FindElement(Name)->Picture(1.0);
        };
        const QPoint Origin = View.contentsRect().topLeft();
        const int H = View.ItemHeight(), T = View.TitleHeight();
        const int C = TOVFontListView::CheckAreaWidth, W = View.contentsRect().width();
        QVERIFY(View.Fonts().Count() * H <= View.contentsRect().height()); // all in view
        QSet<TFontFileFormat> Formats;
        int Installed = 0;
        for (int Row = 0; Row < View.Fonts().Count(); ++Row) {
            // The current row is shaded over its icons: another one is current.
            View.SetItemIndex(Row == 0 ? 1 : 0);
            const QImage Shot = View.grab().toImage();
            const TOVFontInfo &Font = *View.Fonts()[Row];
            const QString Shown = Font.FileName();
            const QRect Title(Origin + QPoint(0, Row * H), QSize(W, T));
            const QRect Check(Origin + QPoint(0, Row * H), QSize(C, H));
            Formats << Font.Format();
            Installed += Font.Installed();
            QLatin1StringView Format;
            switch (Font.Format()) {
            case TFontFileFormat::ffTrueType:
                Format = X::IconTrueType;
                break;
            case TFontFileFormat::ffTrueTypeCollection:
                Format = X::IconTrueTypeCollection;
                break;
            case TFontFileFormat::ffOpenType:
                Format = X::IconOpenType;
                break;
            default:
                Format = X::IconType1;
                break;
            }
            QVERIFY2(ShowsIn(Shot, Icon(Format), Title.adjusted(C, 0, 0, 0)), qPrintable(Shown));
            QVERIFY2(ShowsIn(Shot, Icon(Font.Selected() ? X::IconCheck : X::IconUncheck), Check),
                     qPrintable(Shown));
            QCOMPARE(ShowsIn(Shot, Icon(X::IconTags), Title), Font.FileName() == Tagged);
            QCOMPARE(ShowsIn(Shot, Icon(X::IconInstalled), Title.intersected(Check)),
                     Font.Installed());
        }
        QCOMPARE(Formats.size(), 4);
        QCOMPARE(Installed, 1);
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
        QByteArray Skin = "<skin><elements>";
        for (const auto &[Name, Height] :
             {std::pair{X::Toolbar, 74}, {X::ListBar, 26}, {X::StatusBar, 26}, {X::MainMenu, 22}})
            Skin += QStringLiteral("<element name=\"%1\"><img src=\"columns.png\" load=\"true\"/>"
                                   "<style height=\"%2\"/></element>")
                        .arg(Name)
                        .arg(Height)
                        .toUtf8();
        Skin += "</elements></skin>";
        const QString Program = ProgramWith(QStringLiteral("tiles-%1").arg(Width), Skin);
        QImage Columns(30, 74, QImage::Format_RGB32);
        for (int C = 0; C < Columns.width(); ++C)
            for (int Y = 0; Y < Columns.height(); ++Y)
                Columns.setPixel(C, Y, qRgb(40 + 7 * C, 230 - 5 * C, 3 * Y));
        QVERIFY(Columns.save(QFileInfo(OVSkinFile(Program)).dir().filePath(u"columns.png"_qs)));
        TOVSkin Tiles;
        QVERIFY(Tiles.LoadSkin(OVSkinFile(Program)).isEmpty());
        auto Main = OpenWindow(Program);
        QVERIFY(Main);
        Main->resize(std::max(Width, Main->minimumWidth()), 737);
        QTRY_COMPARE(Main->pToolbar->width(), Main->width());
        struct TBar {
            QWidget *Bar;
            QLatin1StringView Element;
            int FreeRows; // rows at the top that no control covers
            int FreeFrom; // the first column no control covers
        };
        const TBar Bars[] = {
            {Main->pToolbar, X::Toolbar, 6, 0},
            {Main->pListBar, X::ListBar, 2, 0},
            {Main->pBottom, X::StatusBar, 3, 0},
            {Main->tbMainMenu, X::MainMenu, 22, Main->tbDonation->geometry().right() + 1}};
        for (const TBar &Bar : Bars) {
            const QImage Picture = Tiles.FindElement(Bar.Element)->Image;
            QVERIFY(!Picture.isNull());
            QCOMPARE(Bar.Bar->height(), Tiles.FindElement(Bar.Element)->Height);
            const QImage Shot = Bar.Bar->grab().toImage();
            const int W = Shot.width(), P = Picture.width();
            const QRect Top(0, 0, P, Bar.FreeRows);
            const auto Same = [&](int Left) {
                return ShowsAt(Shot, Picture.copy(Top), QPoint(Left, 0));
            };
            if (Bar.FreeFrom == 0) {
                QVERIFY2(Same(0), Bar.Element.data());
                QVERIFY2(Same(P), Bar.Element.data());
            }
            QVERIFY2(Same(W - P), Bar.Element.data());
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
        auto Main = OpenWindow(FProgram); // showing the installed fonts
        QVERIFY(Main);
        if (!Toggle.isEmpty())
            Main->findChild<QAction *>(Toggle)->trigger();
        auto *Pictured = Main->findChild<TOVPngButton *>(Button);
        QVERIFY(Pictured);
        const QImage Expected = Frame(*FSkin.FindElement(Element), Shown);
        QCOMPARE(Pictured->size(), Expected.size());
        const QImage Shot = Pictured->grab().toImage();
        QCOMPARE(Shot, OverBackground(Shot, Expected, Pictured->palette().color(QPalette::Window)));
    }

    // A skin with faults: the window starts, tells them in one message naming the file,
    // and keeps its built-in look for what could not be taken.
    void skinWithFaults_data() {
        QTest::addColumn<QByteArray>("Skin");
        QTest::addColumn<QString>("Told"); // in the message besides the file's name
        QTest::addColumn<bool>("PrintSkinned");
        const QByteArray Print = R"(<element name="toolbtn_print">
<img src="toolbtn_print.png" arrange="vertical" num="4"/></element>)";
        QTest::newRow("not well-formed")
            << QByteArray("<skin>\n<elements>\n" + Print + "\n<element name=\"toolbar\">\n</skin>")
            << "line 6" << false;
        QTest::newRow("no skin.xml") << QByteArray() << "" << false;
        QTest::newRow("a colour of five digits")
            << QByteArray("<skin><elements>\n" + Print +
                          "\n<element name=\"toolbar\"><img src=\"toolbar.png\" load=\"true\"/>"
                          "<style color=\"#12345\"/></element></elements></skin>")
            << "#12345" << true;
        QTest::newRow("a picture outside the skin")
            << QByteArray("<skin><elements>\n" + Print +
                          "\n<element name=\"toolbar\"><img src=\"../../lang/english.lang\" "
                          "load=\"true\"/></element></elements></skin>")
            << "../../lang/english.lang" << true;
    }

    void skinWithFaults() {
        QFETCH(QByteArray, Skin);
        QFETCH(QString, Told);
        QFETCH(bool, PrintSkinned);
        const QString Program =
            ProgramWith(QStringLiteral("faulty-%1").arg(QTest::currentDataTag()), Skin);
        QString Message;
        const TWindowAnswer<QMessageBox> Answer([&](QMessageBox &Box) {
            Message = Box.text();
            Box.accept();
        });
        auto Main = OpenWindow(Program);
        QVERIFY(Main);
        QTRY_VERIFY(Answer.Answered());
        QVERIFY2(Message.contains(OVSkinFile(Program)), qPrintable(Message));
        QVERIFY2(Message.contains(Told), qPrintable(Message));
        // The tool bar keeps its plain colour; the preview list its own marks.
        const QImage Bar = Main->pToolbar->grab().toImage();
        QCOMPARE(Bar.pixelColor(2, 2), Main->pToolbar->Color());
        QCOMPARE(Bar.pixelColor(Bar.width() - 3, 2), Main->pToolbar->Color());
        QVERIFY(Main->FontListView->Icon(TOVListIcon::liTrueType).isNull());
        QCOMPARE(Main->btnPrint->ImageNormal() == Frame(*FSkin.FindElement(X::ToolBtnPrint), 0)
                                                      .convertToFormat(QImage::Format_ARGB32),
                 PrintSkinned);
        QVERIFY(!Main->btnPrint->ImageNormal().isNull()); // a picture of its own
    }

    // Help > About: the about window over the main window with the release's version, which
    // a key other than Enter, Escape or Space leaves open.
    void aboutFromTheHelpMenu() {
        auto Main = OpenWindow(FProgram);
        QVERIFY(Main);
        QVERIFY(Main->pmHelp->actions().contains(Main->acAbout));
        QVERIFY(Main->acAbout->isEnabled());
        QPoint Centre;
        bool StayedOpen = false;
        const TWindowAnswer<TfAbout> Answer([&](TfAbout &About) {
            Centre = About.geometry().center();
            QTest::keyClick(&About, Qt::Key_A);
            StayedOpen = About.isVisible();
            QTest::keyClick(&About, Qt::Key_Escape);
        });
        Main->acAbout->trigger();
        QVERIFY(Answer.Answered());
        QCOMPARE(Centre, Main->frameGeometry().center());
        QVERIFY(StayedOpen);
        QTRY_VERIFY(Main->findChildren<TfAbout *>().isEmpty()); // freed when closed
    }

    // Every web command opens its address once through the desktop.
    void webCommands_data() {
        QTest::addColumn<QString>("Target"); // an action triggered, or a control clicked
        QTest::addColumn<int>("Clicks");     // 2: a double click
        QTest::addColumn<QUrl>("Opened");
        const QUrl Home(QStringLiteral("https://orvelfont.org/"));
        QTest::newRow("Help") << "acHelp" << 0
                              << QUrl(QStringLiteral("https://orvelfont.org/help/orvelfont"));
        QTest::newRow("F1") << "" << 0
                            << QUrl(QStringLiteral("https://orvelfont.org/help/orvelfont"));
        QTest::newRow("Homepage") << "acHomepage" << 0 << Home;
        QTest::newRow("E-mail") << "acEmail" << 0
                                << QUrl(QStringLiteral("mailto:contact@orvelfont.org"));
        QTest::newRow("Donation title")
            << "tbDonation" << 1 << QUrl(QStringLiteral("https://orvelfont.org/donation"));
        QTest::newRow("Donation item")
            << "miDonate" << 0 << QUrl(QStringLiteral("https://orvelfont.org/donation"));
        QTest::newRow("homepage label") << "lWebLink" << 1 << Home;
        QTest::newRow("homepage label, double click") << "lWebLink" << 2 << Home;
    }

    void webCommands() {
        QFETCH(QString, Target);
        QFETCH(int, Clicks);
        QFETCH(QUrl, Opened);
        auto Main = OpenWindow(FProgram);
        QVERIFY(Main);
        QVERIFY(Main->acEmail->text() == QStringLiteral("&Email to contact@orvelfont.org"));
        QCOMPARE(Main->lWebLink->text(), QStringLiteral("orvelfont.org"));
        TUrlCatcher Catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &Catcher, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &Catcher, "Open");
        if (Target.isEmpty()) {
            // Keys reach the window's commands once it has the focus back from the
            // progress window.
            Main->activateWindow();
            QVERIFY(QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == Main->windowHandle(); }));
            QTest::keyClick(Main.get(), Qt::Key_F1);
        } else if (auto *Action = Main->findChild<QAction *>(Target)) {
            Action->trigger();
        } else {
            auto *Control = Main->findChild<QWidget *>(Target);
            QVERIFY(Control && Control->isEnabled());
            QTest::mouseClick(Control, Qt::LeftButton);
            if (Clicks == 2) {
                // The second click of a double click, as the desktop sends it.
                QTest::mousePress(Control, Qt::LeftButton);
                QTest::mouseDClick(Control, Qt::LeftButton);
                QTest::mouseRelease(Control, Qt::LeftButton);
            }
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(Catcher.Urls, QList<QUrl>{Opened});
    }

    // The e-mail command names the address in the language chosen, after a change too.
    void emailCaptionFollowsTheLanguage() {
        auto Main = OpenWindow(FProgram);
        QVERIFY(Main);
        QAction *Korean = nullptr;
        for (QAction *Item : Main->miLanguage->actions())
            if (Item->data().toString() == QStringLiteral("한글"))
                Korean = Item;
        QVERIFY(Korean);
        const TWindowAnswer<QMessageBox> Told([](QMessageBox &Box) { Box.accept(); });
        Korean->trigger();
        QVERIFY(Told.Answered());
        QCOMPARE(Main->acEmail->text(),
                 QStringLiteral("contact@orvelfont.org(으)로 메일 보내기(&E)"));
    }
};

QTEST_MAIN(TestMainWindowSkin)
#include "tst_mainwindow_skin.moc"
