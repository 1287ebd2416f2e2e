#include "tools/elidedlabel.h"

TOVElidedLabel::TOVElidedLabel(Qt::TextElideMode Mode, QWidget *Parent)
    : QLabel(Parent)
    , FMode(Mode) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TOVElidedLabel::SetFullText(const QString &Text) {
    FFullText = Text;
    setToolTip(Text);
    Elide();
}

QSize TOVElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void TOVElidedLabel::resizeEvent(QResizeEvent *Event) {
    QLabel::resizeEvent(Event);
    Elide();
}

void TOVElidedLabel::Elide() {
    setText(fontMetrics().elidedText(FFullText, FMode, std::max(1, contentsRect().width())));
}
