// The menu bar from the keyboard, with real key events offscreen: F10 and Alt alone open the
// first menu with its first usable item lit, Left and Right move between the menus (past a
// title without one, round the ends, into and out of submenus), Escape, Alt and F10 close;
// also after the mouse opened a menu. Each key goes where the platform sends it: to the open
// menu, else to the focused widget.

#include "ui/ovmenubar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A window with a bar of four titles: Font (its first item disabled, a submenu third), Edit,
// Donation (no menu) and Help; and an edit box holding the focus.
class TBarFixture {
public:
    TBarFixture() {
        auto *column = new QVBoxLayout(&Window);
        Bar = new TOVMenuBar(&Window);
        auto *row = new QHBoxLayout(Bar);
        for (const char *caption : {" &Font ", " &Edit ", " Donation ", " &Help "}) {
            auto *title = new QToolButton(Bar);
            title->setText(QString::fromLatin1(caption));
            title->setPopupMode(QToolButton::InstantPopup);
            row->addWidget(title);
            Titles << title;
        }
        Font.addAction(u"Install"_qs)->setEnabled(false);
        Font.addAction(u"Uninstall"_qs);
        Sub = Font.addMenu(u"Copy To"_qs);
        Sub->addAction(u"Browse"_qs);
        Edit.addAction(u"Select"_qs);
        Help.addAction(u"About"_qs);
        Titles[0]->setMenu(&Font);
        Titles[1]->setMenu(&Edit);
        Titles[3]->setMenu(&Help);
        column->addWidget(Bar);
        column->addWidget(Box = new QLineEdit(&Window));
        // A command of the window on Alt and a letter: the shortcut takes the letter's press.
        new QShortcut(QKeySequence(u"Alt+S"_qs), &Window);
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        Box->setFocus();
    }
    ~TBarFixture() { Bar->CloseMenu(); }

    // Where a key goes: the open menu, else the focus.
    QWidget *Target() const {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : Box;
    }
    // "Alt" is Alt pressed and released alone; others one key, its modifiers pressed before
    // it and released after, as QTest does.
    void Press(const QString &Key) {
        if (Key == u"Alt") {
            QTest::keyPress(Target(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(Target(), Qt::Key_Alt, Qt::NoModifier);
        } else {
            const QKeyCombination key = QKeySequence(Key)[0];
            QTest::keyClick(Target(), key.key(), key.keyboardModifiers());
        }
        // A move to another menu opens it from the event loop.
        QCoreApplication::processEvents();
    }
    QString Lit() const {
        const int open = Bar->OpenIndex();
        const QAction *lit = open >= 0 ? Titles[open]->menu()->activeAction() : nullptr;
        return lit ? lit->text() : QString();
    }

    QWidget Window;
    TOVMenuBar *Bar = nullptr;
    QList<QToolButton *> Titles;
    QMenu Font, Edit, Help;
    QMenu *Sub = nullptr;
    QLineEdit *Box = nullptr;
};

} // namespace

class TestMenuBar : public QObject {
    Q_OBJECT

private slots:
    void keys_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("open"); // the title whose menu shows, -1 for none
        QTest::addColumn<QString>("lit");
        QTest::addColumn<bool>("submenu");
        QTest::newRow("F10 opens the first menu, first usable item lit")
            << QStringList{"F10"} << 0 << "Uninstall" << false;
        QTest::newRow("Alt alone opens it too") << QStringList{"Alt"} << 0 << "Uninstall" << false;
        QTest::newRow("Alt with another key opens nothing")
            << QStringList{"Alt+Up"} << -1 << "" << false;
        QTest::newRow("Alt with a command's key opens nothing")
            << QStringList{"Alt+S"} << -1 << "" << false;
        QTest::newRow("Right opens the next menu")
            << QStringList{"F10", "Right"} << 1 << "Select" << false;
        QTest::newRow("Right passes a title without a menu")
            << QStringList{"F10", "Right", "Right"} << 3 << "About" << false;
        QTest::newRow("Right wraps round")
            << QStringList{"F10", "Right", "Right", "Right"} << 0 << "Uninstall" << false;
        QTest::newRow("Left from the first wraps to the last")
            << QStringList{"F10", "Left"} << 3 << "About" << false;
        QTest::newRow("Left goes back")
            << QStringList{"F10", "Right", "Left"} << 0 << "Uninstall" << false;
        QTest::newRow("Right on a submenu's item opens the submenu")
            << QStringList{"F10", "Down", "Right"} << 0 << "Copy To" << true;
        QTest::newRow("Left in the submenu closes only it")
            << QStringList{"F10", "Down", "Right", "Left"} << 0 << "Copy To" << false;
        QTest::newRow("Escape closes") << QStringList{"F10", "Escape"} << -1 << "" << false;
        QTest::newRow("Alt closes") << QStringList{"F10", "Alt"} << -1 << "" << false;
        QTest::newRow("Alt closes a submenu too")
            << QStringList{"F10", "Down", "Right", "Alt"} << -1 << "" << false;
        QTest::newRow("F10 closes") << QStringList{"F10", "F10"} << -1 << "" << false;
    }
    void keys() {
        QFETCH(QStringList, keys);
        TBarFixture f;
        for (const QString &key : keys)
            f.Press(key);
        QFETCH(int, open);
        QTRY_COMPARE(f.Bar->OpenIndex(), open);
        QFETCH(QString, lit);
        QCOMPARE(f.Lit(), lit);
        QFETCH(bool, submenu);
        QCOMPARE(f.Sub->isVisible(), submenu);
        if (open >= 0)
            QVERIFY(f.Titles[open]->isDown()); // the title looks open
    }

    // The mouse opens a menu through the title (its own event loop runs); Right still moves
    // on, and the title the mouse pressed looks released again.
    void rightAfterMouseOpen() {
        TBarFixture f;
        QTimer::singleShot(0, &f.Window, [&] {
            if (QApplication::activePopupWidget() == &f.Font)
                f.Press(u"Right"_qs);
            f.Font.close(); // should Right have failed, the click returns all the same
        });
        QTest::mouseClick(f.Titles[0], Qt::LeftButton);
        QTRY_COMPARE(f.Bar->OpenIndex(), 1);
        QVERIFY(!f.Titles[0]->isDown());
        QCOMPARE(f.Lit(), u"Select"_qs);
    }

    // Keys of another window open nothing.
    void otherWindowIgnored() {
        TBarFixture f;
        QLineEdit other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_F10);
        QTest::keyPress(&other, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(&other, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(f.Bar->OpenIndex(), -1);
    }
};

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
