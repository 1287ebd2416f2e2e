#pragma once
// TfErrorFiles: the list of font files that failed to load in the last fill, opened from
// the red "!" of the status bar.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TfErrorFiles : public QDialog {
    Q_OBJECT
public:
    TfErrorFiles(const QStringList &Files, QWidget *Owner);

    // Shows the list modally, centred on Owner, and frees the window when it closes.
    static void Execute(const QStringList &Files, QWidget *Owner);

    QPlainTextEdit *mList = nullptr;
    QPushButton *btnClose = nullptr;
};
