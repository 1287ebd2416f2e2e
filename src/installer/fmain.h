#pragma once
// glyphdrop's one window: the caption, the name of the font being worked on, a
// progress bar and Cancel. The job runs once, when the window first becomes active.

#include "installer/installercommandline.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TOVInstallerJob;

class TfMain : public QWidget {
    Q_OBJECT
public:
    // Arguments as the process got them, the program path first.
    explicit TfMain(const QStringList &Arguments, QWidget *Parent = nullptr);
    ~TfMain() override;

    bool IsInvalid() const { return FInvalid; }
    bool IsRunning() const { return FRunning; }

    QLabel *lFontName = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnCancel = nullptr;

    static constexpr int ClientWidth = 355;
    static constexpr int ClientHeight = 106;

protected:
    void changeEvent(QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void FormActivate();
    void BtnCancelClick();
    void ShowValue(const QString &Value);
    void PumpMessages();

    bool FInvalid = true;
    std::unique_ptr<TOVInstallerJob> FJob;
    bool FStarted = false;
    bool FRunning = false;
};
