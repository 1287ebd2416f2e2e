#include "ui/ovsplitter.h"

#include "ui/themecolors.h"

#include <QPainter>

namespace {

class TOVSplitterHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), TOVSplitter::LineColor(palette()));
    }
};

} // namespace

TOVSplitter::TOVSplitter(Qt::Orientation Orientation, QWidget *Parent)
    : QSplitter(Orientation, Parent) {}

QColor TOVSplitter::LineColor(const QPalette &Palette) {
    return OVToneColor(Palette, QColor(0xC0, 0xC0, 0xC0), QPalette::Mid);
}

QSplitterHandle *TOVSplitter::createHandle() {
    return new TOVSplitterHandle(orientation(), this);
}
