#include "installer/fmain.h"

#include "fontlib/installjob.h"
#include "installer/fontinstaller.h"
#include "platform/caller.h"
#include "platform/fontsfolder.h"
#include "platform/sharedmemory.h"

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
    if (Arguments.size() != 7) {
        move(100, 100);
        return;
    }
    FMode = line.Mode;
    FBlockName = line.BlockName;
    FFolder = line.Folder;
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
        RunJob();
    } catch (const std::exception &e) {
        FRunning = false;
        QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
    FRunning = false;
    close();
}

void TfMain::BtnCancelClick() {
    if (FInstaller)
        FInstaller->Cancel();
}

void TfMain::ShowValue(const QString &Value) {
    lFontName->setText(
        lFontName->fontMetrics().elidedText(Value, Qt::ElideMiddle, lFontName->width()));
}

void TfMain::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TfMain::RunJob() {
    if (FInvalid || !TOVInstallJob::IsBlockName(FBlockName))
        return;
    const TOVCaller caller = TOVCaller::OfThisProcess();
    if (!caller.IsValid())
        return;
    // The caller made the block; one that does not exist, or is not the caller's, is no
    // job. It is read once, and the results written once, through its descriptor.
    const std::unique_ptr<TOVSharedMemory> block =
        TOVSharedMemory::OpenExisting(FBlockName, caller);
    const std::optional<QByteArray> bytes = block ? block->Read() : std::nullopt;
    if (!bytes)
        return;
    std::optional<TOVInstallJob> job = TOVInstallJob::FromBlock(bytes->constData(), bytes->size());
    if (!job || !job->ResultsFit(bytes->size()))
        return;

    // Elevated, the work is the system's fonts folder; else whichever this user may write.
    FInstaller = std::make_unique<TOVFontInstaller>(
        caller.IsElevated() ? OVSystemFontsFolder() : OVFontsFolder(), caller);
    FInstaller->OnLineStart = [this](const QString &Value) {
        ShowValue(Value);
        PumpMessages();
    };
    FInstaller->OnLineDone = [this] {
        ProgressBar->setValue(ProgressBar->value() + 1);
        PumpMessages();
    };
    ProgressBar->setRange(0, qMax<qsizetype>(job->Lines.size(), 1));
    ProgressBar->setValue(0);
    lFontName->clear();

    const bool done = FMode == TOVInstallMode::imInstall
                          ? FInstaller->InstallFonts(job->Lines, FFolder)
                          : FInstaller->UninstallFonts(job->Lines, FFolder);
    if (done)
        block->Write(job->Block());
}
