#pragma once
// TOVModeDialog: a dialog whose choice is a mode, one radio button per value (the install
// and uninstall windows). The mode follows the checked button; the preset mode's button
// is checked when the window is shown.

#include <QDialog>
#include <QList>

class QRadioButton;

class TOVModeDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    int Mode() const { return FMode; }
    // A value without a button (a hand-edited setting) counts as 0.
    void SetMode(int Value);

protected:
    // Buttons[i] stands for mode i.
    void SetModeButtons(const QList<QRadioButton *> &Buttons);
    // The mode changed through its button.
    virtual void ModeChanged() {}
    void showEvent(QShowEvent *Event) override;

private:
    QList<QRadioButton *> FButtons;
    int FMode = 0;
};
