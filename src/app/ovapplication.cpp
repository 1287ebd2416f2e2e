#include "app/ovapplication.h"

#include <QMessageBox>

#include <exception>

namespace {
std::function<void(const QString &)> gExceptionHandler;
}

TOVApplication::TOVApplication(int &Argc, char **Argv)
    : QApplication(Argc, Argv) {}

bool TOVApplication::notify(QObject *Receiver, QEvent *Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception &e) {
        ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
        // Not an exception class: shown like one with an empty message.
        ShowException(QString());
    }
    return false;
}

void TOVApplication::ShowException(const QString &What) {
    if (gExceptionHandler) {
        gExceptionHandler(What);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), What);
}

void TOVApplication::SetExceptionHandler(std::function<void(const QString &What)> Handler) {
    gExceptionHandler = std::move(Handler);
}
