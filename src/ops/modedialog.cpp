#include "ops/modedialog.h"

#include <QRadioButton>

void TOVModeDialog::SetMode(int Value) {
    FMode = Value >= 0 && Value < FButtons.size() ? Value : 0;
}

void TOVModeDialog::SetModeButtons(const QList<QRadioButton *> &Buttons) {
    FButtons = Buttons;
    for (qsizetype i = 0; i < Buttons.size(); ++i) {
        connect(Buttons[i], &QRadioButton::toggled, this, [this, i](bool Checked) {
            if (Checked)
                FMode = int(i);
            ModeChanged();
        });
    }
}

void TOVModeDialog::showEvent(QShowEvent *Event) {
    if (FMode < FButtons.size())
        FButtons[FMode]->setChecked(true);
    QDialog::showEvent(Event);
}
