#include "app/formscanning.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfScanning *fScanning = nullptr;

TfScanning::TfScanning(QWidget *Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    if (!fScanning)
        fScanning = this;
    setObjectName(QStringLiteral("formScanning"));
    setWindowTitle(QStringLiteral("Loading Fonts..."));
    setModal(false);

    lFontName = new QLabel(this);
    lFontName->setObjectName(QStringLiteral("lFontName"));
    lFontName->setAlignment(Qt::AlignCenter);
    // A long file name must not widen the window on every step.
    lFontName->setMinimumWidth(320);
    lFontName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, [this] { FCancelled = true; });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(lFontName);
    layout->addWidget(pbProgress);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    setFixedSize(360, sizeHint().height());

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formScanning), this);
}

TfScanning::~TfScanning() {
    if (fScanning == this)
        fScanning = nullptr;
}

void TfScanning::Start(int Maximum) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCancelled = false;
    if (Maximum < 0)
        pbProgress->setRange(0, 0);
    else
        SetCount(Maximum);
    lFontName->clear();
    CenterOnOwner();
    show();
    raise();
}

void TfScanning::SetCount(int Count) {
    pbProgress->setRange(0, qMax(Count, 1));
    pbProgress->setValue(0);
    lFontName->clear();
}

void TfScanning::Step(const QString &FileName, int Position) {
    lFontName->setText(FileName);
    pbProgress->setValue(Position);
    QCoreApplication::processEvents();
}

void TfScanning::Idle() {
    QCoreApplication::processEvents();
}

void TfScanning::Finish() {
    hide();
    QApplication::restoreOverrideCursor();
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

void TfScanning::closeEvent(QCloseEvent *Event) {
    FCancelled = true;
    QDialog::closeEvent(Event);
}

void TfScanning::reject() {
    // Escape and the close button stop the fill as Cancel does.
    FCancelled = true;
    QDialog::reject();
}

void TfScanning::CenterOnOwner() {
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    const QRect frame = owner->frameGeometry();
    move(frame.left() + (frame.width() - width()) / 2,
         frame.top() + (frame.height() - height()) / 2);
}
