#include "ops/formfileprogress.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfFileProgress::TfFileProgress(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("fFileProgress"));
    setWindowModality(Owner ? Qt::WindowModal : Qt::ApplicationModal);

    lFile = new QLabel(this);
    lFile->setObjectName(QStringLiteral("lFile"));
    lFile->setTextFormat(Qt::PlainText);
    // Long names must not widen the window on every file.
    lFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lFolder = new QLabel(this);
    lFolder->setObjectName(QStringLiteral("lFolder"));
    lFolder->setTextFormat(Qt::PlainText);
    lFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 1000);
    pbProgress->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &TfFileProgress::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addWidget(lFile);
    layout->addWidget(lFolder);
    layout->addWidget(pbProgress);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    setFixedSize(420, sizeHint().height());

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formFileProgress), this);
    if (Owner) {
        const QRect owner = Owner->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
}

void TfFileProgress::ShowProgress(const QString &File, const QString &Folder, int Permille) {
    const QString name = QFileInfo(File).fileName();
    if (lFile->text() != name)
        lFile->setText(name);
    lFolder->setText(Folder);
    lFolder->setVisible(!Folder.isEmpty());
    pbProgress->setValue(Permille);
}

void TfFileProgress::reject() {
    // The run closes the window once it has stopped.
    if (OnCancel)
        OnCancel();
}

void TfFileProgress::closeEvent(QCloseEvent *Event) {
    Event->ignore();
    reject();
}
