#include "ui/ovmenubar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace {

// Every bar alive, so that a menu can find the title that opens it.
QList<TOVMenuBar *> &Bars() {
    static QList<TOVMenuBar *> bars;
    return bars;
}

bool Plain(const QKeyEvent &Key) {
    return (Key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Alt itself, with no other modifier held (Alt's own flag comes with its press).
bool AltAlone(const QKeyEvent &Key) {
    return Key.key() == Qt::Key_Alt &&
           (Key.modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

bool Usable(const QToolButton *Title) {
    return Title->menu() && Title->isEnabled() && !Title->isHidden();
}

} // namespace

TOVMenuBar::TOVMenuBar(QWidget *Parent)
    : QWidget(Parent) {
    Bars().append(this);
    // Key events go to the focus widget or to an open menu, never to the bar itself.
    qApp->installEventFilter(this);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("scMenuBar"));
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [this] { OpenMenu(Neighbour(-1, 1)); });
}

TOVMenuBar::~TOVMenuBar() {
    Bars().removeAll(this);
}

QList<QToolButton *> TOVMenuBar::Titles() const {
    QList<QToolButton *> titles;
    // The layout's order is the order on screen; raising a child would change the order
    // of children().
    if (const QLayout *row = layout()) {
        for (int i = 0; i < row->count(); ++i)
            if (auto *title = qobject_cast<QToolButton *>(row->itemAt(i)->widget()))
                titles << title;
        return titles;
    }
    return findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
}

int TOVMenuBar::OpenIndex() const {
    const QList<QToolButton *> titles = Titles();
    for (int i = 0; i < titles.size(); ++i)
        if (titles[i]->menu() && titles[i]->menu()->isVisible())
            return i;
    return -1;
}

TOVMenuBar *TOVMenuBar::OwnerOf(const QMenu *Menu, int *Index) {
    if (!Menu)
        return nullptr;
    for (TOVMenuBar *bar : Bars()) {
        const QList<QToolButton *> titles = bar->Titles();
        for (int i = 0; i < titles.size(); ++i)
            if (titles[i]->menu() == Menu) {
                if (Index)
                    *Index = i;
                return bar;
            }
    }
    return nullptr;
}

int TOVMenuBar::Neighbour(int From, int Step) const {
    const QList<QToolButton *> titles = Titles();
    const int n = int(titles.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((From + k * Step) % n + n) % n;
        if (Usable(titles[i]))
            return i;
    }
    return -1;
}

void TOVMenuBar::OpenMenu(int Index) {
    const QList<QToolButton *> titles = Titles();
    if (Index < 0 || Index >= titles.size() || !Usable(titles[Index]))
        return;
    QToolButton *title = titles[Index];
    QMenu *menu = title->menu();
    if (menu->isVisible())
        return;
    CloseMenu();
    // The title looks pressed while its menu shows, as when the mouse opened it.
    title->setDown(true);
    connect(
        menu, &QMenu::aboutToHide, title, [title] { title->setDown(false); },
        Qt::SingleShotConnection);
    const int x = isRightToLeft() ? title->width() - menu->sizeHint().width() : 0;
    // Not exec: the key that opened it has to return, and Left or Right opens the next
    // menu without nesting event loops.
    menu->popup(title->mapToGlobal(QPoint(x, title->height())));
    for (QAction *item : menu->actions())
        if (item->isVisible() && !item->isSeparator() && item->isEnabled()) {
            menu->setActiveAction(item);
            break;
        }
}

void TOVMenuBar::CloseMenu() {
    const int open = OpenIndex();
    if (open >= 0)
        Titles()[open]->menu()->hide(); // its open submenu goes with it
}

bool TOVMenuBar::OwnsWidget(const QObject *Object) const {
    const auto *widget = qobject_cast<const QWidget *>(Object);
    return widget && widget->window() == window() && window()->isActiveWindow();
}

bool TOVMenuBar::MenuKey(QMenu *Menu, int Index, const QKeyEvent &Key) {
    if (!Plain(Key))
        return false;
    if (Key.key() == Qt::Key_F10) {
        Menu->hide();
        return true;
    }
    if (Key.key() != Qt::Key_Left && Key.key() != Qt::Key_Right)
        return false;
    // QMenu swaps the arrows in a right-to-left menu; so does this.
    const bool forward = (Key.key() == Qt::Key_Right) != Menu->isRightToLeft();
    const QAction *lit = Menu->activeAction();
    if (forward && lit && lit->menu() && lit->isEnabled())
        return false; // the menu opens the submenu
    const int next = Neighbour(Index, forward ? 1 : -1);
    if (next < 0 || next == Index)
        return true;
    Menu->hide();
    QMetaObject::invokeMethod(
        this, [this, next] { OpenMenu(next); }, Qt::QueuedConnection);
    return true;
}

bool TOVMenuBar::eventFilter(QObject *Watched, QEvent *Event) {
    // A key reaches the window's QWindow before any widget; only the widgets' sightings
    // count, or the window's would decide alone.
    if (!Watched->isWidgetType())
        return QWidget::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::KeyPress: {
        const auto &key = *static_cast<QKeyEvent *>(Event);
        if (auto *menu = qobject_cast<QMenu *>(Watched)) {
            int index = -1;
            if (OwnerOf(menu, &index) == this && MenuKey(menu, index, key))
                return true;
        }
        if (!AltAlone(key))
            FAltAlone = false;
        else if (!key.isAutoRepeat())
            FAltAlone = OwnsWidget(Watched) || OpenIndex() >= 0;
        break;
    }
    case QEvent::ShortcutOverride:
        // A key that a shortcut takes is never pressed for the widgets: Alt+D is no Alt alone.
        if (!AltAlone(*static_cast<QKeyEvent *>(Event)))
            FAltAlone = false;
        break;
    case QEvent::KeyRelease: {
        const auto &key = *static_cast<QKeyEvent *>(Event);
        if (key.key() != Qt::Key_Alt || key.isAutoRepeat() || !FAltAlone)
            break;
        FAltAlone = false;
        // Alt alone opens the first menu, or closes the one open.
        if (OpenIndex() >= 0)
            CloseMenu();
        else if (OwnsWidget(Watched))
            OpenMenu(Neighbour(-1, 1));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        FAltAlone = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(Watched, Event);
}
