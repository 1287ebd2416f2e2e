#pragma once
// TfDelWarning: the confirmation before the duplicate finder deletes files: the question
// icon, the message in a markup label (TOVLabel) and Yes and No, No focused. The window
// is as wide as the message.

#include <QDialog>

class QLabel;
class QPushButton;
class TOVLabel;

class TfDelWarning : public QDialog {
    Q_OBJECT
public:
    explicit TfDelWarning(QWidget *Owner);

    QLabel *Image1 = nullptr;
    TOVLabel *lMsg = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;
    QPushButton *btnDelete = nullptr; // hidden

    // Shows Message centred on Owner and waits: true for Yes.
    static bool Confirm(QWidget *Owner, const QString &Message);

protected:
    void showEvent(QShowEvent *Event) override;
};
