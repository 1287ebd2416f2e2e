#include "ops/forminstall.h"

#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton *NewRadio(QWidget *Parent, const char *Name, const QString &Caption) {
    auto *button = new QRadioButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

QPushButton *NewButton(QWidget *Parent, const char *Name, const QString &Caption) {
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfInstall::TfInstall(QWidget *Owner)
    : TOVModeDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fInstall"));
    setWindowTitle(QStringLiteral("Install Fonts"));

    rbSystem = NewRadio(this, "rbSystem", QStringLiteral("Copy font files to system fonts folder"));
    rbLeave = NewRadio(this, "rbLeave", QStringLiteral("Lea&ve font files where they are"));
    rbUser = NewRadio(this, "rbUser", QStringLiteral("Copy font files to following folder"));
    rbSystem->setChecked(true);
    eDestFolder = new QLineEdit(this);
    eDestFolder->setObjectName(QStringLiteral("eDestFolder"));
    eDestFolder->setEnabled(false);
    btnBrowse = NewButton(this, "btnBrowse", QStringLiteral("&Browse..."));
    btnBrowse->setEnabled(false);
    btnInstall = NewButton(this, "btnInstall", QStringLiteral("In&stall"));
    btnInstall->setDefault(true);
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Cancel"));

    SetModeButtons({rbSystem, rbLeave, rbUser});
    connect(btnBrowse, &QPushButton::clicked, this, &TfInstall::btnBrowseClick);
    connect(btnInstall, &QPushButton::clicked, this, &TfInstall::btnInstallClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *folder = new QHBoxLayout;
    folder->setContentsMargins(20, 0, 0, 0);
    folder->addWidget(eDestFolder, 1);
    folder->addWidget(btnBrowse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnInstall);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbSystem);
    layout->addWidget(rbLeave);
    layout->addWidget(rbUser);
    layout->addLayout(folder);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    eDestFolder->setMinimumWidth(300);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formInstall), this);
}

void TfInstall::ModeChanged() {
    const bool on = rbUser->isChecked();
    eDestFolder->setEnabled(on);
    btnBrowse->setEnabled(on);
}

void TfInstall::btnBrowseClick() {
    eDestFolder->setText(BrowseForFolder(this, OVDialogInstallFolder));
}

void TfInstall::btnInstallClick() {
    if (rbUser->isChecked()) {
        // glyphdrop takes absolute folders only; a relative one would depend on where
        // this program happened to be started.
        const QString folder = eDestFolder->text();
        if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
            QMessageBox box(QMessageBox::NoIcon, windowTitle(), LangStr(LK_OVSTR_MSG_INVALIDPATH),
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
    }
    accept();
}
