#pragma once
// The menus for screen readers: every QMenu lists its actions as menu items named by their
// text without the key text (split as the menu look splits it, ovmenustyle.h), the key
// told as the item's shortcut; TOVMenuBar reads as a menu bar whose titles are menu items
// holding their menus. Qt's own menu interfaces would read "Select\tSpacebar" as a name and
// the bar as a row of push buttons named " Font ".

#include <QString>

class QAccessibleInterface;
class QObject;

// Interfaces for QMenu, for a QAction shown by a menu or a menu bar, for TOVMenuBar and
// its title buttons; null for anything else.
QAccessibleInterface *OVMenuAccessibleFactory(const QString &ClassName, QObject *Object);
