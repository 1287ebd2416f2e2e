#pragma once
// TOVMenuBar: the main window's menu bar, a row of title buttons (the tool buttons it holds,
// each opening its menu, or running a command when it has none) that behaves as a menu bar
// of the desktop does:
//
//   F10, or Alt pressed and released alone, opens the first menu with its first item lit;
//   Left and Right close the open menu and open the one beside it (Right opens a lit
//   submenu first; the order follows the layout direction); Escape, Alt or F10 close it.
//
// A screen reader reads it as a menu bar whose titles are menu items holding their menus
// (ui/ovaccessiblemenu.h).
//
//     tbMainMenu = new TOVMenuBar(this);    // then the title buttons, in order
//     tbFont->setMenu(pmFont);

#include <QList>
#include <QWidget>

class QMenu;
class QToolButton;

class TOVMenuBar : public QWidget {
    Q_OBJECT

public:
    explicit TOVMenuBar(QWidget *Parent = nullptr);
    ~TOVMenuBar() override;

    // The title buttons, left to right.
    QList<QToolButton *> Titles() const;
    // The index of the title whose menu is showing, -1 for none.
    int OpenIndex() const;
    // Opens the menu of title Index for the keyboard, its first usable item lit; nothing for
    // a title without a menu or one that is disabled or hidden.
    void OpenMenu(int Index);
    // Closes the open menu and its submenus.
    void CloseMenu();

    // The bar and title index that open Menu; null when no bar does.
    static TOVMenuBar *OwnerOf(const QMenu *Menu, int *Index = nullptr);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The title whose menu lies Step titles from From (skipping titles without a usable
    // menu, wrapping round); -1 when there is none.
    int Neighbour(int From, int Step) const;
    bool OwnsWidget(const QObject *Object) const;
    bool MenuKey(QMenu *Menu, int Index, const QKeyEvent &Key);

    // Alt went down with no other key or button since: its release opens the first menu.
    bool FAltAlone = false;
};
