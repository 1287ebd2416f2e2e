#pragma once
// Answering the modal windows and pop-up menus a test's command opens. The window is
// looked for again and again until it is up, so a test never races its appearance.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answers the next modal window or pop-up menu of type T while it lives, looking every
// 10 ms; Answered() stays false when none came within TimeoutMs, which the test reports.
template <class T> class TWindowAnswer {
public:
    explicit TWindowAnswer(std::function<void(T &)> Answer, int TimeoutMs = 20000)
        : FAnswer(std::move(Answer)) {
        FClock.start();
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this, TimeoutMs] {
            auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!window)
                window = qobject_cast<T *>(QApplication::activePopupWidget());
            if (window) {
                FTimer.stop();
                FAnswered = true;
                FAnswer(*window);
            } else if (FClock.elapsed() > TimeoutMs) {
                FTimer.stop();
            }
        });
        FTimer.start();
    }
    bool Answered() const { return FAnswered; }

private:
    std::function<void(T &)> FAnswer;
    QTimer FTimer;
    QElapsedTimer FClock;
    bool FAnswered = false;
};

// The same for a window whose answer outlives the calling scope: retried on every turn of
// the event loop; gives up after ten seconds (the waiting call then stays open and the
// test times out with its name).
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
