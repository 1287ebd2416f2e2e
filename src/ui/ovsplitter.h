#pragma once
// TOVSplitter: the splitter between the library pane and the list, whose handle is drawn
// as a plain line: silver on a light palette, the palette's mid colour on a dark one. (A
// style sheet would do it too, but one set on the splitter reaches every widget under it,
// which then no longer follow the desktop's palette when it changes.)

#include <QSplitter>

class TOVSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit TOVSplitter(Qt::Orientation Orientation, QWidget *Parent = nullptr);

    // The handle's colour on Palette.
    static QColor LineColor(const QPalette &Palette);

protected:
    QSplitterHandle *createHandle() override;
};
