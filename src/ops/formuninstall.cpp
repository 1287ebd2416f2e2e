#include "ops/formuninstall.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TOVPathLabel::TOVPathLabel(QWidget *Parent)
    : QLabel(Parent) {
    setTextFormat(Qt::PlainText);
    // The text is cut to the width, so the width never follows the text.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TOVPathLabel::SetPath(const QString &Path) {
    FPath = Path;
    setToolTip(Path);
    Elide();
}

void TOVPathLabel::resizeEvent(QResizeEvent *Event) {
    QLabel::resizeEvent(Event);
    Elide();
}

void TOVPathLabel::Elide() {
    setText(fontMetrics().elidedText(FPath, Qt::ElideMiddle, contentsRect().width()));
}

TfUninstall::TfUninstall(QWidget *Owner)
    : TOVModeDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fUninstall"));
    setWindowTitle(QStringLiteral("Uninstall Fonts"));

    const auto radio = [this](const char *Name, const QString &Caption) {
        auto *button = new QRadioButton(Caption, this);
        button->setObjectName(QString::fromLatin1(Name));
        return button;
    };
    rbDelete = radio("rbDelete", QStringLiteral("Uninstall and &Delete Font File"));
    rbLeave = radio("rbLeave", QStringLiteral("Leave font files where they are"));
    rbBackup = radio("rbBackup", QStringLiteral("Uninstall and back up font files"));
    rbDelete->setChecked(true);
    lBackupPath = new TOVPathLabel(this);
    lBackupPath->setObjectName(QStringLiteral("lBackupPath"));
    btnOk = new QPushButton(QStringLiteral("&Uninstall"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    SetModeButtons({rbDelete, rbLeave, rbBackup});
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *path = new QHBoxLayout;
    path->setContentsMargins(20, 0, 0, 0);
    path->addWidget(lBackupPath);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbDelete);
    layout->addWidget(rbLeave);
    layout->addWidget(rbBackup);
    layout->addLayout(path);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedWidth(400);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formUninstall), this);
}
