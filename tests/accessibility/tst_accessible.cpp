// What a screen reader learns of the program's own controls, through Qt's accessibility
// interfaces as the program installs them: names without access keys and key texts, roles,
// states and actions of picture, tool and tag buttons, menus and the menu bar, the scroll
// bar's value, the preview list's rows and the library pane's items, the about window's
// texts; and the notices the list and the pane send as their rows change (caught with an
// update handler, so no bus is needed: the real bus has a suite of its own).

#include "app/library/ovtreepanel.h"
#include "app/ovaccessibility.h"
#include "app/tags/ovtagbutton.h"
#include "fontview/ovfontlistview.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "ui/formabout.h"
#include "ui/ovaccessible.h"
#include "ui/ovlabel.h"
#include "ui/ovmenubar.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpngbutton.h"
#include "ui/ovscrollbar.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The notices sent, each as "Type name-of-its-object".
QStringList gEvents;

QString TypeName(QAccessible::Event Type) {
    switch (Type) {
    case QAccessible::Focus:
        return QStringLiteral("Focus");
    case QAccessible::Selection:
        return QStringLiteral("Selection");
    case QAccessible::SelectionRemove:
        return QStringLiteral("SelectionRemove");
    case QAccessible::StateChanged:
        return QStringLiteral("StateChanged");
    case QAccessible::NameChanged:
        return QStringLiteral("NameChanged");
    case QAccessible::ObjectReorder:
        return QStringLiteral("ObjectReorder");
    case QAccessible::ValueChanged:
        return QStringLiteral("ValueChanged");
    default:
        return QString::number(int(Type), 16);
    }
}

void RecordEvent(QAccessibleEvent *Event) {
    QAccessibleInterface *object = Event->accessibleInterface();
    QString line = TypeName(Event->type()) + u' ' +
                   (object ? object->text(QAccessible::Name) : QStringLiteral("?"));
    if (Event->type() == QAccessible::ValueChanged)
        line += u' ' + static_cast<QAccessibleValueChangeEvent *>(Event)->value().toString();
    gEvents << line;
}

QAccessibleInterface *Of(QObject *Object) {
    return QAccessible::queryAccessibleInterface(Object);
}

QString Name(QAccessibleInterface *Interface) {
    return Interface ? Interface->text(QAccessible::Name) : QStringLiteral("(none)");
}

QStringList ChildNames(QAccessibleInterface *Interface) {
    QStringList names;
    for (int i = 0; i < Interface->childCount(); ++i)
        names << Name(Interface->child(i));
    return names;
}

QString KeyOf(QAccessibleInterface *Interface, const QString &Action) {
    QAccessibleActionInterface *actions = Interface->actionInterface();
    return actions ? actions->keyBindingsForAction(Action).join(u';') : QStringLiteral("-");
}

// A preview list of fixture fonts named "Font 000" ... from files "f000.ttf" ..., five and a
// half rows high, whose interface exists (so that it sends its notices).
class TListFixture {
public:
    explicit TListFixture(int Count) {
        View.SetBorderStyle(TFormBorderStyle::bsNone);
        View.SetFontSize(5);
        View.resize(600, 300);
        View.show();
        View.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&View));
        Fill(u"Font"_qs, Count);
        View.resize(600, View.ItemHeight() * 11 / 2);
        List = Of(&View);
        QVERIFY(List);
    }
    void Fill(const QString &Prefix, int Count) {
        View.Fonts().BeginUpdate();
        View.Fonts().Clear();
        for (int i = 0; i < Count; ++i)
            View.Fonts().Add(Dir.Write(
                QStringLiteral("%1%2.ttf").arg(Prefix.left(1).toLower()).arg(i, 3, 10, QChar(u'0')),
                TSfntBuilder::Simple(QStringLiteral("%1 %2").arg(Prefix).arg(i, 3, 10, QChar(u'0')))
                    .Build()));
        View.Fonts().EndUpdate();
    }
    QAccessibleInterface *RowNamed(const QString &Name) const {
        for (int i = 0; i < List->childCount(); ++i)
            if (::Name(List->child(i)) == Name)
                return List->child(i);
        return nullptr;
    }

    TTestDir Dir;
    TOVFontListView View;
    QAccessibleInterface *List = nullptr;
};

using TListAction = std::function<void(TListFixture &)>;

// The library pane: "Installed" (12), "My Fonts" with two folders, and the set
// "Favorites" (0).
class TPaneFixture {
public:
    TPaneFixture() {
        Pane.SetChangeDelay(0);
        Pane.resize(240, 400);
        Pane.AddSection(u"LIBRARY"_qs);
        TOVTreePanelItems &library = Pane.GetSections(0)->Items();
        library.Items(library.Add(u"Installed"_qs))->SetInfo(u"12"_qs);
        const int group = library.Add(u"My Fonts"_qs);
        library.AddChild(group, u"/fonts/a"_qs);
        library.AddChild(group, u"/fonts/b"_qs);
        Pane.AddSection(u"SETS"_qs);
        TOVTreePanelItems &sets = Pane.GetSections(1)->Items();
        sets.Items(sets.Add(u"Favorites"_qs))->SetInfo(u"0"_qs);
        Pane.show();
        Pane.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Pane));
        Tree = Of(&Pane);
        QVERIFY(Tree);
    }
    TOVTreePanelItem *Group() const { return Pane.GetSections(0)->Items().Items(1); }

    TOVTreePanel Pane;
    QAccessibleInterface *Tree = nullptr;
};

// A control to read, with what a press of it counts.
struct TMadeButton {
    QWidget *Button;
    int *Clicks;
};
using TMakeButton = std::function<TMadeButton(QWidget *Parent)>;

} // namespace

Q_DECLARE_METATYPE(TListAction)
Q_DECLARE_METATYPE(TMakeButton)

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        OVInstallAccessibility();
        // Qt sends notices only while a screen reader's bus is there; the handler then
        // takes them instead of the bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        QAccessible::installUpdateHandler(RecordEvent);
    }
    void init() { gEvents.clear(); }

    void names_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("access key") << "Cop&y To"
                                    << "Copy To";
        QTest::newRow("menu-bar padding") << " &Font "
                                          << "Font";
        QTest::newRow("literal ampersand") << "R&&D"
                                           << "R&D";
        QTest::newRow("bracketed key") << "Deselect All(&U)"
                                       << "Deselect All";
        QTest::newRow("bracketed key, Korean") << "모두 선택 해제(&U)"
                                               << "모두 선택 해제";
        QTest::newRow("bracketed key before dots") << "열기(&O)..."
                                                   << "열기...";
        QTest::newRow("bracket that is no key") << "Fonts (&&more)"
                                                << "Fonts (&more)";
    }
    void names() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(OVAccessibleName(caption), name);
    }

    void hints_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("modifier") << "Bold (Ctrl+B)"
                                  << "Bold"
                                  << "Ctrl+B";
        QTest::newRow("named key with modifier") << "Recent sample texts (Alt+Down)"
                                                 << "Recent sample texts"
                                                 << "Alt+Down";
        QTest::newRow("function key") << "Font Color (F6)"
                                      << "Font Color"
                                      << "F6";
        QTest::newRow("Korean") << "굵게 (Ctrl+B)"
                                << "굵게"
                                << "Ctrl+B";
        QTest::newRow("word in brackets") << "Print to File (PDF)"
                                          << "Print to File (PDF)"
                                          << "";
        QTest::newRow("letter in brackets") << "Grade (A)"
                                            << "Grade (A)"
                                            << "";
        QTest::newRow("no brackets") << "Default Colors"
                                     << "Default Colors"
                                     << "";
    }
    void hints() {
        QFETCH(QString, hint);
        const TOVHintTexts texts = OVSplitHint(hint);
        QFETCH(QString, text);
        QCOMPARE(texts.Text, text);
        QFETCH(QString, key);
        QCOMPARE(texts.Key, key);
    }

    // An edit box of Qt's own named by its hint, which a language file changes later; the
    // box holds children of its own (a viewport, scroll bars).
    void hintNames() {
        QPlainTextEdit box;
        box.setToolTip(u"Alt+D"_qs);
        OVNameFromHint(&box);
        OVNameFromHint(&box); // once is enough
        box.setToolTip(u"Sample text (Alt+D)"_qs);
        QCOMPARE(Name(Of(&box)), u"Sample text"_qs);
        QCOMPARE(box.findChildren<QObject *>(u"ovHintNamer"_qs).size(), 1);
    }

    void menuItems_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("key text as the language files write it")
            << "&Select\\tSpacebar" << QKeySequence() << "Select"
            << "Spacebar";
        QTest::newRow("key text after a tab") << "&Quit\tCtrl+Q" << QKeySequence() << "Quit"
                                              << "Ctrl+Q";
        QTest::newRow("the item's shortcut")
            << "&Print..." << QKeySequence(u"Ctrl+P"_qs) << "Print..."
            << "Ctrl+P";
        QTest::newRow("key text before the shortcut")
            << "&Previous Selected\\tAlt+Up" << QKeySequence(u"Alt+Up"_qs) << "Previous Selected"
            << "Alt+Up";
        QTest::newRow("Korean access key")
            << "이전 선택 글꼴(&P)\\tAlt+Up" << QKeySequence() << "이전 선택 글꼴"
            << "Alt+Up";
        QTest::newRow("no key") << "Show File Name" << QKeySequence() << "Show File Name"
                                << "";
    }
    void menuItems() {
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QMenu menu;
        QAction *item = menu.addAction(caption);
        item->setShortcut(shortcut);
        QAccessibleInterface *iface = Of(&menu)->child(0);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::MenuItem);
        QFETCH(QString, name);
        QCOMPARE(Name(iface), name);
        QFETCH(QString, key);
        QCOMPARE(iface->text(QAccessible::Accelerator), key);
        QCOMPARE(KeyOf(iface, QAccessibleActionInterface::pressAction()), key);
    }

    // Separators, checked items, submenus and a recent destination, shown by its path.
    void menuStructure() {
        QMenu menu;
        menu.setTitle(u"&View"_qs);
        QAction *check = menu.addAction(u"&Bold"_qs);
        check->setCheckable(true);
        check->setChecked(true);
        menu.addSeparator();
        QMenu *sub = menu.addMenu(u"S&ort By"_qs);
        QAction *byName = sub->addAction(u"N&ame"_qs);
        QAction *folder = menu.addAction(u"x"_qs);
        OVSetMenuDestination(folder, u"/home/me/R&D fonts"_qs);

        QAccessibleInterface *view = Of(&menu);
        QCOMPARE(view->role(), QAccessible::PopupMenu);
        QCOMPARE(Name(view), u"View"_qs);
        QCOMPARE(ChildNames(view),
                 QStringList({u"Bold"_qs, QString(), u"Sort By"_qs, u"/home/me/R&D fonts"_qs}));
        QVERIFY(view->child(0)->state().checked);
        QVERIFY(view->child(0)->state().checkable);
        QCOMPARE(view->child(1)->role(), QAccessible::Separator);
        QAccessibleInterface *sortBy = view->child(2);
        QCOMPARE(sortBy->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::showMenuAction()});
        QCOMPARE(sortBy->childCount(), 1);
        QAccessibleInterface *subMenu = sortBy->child(0);
        QCOMPARE(subMenu->object(), sub);
        QCOMPARE(subMenu->parent(), sortBy);
        QCOMPARE(subMenu->child(0)->object(), byName);
        QCOMPARE(sortBy->parent(), view);

        // A press runs the command from the event loop.
        QSignalSpy triggered(check, &QAction::triggered);
        view->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(triggered.isEmpty());
        QTRY_COMPARE(triggered.size(), 1);
    }

    // The menu bar is a menu bar: its titles menu items holding their menus, named
    // without padding or access key, the access key as their shortcut.
    void menuBar() {
        QWidget window;
        auto *bar = new TOVMenuBar(&window);
        auto *row = new QHBoxLayout(bar);
        auto *font = new QToolButton(bar);
        font->setText(u" &Font "_qs);
        QMenu menu(&window);
        QAction *install = menu.addAction(u"&Install..."_qs);
        font->setMenu(&menu);
        auto *donation = new QToolButton(bar);
        donation->setText(u" Donation "_qs);
        row->addWidget(font);
        row->addWidget(donation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface *iface = Of(bar);
        QCOMPARE(iface->role(), QAccessible::MenuBar);
        QCOMPARE(ChildNames(iface), QStringList({u"Font"_qs, u"Donation"_qs}));
        QAccessibleInterface *title = iface->child(0);
        QCOMPARE(title->role(), QAccessible::MenuItem);
        QCOMPARE(title->text(QAccessible::Accelerator), u"Alt+F"_qs);
        QCOMPARE(title->childCount(), 1);
        QAccessibleInterface *popup = title->child(0);
        QCOMPARE(popup->object(), &menu);
        QCOMPARE(Name(popup), u"Font"_qs); // named as its title
        QCOMPARE(popup->parent(), title);
        QCOMPARE(title->indexOfChild(popup), 0);
        QCOMPARE(iface->child(1)->role(), QAccessible::MenuItem);
        QCOMPARE(iface->child(1)->childCount(), 0);
        QCOMPARE(iface->child(1)->actionInterface()->actionNames().first(),
                 QAccessibleActionInterface::pressAction());

        // Showing the menu from a screen reader opens it with its first item lit.
        title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(title->state().expanded);
        QCOMPARE(menu.activeAction(), install);
        QVERIFY(popup->child(0)->state().focused);
        title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(!menu.isVisible());
    }

    void buttons_data() {
        QTest::addColumn<TMakeButton>("make");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("notice"); // what the press tells, besides the press
        const auto png = [](const QString &Hint,
                            const std::function<void(TOVPngButton &, int *)> &Set) {
            return TMakeButton([=](QWidget *Parent) {
                auto *button = new TOVPngButton(Parent);
                auto *clicks = new int(0);
                button->setToolTip(Hint);
                button->OnClick = [clicks](TOVPngButton *) {
                    ++*clicks;
                };
                Set(*button, clicks);
                return TMadeButton{button, clicks};
            });
        };
        using A = QAccessibleActionInterface;
        QTest::newRow("picture button")
            << png(u"Print"_qs, [](TOVPngButton &, int *) {}) << QAccessible::Button << "Print"
            << ""
            << "" << A::pressAction() << false << "";
        QTest::newRow("picture toggle, key in its hint")
            << png(u"Bold (Ctrl+B)"_qs,
                   [](TOVPngButton &B, int *) {
                       B.SetCheckButton(true);
                       B.SetDown(true);
                   })
            << QAccessible::Button << "Bold"
            << ""
            << "Ctrl+B" << A::toggleAction() << true << "StateChanged Bold";
        QTest::newRow("picture button without hint: its command")
            << png(QString(),
                   [](TOVPngButton &B, int *) {
                       auto *command = new QAction(u"&Install...\\tAlt+I"_qs, &B);
                       command->setShortcut(QKeySequence(u"Alt+I"_qs));
                       B.SetAction(command);
                   })
            << QAccessible::Button << "Install..."
            << ""
            << "Alt+I" << A::pressAction() << false << "";
        QTest::newRow("picture button with a menu")
            << png(u"More tags"_qs,
                   [](TOVPngButton &B, int *Clicks) {
                       // The menu counts its showing and closes again.
                       auto *menu = new QMenu(&B);
                       menu->addAction(u"serif"_qs);
                       QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, Clicks] {
                           ++*Clicks;
                           QTimer::singleShot(0, menu, &QMenu::close);
                       });
                       B.SetDropDownMenu(menu);
                   })
            << QAccessible::ButtonMenu << "More tags"
            << ""
            << "" << A::showMenuAction() << false << "";
        QTest::newRow("colour swatch") << TMakeButton([](QWidget *Parent) {
            auto *button = new QToolButton(Parent);
            auto *clicks = new int(0);
            button->setToolTip(u"Font Color (F6)"_qs);
            button->setAccessibleDescription(u"#1e1e1e"_qs);
            QObject::connect(button, &QToolButton::clicked, [clicks] { ++*clicks; });
            return TMadeButton{button, clicks};
        }) << QAccessible::Button << "Font Color"
                                       << "#1e1e1e"
                                       << "F6" << A::pressAction() << false << "";
        QTest::newRow("tag button") << TMakeButton([](QWidget *Parent) {
            auto *button = new TOVTagButton(Parent);
            auto *clicks = new int(0);
            button->SetCaption(u"Selected"_qs);
            button->setToolTip(u"Show only the selected fonts"_qs);
            button->SetChecked(true);
            button->OnClick = [clicks](TOVTagButton *) {
                ++*clicks;
            };
            return TMadeButton{button, clicks};
        }) << QAccessible::Button << "Selected"
                                    << "Show only the selected fonts"
                                    << "" << A::toggleAction() << true << "StateChanged Selected";
    }
    void buttons() {
        QFETCH(TMakeButton, make);
        QWidget window;
        const TMadeButton made = make(&window);
        std::unique_ptr<int> clicks(made.Clicks);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface *iface = Of(made.Button);
        QFETCH(QAccessible::Role, role);
        QCOMPARE(iface->role(), role);
        QFETCH(QString, name);
        QCOMPARE(Name(iface), name);
        QFETCH(QString, description);
        QCOMPARE(iface->text(QAccessible::Description), description);
        QFETCH(QString, action);
        QCOMPARE(iface->actionInterface()->actionNames().first(), action);
        QFETCH(QString, key);
        QCOMPARE(KeyOf(iface, action), key);
        QFETCH(bool, checked);
        QCOMPARE(iface->state().checked, checked);
        QCOMPARE(iface->state().checkable, action == QAccessibleActionInterface::toggleAction());

        // A screen reader's press returns first; the click follows from the event loop.
        gEvents.clear();
        iface->actionInterface()->doAction(action);
        QCOMPARE(*clicks, 0);
        QTRY_COMPARE(*clicks, 1);
        QFETCH(QString, notice);
        QVERIFY(notice.isEmpty() || gEvents.contains(notice));
    }

    void scrollBarValue() {
        TOVScrollBar bar;
        bar.resize(16, 200);
        bar.SetParams(0, 0, 99);
        bar.SetPageSize(10);
        bar.SetSmallChange(3);
        QAccessibleInterface *iface = Of(&bar);
        QCOMPARE(iface->role(), QAccessible::ScrollBar);
        QAccessibleValueInterface *value = iface->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 90); // the last page's top
        QCOMPARE(value->minimumStepSize().toInt(), 3);
        bar.SetPosition(40);
        QCOMPARE(value->currentValue().toInt(), 40);
        QVERIFY(gEvents.contains(u"ValueChanged  40"_qs));
        iface->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(bar.Position(), 43);
        value->setCurrentValue(500);
        QCOMPARE(bar.Position(), 90);
    }

    // The rows shown, and the current row wherever it is; names, states and actions.
    void fontListRows() {
        TListFixture f(40);
        QCOMPARE(f.View.ScrollBar()->isHidden(), false);
        QCOMPARE(f.List->role(), QAccessible::List);
        QCOMPARE(Name(f.List), u"Fonts"_qs);
        // Six rows show (the last in part), then the scroll bar.
        QCOMPARE(f.List->childCount(), 7);
        QCOMPARE(Name(f.List->child(0)), u"Font 000"_qs);
        QCOMPARE(Name(f.List->child(5)), u"Font 005"_qs);
        QCOMPARE(f.List->child(6)->role(), QAccessible::ScrollBar);
        QAccessibleInterface *first = f.List->child(0);
        QCOMPARE(first->role(), QAccessible::ListItem);
        QCOMPARE(first->parent(), f.List);
        QVERIFY(first->state().selected);
        QVERIFY(!first->state().checked);

        // The current row far below the window is still a child, after the shown ones.
        f.View.SetItemIndex(20);
        f.View.SetTopIndex(0);
        QCOMPARE(f.List->childCount(), 8);
        QAccessibleInterface *current = f.List->child(6);
        QCOMPARE(Name(current), u"Font 020"_qs);
        QCOMPARE(f.List->indexOfChild(current), 6);
        QVERIFY(current->state().selected);
        QVERIFY(current->state().offscreen);
        QVERIFY(current->rect().isEmpty());
        QVERIFY(!first->state().selected);
        f.View.setFocus();
        QTRY_VERIFY(current->state().focused);
        QCOMPARE(f.List->focusChild(), current);
        f.View.Select(20, true, true);
        QVERIFY(current->state().checked);

        // Rows are found by their place on screen and act as the keys and clicks do.
        QAccessibleInterface *third = f.List->child(2);
        QCOMPARE(f.List->childAt(third->rect().center().x(), third->rect().center().y()), third);
        third->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(f.View.Fonts()[2]->Selected());
        QVERIFY(third->state().checked);
        QCOMPARE(KeyOf(third, QAccessibleActionInterface::toggleAction()), u"Space"_qs);
        third->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(f.View.ItemIndex(), 2);

        // The name follows what the title shows; tags are the description.
        f.View.Fonts()[2]->SetTags(u"serif,bold"_qs);
        f.View.SetShowFileName(true);
        QCOMPARE(Name(third), u"Font 002 (f002.ttf)"_qs);
        QCOMPARE(third->text(QAccessible::Description), u"serif, bold"_qs);
    }

    void fontListEvents_data() {
        QTest::addColumn<TListAction>("action");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Down moves the current row")
            << TListAction([](TListFixture &F) { QTest::keyClick(&F.View, Qt::Key_Down); })
            << QStringList{u"SelectionRemove Font 000"_qs, u"Selection Font 001"_qs,
                           u"Focus Font 001"_qs};
        QTest::newRow("Space marks")
            << TListAction([](TListFixture &F) { QTest::keyClick(&F.View, Qt::Key_Space); })
            << QStringList{u"StateChanged Font 000"_qs, u"Focus Font 001"_qs};
        QTest::newRow("clearing every mark tells the rows met") << TListAction([](TListFixture &F) {
            F.View.Select(3, true, true);
            gEvents.clear();
            F.View.ClearSelection();
        }) << QStringList{u"StateChanged Font 003"_qs};
        QTest::newRow("a new fill replaces the rows")
            << TListAction([](TListFixture &F) { F.Fill(u"Other"_qs, 3); })
            << QStringList{u"ObjectReorder Fonts"_qs, u"Focus Other 000"_qs};
        QTest::newRow("scrolling shows other rows")
            << TListAction([](TListFixture &F) { F.View.SetTopIndex(10); })
            << QStringList{u"ObjectReorder Fonts"_qs};
        QTest::newRow("file names shown rename the rows")
            << TListAction([](TListFixture &F) { F.View.SetShowFileName(true); })
            << QStringList{u"NameChanged Font 000 (f000.ttf)"_qs};
        QTest::newRow("the focus comes to the current row") << TListAction([](TListFixture &F) {
            F.View.clearFocus();
            F.View.SetItemIndex(4);
            F.View.setFocus();
        }) << QStringList{u"Focus Font 004"_qs};
    }
    void fontListEvents() {
        QFETCH(TListAction, action);
        QFETCH(QStringList, expected);
        TListFixture f(40);
        f.View.setFocus();
        QTRY_VERIFY(f.View.hasFocus());
        f.List->child(0); // the rows a reader met
        f.List->child(3);
        QCoreApplication::processEvents();
        gEvents.clear();
        action(f);
        for (const QString &event : expected)
            QTRY_VERIFY2(gEvents.contains(event), qPrintable(gEvents.join(u" | ")));
    }

    void libraryTree() {
        TPaneFixture f;
        QCOMPARE(f.Tree->role(), QAccessible::Tree);
        QCOMPARE(Name(f.Tree), u"Library"_qs);
        QCOMPARE(ChildNames(f.Tree), QStringList({u"LIBRARY"_qs, u"Installed"_qs, u"My Fonts"_qs,
                                                  u"SETS"_qs, u"Favorites"_qs}));
        QCOMPARE(f.Tree->child(0)->role(), QAccessible::Heading);
        QAccessibleInterface *installed = f.Tree->child(1);
        QCOMPARE(installed->role(), QAccessible::TreeItem);
        QCOMPARE(installed->text(QAccessible::Description), u"12"_qs); // its count
        QCOMPARE(installed->parent(), f.Tree);
        QCOMPARE(f.Tree->indexOfChild(installed), 1);

        // A folded group has no children yet; unfolded, its folders sit one level below.
        QAccessibleInterface *group = f.Tree->child(2);
        QVERIFY(group->state().expandable);
        QVERIFY(group->state().collapsed);
        QCOMPARE(group->childCount(), 0);
        f.Pane.SetFocusedItem(f.Group());
        f.Pane.setFocus();
        QTRY_VERIFY(group->state().focused);
        QVERIFY(group->state().selected);
        QVERIFY(gEvents.contains(u"Focus My Fonts"_qs));
        gEvents.clear();
        QTest::keyClick(&f.Pane, Qt::Key_Right);
        QVERIFY(group->state().expanded);
        QCOMPARE(ChildNames(group), QStringList({u"/fonts/a"_qs, u"/fonts/b"_qs}));
        QCOMPARE(group->child(1)->parent(), group);
        QCOMPARE(group->indexOfChild(group->child(1)), 1);
        QVERIFY(gEvents.contains(u"StateChanged My Fonts"_qs));
        QVERIFY(gEvents.contains(u"ObjectReorder My Fonts"_qs));
        QTest::keyClick(&f.Pane, Qt::Key_Down);
        QVERIFY(gEvents.contains(u"Focus /fonts/a"_qs));
        QVERIFY(group->child(0)->state().focused);
        QVERIFY(!group->state().selected);

        // The pane answers for a place on screen with the row there.
        const QPoint favorites = f.Tree->child(4)->rect().center();
        QCOMPARE(f.Tree->childAt(favorites.x(), favorites.y()), f.Tree->child(4));

        // An item freed takes its interface along.
        const QAccessible::Id folder = QAccessible::uniqueId(group->child(1));
        const QAccessible::Id groupId = QAccessible::uniqueId(group);
        f.Pane.GetSections(0)->Items().Delete(1);
        QVERIFY(!QAccessible::accessibleInterface(folder));
        QVERIFY(!QAccessible::accessibleInterface(groupId));
        QCOMPARE(ChildNames(f.Tree),
                 QStringList({u"LIBRARY"_qs, u"Installed"_qs, u"SETS"_qs, u"Favorites"_qs}));
    }

    // The texts the about window and the markup label draw.
    void drawnTexts() {
        TfAbout about(u"ver 2.5.2.1120 (2010.05.16)"_qs);
        QAccessibleInterface *dialog = Of(&about);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(Name(dialog), u"About OrvelFont"_qs);
        QCOMPARE(ChildNames(dialog),
                 QStringList({u"OrvelFont"_qs, u"ver 2.5.2.1120 (2010.05.16)"_qs}));
        QCOMPARE(dialog->child(1)->role(), QAccessible::StaticText);
        QCOMPARE(dialog->indexOfChild(dialog->child(1)), 1);
        QCOMPARE(dialog->child(1)->parent(), dialog);

        TOVLabel label;
        label.SetCaption(u"<b>12</b> fonts <c00FF00>(3 MB)</c>"_qs);
        QCOMPARE(Of(&label)->role(), QAccessible::StaticText);
        QCOMPARE(Name(Of(&label)), u"12 fonts (3 MB)"_qs);
    }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
