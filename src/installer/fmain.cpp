#include "installer/fmain.h"

#include "installer/installerjob.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <exception>

TfMain::TfMain(const QStringList &Arguments, QWidget *Parent)
    : QWidget(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Installing"));
    setFixedSize(ClientWidth, ClientHeight);

    lFontName = new QLabel(this);
    lFontName->setObjectName(QStringLiteral("lFontName"));
    lFontName->setGeometry(24, 29, 305, 17);
    lFontName->setTextFormat(Qt::PlainText);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(24, 48, 305, 17);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(254, 73, 75, 25);
    connect(btnCancel, &QPushButton::clicked, this, &TfMain::BtnCancelClick);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TfMain::BtnCancelClick);
    btnCancel->setFocus();

    const TOVInstallerCommandLine line = TOVInstallerCommandLine::Parse(Arguments);
    FInvalid = line.Invalid;
    FJob = std::make_unique<TOVInstallerJob>(line);
    FJob->OnStart = [this](qsizetype Count) {
        ProgressBar->setRange(0, int(qMax<qsizetype>(Count, 1)));
        ProgressBar->setValue(0);
        lFontName->clear();
    };
    FJob->OnLineStart = [this](const QString &Value) {
        ShowValue(Value);
        PumpMessages();
    };
    FJob->OnLineDone = [this] {
        ProgressBar->setValue(ProgressBar->value() + 1);
        PumpMessages();
    };
    if (Arguments.size() != 7) {
        move(100, 100);
        return;
    }
    setWindowTitle(line.Caption);
    QGuiApplication::setApplicationDisplayName(line.Caption);
    btnCancel->setText(line.CancelCaption);
    move(TOVInstallerCommandLine::PlaceWindow(line.Placement, size()));
}

TfMain::~TfMain() = default;

void TfMain::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfMain::showEvent(QShowEvent *Event) {
    QWidget::showEvent(Event);
    // A window manager may keep a window started by another program from becoming
    // active; the job must not wait for that forever.
    QTimer::singleShot(0, this, &TfMain::FormActivate);
}

void TfMain::closeEvent(QCloseEvent *Event) {
    // The close box does not stop a job; only Cancel does.
    if (FRunning)
        Event->ignore();
    else
        QWidget::closeEvent(Event);
}

void TfMain::FormActivate() {
    // Activations while the job lets events run start nothing.
    if (FStarted)
        return;
    FStarted = true;
    FRunning = true;
    try {
        FJob->Run();
    } catch (const std::exception &e) {
        FRunning = false;
        QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
    FRunning = false;
    close();
}

void TfMain::BtnCancelClick() {
    FJob->Cancel();
}

void TfMain::ShowValue(const QString &Value) {
    lFontName->setText(
        lFontName->fontMetrics().elidedText(Value, Qt::ElideMiddle, lFontName->width()));
}

void TfMain::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
