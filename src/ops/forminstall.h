#pragma once
// TfInstall: asks how the selected fonts are installed. Mode 0 copies the files into the
// fonts folder, 1 registers them where they lie, 2 copies them into the folder typed in
// eDestFolder (which must exist).

#include "ops/modedialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfInstall : public TOVModeDialog {
    Q_OBJECT
public:
    explicit TfInstall(QWidget *Owner = nullptr);

    QRadioButton *rbSystem = nullptr;
    QRadioButton *rbLeave = nullptr;
    QRadioButton *rbUser = nullptr;
    QLineEdit *eDestFolder = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btnInstall = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnBrowseClick();
    // Mode 2 with a folder that does not exist: a message box, and the window stays.
    void btnInstallClick();

protected:
    // The folder controls are usable in mode 2 only.
    void ModeChanged() override;
};
