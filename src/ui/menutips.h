#pragma once
// TOVMenuTipGuard: a tool tip never covers a menu. Whenever a menu of the application
// opens, the tip shown goes, and the owner hears of it to stop hints of its own that
// would come up later (a delayed folder-path hint).

#include <QObject>

#include <functional>

class TOVMenuTipGuard : public QObject {
    Q_OBJECT
public:
    // Watches the application's menus for as long as Owner lives.
    TOVMenuTipGuard(QObject *Owner, std::function<void()> OnMenuShown);
    ~TOVMenuTipGuard() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::function<void()> FOnMenuShown;
};
