#pragma once
// Answers a modal window once it is up: the check is retried on every turn of the event
// loop, so a test never races the window's appearance. Gives up after ten seconds (the
// waiting call then stays open and the test times out with its name).

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

template <typename TWindow> void WhenModal(std::function<void(TWindow *)> Answer) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [Answer, clock, attempt] {
        if (auto *window = qobject_cast<TWindow *>(QApplication::activeModalWidget())) {
            Answer(window);
            *attempt = nullptr; // ends the cycle of shared pointers
            return;
        }
        if (clock->elapsed() < 10000)
            QTimer::singleShot(0, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}
