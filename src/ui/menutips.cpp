#include "ui/menutips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QToolTip>

TOVMenuTipGuard::TOVMenuTipGuard(QObject *Owner, std::function<void()> OnMenuShown)
    : QObject(Owner)
    , FOnMenuShown(std::move(OnMenuShown)) {
    setObjectName(QStringLiteral("MenuTipGuard"));
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TOVMenuTipGuard::~TOVMenuTipGuard() {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TOVMenuTipGuard::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::Show && qobject_cast<QMenu *>(Watched)) {
        if (FOnMenuShown)
            FOnMenuShown();
        QToolTip::hideText();
    }
    return QObject::eventFilter(Watched, Event);
}
