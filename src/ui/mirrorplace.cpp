#include "ui/mirrorplace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

// The logical X, and the X it was shown at (to tell a move made elsewhere).
constexpr char LogicalXProperty[] = "ovLogicalX";
constexpr char ShownXProperty[] = "ovShownX";

bool Mirrored(const QWidget *Bar) {
    return Bar->layoutDirection() == Qt::RightToLeft;
}

void Show(QWidget *Control, int LogicalX, int Y) {
    const QWidget *bar = Control->parentWidget();
    const int x = Mirrored(bar) ? bar->width() - LogicalX - Control->width() : LogicalX;
    Control->move(x, Y);
    Control->setProperty(LogicalXProperty, LogicalX);
    Control->setProperty(ShownXProperty, Control->x());
}

// A placed control that changes its width (a label sized to its text when it first shows,
// a caption in another language) keeps its logical place: right to left its left edge
// moves.
class TOVPlaceKeeper : public QObject {
public:
    static TOVPlaceKeeper *Instance() {
        static QPointer<TOVPlaceKeeper> shared;
        if (!shared) {
            shared = new TOVPlaceKeeper;
            shared->setParent(QCoreApplication::instance());
        }
        return shared;
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Resize) {
            auto *control = static_cast<QWidget *>(Watched);
            const QVariant logical = control->property(LogicalXProperty);
            if (logical.isValid() && control->parentWidget() && Mirrored(control->parentWidget()) &&
                control->property(ShownXProperty).toInt() == control->x())
                Show(control, logical.toInt(), control->y());
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

void OVPlace(QWidget *Control, const QRect &Logical) {
    if (!Control || !Control->parentWidget())
        return;
    // Only a size that changes is set: a control never sized by hand is still sized to its
    // contents when it first shows.
    if (Control->size() != Logical.size())
        Control->resize(Logical.size());
    Show(Control, Logical.x(), Logical.y());
    Control->installEventFilter(TOVPlaceKeeper::Instance());
}

void OVMove(QWidget *Control, const QPoint &Logical) {
    if (Control)
        OVPlace(Control, QRect(Logical, Control->size()));
}

QRect OVLogicalGeometry(const QWidget *Control) {
    QRect place = Control->geometry();
    const QVariant logical = Control->property(LogicalXProperty);
    if (logical.isValid() && Control->property(ShownXProperty).toInt() == Control->x())
        place.moveLeft(logical.toInt());
    return place;
}

void OVPlaceAgain(QWidget *Bar) {
    for (QWidget *control : Bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow())
            OVPlace(control, OVLogicalGeometry(control));
}
