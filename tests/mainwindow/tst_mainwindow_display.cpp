// How the main window's samples look and how its rows are found and named, on the real
// window under the offscreen platform: the sample history and its menu, the size limits,
// every display command reaching the preview list and the settings saved at close, the
// menus drawn in the program's look, finding with wrap-around, marks, copied names, and
// hostile sample texts. Fonts are small drawable fixtures with names of the test's choice.

#include "app/fill/ovlibraryfill.h"
#include "app/formmain.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/ovmenustyle.h"
#include "ui/ovsamplemenustyle.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Leaving the sample box for another control (the offscreen platform moves no focus
// between windows, so the move is told directly).
void LeaveBox(QWidget *Box) {
    QFocusEvent Out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Box, &Out);
}

// A turn of the mouse wheel over the middle of Widget (a notch is 120).
void TurnWheel(QWidget *Widget, int Delta, Qt::KeyboardModifiers Held) {
    const QPoint At = Widget->rect().center();
    QWheelEvent Wheel(At, Widget->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Held,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget, &Wheel);
}

QRgb Rgb(const QColor &C) {
    return C.rgb() & 0xffffff;
}

// How many pixels of Area have exactly Colour.
int Count(const QImage &Image, const QRect &Area, const QColor &Colour) {
    int N = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            N += (Image.pixel(x, y) & 0xffffff) == Rgb(Colour);
    return N;
}

// A menu of the window popped up, with Active highlighted, as drawn; text without
// smoothing, so that glyph pixels have the pen's own colour.
QImage Shot(QMenu &Menu, QAction *Active = nullptr) {
    QFont Font = Menu.font();
    Font.setStyleStrategy(QFont::NoAntialias);
    Menu.setFont(Font);
    Menu.popup(QPoint(20, 20));
    if (!QTest::qWaitForWindowExposed(&Menu))
        return {};
    Menu.setActiveAction(Active);
    return Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A text of about Length UTF-16 units in Hangul, Arabic, emoji (two units each) and Latin
// letters with combining marks, with a line break; never half of an emoji at its end.
QString MixedScripts(int Length) {
    const QString Piece = QStringLiteral("한글 نص عربي 😀👍🏽 e\u0301 a\u0308\n");
    QString Text;
    while (Text.size() < Length)
        Text += Piece;
    Text.truncate(Length);
    if (Text.back().isHighSurrogate())
        Text.chop(1);
    return Text;
}

// Receives the file addresses the desktop would open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl &Url) { Urls << Url; }
};

} // namespace

class TestMainWindowDisplay : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;
    QString FFonts; // the fixture fonts' folder
    QString FDataFolder;

    // The names the fixtures' rows show, sorted by name.
    const QStringList FNames = {"Alpha Sans", "Bravo SERIF Bold", "Charlie Mono",
                                "Delta Sans Wide"};

    // The window shown with the fixture fonts listed (the first start shows the sandbox's
    // empty installed list first).
    std::unique_ptr<TfMain> OpenWindow() {
        auto Main = std::make_unique<TfMain>(FProgram);
        FDataFolder = Main->DataFolder;
        Main->pLibrary->SetChangeDelay(0);
        if (!Shows(*Main, [&] { Main->show(); }))
            return {};
        const TOVTreePanelItem *Shown = Main->pLibrary->FocusedItem();
        if ((!Shown || Shown->Caption() != QLatin1String("Fixtures")) && !ShowFixtures(*Main))
            return {};
        if (!Activate(*Main))
            return {};
        return Main;
    }

    // Keys reach the window's commands only while it has the focus; the offscreen
    // platform leaves that with a window that went away (the progress, a dialog).
    [[nodiscard]] bool Activate(TfMain &Main) {
        Main.activateWindow();
        return QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == Main.windowHandle(); });
    }

    [[nodiscard]] bool ShowFixtures(TfMain &Main) {
        if (Main.Library->FindGroup(QStringLiteral("Fixtures")).isNull()) {
            Main.Library->AddGroup(QStringLiteral("Fixtures"));
            Main.Library->AddFolder(QStringLiteral("Fixtures"), FFonts);
            OVRebuildLibraryPane(*Main.pLibrary, *Main.Library, [](const QString &F) {
                return TOVLibraryFill::ListFolderFonts(F);
            });
        }
        TOVTreePanelItems &Items = Main.pLibrary->GetSections(0)->Items();
        TOVTreePanelItem *Group = Items.Items(Items.IndexOfCaption(QStringLiteral("Fixtures")));
        return Shows(Main, [&] { Main.pLibrary->SetFocusedItem(Group); });
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy Shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !Shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    QStringList Rows(const TfMain &Main) const {
        QStringList Names;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            Names << Main.FontListView->Fonts()[i]->GetName();
        return Names;
    }

    int RowOf(const TfMain &Main, const QString &Name) const {
        return int(Rows(Main).indexOf(Name));
    }

    // What the window saved at its close.
    TOrvelFontSetting CloseAndReload(std::unique_ptr<TfMain> &Main) {
        [&] {
            QVERIFY(Main->close());
        }();
        Main.reset();
        TOrvelFontSetting Saved;
        Saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        return Saved;
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TSandbox>();
        FSandbox->Apply();
        FSandbox->Activate(); // the installed list is the sandbox's: empty
        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));
        FFonts = FSandbox->MakeDir(QStringLiteral("fixtures"));
        // Drawable faces whose sizes grow against their names' order, so the size order
        // is the name order reversed; and a Type 1 pair.
        int Padding = 4;
        for (const QString &Name : FNames) {
            TSfntBuilder Font = TSfntBuilder::Simple(Name);
            Font.Outlines = TTestOutlines{};
            QByteArray Bytes = Font.Build();
            Bytes += QByteArray(4096 * Padding--, '\0');
            FSandbox->Write(QStringLiteral("fixtures/") + Name.section(u' ', 0, 0).toLower() +
                                QStringLiteral(".ttf"),
                            Bytes);
        }
        TPfmFields Pfm;
        Pfm.FaceName = "Echo Type";
        FSandbox->Write(QStringLiteral("fixtures/echo.pfm"), BuildPfm(Pfm));
        FSandbox->Write(QStringLiteral("fixtures/echo.pfb"), BuildPfb("EchoType"));
    }

    void cleanup() {
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
        QGuiApplication::clipboard()->clear();
    }

    void fixturesAreListed() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        QCOMPARE(Rows(*Main).size(), 5); // with the Type 1 pair
        QCOMPARE(Rows(*Main).mid(0, 4), FNames);
    }

    // Each row types Typed into the box over the history Before and leaves the box.
    void historyRules_data() {
        QTest::addColumn<QStringList>("Before");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QStringList>("After");
        QTest::addColumn<int>("LastTextIndex");
        const QStringList Eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
        QTest::newRow("new text goes first")
            << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"} << 0;
        QTest::newRow("known text in other case is chosen, not added")
            << QStringList{"a", "Bee", "c"} << "BEE" << QStringList{"a", "Bee", "c"} << 1;
        QTest::newRow("ninth text drops the fifth, the three oldest stay")
            << Eight << "new" << QStringList{"new", "1", "2", "3", "4", "6", "7", "8"} << 0;
        QTest::newRow("a longer hand-edited history comes down to eight")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "new"
            << QStringList{"new", "1", "2", "3", "4", "8", "9", "10"} << 0;
        QTest::newRow("lines kept, the last line end dropped")
            << QStringList{"a"} << "two\nlines\n"
            << QStringList{"two\nlines", "a"} << 0;
        QTest::newRow("an empty text is not kept")
            << QStringList{"a", "b"} << "" << QStringList{"a", "b"} << 1;
    }

    void historyRules() {
        QFETCH(QStringList, Before);
        QFETCH(QString, Typed);
        QFETCH(QStringList, After);
        QFETCH(int, LastTextIndex);
        auto Main = OpenWindow();
        QVERIFY(Main);
        OFSetting->Samples = Before;
        OFSetting->LastTextIndex = 1;
        Main->ShowSampleItems();
        Main->mSampleText->setPlainText(Typed);
        QCOMPARE(Main->FontListView->Text(), Typed); // at once, not when leaving
        LeaveBox(Main->mSampleText);
        QCOMPARE(OFSetting->Samples, After);
        QCOMPARE(OFSetting->LastTextIndex, LastTextIndex);
        int Shown = 0;
        for (QAction *Item : Main->SampleItems)
            Shown += Item->isVisible();
        QCOMPARE(Shown, std::min(int(After.size()), 8));
        const TOrvelFontSetting Saved = CloseAndReload(Main);
        QCOMPARE(Saved.Samples, After);
        QCOMPARE(Saved.LastTextIndex, LastTextIndex);
    }

    // The text shown last comes back at the next start even when its box was never left.
    void sampleTypedBeforeCloseIsKept() {
        {
            auto Main = OpenWindow();
            QVERIFY(Main);
            Main->mSampleText->setPlainText(QStringLiteral("kept\nat close"));
            QVERIFY(Main->close());
        }
        auto Main = OpenWindow();
        QVERIFY(Main);
        QCOMPARE(Main->mSampleText->toPlainText(), QStringLiteral("kept\nat close"));
        QCOMPARE(Main->FontListView->Text(), QStringLiteral("kept\nat close"));
    }

    void historyMenu() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        OFSetting->Samples = {"first", "two\nlines", "third"};
        Main->ShowSampleItems();
        // Alt+Down in the box opens it at the frame's bottom-left corner.
        Main->mSampleText->setFocus();
        QTest::keyClick(Main->mSampleText, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), Main->pmSamples);
        QMenu &Menu = *Main->pmSamples;
        QCOMPARE(Menu.pos(),
                 Main->pSampleText->mapToGlobal(QPoint(0, Main->pSampleText->height())));
        QVERIFY(!Main->mClearHistory->isEnabled()); // three entries
        QVERIFY(Menu.width() >= Main->mSampleText->width());
        // An entry is as tall as its lines.
        const int Line = Menu.fontMetrics().height();
        QCOMPARE(Menu.actionGeometry(Main->SampleItems[0]).height(),
                 Line + TOVSampleMenuStyle::EntryExtraHeight);
        QCOMPARE(Menu.actionGeometry(Main->SampleItems[1]).height(),
                 2 * Line + TOVSampleMenuStyle::EntryExtraHeight);

        // Drawn: white entries, black text, a light line under all but the last; the
        // highlighted entry grey but for its last four pixel rows; the disabled command grey.
        Menu.setActiveAction(Main->SampleItems[1]);
        const QImage Image = Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect First = Menu.actionGeometry(Main->SampleItems[0]);
        const QRect Second = Menu.actionGeometry(Main->SampleItems[1]);
        const QRect Third = Menu.actionGeometry(Main->SampleItems[2]);
        const QRect Clear = Menu.actionGeometry(Main->mClearHistory);
        QVERIFY(Count(Image, First, Qt::white) > First.width() * First.height() / 2);
        QVERIFY(Count(Image, First, Qt::black) > 0);
        const int Parting = First.top() + First.height() - TOVSampleMenuStyle::PartingLineGap;
        QCOMPARE(Count(Image, QRect(First.left(), Parting, First.width(), 1), QColor(0xE0E0E0)),
                 First.width());
        const int Below = Third.top() + Third.height() - TOVSampleMenuStyle::PartingLineGap;
        QCOMPARE(Count(Image, QRect(Third.left(), Below, Third.width(), 1), QColor(0xE0E0E0)), 0);
        const QColor Grey(128, 128, 128);
        QCOMPARE(Image.pixelColor(Second.right() - 1, Second.top()), Grey);
        QCOMPARE(Image.pixelColor(Second.right() - 1, Second.bottom() - 4), Grey);
        QCOMPARE(Image.pixelColor(Second.right() - 1, Second.bottom() - 3), QColor(Qt::white));
        QVERIFY(Count(Image, Second, Qt::white) > 0); // its text
        QVERIFY(Count(Image, Clear, QColor(0x808080)) > 0);
        QCOMPARE(Count(Image, Clear, Qt::black), 0);
        Menu.hide();

        // Choosing an entry puts it in the box, its lines as lines.
        Main->SampleItems[1]->trigger();
        QCOMPARE(Main->mSampleText->toPlainText(), QStringLiteral("two\nlines"));
        QCOMPARE(Main->mSampleText->document()->blockCount(), 2);
        QCOMPARE(OFSetting->LastTextIndex, 1);
        QCOMPARE(Main->FontListView->LineCount(), 2);
    }

    void clearHistoryKeepsTheThreeOldest() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        OFSetting->Samples = {"1", "2", "3", "4", "5", "6", "7", "8"};
        Main->ShowSampleItems();
        Main->ChooseSample(0);
        Main->ShowSampleHistory();
        QTRY_COMPARE(QApplication::activePopupWidget(), Main->pmSamples);
        QVERIFY(Main->mClearHistory->isEnabled());
        Main->pmSamples->hide();
        Main->mClearHistory->trigger();
        QCOMPARE(OFSetting->Samples, (QStringList{"6", "7", "8"}));
        QCOMPARE(Main->SampleItems[2]->isVisible(), true);
        QCOMPARE(Main->SampleItems[3]->isVisible(), false);
        const TOrvelFontSetting Saved = CloseAndReload(Main);
        // The text shown ("1", gone from the history) is kept anew at close.
        QCOMPARE(Saved.Samples, (QStringList{"1", "6", "7", "8"}));
        QCOMPARE(Saved.LastTextIndex, 0);
    }

    void sampleBoxKeys() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        // Alt+D focuses the box and selects its text, also with the Donation title
        // enabled (its access key would make Alt+D answer nobody).
        Main->tbDonation->setEnabled(true);
        QVERIFY(!Main->tbDonation->text().contains(u'&'));
        QTest::keyClick(Main.get(), Qt::Key_D, Qt::AltModifier);
        QCOMPARE(Main->focusWidget(), Main->mSampleText);
        QCOMPARE(Main->mSampleText->textCursor().selectedText(),
                 Main->mSampleText->toPlainText().replace(u'\n', QChar::ParagraphSeparator));
        QTest::keyClick(Main->mSampleText, Qt::Key_Escape);
        QCOMPARE(Main->focusWidget(), Main->FontListView);
        // Ctrl+E: the search box; F8: the size box.
        QTest::keyClick(Main.get(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Main->focusWidget(), Main->eSearch);
        QTest::keyClick(Main.get(), Qt::Key_F8);
        QCOMPARE(Main->focusWidget(), Main->cbFontSize);
        QCOMPARE(Main->cbFontSize->lineEdit()->selectedText(), QStringLiteral("16"));
    }

    // Size changes from the keys, the wheel and the box, each within the list's 5 to 599.
    void sizeLimits_data() {
        QTest::addColumn<int>("Start");
        QTest::addColumn<QString>("Input");
        QTest::addColumn<int>("Size");
        QTest::newRow("Ctrl+Up") << 16 << "Ctrl+Up" << 17;
        QTest::newRow("Ctrl+Down at 6 asks for 5") << 6 << "Ctrl+Down" << 5;
        QTest::newRow("Ctrl+Down at 5") << 5 << "Ctrl+Down" << 5;
        QTest::newRow("Ctrl+Up at 599") << 599 << "Ctrl+Up" << 599;
        QTest::newRow("Ctrl+wheel up") << 16 << "wheel+120" << 17;
        QTest::newRow("Ctrl+wheel down at 6") << 6 << "wheel-120" << 5;
        QTest::newRow("Ctrl+wheel down at 5") << 5 << "wheel-120" << 5;
        QTest::newRow("Ctrl+wheel without a turn") << 16 << "wheel0" << 16;
        QTest::newRow("typed 0") << 16 << "type 0" << 16;
        QTest::newRow("typed 100000 (three digits taken)") << 16 << "type 100000" << 100;
        QTest::newRow("typed words") << 16 << "type big" << 16;
        QTest::newRow("typed 30, not an item") << 16 << "type 30" << 30;
    }

    void sizeLimits() {
        QFETCH(int, Start);
        QFETCH(QString, Input);
        QFETCH(int, Size);
        auto Main = OpenWindow();
        QVERIFY(Main);
        Main->FontListView->SetFontSize(Start);
        Main->FontListView->setFocus();
        if (Input.startsWith(u"Ctrl+")) {
            QTest::keyClick(Main.get(), Input.endsWith(u"Up") ? Qt::Key_Up : Qt::Key_Down,
                            Qt::ControlModifier);
        } else if (Input.startsWith(u"wheel")) {
            TurnWheel(Main->FontListView, Input.mid(5).toInt(), Qt::ControlModifier);
        } else {
            QLineEdit *Box = Main->cbFontSize->lineEdit();
            Main->cbFontSize->setFocus();
            Box->selectAll();
            QTest::keyClicks(Box, Input.mid(5));
            QTest::keyClick(Box, Qt::Key_Return);
        }
        QCOMPARE(Main->FontListView->FontSize(), Size);
        QTRY_COMPARE(Main->cbFontSize->currentText(), QString::number(Size));
        QVERIFY(!Main->FontListView->RenderClient().isNull());
        QCOMPARE(CloseAndReload(Main).FontSize, Size);
    }

    // A plain wheel still scrolls the list and leaves the size alone.
    void wheelWithoutCtrlScrolls() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        Main->resize(Main->width(), 420); // fewer rows than fonts: the list scrolls
        QTRY_VERIFY(Main->FontListView->ScrollBar()->isVisible());
        TurnWheel(Main->FontListView, -120, Qt::NoModifier);
        QCOMPARE(Main->FontListView->TopIndex(), 1);
        QCOMPARE(Main->FontListView->FontSize(), 16);
    }

    // A style command from its key: the list's style, the tool button, the View menu's
    // check mark and the setting saved at close; twice, back to none.
    void styleCommands_data() {
        QTest::addColumn<QString>("Action");
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Member");
        QTest::addColumn<QString>("Button");
        QTest::addColumn<int>("SavedStyle"); // after the button pressed it once more
        QTest::addColumn<int>("SavedAntiAlias");
        QTest::newRow("bold") << "acBold" << int(Qt::Key_B) << int(TFontStyle::fsBold) << "btnBold"
                              << int(TFontStyle::fsBold) << 0;
        QTest::newRow("italic") << "acItalic" << int(Qt::Key_I) << int(TFontStyle::fsItalic)
                                << "btnItalic" << int(TFontStyle::fsItalic) << 0;
        QTest::newRow("underline")
            << "acUnderline" << int(Qt::Key_L) << int(TFontStyle::fsUnderline) << "btnUnderline"
            << int(TFontStyle::fsUnderline) << 0;
        QTest::newRow("anti-aliasing")
            << "acAntiAliasing" << int(Qt::Key_T) << 0 << "btnAntiAlias" << 0 << 1;
    }

    void styleCommands() {
        QFETCH(QString, Action);
        QFETCH(int, Key);
        QFETCH(int, Member);
        QFETCH(QString, Button);
        QFETCH(int, SavedStyle);
        QFETCH(int, SavedAntiAlias);
        auto Main = OpenWindow();
        QVERIFY(Main);
        auto *Command = Main->findChild<QAction *>(Action);
        auto *Pressed = Main->findChild<TOVPngButton *>(Button);
        const auto On = [&] {
            return Member ? Main->FontListView->FontStyle().testFlag(TFontStyle(Member))
                          : Main->FontListView->AntiAlias();
        };
        for (const bool Expected : {true, false}) {
            QTest::keyClick(Main.get(), Qt::Key(Key), Qt::ControlModifier);
            QCOMPARE(On(), Expected);
            QCOMPARE(Pressed->Checked(), Expected);
            Main->pmView->popup(QPoint(10, 10)); // the menu reads the list when it opens
            QCOMPARE(Command->isChecked(), Expected);
            Main->pmView->hide();
        }
        Pressed->Click(); // the tool button runs the same command
        QVERIFY(On());
        const TOrvelFontSetting Saved = CloseAndReload(Main);
        QCOMPARE(Saved.FontStyle, TFontStyles::fromInt(SavedStyle));
        QCOMPARE(Saved.AntiAlias, SavedAntiAlias);
    }

    // The swatches, the colour dialog (from the keys and a click on a swatch), default
    // colours and exchange, each followed by the swatches and saved at close.
    void colourCommands() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        TOVFontListView &View = *Main->FontListView;
        const auto Answer = [](const QColor &Colour) {
            return [Colour](QColorDialog &Dialog) {
                Dialog.setCurrentColor(Colour);
                Dialog.accept();
            };
        };
        {
            const TWindowAnswer<QColorDialog> Pick(Answer(QColor(0x12, 0x34, 0x56)));
            QTest::keyClick(Main.get(), Qt::Key_F6);
            QVERIFY(Pick.Answered());
            QVERIFY(Activate(*Main));
        }
        QCOMPARE(View.FontColor(), QColor(0x12, 0x34, 0x56));
        QVERIFY(Main->sFontColor->styleSheet().contains(u"#123456"));
        {
            const TWindowAnswer<QColorDialog> Pick(Answer(QColor(0xFE, 0xDC, 0xBA)));
            QTest::mouseClick(Main->sBackColor, Qt::LeftButton);
            QVERIFY(Pick.Answered());
            QVERIFY(Activate(*Main));
        }
        QCOMPARE(View.BackColor(), QColor(0xFE, 0xDC, 0xBA));
        {
            // Cancelled: nothing changes. The dialog opens preset with the colour.
            QColor Preset;
            const TWindowAnswer<QColorDialog> Cancel([&](QColorDialog &Dialog) {
                Preset = Dialog.currentColor();
                Dialog.reject();
            });
            QTest::keyClick(Main.get(), Qt::Key_F7);
            QVERIFY(Cancel.Answered());
            QCOMPARE(Preset, QColor(0xFE, 0xDC, 0xBA));
        }
        QCOMPARE(View.BackColor(), QColor(0xFE, 0xDC, 0xBA));
        QTest::mouseClick(Main->iExcColor, Qt::LeftButton);
        QCOMPARE(View.FontColor(), QColor(0xFE, 0xDC, 0xBA));
        QCOMPARE(View.BackColor(), QColor(0x12, 0x34, 0x56));
        QVERIFY(Main->sBackColor->styleSheet().contains(u"#123456"));
        TOrvelFontSetting Saved = CloseAndReload(Main);
        QCOMPARE(Saved.FontColor, 0xBADCFE); // 0x00BBGGRR
        QCOMPARE(Saved.BackColor, 0x563412);

        Main = OpenWindow();
        QVERIFY(Main);
        QTest::mouseClick(Main->iDefColor, Qt::LeftButton);
        QCOMPARE(Main->FontListView->FontColor(), QColor(Qt::black));
        QCOMPARE(Main->FontListView->BackColor(), QColor(Qt::white));
        QVERIFY(Main->sFontColor->styleSheet().contains(u"#000000"));
        Saved = CloseAndReload(Main);
        QCOMPARE(Saved.FontColor, 0);
        QCOMPARE(Saved.BackColor, 0xFFFFFF);
    }

    // The title options: the list's option and the setting at once; "Show Full Path" only
    // while file names are shown.
    void titleOptions() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        TOVFontListView &View = *Main->FontListView;
        Main->UpdateViewMenu();
        QVERIFY(!Main->miShowFullPath->isEnabled());
        Main->miShowFileName->trigger();
        QVERIFY(View.ShowFileName());
        QCOMPARE(OFSetting->ShowFileName, 1);
        QVERIFY(Main->miShowFullPath->isEnabled());
        Main->miShowFullPath->trigger();
        QVERIFY(View.ShowFullPath());
        Main->miShowEngName->trigger();
        QVERIFY(View.ShowEngName());
        Main->UpdateViewMenu();
        QVERIFY(Main->miShowFileName->isChecked() && Main->miShowFullPath->isChecked() &&
                Main->miShowEngName->isChecked());
        Main->miShowFileName->trigger();
        QVERIFY(!View.ShowFileName());
        QVERIFY(!Main->miShowFullPath->isEnabled());
        TOrvelFontSetting Saved = CloseAndReload(Main);
        QCOMPARE(Saved.ShowFileName, 0);
        QCOMPARE(Saved.ShowFullPath, 1);
        QCOMPARE(Saved.ShowEngName, 1);
        Main = OpenWindow();
        QVERIFY(Main);
        QVERIFY(Main->FontListView->ShowFullPath() && Main->FontListView->ShowEngName());
    }

    void sortCommands_data() {
        QTest::addColumn<QString>("Action");
        QTest::addColumn<int>("Key"); // with Ctrl+Alt; 0: from the menu only
        QTest::addColumn<int>("Sort");
        QTest::newRow("name") << "acSortByName" << int(Qt::Key_N) << int(TOVFontSortType::fstName);
        QTest::newRow("file name")
            << "acSortByFile" << int(Qt::Key_F) << int(TOVFontSortType::fstFileName);
        QTest::newRow("path") << "acSortByPath" << int(Qt::Key_P) << int(TOVFontSortType::fstPath);
        QTest::newRow("size") << "acSortBySize" << 0 << int(TOVFontSortType::fstSize);
        QTest::newRow("type") << "acSortByType" << int(Qt::Key_T) << int(TOVFontSortType::fstType);
    }

    void sortCommands() {
        QFETCH(QString, Action);
        QFETCH(int, Key);
        QFETCH(int, Sort);
        auto Main = OpenWindow();
        QVERIFY(Main);
        auto *Command = Main->findChild<QAction *>(Action);
        // Start from another order, so that the command has something to change.
        Main->FontListView->Fonts().SetSortType(Sort == int(TOVFontSortType::fstSize)
                                                    ? TOVFontSortType::fstName
                                                    : TOVFontSortType::fstSize);
        if (Key)
            QTest::keyClick(Main.get(), Qt::Key(Key), Qt::ControlModifier | Qt::AltModifier);
        else
            Command->trigger();
        QCOMPARE(int(Main->FontListView->Fonts().SortType()), Sort);
        TOVFontList Expected;
        Expected.SetSortType(TOVFontSortType(Sort));
        Expected.AddFonts(Main->FontListView->Fonts());
        QStringList Order;
        for (int i = 0; i < Expected.Count(); ++i)
            Order << Expected[i]->GetName();
        QCOMPARE(Rows(*Main), Order);
        Main->UpdateViewMenu();
        QVERIFY(Command->isChecked());
        // Ctrl+Alt+S is the system font folder's, not a sort.
        QTest::keyClick(Main.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(int(Main->FontListView->Fonts().SortType()), Sort);
    }

    // The menus of the window in the program's look: the highlight, a key text drawn from
    // "\t" at the right, a disabled item.
    void menusDrawnInTheProgramsLook() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        // Every pop-up menu of the window, the ones built as it runs included.
        for (const QMenu *Menu : Main->findChildren<QMenu *>())
            QVERIFY2(qobject_cast<TOVMenuStyle *>(Menu->style()), qPrintable(Menu->objectName()));
        QMenu &Edit = *Main->pmEdit;
        Main->FontListView->ClearSelection(); // Previous and Next Selected disabled
        QImage Image = Shot(Edit, Main->acSelect);
        QVERIFY(!Image.isNull());
        const QRect Select = Edit.actionGeometry(Main->acSelect);
        const QRect Right(Select.center().x(), Select.top(), Select.width() / 2, Select.height());
        const QRect Left(Select.left(), Select.top(), Select.width() / 2, Select.height());
        QVERIFY(Count(Image, Select, QColor(100, 100, 100)) > Select.width() * Select.height() / 2);
        QVERIFY(Count(Image, Right, Qt::white) > 0); // "Spacebar", highlighted
        QVERIFY(Count(Image, Left, Qt::white) > 0);  // "Select"
        const QRect Previous = Edit.actionGeometry(Main->acPrevSelected);
        QVERIFY(!Main->acPrevSelected->isEnabled());
        QVERIFY(Count(Image, Previous, QColor(200, 200, 200)) > 0);
        QCOMPARE(Count(Image, Previous, QColor(30, 30, 30)), 0);
        // Not highlighted, the key text is grey 100 at the right, the caption dark at the left.
        Edit.setActiveAction(Main->acFind);
        Image = Edit.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(Count(Image, Right, QColor(100, 100, 100)) > 0);
        QCOMPARE(Count(Image, Right, QColor(30, 30, 30)), 0);
        QVERIFY(Count(Image, Left, QColor(30, 30, 30)) > 0);
        const QRect Find = Edit.actionGeometry(Main->acFind); // its key, Ctrl+F, highlighted
        QVERIFY(Count(Image, QRect(Find.center().x(), Find.top(), Find.width() / 2, Find.height()),
                      Qt::white) > 0);
        Edit.hide();
        // The tick of a checked style, the radio mark of the sort order, in the item's
        // text colour at its left.
        const auto MarkArea = [](const QRect &Item) {
            return QRect(Item.left(), Item.top(), TOVMenuStyle::CheckAreaWidth + 2, Item.height());
        };
        Main->FontListView->SetFontStyle(TFontStyle::fsBold);
        QMenu &View = *Main->pmView;
        Image = Shot(View);
        QVERIFY(Count(Image, MarkArea(View.actionGeometry(Main->acBold)), QColor(30, 30, 30)) > 0);
        QCOMPARE(Count(Image, MarkArea(View.actionGeometry(Main->acItalic)), QColor(30, 30, 30)),
                 0);
        View.hide();
        QMenu &Sort = *Main->miSortBy;
        Image = Shot(Sort);
        const QRect Name = Sort.actionGeometry(Main->acSortByName);
        const QRect Size = Sort.actionGeometry(Main->acSortBySize);
        QVERIFY(Count(Image, MarkArea(Name), QColor(30, 30, 30)) > 0);
        QCOMPARE(Count(Image, MarkArea(Size), QColor(30, 30, 30)), 0);
        Sort.hide();
    }

    void findWraps() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        TOVFontListView &View = *Main->FontListView;
        QVERIFY(!Main->acFindNext->isEnabled()); // no find text yet
        View.SetItemIndex(0);
        {
            // Lower case finds upper case in the middle of a name; the current row (Alpha
            // Sans) is passed over.
            const TWindowAnswer<TfGetText> Type([](TfGetText &Dialog) {
                Dialog.eText->setText(QStringLiteral("sans"));
                Dialog.btnOK->click();
            });
            QTest::keyClick(Main.get(), Qt::Key_F, Qt::ControlModifier);
            QVERIFY(Type.Answered());
            QVERIFY(Activate(*Main));
        }
        QCOMPARE(Main->FindText, QStringLiteral("sans"));
        QCOMPARE(View.ItemIndex(), RowOf(*Main, "Delta Sans Wide"));
        QTest::keyClick(Main.get(), Qt::Key_F3); // after the last match: back to the first
        QCOMPARE(View.ItemIndex(), RowOf(*Main, "Alpha Sans"));
        Main->FindText = QStringLiteral("serif");
        QTest::keyClick(Main.get(), Qt::Key_F3);
        QCOMPARE(View.ItemIndex(), RowOf(*Main, "Bravo SERIF Bold"));
        // Only the current font matches: told, and the row stays.
        QTest::keyClick(Main.get(), Qt::Key_F3);
        QCOMPARE(View.ItemIndex(), RowOf(*Main, "Bravo SERIF Bold"));
        QVERIFY(fMessage && fMessage->isVisible());
        QCOMPARE(fMessage->Text(), LangStr(LK_OVSTR_MSG_FIND_FAILED));
        {
            // The dialog offers the last find text; an empty answer finds nothing.
            QString Offered;
            const TWindowAnswer<TfGetText> Empty([&](TfGetText &Dialog) {
                Offered = Dialog.eText->text();
                Dialog.eText->clear();
                Dialog.btnOK->click();
            });
            Main->acFind->trigger();
            QVERIFY(Empty.Answered());
            QCOMPARE(Offered, QStringLiteral("serif"));
        }
        QCOMPARE(Main->FindText, QStringLiteral("serif"));
        Main->UpdateEditMenu();
        QVERIFY(Main->acFindNext->isEnabled());
    }

    void marks() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        TOVFontListView &View = *Main->FontListView;
        View.setFocus();
        View.SetItemIndex(1);
        Main->acSelect->trigger();
        QVERIFY(View.Fonts()[1]->Selected());
        Main->acSelect->trigger();
        QVERIFY(!View.Fonts()[1]->Selected());
        // Alt+Down to the one marked row below; with none further, nothing.
        View.Select(3, true, true);
        QTest::keyClick(&View, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(View.ItemIndex(), 3);
        QTest::keyClick(&View, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(View.ItemIndex(), 3);
        View.Select(0, true, true);
        QTest::keyClick(&View, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(View.ItemIndex(), 0);
        // Previous and Next Selected are offered with more than one mark.
        Main->UpdateEditMenu();
        QVERIFY(Main->acPrevSelected->isEnabled() && Main->acNextSelected->isEnabled());
        QTest::keyClick(Main.get(), Qt::Key_U, Qt::ControlModifier);
        QVERIFY(View.Selection().isEmpty());
        Main->UpdateEditMenu();
        QVERIFY(!Main->acNextSelected->isEnabled());
        QTest::keyClick(Main.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(View.Selection().size(), View.Fonts().Count());
    }

    // A right click in the check column offers marking, elsewhere and from the menu key
    // the font menu.
    void contextMenus_data() {
        QTest::addColumn<int>("X");
        QTest::addColumn<bool>("Keyboard");
        QTest::addColumn<QString>("Menu");
        QTest::newRow("check column") << 10 << false << "pmSelect";
        QTest::newRow("beside it") << 60 << false << "pmFontList";
        QTest::newRow("menu key") << 10 << true << "pmFontList";
    }

    void contextMenus() {
        QFETCH(int, X);
        QFETCH(bool, Keyboard);
        QFETCH(QString, Menu);
        auto Main = OpenWindow();
        QVERIFY(Main);
        TOVFontListView &View = *Main->FontListView;
        const QPoint At(X, View.ItemHeight() / 2);
        QContextMenuEvent Event(Keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                At, View.mapToGlobal(At));
        QApplication::sendEvent(&View, &Event);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), Menu);
        if (Menu == QLatin1String("pmSelect")) {
            auto *Deselect = Main->pmSelect->findChild<QAction *>(QStringLiteral("pmiDeselectAll"));
            QVERIFY(!Deselect->isEnabled()); // nothing marked
            Main->pmSelect->findChild<QAction *>(QStringLiteral("pmiSelectAll"))->trigger();
            QCOMPARE(View.Selection().size(), View.Fonts().Count());
        }
        QApplication::activePopupWidget()->hide();
    }

    // What the clipboard gets, and the message saying so.
    void copyNames_data() {
        QTest::addColumn<QStringList>("Marked"); // in marking order; none: the current row
        QTest::addColumn<QString>("Current");
        QTest::addColumn<bool>("FileNames");
        QTest::addColumn<QString>("Copied");
        QTest::newRow("three marked, in marking order")
            << QStringList{"Delta Sans Wide", "Alpha Sans", "Charlie Mono"} << "Alpha Sans" << false
            << "Delta Sans Wide\r\nAlpha Sans\r\nCharlie Mono";
        QTest::newRow("none marked: the current font, no line end")
            << QStringList{} << "Bravo SERIF Bold" << false << "Bravo SERIF Bold";
        QTest::newRow("file names without folders")
            << QStringList{"Charlie Mono", "Bravo SERIF Bold"} << "Alpha Sans" << true
            << "charlie.ttf\r\nbravo.ttf";
        QTest::newRow("a Type 1 font copies its .pfm") << QStringList{} << "" << true << "echo.pfm";
    }

    void copyNames() {
        QFETCH(QStringList, Marked);
        QFETCH(QString, Current);
        QFETCH(bool, FileNames);
        QFETCH(QString, Copied);
        auto Main = OpenWindow();
        QVERIFY(Main);
        TOVFontListView &View = *Main->FontListView;
        // The Type 1 row is the one whose file is the .pfm.
        int Row = RowOf(*Main, Current);
        for (int i = 0; Current.isEmpty() && i < View.Fonts().Count(); ++i)
            if (View.Fonts()[i]->FileName().endsWith(u".pfm"))
                Row = i;
        View.SetItemIndex(Row);
        for (const QString &Name : Marked)
            View.Select(RowOf(*Main, Name), true, true);
        QString Told;
        const TWindowAnswer<QMessageBox> Ok([&](QMessageBox &Box) {
            Told = Box.text();
            Box.accept();
        });
        (FileNames ? Main->acCopyFileName : Main->acCopyFontName)->trigger();
        QVERIFY(Ok.Answered());
        QCOMPARE(Told, LangStr(LK_OVSTR_MSG_COPYTOCLIPBOARD));
        QCOMPARE(QGuiApplication::clipboard()->text(), Copied);
    }

    void copyWithNothingListedDoesNothing() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        QVERIFY(Shows(*Main, [&] {
            Main->pLibrary->SetFocusedItem(Main->pLibrary->GetSections(0)->Items().Items(0));
        }));
        QCOMPARE(Main->FontListView->Fonts().Count(), 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Main->acCopyFontName->trigger(); // no message box: the test would hang in it
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // Find asks nothing with an empty list.
        Main->acFind->trigger();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A double click on a row opens its file in the desktop's handler.
    void doubleClickOpensTheFile() {
        auto Main = OpenWindow();
        QVERIFY(Main);
        TUrlCatcher Catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &Catcher, "Open");
        TOVFontListView &View = *Main->FontListView;
        const QPoint Second(100, View.ItemHeight() + View.ItemHeight() / 2);
        QTest::mouseDClick(&View, Qt::LeftButton, {}, Second);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(Catcher.Urls, QList<QUrl>{QUrl::fromLocalFile(View.Fonts()[1]->FileName())});
    }

    // Hostile sample texts: the list keeps drawing, the box keeps no half of a surrogate
    // pair, and what is saved reads back as it was.
    void hostileSampleTexts_data() {
        QTest::addColumn<QString>("Pasted");
        QTest::addColumn<QString>("Kept");
        QTest::newRow("255 units of mixed scripts") << MixedScripts(255) << MixedScripts(255);
        // The 255th unit would be the first half of an emoji: the whole emoji goes.
        QTest::newRow("an emoji across the limit")
            << QString(254, u'x') + QStringLiteral("😀") << QString(254, u'x');
        QTest::newRow("longer than the box holds") << MixedScripts(400) << MixedScripts(255);
        QTest::newRow("empty") << ""
                               << "";
    }

    void hostileSampleTexts() {
        QFETCH(QString, Pasted);
        QFETCH(QString, Kept);
        auto Main = OpenWindow();
        QVERIFY(Main);
        const QStringList Before = OFSetting->Samples;
        Main->mSampleText->clear();
        Main->mSampleText->insertPlainText(Pasted);
        QCOMPARE(Main->mSampleText->toPlainText(), Kept);
        QCOMPARE(Main->FontListView->Text(), Kept);
        QVERIFY(!Main->FontListView->RenderClient().isNull());
        LeaveBox(Main->mSampleText);
        const TOrvelFontSetting Saved = CloseAndReload(Main);
        QString Entry = Kept;
        if (Entry.endsWith(u'\n'))
            Entry.chop(1);
        if (Entry.isEmpty()) {
            QCOMPARE(Saved.Samples, Before);
        } else {
            QCOMPARE(Saved.Samples.value(0), Entry);
            QCOMPARE(Saved.LastTextIndex, 0);
        }
        QCOMPARE(Saved.FontSize, 16); // the file read back whole
        QCOMPARE(Saved.LastShowing, QStringLiteral("group"));
    }
};

QTEST_MAIN(TestMainWindowDisplay)
#include "tst_mainwindow_display.moc"
