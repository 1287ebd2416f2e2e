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
#include "support/urlcatcher.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/ovmenustyle.h"
#include "ui/ovsamplemenustyle.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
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
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Box, &out);
}

// A turn of the mouse wheel over the middle of Widget (a notch is 120).
void TurnWheel(QWidget *Widget, int Delta, Qt::KeyboardModifiers Held) {
    const QPoint at = Widget->rect().center();
    QWheelEvent wheel(at, Widget->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Held,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget, &wheel);
}

QRgb Rgb(const QColor &C) {
    return C.rgb() & 0xffffff;
}

// How many pixels of Area have exactly Colour.
int Count(const QImage &Image, const QRect &Area, const QColor &Colour) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += (Image.pixel(x, y) & 0xffffff) == Rgb(Colour);
    return n;
}

// A menu of the window popped up, with Active highlighted, as drawn; text without
// smoothing, so that glyph pixels have the pen's own colour.
QImage Shot(QMenu &Menu, QAction *Active = nullptr) {
    QFont font = Menu.font();
    font.setStyleStrategy(QFont::NoAntialias);
    Menu.setFont(font);
    Menu.popup(QPoint(20, 20));
    if (!QTest::qWaitForWindowExposed(&Menu))
        return {};
    Menu.setActiveAction(Active);
    return Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A text of about Length UTF-16 units in Hangul, Arabic, emoji (two units each) and Latin
// letters with combining marks, with a line break; never half of an emoji at its end.
QString MixedScripts(int Length) {
    const QString piece = QStringLiteral("한글 نص عربي 😀👍🏽 e\u0301 a\u0308\n");
    QString text;
    while (text.size() < Length)
        text += piece;
    text.truncate(Length);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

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
        auto main = std::make_unique<TfMain>(FProgram);
        FDataFolder = main->DataFolder;
        main->pLibrary->SetChangeDelay(0);
        if (!Shows(*main, [&] { main->show(); }))
            return {};
        const TOVTreePanelItem *shown = main->pLibrary->FocusedItem();
        if ((!shown || shown->Caption() != QLatin1String("Fixtures")) && !ShowFixtures(*main))
            return {};
        if (!Activate(*main))
            return {};
        return main;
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
        TOVTreePanelItems &items = Main.pLibrary->GetSections(0)->Items();
        TOVTreePanelItem *group = items.Items(items.IndexOfCaption(QStringLiteral("Fixtures")));
        return Shows(Main, [&] { Main.pLibrary->SetFocusedItem(group); });
    }

    [[nodiscard]] bool Shows(TfMain &Main, const std::function<void()> &Trigger) {
        QSignalSpy shown(&Main, &TfMain::LibraryItemShown);
        Trigger();
        return QTest::qWaitFor([&] { return !shown.isEmpty() && !Main.Fill().Busy(); }, 20000);
    }

    QStringList Rows(const TfMain &Main) const {
        QStringList names;
        for (int i = 0; i < Main.FontListView->Fonts().Count(); ++i)
            names << Main.FontListView->Fonts()[i]->GetName();
        return names;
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
        TOrvelFontSetting saved;
        saved.Load(FDataFolder + QStringLiteral("/orvelfont.ini"));
        return saved;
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
        int padding = 4;
        for (const QString &name : FNames) {
            TSfntBuilder font = TSfntBuilder::Simple(name);
            font.Outlines = TTestOutlines{};
            QByteArray bytes = font.Build();
            bytes += QByteArray(4096 * padding--, '\0');
            FSandbox->Write(QStringLiteral("fixtures/") + name.section(u' ', 0, 0).toLower() +
                                QStringLiteral(".ttf"),
                            bytes);
        }
        TPfmFields pfm;
        pfm.FaceName = "Echo Type";
        FSandbox->Write(QStringLiteral("fixtures/echo.pfm"), BuildPfm(pfm));
        FSandbox->Write(QStringLiteral("fixtures/echo.pfb"), BuildPfb("EchoType"));
    }

    void cleanup() {
        QDir(FProgram + QStringLiteral("/userdata")).removeRecursively();
        QGuiApplication::clipboard()->clear();
    }

    void fixturesAreListed() {
        auto main = OpenWindow();
        QVERIFY(main);
        QCOMPARE(Rows(*main).size(), 5); // with the Type 1 pair
        QCOMPARE(Rows(*main).mid(0, 4), FNames);
    }

    // Each row types Typed into the box over the history Before and leaves the box.
    void historyRules_data() {
        QTest::addColumn<QStringList>("Before");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QStringList>("After");
        QTest::addColumn<int>("LastTextIndex");
        const QStringList eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
        QTest::newRow("new text goes first")
            << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"} << 0;
        QTest::newRow("known text in other case is chosen, not added")
            << QStringList{"a", "Bee", "c"} << "BEE" << QStringList{"a", "Bee", "c"} << 1;
        QTest::newRow("ninth text drops the fifth, the three oldest stay")
            << eight << "new" << QStringList{"new", "1", "2", "3", "4", "6", "7", "8"} << 0;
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
        auto main = OpenWindow();
        QVERIFY(main);
        OFSetting->Samples = Before;
        OFSetting->LastTextIndex = 1;
        main->ShowSampleItems();
        main->mSampleText->setPlainText(Typed);
        QCOMPARE(main->FontListView->Text(), Typed); // at once, not when leaving
        LeaveBox(main->mSampleText);
        QCOMPARE(OFSetting->Samples, After);
        QCOMPARE(OFSetting->LastTextIndex, LastTextIndex);
        int shown = 0;
        for (QAction *item : main->SampleItems)
            shown += item->isVisible();
        QCOMPARE(shown, std::min(int(After.size()), 8));
        const TOrvelFontSetting saved = CloseAndReload(main);
        QCOMPARE(saved.Samples, After);
        QCOMPARE(saved.LastTextIndex, LastTextIndex);
    }

    // A hand-edited history entry longer than the box lets one type is shown whole when
    // chosen, and so found in the history again rather than added cut; typing makes it
    // no longer, and a short entry chosen after it brings the box's own limit back.
    void longHistoryEntryShownWhole() {
        auto main = OpenWindow();
        QVERIFY(main);
        const QString entry = QString(300, u'L') + u'\n' + QString(100, u'M');
        OFSetting->Samples = {QStringLiteral("short"), entry};
        main->ShowSampleItems();
        main->SampleItems[1]->trigger();
        QCOMPARE(main->mSampleText->toPlainText(), entry);
        QCOMPARE(main->FontListView->Text(), entry);
        main->mSampleText->moveCursor(QTextCursor::End);
        main->mSampleText->insertPlainText(QStringLiteral("x"));
        QCOMPARE(main->mSampleText->toPlainText(), entry);
        LeaveBox(main->mSampleText);
        QCOMPARE(OFSetting->Samples, QStringList({QStringLiteral("short"), entry}));
        QCOMPARE(OFSetting->LastTextIndex, 1);

        main->SampleItems[0]->trigger();
        main->mSampleText->moveCursor(QTextCursor::End);
        main->mSampleText->insertPlainText(QString(400, u'y'));
        QCOMPARE(main->mSampleText->toPlainText().size(), OVMaxSampleLength);
    }

    // The text shown last comes back at the next start even when its box was never left.
    void sampleTypedBeforeCloseIsKept() {
        {
            auto main = OpenWindow();
            QVERIFY(main);
            main->mSampleText->setPlainText(QStringLiteral("kept\nat close"));
            QVERIFY(main->close());
        }
        auto main = OpenWindow();
        QVERIFY(main);
        QCOMPARE(main->mSampleText->toPlainText(), QStringLiteral("kept\nat close"));
        QCOMPARE(main->FontListView->Text(), QStringLiteral("kept\nat close"));
    }

    void historyMenu() {
        auto main = OpenWindow();
        QVERIFY(main);
        OFSetting->Samples = {"first", "two\nlines", "third"};
        main->ShowSampleItems();
        // Alt+Down in the box opens it at the frame's bottom-left corner.
        main->mSampleText->setFocus();
        QTest::keyClick(main->mSampleText, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), main->pmSamples);
        QMenu &menu = *main->pmSamples;
        QCOMPARE(menu.pos(),
                 main->pSampleText->mapToGlobal(QPoint(0, main->pSampleText->height())));
        QVERIFY(!main->mClearHistory->isEnabled()); // three entries
        QVERIFY(menu.width() >= main->mSampleText->width());
        // An entry is as tall as its lines.
        const int line = menu.fontMetrics().height();
        QCOMPARE(menu.actionGeometry(main->SampleItems[0]).height(),
                 line + TOVSampleMenuStyle::EntryExtraHeight);
        QCOMPARE(menu.actionGeometry(main->SampleItems[1]).height(),
                 2 * line + TOVSampleMenuStyle::EntryExtraHeight);

        // Drawn: white entries, black text, a light line under all but the last; the
        // highlighted entry grey but for its last four pixel rows; the disabled command grey.
        menu.setActiveAction(main->SampleItems[1]);
        const QImage image = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect first = menu.actionGeometry(main->SampleItems[0]);
        const QRect second = menu.actionGeometry(main->SampleItems[1]);
        const QRect third = menu.actionGeometry(main->SampleItems[2]);
        const QRect clear = menu.actionGeometry(main->mClearHistory);
        QVERIFY(Count(image, first, Qt::white) > first.width() * first.height() / 2);
        QVERIFY(Count(image, first, Qt::black) > 0);
        const int parting = first.top() + first.height() - TOVSampleMenuStyle::PartingLineGap;
        QCOMPARE(Count(image, QRect(first.left(), parting, first.width(), 1), QColor(0xE0E0E0)),
                 first.width());
        const int below = third.top() + third.height() - TOVSampleMenuStyle::PartingLineGap;
        QCOMPARE(Count(image, QRect(third.left(), below, third.width(), 1), QColor(0xE0E0E0)), 0);
        const QColor grey(128, 128, 128);
        QCOMPARE(image.pixelColor(second.right() - 1, second.top()), grey);
        QCOMPARE(image.pixelColor(second.right() - 1, second.bottom() - 4), grey);
        QCOMPARE(image.pixelColor(second.right() - 1, second.bottom() - 3), QColor(Qt::white));
        QVERIFY(Count(image, second, Qt::white) > 0); // its text
        QVERIFY(Count(image, clear, QColor(0x808080)) > 0);
        QCOMPARE(Count(image, clear, Qt::black), 0);
        menu.hide();

        // Choosing an entry puts it in the box, its lines as lines.
        main->SampleItems[1]->trigger();
        QCOMPARE(main->mSampleText->toPlainText(), QStringLiteral("two\nlines"));
        QCOMPARE(main->mSampleText->document()->blockCount(), 2);
        QCOMPARE(OFSetting->LastTextIndex, 1);
        QCOMPARE(main->FontListView->LineCount(), 2);
    }

    void clearHistoryKeepsTheThreeOldest() {
        auto main = OpenWindow();
        QVERIFY(main);
        OFSetting->Samples = {"1", "2", "3", "4", "5", "6", "7", "8"};
        main->ShowSampleItems();
        main->ChooseSample(0);
        main->ShowSampleHistory();
        QTRY_COMPARE(QApplication::activePopupWidget(), main->pmSamples);
        QVERIFY(main->mClearHistory->isEnabled());
        main->pmSamples->hide();
        main->mClearHistory->trigger();
        QCOMPARE(OFSetting->Samples, (QStringList{"6", "7", "8"}));
        QCOMPARE(main->SampleItems[2]->isVisible(), true);
        QCOMPARE(main->SampleItems[3]->isVisible(), false);
        const TOrvelFontSetting saved = CloseAndReload(main);
        // The text shown ("1", gone from the history) is kept anew at close.
        QCOMPARE(saved.Samples, (QStringList{"1", "6", "7", "8"}));
        QCOMPARE(saved.LastTextIndex, 0);
    }

    void sampleBoxKeys() {
        auto main = OpenWindow();
        QVERIFY(main);
        // Alt+D focuses the box and selects its text, also with the Donation title
        // enabled (its access key would make Alt+D answer nobody).
        main->tbDonation->setEnabled(true);
        QVERIFY(!main->tbDonation->text().contains(u'&'));
        QTest::keyClick(main.get(), Qt::Key_D, Qt::AltModifier);
        QCOMPARE(main->focusWidget(), main->mSampleText);
        QCOMPARE(main->mSampleText->textCursor().selectedText(),
                 main->mSampleText->toPlainText().replace(u'\n', QChar::ParagraphSeparator));
        QTest::keyClick(main->mSampleText, Qt::Key_Escape);
        QCOMPARE(main->focusWidget(), main->FontListView);
        // Ctrl+E: the search box; F8: the size box.
        QTest::keyClick(main.get(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(main->focusWidget(), main->eSearch);
        QTest::keyClick(main.get(), Qt::Key_F8);
        QCOMPARE(main->focusWidget(), main->cbFontSize);
        QCOMPARE(main->cbFontSize->lineEdit()->selectedText(), QStringLiteral("16"));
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
        auto main = OpenWindow();
        QVERIFY(main);
        main->FontListView->SetFontSize(Start);
        main->FontListView->setFocus();
        if (Input.startsWith(u"Ctrl+")) {
            QTest::keyClick(main.get(), Input.endsWith(u"Up") ? Qt::Key_Up : Qt::Key_Down,
                            Qt::ControlModifier);
        } else if (Input.startsWith(u"wheel")) {
            TurnWheel(main->FontListView, Input.mid(5).toInt(), Qt::ControlModifier);
        } else {
            QLineEdit *box = main->cbFontSize->lineEdit();
            main->cbFontSize->setFocus();
            box->selectAll();
            QTest::keyClicks(box, Input.mid(5));
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(main->FontListView->FontSize(), Size);
        QTRY_COMPARE(main->cbFontSize->currentText(), QString::number(Size));
        QVERIFY(!main->FontListView->RenderClient().isNull());
        QCOMPARE(CloseAndReload(main).FontSize, Size);
    }

    // The size box as the keyboard meets it (F8 gives it the keys): a typed size is taken
    // once typing pauses, Enter gives the keyboard back to the list, whose Down then moves
    // to the next row instead of changing the size.
    void sizeBoxAsTyped() {
        auto main = OpenWindow();
        QVERIFY(main);
        QApplication::setActiveWindow(main.get());
        main->FontListView->setFocus();
        main->FontListView->SetItemIndex(0);
        QTest::keyClick(main.get(), Qt::Key_F8);
        QWidget *box = QApplication::focusWidget();
        QVERIFY(box == main->cbFontSize || box == main->cbFontSize->lineEdit());
        QTest::keyClicks(box, QStringLiteral("30"));
        QTRY_COMPARE(main->FontListView->FontSize(), 30);
        QCOMPARE(QApplication::focusWidget(), box); // still typing
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), main->FontListView);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(main->FontListView->ItemIndex(), 1);
        QCOMPARE(main->FontListView->FontSize(), 30);
        QCOMPARE(main->cbFontSize->currentText(), QStringLiteral("30"));
    }

    // A plain wheel still scrolls the list and leaves the size alone.
    void wheelWithoutCtrlScrolls() {
        auto main = OpenWindow();
        QVERIFY(main);
        main->resize(main->width(), 420); // fewer rows than fonts: the list scrolls
        QTRY_VERIFY(main->FontListView->ScrollBar()->isVisible());
        TurnWheel(main->FontListView, -120, Qt::NoModifier);
        QCOMPARE(main->FontListView->TopIndex(), 1);
        QCOMPARE(main->FontListView->FontSize(), 16);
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
        auto main = OpenWindow();
        QVERIFY(main);
        auto *command = main->findChild<QAction *>(Action);
        auto *pressed = main->findChild<TOVPngButton *>(Button);
        const auto on = [&] {
            return Member ? main->FontListView->FontStyle().testFlag(TFontStyle(Member))
                          : main->FontListView->AntiAlias();
        };
        for (const bool expected : {true, false}) {
            QTest::keyClick(main.get(), Qt::Key(Key), Qt::ControlModifier);
            QCOMPARE(on(), expected);
            QCOMPARE(pressed->Checked(), expected);
            main->pmView->popup(QPoint(10, 10)); // the menu reads the list when it opens
            QCOMPARE(command->isChecked(), expected);
            main->pmView->hide();
        }
        pressed->Click(); // the tool button runs the same command
        QVERIFY(on());
        const TOrvelFontSetting saved = CloseAndReload(main);
        QCOMPARE(saved.FontStyle, TFontStyles::fromInt(SavedStyle));
        QCOMPARE(saved.AntiAlias, SavedAntiAlias);
    }

    // The swatches, the colour dialog (from the keys and a click on a swatch), default
    // colours and exchange, each followed by the swatches and saved at close.
    void colourCommands() {
        auto main = OpenWindow();
        QVERIFY(main);
        TOVFontListView &view = *main->FontListView;
        const auto answer = [](const QColor &Colour) {
            return [Colour](QColorDialog &Dialog) {
                Dialog.setCurrentColor(Colour);
                Dialog.accept();
            };
        };
        {
            const TWindowAnswer<QColorDialog> pick(answer(QColor(0x12, 0x34, 0x56)));
            QTest::keyClick(main.get(), Qt::Key_F6);
            QVERIFY(pick.Answered());
            QVERIFY(Activate(*main));
        }
        QCOMPARE(view.FontColor(), QColor(0x12, 0x34, 0x56));
        QVERIFY(main->sFontColor->styleSheet().contains(u"#123456"));
        {
            const TWindowAnswer<QColorDialog> pick(answer(QColor(0xFE, 0xDC, 0xBA)));
            QTest::mouseClick(main->sBackColor, Qt::LeftButton);
            QVERIFY(pick.Answered());
            QVERIFY(Activate(*main));
        }
        QCOMPARE(view.BackColor(), QColor(0xFE, 0xDC, 0xBA));
        {
            // Cancelled: nothing changes. The dialog opens preset with the colour.
            QColor preset;
            const TWindowAnswer<QColorDialog> cancel([&](QColorDialog &Dialog) {
                preset = Dialog.currentColor();
                Dialog.reject();
            });
            QTest::keyClick(main.get(), Qt::Key_F7);
            QVERIFY(cancel.Answered());
            QCOMPARE(preset, QColor(0xFE, 0xDC, 0xBA));
        }
        QCOMPARE(view.BackColor(), QColor(0xFE, 0xDC, 0xBA));
        QTest::mouseClick(main->iExcColor, Qt::LeftButton);
        QCOMPARE(view.FontColor(), QColor(0xFE, 0xDC, 0xBA));
        QCOMPARE(view.BackColor(), QColor(0x12, 0x34, 0x56));
        QVERIFY(main->sBackColor->styleSheet().contains(u"#123456"));
        TOrvelFontSetting saved = CloseAndReload(main);
        QCOMPARE(saved.FontColor, 0xBADCFE); // 0x00BBGGRR
        QCOMPARE(saved.BackColor, 0x563412);

        main = OpenWindow();
        QVERIFY(main);
        QTest::mouseClick(main->iDefColor, Qt::LeftButton);
        QCOMPARE(main->FontListView->FontColor(), QColor(Qt::black));
        QCOMPARE(main->FontListView->BackColor(), QColor(Qt::white));
        QVERIFY(main->sFontColor->styleSheet().contains(u"#000000"));
        saved = CloseAndReload(main);
        QCOMPARE(saved.FontColor, 0);
        QCOMPARE(saved.BackColor, 0xFFFFFF);
    }

    // The title options: the list's option and the setting at once; "Show Full Path" only
    // while file names are shown.
    void titleOptions() {
        auto main = OpenWindow();
        QVERIFY(main);
        TOVFontListView &view = *main->FontListView;
        main->UpdateViewMenu();
        QVERIFY(!main->miShowFullPath->isEnabled());
        main->miShowFileName->trigger();
        QVERIFY(view.ShowFileName());
        QCOMPARE(OFSetting->ShowFileName, 1);
        QVERIFY(main->miShowFullPath->isEnabled());
        main->miShowFullPath->trigger();
        QVERIFY(view.ShowFullPath());
        main->miShowEngName->trigger();
        QVERIFY(view.ShowEngName());
        main->UpdateViewMenu();
        QVERIFY(main->miShowFileName->isChecked() && main->miShowFullPath->isChecked() &&
                main->miShowEngName->isChecked());
        main->miShowFileName->trigger();
        QVERIFY(!view.ShowFileName());
        QVERIFY(!main->miShowFullPath->isEnabled());
        TOrvelFontSetting saved = CloseAndReload(main);
        QCOMPARE(saved.ShowFileName, 0);
        QCOMPARE(saved.ShowFullPath, 1);
        QCOMPARE(saved.ShowEngName, 1);
        main = OpenWindow();
        QVERIFY(main);
        QVERIFY(main->FontListView->ShowFullPath() && main->FontListView->ShowEngName());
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
        auto main = OpenWindow();
        QVERIFY(main);
        auto *command = main->findChild<QAction *>(Action);
        // Start from another order, so that the command has something to change.
        main->FontListView->Fonts().SetSortType(Sort == int(TOVFontSortType::fstSize)
                                                    ? TOVFontSortType::fstName
                                                    : TOVFontSortType::fstSize);
        if (Key)
            QTest::keyClick(main.get(), Qt::Key(Key), Qt::ControlModifier | Qt::AltModifier);
        else
            command->trigger();
        QCOMPARE(int(main->FontListView->Fonts().SortType()), Sort);
        TOVFontList expected;
        expected.SetSortType(TOVFontSortType(Sort));
        expected.AddFonts(main->FontListView->Fonts());
        QStringList order;
        for (int i = 0; i < expected.Count(); ++i)
            order << expected[i]->GetName();
        QCOMPARE(Rows(*main), order);
        main->UpdateViewMenu();
        QVERIFY(command->isChecked());
        // Ctrl+Alt+S is the system font folder's, not a sort.
        const TUrlCatcher folders({QStringLiteral("file")});
        QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(int(main->FontListView->Fonts().SortType()), Sort);
        QCOMPARE(folders.Opened.size(), 1);
    }

    // The menus of the window in the program's look: the highlight, a key text drawn from
    // "\t" at the right, a disabled item.
    void menusDrawnInTheProgramsLook() {
        auto main = OpenWindow();
        QVERIFY(main);
        // Every pop-up menu of the window, the ones built as it runs included.
        for (const QMenu *menu : main->findChildren<QMenu *>())
            QVERIFY2(qobject_cast<TOVMenuStyle *>(menu->style()), qPrintable(menu->objectName()));
        QMenu &edit = *main->pmEdit;
        main->FontListView->ClearSelection(); // Previous and Next Selected disabled
        QImage image = Shot(edit, main->acSelect);
        QVERIFY(!image.isNull());
        const QRect select = edit.actionGeometry(main->acSelect);
        const QRect right(select.center().x(), select.top(), select.width() / 2, select.height());
        const QRect left(select.left(), select.top(), select.width() / 2, select.height());
        QVERIFY(Count(image, select, QColor(100, 100, 100)) > select.width() * select.height() / 2);
        QVERIFY(Count(image, right, Qt::white) > 0); // "Spacebar", highlighted
        QVERIFY(Count(image, left, Qt::white) > 0);  // "Select"
        const QRect previous = edit.actionGeometry(main->acPrevSelected);
        QVERIFY(!main->acPrevSelected->isEnabled());
        QVERIFY(Count(image, previous, QColor(200, 200, 200)) > 0);
        QCOMPARE(Count(image, previous, QColor(30, 30, 30)), 0);
        // Not highlighted, the key text is grey 100 at the right, the caption dark at the left.
        edit.setActiveAction(main->acFind);
        image = edit.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(Count(image, right, QColor(100, 100, 100)) > 0);
        QCOMPARE(Count(image, right, QColor(30, 30, 30)), 0);
        QVERIFY(Count(image, left, QColor(30, 30, 30)) > 0);
        const QRect find = edit.actionGeometry(main->acFind); // its key, Ctrl+F, highlighted
        QVERIFY(Count(image, QRect(find.center().x(), find.top(), find.width() / 2, find.height()),
                      Qt::white) > 0);
        edit.hide();
        // The tick of a checked style, the radio mark of the sort order, in the item's
        // text colour at its left.
        const auto markArea = [](const QRect &Item) {
            return QRect(Item.left(), Item.top(), TOVMenuStyle::CheckAreaWidth + 2, Item.height());
        };
        main->FontListView->SetFontStyle(TFontStyle::fsBold);
        QMenu &view = *main->pmView;
        image = Shot(view);
        QVERIFY(Count(image, markArea(view.actionGeometry(main->acBold)), QColor(30, 30, 30)) > 0);
        QCOMPARE(Count(image, markArea(view.actionGeometry(main->acItalic)), QColor(30, 30, 30)),
                 0);
        view.hide();
        QMenu &sort = *main->miSortBy;
        image = Shot(sort);
        const QRect name = sort.actionGeometry(main->acSortByName);
        const QRect size = sort.actionGeometry(main->acSortBySize);
        QVERIFY(Count(image, markArea(name), QColor(30, 30, 30)) > 0);
        QCOMPARE(Count(image, markArea(size), QColor(30, 30, 30)), 0);
        sort.hide();
    }

    void findWraps() {
        auto main = OpenWindow();
        QVERIFY(main);
        TOVFontListView &view = *main->FontListView;
        QVERIFY(!main->acFindNext->isEnabled()); // no find text yet
        view.SetItemIndex(0);
        {
            // Lower case finds upper case in the middle of a name; the current row (Alpha
            // Sans) is passed over.
            const TWindowAnswer<TfGetText> type([](TfGetText &Dialog) {
                Dialog.eText->setText(QStringLiteral("sans"));
                Dialog.btnOK->click();
            });
            QTest::keyClick(main.get(), Qt::Key_F, Qt::ControlModifier);
            QVERIFY(type.Answered());
            QVERIFY(Activate(*main));
        }
        QCOMPARE(main->FindText, QStringLiteral("sans"));
        QCOMPARE(view.ItemIndex(), RowOf(*main, "Delta Sans Wide"));
        QTest::keyClick(main.get(), Qt::Key_F3); // after the last match: back to the first
        QCOMPARE(view.ItemIndex(), RowOf(*main, "Alpha Sans"));
        main->FindText = QStringLiteral("serif");
        QTest::keyClick(main.get(), Qt::Key_F3);
        QCOMPARE(view.ItemIndex(), RowOf(*main, "Bravo SERIF Bold"));
        // Only the current font matches: told, and the row stays.
        QTest::keyClick(main.get(), Qt::Key_F3);
        QCOMPARE(view.ItemIndex(), RowOf(*main, "Bravo SERIF Bold"));
        QVERIFY(fMessage && fMessage->isVisible());
        QCOMPARE(fMessage->Text(), LangStr(LK_OVSTR_MSG_FIND_FAILED));
        {
            // The dialog offers the last find text; an empty answer finds nothing.
            QString offered;
            const TWindowAnswer<TfGetText> empty([&](TfGetText &Dialog) {
                offered = Dialog.eText->text();
                Dialog.eText->clear();
                Dialog.btnOK->click();
            });
            main->acFind->trigger();
            QVERIFY(empty.Answered());
            QCOMPARE(offered, QStringLiteral("serif"));
        }
        QCOMPARE(main->FindText, QStringLiteral("serif"));
        main->UpdateEditMenu();
        QVERIFY(main->acFindNext->isEnabled());
    }

    void marks() {
        auto main = OpenWindow();
        QVERIFY(main);
        TOVFontListView &view = *main->FontListView;
        view.setFocus();
        view.SetItemIndex(1);
        main->acSelect->trigger();
        QVERIFY(view.Fonts()[1]->Selected());
        main->acSelect->trigger();
        QVERIFY(!view.Fonts()[1]->Selected());
        // Alt+Down to the one marked row below; with none further, nothing.
        view.Select(3, true, true);
        QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(view.ItemIndex(), 3);
        QTest::keyClick(&view, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(view.ItemIndex(), 3);
        view.Select(0, true, true);
        QTest::keyClick(&view, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(view.ItemIndex(), 0);
        // Previous and Next Selected are offered with more than one mark.
        main->UpdateEditMenu();
        QVERIFY(main->acPrevSelected->isEnabled() && main->acNextSelected->isEnabled());
        QTest::keyClick(main.get(), Qt::Key_U, Qt::ControlModifier);
        QVERIFY(view.Selection().isEmpty());
        main->UpdateEditMenu();
        QVERIFY(!main->acNextSelected->isEnabled());
        QTest::keyClick(main.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.Selection().size(), view.Fonts().Count());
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
        auto main = OpenWindow();
        QVERIFY(main);
        TOVFontListView &view = *main->FontListView;
        const QPoint at(X, view.ItemHeight() / 2);
        QContextMenuEvent event(Keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                at, view.mapToGlobal(at));
        QApplication::sendEvent(&view, &event);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), Menu);
        if (Menu == QLatin1String("pmSelect")) {
            auto *deselect = main->pmSelect->findChild<QAction *>(QStringLiteral("pmiDeselectAll"));
            QVERIFY(!deselect->isEnabled()); // nothing marked
            main->pmSelect->findChild<QAction *>(QStringLiteral("pmiSelectAll"))->trigger();
            QCOMPARE(view.Selection().size(), view.Fonts().Count());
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
        auto main = OpenWindow();
        QVERIFY(main);
        TOVFontListView &view = *main->FontListView;
        // The Type 1 row is the one whose file is the .pfm.
        int row = RowOf(*main, Current);
        for (int i = 0; Current.isEmpty() && i < view.Fonts().Count(); ++i)
            if (view.Fonts()[i]->FileName().endsWith(u".pfm"))
                row = i;
        view.SetItemIndex(row);
        for (const QString &name : Marked)
            view.Select(RowOf(*main, name), true, true);
        QString told;
        const TWindowAnswer<QMessageBox> ok([&](QMessageBox &Box) {
            told = Box.text();
            Box.accept();
        });
        (FileNames ? main->acCopyFileName : main->acCopyFontName)->trigger();
        QVERIFY(ok.Answered());
        QCOMPARE(told, LangStr(LK_OVSTR_MSG_COPYTOCLIPBOARD));
        QCOMPARE(QGuiApplication::clipboard()->text(), Copied);
    }

    void copyWithNothingListedDoesNothing() {
        auto main = OpenWindow();
        QVERIFY(main);
        QVERIFY(Shows(*main, [&] {
            main->pLibrary->SetFocusedItem(main->pLibrary->GetSections(0)->Items().Items(0));
        }));
        QCOMPARE(main->FontListView->Fonts().Count(), 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        main->acCopyFontName->trigger(); // no message box: the test would hang in it
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // Find asks nothing with an empty list.
        main->acFind->trigger();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A double click on a row opens its file in the desktop's handler.
    void doubleClickOpensTheFile() {
        auto main = OpenWindow();
        QVERIFY(main);
        TUrlCatcher catcher({QStringLiteral("file")});
        TOVFontListView &view = *main->FontListView;
        const QPoint second(100, view.ItemHeight() + view.ItemHeight() / 2);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, second);
        QCOMPARE(catcher.Opened, QList<QUrl>{QUrl::fromLocalFile(view.Fonts()[1]->FileName())});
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
        auto main = OpenWindow();
        QVERIFY(main);
        const QStringList before = OFSetting->Samples;
        main->mSampleText->clear();
        main->mSampleText->insertPlainText(Pasted);
        QCOMPARE(main->mSampleText->toPlainText(), Kept);
        QCOMPARE(main->FontListView->Text(), Kept);
        QVERIFY(!main->FontListView->RenderClient().isNull());
        LeaveBox(main->mSampleText);
        const TOrvelFontSetting saved = CloseAndReload(main);
        QString entry = Kept;
        if (entry.endsWith(u'\n'))
            entry.chop(1);
        if (entry.isEmpty()) {
            QCOMPARE(saved.Samples, before);
        } else {
            QCOMPARE(saved.Samples.value(0), entry);
            QCOMPARE(saved.LastTextIndex, 0);
        }
        QCOMPARE(saved.FontSize, 16); // the file read back whole
        QCOMPARE(saved.LastShowing, QStringLiteral("group"));
    }
};

QTEST_MAIN(TestMainWindowDisplay)
#include "tst_mainwindow_display.moc"
