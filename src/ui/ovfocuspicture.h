#pragma once
// TOVFocusPicture: swaps the picture behind an edit box as the box gains and loses the
// keyboard focus (the list bar's search box: "search_focused" while focused, "search"
// otherwise). A null picture leaves the shown one as it is.
//
//     new TOVFocusPicture(eSearch, iSearch, Search->Picture(Ratio),
//                         SearchFocused->Picture(Ratio));

#include <QImage>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

class TOVFocusPicture : public QObject {
    Q_OBJECT

public:
    // Owned by Edit. Picture shows Normal at once when the edit box has no focus.
    TOVFocusPicture(QWidget *Edit, QLabel *Picture, const QImage &Normal, const QImage &Focused);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Show(const QImage &Image);

    QPointer<QLabel> FPicture;
    QImage FNormal;
    QImage FFocused;
};
