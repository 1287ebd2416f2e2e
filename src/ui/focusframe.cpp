#include "ui/focusframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

class TOVFocusFrame : public QObject {
public:
    static TOVFocusFrame *Instance() {
        static QPointer<TOVFocusFrame> shared;
        if (!shared) {
            shared = new TOVFocusFrame;
            shared->setParent(QCoreApplication::instance());
        }
        return shared;
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() != QEvent::Paint || FPainting)
            return QObject::eventFilter(Watched, Event);
        auto *control = static_cast<QWidget *>(Watched);
        // The control paints itself first; the frame goes over it.
        FPainting = true;
        static_cast<QObject *>(control)->event(Event);
        FPainting = false;
        if (control->hasFocus()) {
            QPainter p(control);
            p.setPen(QPen(control->palette().color(QPalette::Highlight), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(control->rect()).adjusted(1, 1, -1, -1));
        }
        return true;
    }

private:
    bool FPainting = false;
};

} // namespace

bool OVIsActivationKey(const QKeyEvent &Event) {
    const int key = Event.key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           !(Event.modifiers() & ~Qt::KeypadModifier) && !Event.isAutoRepeat();
}

void OVShowFocus(QWidget *Control) {
    if (!Control)
        return;
    // QWidget's focus handlers repaint a control that takes the focus, frame and all.
    Control->installEventFilter(TOVFocusFrame::Instance());
}
