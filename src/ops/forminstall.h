#pragma once
// TfInstall: asks how the selected fonts are installed. Mode 0 copies the files into the
// fonts folder, 1 registers them where they lie, 2 copies them into the folder typed in
// eDestFolder (which must exist).

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfInstall : public QDialog {
    Q_OBJECT
public:
    explicit TfInstall(QWidget *Owner = nullptr);

    int Mode() const { return FMode; }
    // Values outside 0..2 (a hand-edited setting) count as 0. The radio button of the
    // mode is checked when the window is shown.
    void SetMode(int Value);

    QRadioButton *rbSystem = nullptr;
    QRadioButton *rbLeave = nullptr;
    QRadioButton *rbUser = nullptr;
    QLineEdit *eDestFolder = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btnInstall = nullptr;
    QPushButton *btnCancel = nullptr;

    void rbSystemClick();
    void rbLeaveClick();
    void rbUserClick();
    void btnBrowseClick();
    // Mode 2 with a folder that does not exist: a message box, and the window stays.
    void btnInstallClick();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    int FMode = 0;
};
