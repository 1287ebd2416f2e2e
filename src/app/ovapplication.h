#pragma once
// TOVApplication: the application object of the main program. An exception that escapes
// an event handler is shown in a message box instead of ending the program, as the user
// would expect from a desktop program; the event that raised it is dropped.

#include <QApplication>

#include <functional>

class TOVApplication : public QApplication {
    Q_OBJECT
public:
    TOVApplication(int &Argc, char **Argv);

    bool notify(QObject *Receiver, QEvent *Event) override;

    // Shows What in the exception box, titled with the application's name.
    static void ShowException(const QString &What);
    // Replaces the box (tests record what would be shown instead of blocking on it).
    static void SetExceptionHandler(std::function<void(const QString &What)> Handler);
};
