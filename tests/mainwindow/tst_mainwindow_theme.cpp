// The main window on the desktop's palette and direction, on the real window under the
// offscreen platform with the default skin the build draws: under a dark palette its own
// surfaces are dark and show the skin's dark pictures (also when the palette turns while
// it runs), the preview list keeps the user's colours; right to left every bar, the pane
// and the list are mirrored with nothing clipped or overlapping; Tab and Shift+Tab walk
// every control in reading order, each showing the focus in the highlight colour.

#include "app/fill/ovlibraryfill.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/tags/ovtagbutton.h"
#include "app/tags/ovtags.h"
#include "fontview/ovfontlistview.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/showsat.h"
#include "support/testdir.h"
#include "ui/ovlabel.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinxml.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace X = OVSkinXml;

namespace {

// A dark palette as a dark desktop theme gives one.
QPalette DarkPalette() {
    QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// The mean grey of Image (0 black .. 255 white).
int MeanGrey(const QImage &Image) {
    qint64 sum = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int xp = 0; xp < Image.width(); ++xp)
            sum += qGray(Image.pixel(xp, y));
    return Image.isNull() ? -1 : int(sum / (qint64(Image.width()) * Image.height()));
}

int MeanGrey(QWidget *Widget) {
    return MeanGrey(Widget->grab().toImage());
}

// The bar's tile where no control stands on it: its first eight columns.
QImage BarEdge(const TOVSkin &Skin, QLatin1StringView Bar) {
    const QImage tile = Skin.FindElement(Bar)->Image;
    return tile.copy(0, 0, 8, tile.height());
}

// Pixels of Image in Color.
int CountOf(const QImage &Image, const QColor &Color) {
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int xp = 0; xp < Image.width(); ++xp)
            count += QColor(Image.pixel(xp, y)) == Color;
    return count;
}

// What Tab reaches is named by the control's object name; a tag button by its caption.
QString FocusName() {
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("(none)");
    if (auto *combo = qobject_cast<QComboBox *>(w->parentWidget()))
        return combo->objectName(); // its line edit has the keys
    if (auto *tag = qobject_cast<TOVTagButton *>(w); tag && w->objectName() == u"TagButton")
        return u"tag "_qs + tag->Caption();
    return w->objectName();
}

} // namespace

class TestMainWindowTheme : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;
    QString FFixtures;
    QPalette FLight;
    TOVSkin FLightSkin, FDarkSkin; // the default skin's two sets, as the tests' oracle

    std::unique_ptr<TfMain> OpenWindow() {
        auto main = std::make_unique<TfMain>(FProgram);
        main->pLibrary->SetChangeDelay(0);
        main->resize(997, 737);
        if (!Shows(*main, [&] { main->show(); }))
            return {};
        return main;
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    // The fixtures' folder and the installed font shown as a group, the installed one
    // current (so that every command of the tool bar is there to reach).
    [[nodiscard]] bool ShowFixtures(TfMain &Main) {
        const QString name = QStringLiteral("Shown");
        Main.Library->AddGroup(name);
        Main.Library->AddFolder(name, FSandbox->Fonts);
        Main.Library->AddFolder(name, FFixtures);
        OVRebuildLibraryPane(*Main.pLibrary, *Main.Library,
                             [](const QString &F) { return TOVLibraryFill::ListFolderFonts(F); });
        TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
        if (!Shows(Main,
                   [&] { Main.pLibrary->SetFocusedItem(items.Items(items.IndexOfCaption(name))); }))
            return false;
        const TOVFontList &rows = Main.FontListView->Fonts();
        for (int i = 0; i < rows.Count(); ++i)
            if (rows[i]->Installed())
                Main.FontListView->SetItemIndex(i);
        return Main.btnUninstall->isEnabled();
    }

    // The visible controls of Bar lie inside it and none over another (but the two colour
    // swatches, which overlap as designed); empty when so, else what is wrong.
    static QString Clashes(const TfMain &Main, const QWidget *Bar) {
        QList<const QWidget *> shown;
        for (const QWidget *control : Bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            if (!Bar->rect().contains(control->geometry()))
                return control->objectName() + u" outside"_qs;
            for (const QWidget *other : std::as_const(shown))
                if (other->geometry().intersects(control->geometry()) &&
                    !(control == Main.sFontColor && other == Main.sBackColor))
                    return control->objectName() + u" over "_qs + other->objectName();
            shown << control;
        }
        return {};
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TSandbox>();
        FSandbox->Apply();
        if (DejaVuSans().isEmpty())
            QSKIP("fonts-dejavu-core is needed for an installed font");
        FSandbox->CopyFont(DejaVuSans(), QStringLiteral("installed.ttf"));
        FSandbox->Activate();
        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));
        QVERIFY(OVLoadSkinFor(FLightSkin, OVSkinFile(FProgram), false).isEmpty());
        QVERIFY(OVLoadSkinFor(FDarkSkin, OVSkinFile(FProgram), true).isEmpty());
        FFixtures = FSandbox->MakeDir(QStringLiteral("fixtures"));
        for (const char *name : {"Alpha", "Bravo"}) {
            TSfntBuilder font = TSfntBuilder::Simple(QString::fromLatin1(name));
            font.Outlines = TTestOutlines{};
            FSandbox->Write(u"fixtures/%1.ttf"_qs.arg(QLatin1String(name)), font.Build());
        }
        FLight = QApplication::palette();
    }

    void cleanup() {
        QApplication::setPalette(FLight);
        QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
    }

    // Under a dark palette the bars, the menu bar, the pane, its scroll bar, the check
    // column and the menus are dark, the skin's pictures are those of its dark set, and
    // the rows keep the user's colours (black on white).
    void darkPaletteDarkSurfaces() {
        QApplication::setPalette(DarkPalette());
        auto main = OpenWindow();
        QVERIFY(main);
        QVERIFY(ShowFixtures(*main));
        for (QWidget *surface :
             {static_cast<QWidget *>(main->pToolbar), static_cast<QWidget *>(main->pListBar),
              static_cast<QWidget *>(main->pBottom), main->tbMainMenu,
              static_cast<QWidget *>(main->pLibrary)})
            QVERIFY2(MeanGrey(surface) < 90,
                     qPrintable(surface->objectName() + u' ' + QString::number(MeanGrey(surface))));
        // The skin's dark pictures: the tool bar's tile, a tool button, the row icons.
        const QImage toolbar = main->pToolbar->grab().toImage();
        QVERIFY(ShowsAt(toolbar, BarEdge(FDarkSkin, X::Toolbar), QPoint(0, 0)));
        QVERIFY(!ShowsAt(toolbar, BarEdge(FLightSkin, X::Toolbar), QPoint(0, 0)));
        const TOVSkinElement *print = FDarkSkin.FindElement(X::ToolBtnPrint);
        const QImage strip = print->Picture(1.0);
        QVERIFY(ShowsAt(main->btnPrint->grab().toImage(),
                        strip.copy(0, 0, strip.width(), strip.height() / print->FrameCount),
                        QPoint(0, 0)));
        // The rows: the user's white ground beside a dark check column.
        TOVFontListView &view = *main->FontListView;
        const QImage rows = view.RenderClient();
        const int mid = view.TitleHeight() + 4;
        QCOMPARE(QColor(rows.pixel(view.ItemWidth() - 3, view.ItemHeight() + mid)),
                 QColor(Qt::white));
        QVERIFY(qGray(rows.pixel(3, view.ItemHeight() + mid)) < 90);
        QVERIFY(ShowsAt(rows, FDarkSkin.FindElement(X::IconUncheck)->Picture(1.0),
                        QPoint((TOVFontListView::CheckAreaWidth - 14) / 2,
                               view.ItemHeight() + (view.ItemHeight() - 14) / 2)));
        // A menu in the palette's colours.
        main->pmView->popup(main->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(main->pmView->isVisible());
        QVERIFY(MeanGrey(main->pmView) < 110);
        main->pmView->hide();
    }

    // The desktop's own dark theme: GTK's Adwaita dark through Qt's gtk3 platform theme
    // (the suite started so by tst_mainwindow_theme_gtk, on a display of its own) gives
    // the window the skin's dark set and dark surfaces.
    void desktopDarkTheme() {
        if (qgetenv("QT_QPA_PLATFORMTHEME") != "gtk3")
            QSKIP("runs as tst_mainwindow_theme_gtk, under the gtk3 platform theme");
        QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 128,
                 "no dark palette from GTK: scripts/setup-deps.sh installs "
                 "qt6-gtk-platformtheme");
        auto main = OpenWindow();
        QVERIFY(main);
        QVERIFY(ShowsAt(main->pToolbar->grab().toImage(), BarEdge(FDarkSkin, X::Toolbar),
                        QPoint(0, 0)));
        for (QWidget *surface : {static_cast<QWidget *>(main->pLibrary), main->tbMainMenu})
            QVERIFY2(MeanGrey(surface) < 90, qPrintable(surface->objectName()));
    }

    // The palette turning while the window runs (the desktop switching its theme) brings
    // the skin drawn for the new ground at once, and back again.
    void paletteTurnsAtRunTime() {
        auto main = OpenWindow();
        QVERIFY(main);
        const QImage light = BarEdge(FLightSkin, X::Toolbar);
        const QImage dark = BarEdge(FDarkSkin, X::Toolbar);
        QVERIFY(ShowsAt(main->pToolbar->grab().toImage(), light, QPoint(0, 0)));
        QVERIFY(MeanGrey(main->pLibrary) > 200);
        QApplication::setPalette(DarkPalette());
        QTRY_VERIFY(ShowsAt(main->pToolbar->grab().toImage(), dark, QPoint(0, 0)));
        QVERIFY(MeanGrey(main->pLibrary) < 90);
        QVERIFY(MeanGrey(main->tbMainMenu) < 90);
        QApplication::setPalette(FLight);
        QTRY_VERIFY(ShowsAt(main->pToolbar->grab().toImage(), light, QPoint(0, 0)));
        QVERIFY(MeanGrey(main->pLibrary) > 200);
    }

    // Right to left (-reverse, a right-to-left language) every part is mirrored: the pane
    // at the right, each bar's controls from the right edge, the list's check column at
    // the right; nothing leaves its bar or lies over another, at the designed size and
    // narrower.
    void rightToLeftMirrors_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whileRunning"); // else from the language file's start
        QTest::newRow("language, as designed") << 997 << false;
        QTest::newRow("language, narrower than designed") << 780 << false;
        QTest::newRow("turned while running") << 997 << true;
    }

    void rightToLeftMirrors() {
        QFETCH(int, width);
        QFETCH(bool, whileRunning);
        // A language written right to left (the English texts saying so).
        const QString english = FProgram + QStringLiteral("/lang/english.lang");
        const QByteArray texts = ReadTestFile(english);
        if (!whileRunning) {
            QByteArray rtl = texts;
            rtl.replace("DIRECTION=ltr", "DIRECTION=rtl");
            QVERIFY(rtl != texts);
            FSandbox->Write(QDir(FSandbox->Root()).relativeFilePath(english), rtl);
        }
        auto main = OpenWindow();
        FSandbox->Write(QDir(FSandbox->Root()).relativeFilePath(english), texts);
        QVERIFY(main);
        if (whileRunning)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(main->layoutDirection(), Qt::RightToLeft);
        main->TagsDatabase->AddEntry(FFixtures + QStringLiteral("/Alpha.ttf"),
                                     QStringLiteral("serif"));
        QVERIFY(ShowFixtures(*main));
        main->resize(width, 600);
        QTRY_COMPARE(main->width(), std::max(width, main->minimumWidth()));
        QVERIFY(main->pLeftPane->x() > main->pListFrame->x());
        const int bar = main->pToolbar->width();
        QCOMPARE(main->btnPrint->geometry(), QRect(bar - 8 - 40, 9, 40, 40));
        QCOMPARE(main->btnTrash->x(), 8);
        QCOMPARE(main->tbSelected->geometry().right(), main->pListBar->width() - 1 - 4);
        QCOMPARE(main->iSearch->x(), 6);
        QCOMPARE(main->lDeveloper->x(), 8);
        for (QWidget *b :
             {static_cast<QWidget *>(main->pToolbar), static_cast<QWidget *>(main->pListBar),
              static_cast<QWidget *>(main->pBottom), main->tbMainMenu})
            QVERIFY2(Clashes(*main, b).isEmpty(), qPrintable(Clashes(*main, b)));
        // The count stands right of the selection text, both clear of the quick search.
        QVERIFY(main->lFontCount->x() > main->lSelInfo2->geometry().right());
        // The list: the check column at the rows' right end.
        TOVFontListView &view = *main->FontListView;
        const QImage rows = view.RenderClient();
        const int y = view.ItemHeight() + view.ItemHeight() / 2;
        QVERIFY(ShowsAt(rows, FLightSkin.FindElement(X::IconUncheck)->Picture(1.0),
                        QPoint(view.ItemWidth() - TOVFontListView::CheckAreaWidth +
                                   (TOVFontListView::CheckAreaWidth - 14) / 2,
                               view.ItemHeight() + (view.ItemHeight() - 14) / 2)));
        QCOMPARE(QColor(rows.pixel(3, view.ItemHeight() + 4)), QColor(Qt::white)); // no tags
        QVERIFY(view.IsCheckColumn(view.contentsRect().topRight() - QPoint(3, -y)));
    }

    // Tab walks every control a mouse reaches in reading order, Shift+Tab back; each of
    // them shows that it has the keyboard in the palette's highlight colour (the text
    // boxes by their caret).
    void tabReachesEveryControl() {
        auto main = OpenWindow();
        QVERIFY(main);
        main->TagsDatabase->AddEntry(FFixtures + QStringLiteral("/Alpha.ttf"),
                                     QStringLiteral("serif"));
        main->TagsDatabase->AddEntry(FFixtures + QStringLiteral("/Bravo.ttf"),
                                     QStringLiteral("sans"));
        QVERIFY(ShowFixtures(*main));
        // The offscreen platform leaves the focus with a window that went away (the
        // progress window).
        main->activateWindow();
        QVERIFY(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == main->windowHandle(); }));
        const QStringList order{"btnPrint",      "btnInstall",  "btnUninstall", "btnCharMap",
                                "btnProperties", "mSampleText", "btnSamples",   "sFontColor",
                                "sBackColor",    "iDefColor",   "iExcColor",    "cbFontSize",
                                "btnBold",       "btnItalic",   "btnUnderline", "btnAntiAlias",
                                "btnTrash",      "eSearch",     "tbSelected",   "tbAll",
                                "tag sans",      "tag serif",   "pLibrary",     "FontListView",
                                "btnLibraryAdd", "lDeveloper"};
        const QStringList textBoxes{"mSampleText", "cbFontSize", "eSearch"};
        main->btnPrint->setFocus(Qt::TabFocusReason);
        QCOMPARE(FocusName(), order.first());
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QWidget *from = QApplication::focusWidget();
            if (!textBoxes.contains(FocusName())) {
                // The focus shows in the highlight colour, and goes with the focus.
                const QColor highlight = from->palette().color(QPalette::Highlight);
                const int focused = CountOf(from->grab().toImage(), highlight);
                QVERIFY2(focused > 0, qPrintable(FocusName()));
            }
            QTest::keyClick(from, Qt::Key_Tab);
            QCOMPARE(FocusName(), order[i % order.size()]);
        }
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(FocusName(), order[i]);
        }
        // Gone with the focus: the list's frame.
        const QColor highlight = main->palette().color(QPalette::Highlight);
        main->FontListView->setFocus(Qt::TabFocusReason);
        QVERIFY(CountOf(main->FontListView->grab().toImage(), highlight) > 0);
        main->pLibrary->setFocus(Qt::TabFocusReason);
        QCOMPARE(CountOf(main->FontListView->grab().toImage(), highlight), 0);
        // Space clicks what has the focus: a tag button presses its tag.
        main->tbAll->setFocus(Qt::TabFocusReason);
        QTest::keyClick(main->tbAll, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(main->TagFilter, QStringList{QStringLiteral("sans")});
    }
};

QTEST_MAIN(TestMainWindowTheme)
#include "tst_mainwindow_theme.moc"
