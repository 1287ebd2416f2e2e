#pragma once
// The action list of a window, made part by part from tables. Every command is an action of
// the window, so its keys work wherever the focus is; each row gives where the action is
// kept, its object name (which the language files translate), its caption, keys, what it
// runs and whether it toggles. A row without a command is a command not built yet: it
// exists with caption, keys and name, and stays disabled whatever its menu says.
//
//     OVCreateActions(Window, *this, {
//         {&acInstall, "acInstall", "&Install...", {QKeySequence(Qt::ALT | Qt::Key_I)},
//          [this] { acInstallExecute(); }},
//         {&acPreview, "acPreview", "Pre&view", {QKeySequence(Qt::ALT | Qt::Key_P)}},
//     });

#include <QKeySequence>
#include <QList>

#include <functional>
#include <initializer_list>

class QAction;
class QObject;
class QWidget;

struct TOVActionRow {
    QAction **Action;
    const char *Name;
    const char *Caption;
    QList<QKeySequence> Keys;
    std::function<void()> Execute = {}; // none: the command is not built
    bool Checkable = false;
};

// Actions owned by Owner, added to Window in the order of Rows.
void OVCreateActions(QWidget &Window, QObject &Owner, std::initializer_list<TOVActionRow> Rows);

// False for an action of a row without a command.
bool OVIsCommandBuilt(const QAction *Action);

// Enables Action when On and its command is built.
void OVSetCommandEnabled(QAction *Action, bool On);
