#include "ui/ovaccessiblemenu.h"

#include "ui/ovaccessible.h"
#include "ui/ovmenubar.h"
#include "ui/ovmenustyle.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

namespace {

bool ShowsActions(const QObject *Object) {
    return qobject_cast<const QMenu *>(Object) || qobject_cast<const QMenuBar *>(Object);
}

// The menu or menu bar that shows Item now, else the first that holds it: one action may
// sit in several menus (the Font menu and the list's menu share Install).
QWidget *OwnerOf(const QAction *Item) {
    QWidget *first = nullptr;
    for (QObject *object : Item->associatedObjects()) {
        if (!ShowsActions(object))
            continue;
        auto *owner = static_cast<QWidget *>(object);
        if (owner->isVisible())
            return owner;
        if (!first)
            first = owner;
    }
    return first;
}

const QAction *ActiveAction(const QWidget *Owner) {
    if (const auto *menu = qobject_cast<const QMenu *>(Owner))
        return menu->activeAction();
    if (const auto *bar = qobject_cast<const QMenuBar *>(Owner))
        return bar->activeAction();
    return nullptr;
}

QStringList Keys(const QString &Key) {
    return Key.isEmpty() ? QStringList() : QStringList{Key};
}

// One item of a menu (or of a menu bar of Qt's own), the action itself being its object.
class TAccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TAccessibleMenuItem(QAction *Item)
        : FItem(Item) {}

    bool isValid() const override { return FItem && Owner(); }
    QObject *object() const override { return FItem; }
    QWindow *window() const override {
        const QWidget *owner = Owner();
        return owner ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return OVAccessibleOf(Owner()); }
    QAccessibleInterface *child(int Index) const override {
        return Index == 0 ? OVAccessibleOf(FItem->menu()) : nullptr;
    }
    int childCount() const override { return FItem->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *Child) const override {
        return Child && FItem->menu() && Child->object() == FItem->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int X, int Y) const override {
        QAccessibleInterface *menu = child(0);
        return menu && menu->rect().contains(X, Y) ? menu : nullptr;
    }

    QString text(QAccessible::Text Kind) const override {
        if (FItem->isSeparator())
            return {};
        const TOVMenuItemTexts texts = OVMenuItemTexts(FItem);
        switch (Kind) {
        case QAccessible::Name:
            return texts.Literal ? texts.Text : OVAccessibleName(texts.Text);
        case QAccessible::Accelerator:
            return texts.Key;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        const QWidget *owner = Owner();
        QRect area;
        if (const auto *menu = qobject_cast<const QMenu *>(owner))
            area = menu->actionGeometry(FItem);
        else if (const auto *bar = qobject_cast<const QMenuBar *>(owner))
            area = bar->actionGeometry(FItem);
        return area.isNull() ? area : area.translated(owner->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override {
        return FItem->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QWidget *owner = Owner();
        state.invisible = !owner || !owner->isVisible() || !FItem->isVisible();
        state.focusable = !FItem->isSeparator();
        state.focused = ActiveAction(owner) == FItem;
        state.disabled = FItem->isSeparator() || !FItem->isEnabled();
        state.checkable = FItem->isCheckable();
        state.checked = FItem->isChecked();
        state.hasPopup = FItem->menu() != nullptr;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override {
        if (FItem->isSeparator())
            return {};
        return {FItem->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &Action) override {
        if (!FItem->isEnabled() || !actionNames().contains(Action))
            return;
        if (!FItem->menu()) {
            // From the event loop, so that the screen reader's call returns before the
            // command opens a window of its own.
            QMetaObject::invokeMethod(
                FItem,
                [item = FItem] {
                    if (item)
                        item->trigger();
                },
                Qt::QueuedConnection);
        } else if (auto *menu = qobject_cast<QMenu *>(Owner())) {
            menu->setActiveAction(FItem); // opens the submenu
        } else if (auto *bar = qobject_cast<QMenuBar *>(Owner())) {
            bar->setActiveAction(FItem);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override {
        return Keys(text(QAccessible::Accelerator));
    }

private:
    QWidget *Owner() const { return FItem ? OwnerOf(FItem) : nullptr; }

    QPointer<QAction> FItem;
};

// A menu: its actions in order, separators and hidden items included (QMenu tells the focus
// by an action's index among all of them).
class TAccessibleMenu : public QAccessibleWidget {
public:
    explicit TAccessibleMenu(QMenu *Menu)
        : QAccessibleWidget(Menu, QAccessible::PopupMenu) {}

    int childCount() const override { return int(Menu()->actions().size()); }
    QAccessibleInterface *child(int Index) const override {
        const QList<QAction *> items = Menu()->actions();
        return Index >= 0 && Index < items.size() ? OVAccessibleOf(items[Index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *Child) const override {
        return Child ? int(Menu()->actions().indexOf(qobject_cast<QAction *>(Child->object())))
                     : -1;
    }
    QAccessibleInterface *childAt(int X, int Y) const override {
        QAction *item = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(X, Y)));
        return item && !item->isSeparator() ? OVAccessibleOf(item) : nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        return OVAccessibleOf(Menu()->activeAction());
    }
    QString text(QAccessible::Text Kind) const override {
        if (Kind != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(Kind);
        // A menu of the menu bar is named as its title.
        int index = -1;
        const TOVMenuBar *bar = TOVMenuBar::OwnerOf(Menu(), &index);
        return OVAccessibleName(bar ? bar->Titles()[index]->text() : Menu()->title());
    }
    QAccessibleInterface *parent() const override {
        int index = -1;
        if (const TOVMenuBar *bar = TOVMenuBar::OwnerOf(Menu(), &index))
            return OVAccessibleOf(bar->Titles().value(index));
        // A submenu belongs to the item that opens it.
        QAction *opener = Menu()->menuAction();
        for (QObject *object : opener->associatedObjects())
            if (ShowsActions(object))
                return OVAccessibleOf(opener);
        return QAccessibleWidget::parent();
    }

private:
    QMenu *Menu() const { return static_cast<QMenu *>(widget()); }
};

class TAccessibleMenuBar : public QAccessibleWidget {
public:
    explicit TAccessibleMenuBar(TOVMenuBar *Bar)
        : QAccessibleWidget(Bar, QAccessible::MenuBar) {}

    int childCount() const override { return int(Bar()->Titles().size()); }
    QAccessibleInterface *child(int Index) const override {
        return OVAccessibleOf(Bar()->Titles().value(Index));
    }
    int indexOfChild(const QAccessibleInterface *Child) const override {
        return Child ? int(Bar()->Titles().indexOf(qobject_cast<QToolButton *>(Child->object())))
                     : -1;
    }

private:
    TOVMenuBar *Bar() const { return static_cast<TOVMenuBar *>(widget()); }
};

// A title of the menu bar: a menu item holding its menu, or a command of its own.
class TAccessibleMenuTitle : public QAccessibleWidget {
public:
    explicit TAccessibleMenuTitle(QToolButton *Title)
        : QAccessibleWidget(Title, QAccessible::MenuItem) {}

    int childCount() const override { return Title()->menu() ? 1 : 0; }
    QAccessibleInterface *child(int Index) const override {
        return Index == 0 ? OVAccessibleOf(Title()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *Child) const override {
        return Child && Title()->menu() && Child->object() == Title()->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? OVAccessibleName(Title()->text())
                                                        : widget()->accessibleName();
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(Title()->text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(Kind);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QMenu *menu = Title()->menu();
        state.hasPopup = menu != nullptr;
        state.selected = menu && menu->isVisible();
        state.expanded = state.selected;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{Title()->menu() ? showMenuAction() : pressAction()} +
               QAccessibleWidget::actionNames();
    }
    void doAction(const QString &Action) override {
        if (!widget()->isEnabled())
            return;
        int index = -1;
        auto *bar = qobject_cast<TOVMenuBar *>(widget()->parentWidget());
        if (Action == showMenuAction() && bar && Title()->menu()) {
            if (Title()->menu()->isVisible())
                bar->CloseMenu();
            else if ((index = int(bar->Titles().indexOf(Title()))) >= 0)
                bar->OpenMenu(index);
        } else if (Action == pressAction() && !Title()->menu()) {
            QMetaObject::invokeMethod(Title(), &QAbstractButton::click, Qt::QueuedConnection);
        } else {
            QAccessibleWidget::doAction(Action);
        }
    }
    QStringList keyBindingsForAction(const QString &Action) const override {
        if (Action == showMenuAction() || Action == pressAction())
            return Keys(text(QAccessible::Accelerator));
        return QAccessibleWidget::keyBindingsForAction(Action);
    }

private:
    QToolButton *Title() const { return static_cast<QToolButton *>(widget()); }
};

} // namespace

QAccessibleInterface *OVMenuAccessibleFactory(const QString &ClassName, QObject *Object) {
    if (ClassName == u"QMenu")
        return new TAccessibleMenu(static_cast<QMenu *>(Object));
    if (ClassName == u"QAction") {
        auto *item = static_cast<QAction *>(Object);
        return OwnerOf(item) ? new TAccessibleMenuItem(item) : nullptr;
    }
    if (ClassName == u"TOVMenuBar")
        return new TAccessibleMenuBar(static_cast<TOVMenuBar *>(Object));
    if (ClassName == u"QToolButton") {
        auto *title = static_cast<QToolButton *>(Object);
        if (qobject_cast<TOVMenuBar *>(title->parentWidget()))
            return new TAccessibleMenuTitle(title);
    }
    return nullptr;
}
