#include "ui/modaldismiss.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace {

// More than any stack of windows this program opens; a window that will not go is not
// tried for ever.
constexpr int MaxAnswered = 64;

} // namespace

int OVDismissModalWindows() {
    int answered = 0;
    while (answered < MaxAnswered) {
        QWidget *window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeModalWidget();
        if (!window)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject(); // the answer a window takes for Escape or its close button
        else
            window->close();
        ++answered;
        if (window->isVisible())
            break; // it refused to go; the caller tries again later
    }
    return answered;
}
