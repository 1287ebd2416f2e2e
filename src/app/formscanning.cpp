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

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(16, 14, 16, 12);
    Layout->setSpacing(10);
    Layout->addWidget(lFontName);
    Layout->addWidget(pbProgress);
    Layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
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

void TfScanning::Finish() {
    hide();
    QApplication::restoreOverrideCursor();
    if (QWidget *Owner = parentWidget()) {
        Owner->raise();
        Owner->activateWindow();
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
    const QWidget *Owner = parentWidget();
    if (!Owner)
        return;
    const QRect Frame = Owner->frameGeometry();
    move(Frame.left() + (Frame.width() - width()) / 2,
         Frame.top() + (Frame.height() - height()) / 2);
}
