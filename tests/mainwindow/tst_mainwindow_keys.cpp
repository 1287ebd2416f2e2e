// The main window's keys and its menu bar as a screen reader reads it, on the real window
// under the offscreen platform: no two commands share a key (shortcuts of the actions and of
// the window, the menu titles' access keys and F10, the key texts the menus show, and the
// access keys within each menu), F10 opening the Font menu there, and the menu bar read as a
// menu bar whose titles hold their menus, with names free of padding and access keys in
// either language.

#include "app/formmain.h"
#include "app/ovaccessibility.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "support/testdir.h"
#include "support/windowparts.h"
#include "ui/langmanager.h"
#include "ui/ovmenubar.h"
#include "ui/ovmenustyle.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Who answers a key: a command, and the widget it answers in (null: the whole window).
struct TKeyOwner {
    QString Command;
    const QWidget *Scope = nullptr;
};

QString Portable(const QKeySequence &Key) {
    return Key.toString(QKeySequence::PortableText);
}

// The letter after a single "&", upper case; none without one.
QChar AccessKey(const QString &Caption) {
    for (qsizetype i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != u'&')
            continue;
        if (Caption[i + 1] != u'&')
            return Caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

} // namespace

class TestMainWindowKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<TSandbox> FSandbox;
    QString FProgram;

    std::unique_ptr<TfMain> OpenWindow() {
        auto main = std::make_unique<TfMain>(FProgram);
        QSignalSpy shown(main.get(), &TfMain::LibraryItemShown);
        main->show();
        if (!QTest::qWaitFor([&] { return !shown.isEmpty() && !FillOf(*main).Busy(); }, 20000))
            return {};
        // Keys reach the window's commands only while it has the focus; the progress
        // window of the first fill took it.
        main->activateWindow();
        if (!QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == main->windowHandle(); }))
            return {};
        return main;
    }

    // Every key that reaches a command in the window, with the commands it reaches.
    static QMap<QString, QList<TKeyOwner>> WindowKeys(const TfMain &Main) {
        QMap<QString, QList<TKeyOwner>> keys;
        for (const QAction *action : Main.findChildren<QAction *>()) {
            const QWidget *scope = nullptr;
            if (action->shortcutContext() == Qt::WidgetShortcut)
                for (QObject *holder : action->associatedObjects())
                    if ((scope = qobject_cast<QWidget *>(holder)))
                        break;
            for (const QKeySequence &key : action->shortcuts())
                keys[Portable(key)].append({action->objectName(), scope});
        }
        for (const QShortcut *shortcut : Main.findChildren<QShortcut *>()) {
            const QWidget *scope = shortcut->context() == Qt::WidgetShortcut
                                       ? qobject_cast<QWidget *>(shortcut->parent())
                                       : nullptr;
            for (const QKeySequence &key : shortcut->keys())
                keys[Portable(key)].append({shortcut->objectName(), scope});
        }
        for (const QToolButton *title : Child<TOVMenuBar>(Main, "tbMainMenu")->Titles())
            if (const QKeySequence key = QKeySequence::mnemonic(title->text()); !key.isEmpty())
                keys[Portable(key)].append({title->objectName(), nullptr});
        return keys;
    }

private slots:
    void initTestCase() {
        FSandbox = std::make_unique<TSandbox>();
        FSandbox->Apply();
        FSandbox->Activate();
        FProgram = FSandbox->MakeDir(QStringLiteral("program"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/lang"), FProgram + QStringLiteral("/lang"));
        CopyTree(QStringLiteral(OV_PROGRAM_DIR "/skin"), FProgram + QStringLiteral("/skin"));
        OVInstallAccessibility();
    }

    void cleanup() { QDir(FProgram + QStringLiteral("/userdata")).removeRecursively(); }

    void noTwoCommandsShareAKey_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "english";
        QTest::newRow("Korean") << QString::fromUtf8("한글");
    }
    void noTwoCommandsShareAKey() {
        QFETCH(QString, language);
        auto main = OpenWindow();
        QVERIFY(main);
        // Chosen in View > UI Language, as a user changes it; its notice answered.
        const TWindowAnswer<QMessageBox> told(
            [](QMessageBox &Box) { Box.button(QMessageBox::Ok)->click(); });
        for (QAction *item : Child<QMenu>(*main, "miLanguage")->actions())
            if (item->data().toString() == language)
                item->trigger();
        QVERIFY(told.Answered());
        QStringList clashes;
        const QMap<QString, QList<TKeyOwner>> keys = WindowKeys(*main);
        for (auto it = keys.begin(); it != keys.end(); ++it)
            for (qsizetype i = 0; i < it->size(); ++i)
                for (qsizetype j = i + 1; j < it->size(); ++j) {
                    const TKeyOwner &a = it->at(i);
                    const TKeyOwner &b = it->at(j);
                    if (a.Command != b.Command && (!a.Scope || !b.Scope || a.Scope == b.Scope))
                        clashes << it.key() + u": "_qs + a.Command + u", "_qs + b.Command;
                }
        // A key text a menu shows must not be another command's key.
        for (const QAction *action : main->findChildren<QAction *>()) {
            const QString shown = OVMenuItemTexts(action).Key;
            const QKeySequence key = QKeySequence::fromString(shown, QKeySequence::PortableText);
            if (shown.isEmpty() || key.isEmpty() || key[0].key() == Qt::Key_unknown)
                continue;
            for (const TKeyOwner &owner : keys.value(Portable(key)))
                if (owner.Command != action->objectName() && !owner.Scope)
                    clashes << shown + u" shown by "_qs + action->objectName() +
                                   u", the key of "_qs + owner.Command;
        }
        // Within a menu each access key picks one item.
        for (const QMenu *menu : main->findChildren<QMenu *>()) {
            QHash<QChar, QString> taken;
            for (const QAction *item : menu->actions()) {
                const QChar letter = AccessKey(item->text());
                if (!item->isVisible() || item->isSeparator() || letter.isNull())
                    continue;
                if (taken.contains(letter))
                    clashes << menu->objectName() + u": &"_qs + letter + u" of "_qs +
                                   taken[letter] + u" and "_qs + item->text();
                taken.insert(letter, item->text());
            }
        }
        OFLang->LoadLanguage(u"english"_qs);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u"\n"_qs)));
        QVERIFY(keys.contains(u"F10"_qs)); // the menu bar's own key is counted
    }

    // F10 reaches the menu bar from the list, where the window starts.
    void f10OpensTheFontMenu() {
        auto main = OpenWindow();
        QVERIFY(main);
        ListView(*main)->setFocus();
        QTest::keyClick(ListView(*main), Qt::Key_F10);
        QTRY_VERIFY(Child<QMenu>(*main, "pmFont")->isVisible());
        QTest::keyClick(Child<QMenu>(*main, "pmFont"), Qt::Key_Right);
        QTRY_VERIFY(Child<QMenu>(*main, "pmEdit")->isVisible());
        QVERIFY(!Child<QMenu>(*main, "pmFont")->isVisible());
        QTest::keyClick(Child<QMenu>(*main, "pmEdit"), Qt::Key_Escape);
        QTRY_VERIFY(!Child<QMenu>(*main, "pmEdit")->isVisible());
    }

    void menuBarRead_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("select");
        QTest::newRow("English") << "english"
                                 << QStringList{"Font", "Edit", "View", "Tools", "Help", "Donation"}
                                 << "Select";
        QTest::newRow("Korean") << QString::fromUtf8("한글")
                                << QStringList{QString::fromUtf8("글꼴"),
                                               QString::fromUtf8("편집"),
                                               QString::fromUtf8("보기"),
                                               QString::fromUtf8("도구"),
                                               QString::fromUtf8("도움말"),
                                               QString::fromUtf8("후원")}
                                << QString::fromUtf8("선택");
    }
    void menuBarRead() {
        QFETCH(QString, language);
        QFETCH(QStringList, titles);
        QFETCH(QString, select);
        auto main = OpenWindow();
        QVERIFY(main);
        OFLang->LoadLanguage(language);
        OFLang->TranslateForm(QStringLiteral("formMain"), main.get());
        QAccessibleInterface *bar =
            QAccessible::queryAccessibleInterface(Child<QWidget>(*main, "tbMainMenu"));
        QCOMPARE(bar->role(), QAccessible::MenuBar);
        QStringList names;
        for (int i = 0; i < bar->childCount(); ++i) {
            QCOMPARE(bar->child(i)->role(), QAccessible::MenuItem);
            names << bar->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(names, titles);
        QAccessibleInterface *edit = bar->child(1)->child(0);
        QCOMPARE(edit->object(), Child<QMenu>(*main, "pmEdit"));
        QCOMPARE(edit->text(QAccessible::Name), titles[1]);
        QAccessibleInterface *selectItem = edit->child(0);
        QCOMPARE(selectItem->text(QAccessible::Name), select);
        QCOMPARE(selectItem->text(QAccessible::Accelerator), u"Spacebar"_qs);
        OFLang->LoadLanguage(u"english"_qs);
    }
};

QTEST_MAIN(TestMainWindowKeys)
#include "tst_mainwindow_keys.moc"
