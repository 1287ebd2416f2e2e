#pragma once
// TOVSignalWatcher: turns the requests to end the program that the system sends (a
// terminal's Ctrl+C, "kill", the desktop session ending) into a Qt signal delivered on
// the UI thread, so the main window can close the way its Exit command does and save
// what it holds.

#include <QObject>

class QSocketNotifier;

class TOVSignalWatcher : public QObject {
    Q_OBJECT
public:
    // Watches SIGTERM, SIGINT and SIGHUP from now until destruction, when the previous
    // handlers come back. Only one watcher may exist at a time.
    explicit TOVSignalWatcher(QObject *Parent = nullptr);
    ~TOVSignalWatcher() override;

    // False when the signals could not be watched (the program then ends on them as
    // before, without saving).
    bool IsWatching() const { return FNotifier != nullptr; }

signals:
    // One emission per signal received; SignalNumber is the system's number.
    void Received(int SignalNumber);

private:
    void ReadPending();

    QSocketNotifier *FNotifier = nullptr;
};
