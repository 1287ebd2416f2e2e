#pragma once
// TfFileProgress: the progress window of a copy, move or delete that takes a while: the
// file at hand, the destination folder, a bar and Cancel. The window is modal, so
// nothing else is started on the files while it is up; Cancel, Escape and the close box
// all ask the run to stop, and the run closes the window.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class TfFileProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfFileProgress(QWidget *Owner);

    QLabel *lFile = nullptr;
    QLabel *lFolder = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btnCancel = nullptr;

    // Called when the user asks to stop.
    std::function<void()> OnCancel;

    // File and Folder shown (Folder empty for a delete); Permille of the run done.
    void ShowProgress(const QString &File, const QString &Folder, int Permille);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *Event) override;
};
