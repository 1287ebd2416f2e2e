#pragma once
// TfUninstall: asks what becomes of the files of uninstalled fonts. Mode 0 deletes them
// (to the trash), 1 leaves them, 2 moves them into the backup folder that lBackupPath
// shows.

#include "ops/modedialog.h"

#include <QLabel>

class QPushButton;
class QRadioButton;

// A label showing a path, shortened in the middle when it does not fit, the whole path
// in its tool tip.
class TOVPathLabel : public QLabel {
    Q_OBJECT
public:
    explicit TOVPathLabel(QWidget *Parent = nullptr);
    void SetPath(const QString &Path);
    const QString &Path() const { return FPath; }

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void Elide();
    QString FPath;
};

class TfUninstall : public TOVModeDialog {
    Q_OBJECT
public:
    explicit TfUninstall(QWidget *Owner = nullptr);

    QRadioButton *rbDelete = nullptr;
    QRadioButton *rbLeave = nullptr;
    QRadioButton *rbBackup = nullptr;
    TOVPathLabel *lBackupPath = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
