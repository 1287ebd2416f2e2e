#pragma once
// TOVElidedLabel: a one-line label that shortens its text with "..." to the width it
// has, whenever that changes: the end of a long block name, the middle of a long path.
// The whole text stays its tool tip.

#include <QLabel>

class TOVElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TOVElidedLabel(Qt::TextElideMode Mode, QWidget *Parent = nullptr);
    void SetFullText(const QString &Text);
    QString FullText() const { return FFullText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void Elide();
    Qt::TextElideMode FMode;
    QString FFullText;
};
