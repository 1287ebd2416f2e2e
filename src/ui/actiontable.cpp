#include "ui/actiontable.h"

#include <QAction>
#include <QWidget>

namespace {

// The mark of an action whose command is not built.
constexpr char UnbuiltProperty[] = "ovUnbuilt";

} // namespace

void OVCreateActions(QWidget &Window, QObject &Owner, std::initializer_list<TOVActionRow> Rows) {
    for (const TOVActionRow &row : Rows) {
        auto *action = new QAction(QString::fromUtf8(row.Caption), &Owner);
        action->setObjectName(QString::fromLatin1(row.Name));
        action->setShortcuts(row.Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(row.Checkable);
        Window.addAction(action);
        *row.Action = action;
        if (row.Execute) {
            QObject::connect(action, &QAction::triggered, &Owner, row.Execute);
        } else {
            action->setProperty(UnbuiltProperty, true);
            action->setEnabled(false);
        }
    }
}

bool OVIsCommandBuilt(const QAction *Action) {
    return !Action->property(UnbuiltProperty).toBool();
}

void OVSetCommandEnabled(QAction *Action, bool On) {
    Action->setEnabled(On && OVIsCommandBuilt(Action));
}
