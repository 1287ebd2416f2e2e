#include "ops/formgettext.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

bool OVHasInvalidFileNameChar(const QString &Text) {
    for (const char16_t c : std::u16string_view(OVInvalidFileNameChars))
        if (Text.contains(QChar(c)))
            return true;
    return false;
}

TfGetText::TfGetText(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fGetText"));

    lMessage = new QLabel(this);
    lMessage->setObjectName(QStringLiteral("lMessage"));
    lMessage->setWordWrap(true);
    lMessage->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lMessage->setTextFormat(Qt::PlainText);
    lMessage->setMinimumHeight(36);
    eText = new QLineEdit(this);
    eText->setObjectName(QStringLiteral("eText"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfGetText::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lMessage, 1);
    layout->addWidget(eText);
    layout->addLayout(buttons);
    resize(360, 130);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formGetText), this);
}

void TfGetText::btnOKClick() {
    if (ValidateFileName && OVHasInvalidFileNameChar(eText->text())) {
        QMessageBox box(QMessageBox::NoIcon, QString(), LangStr(LK_OVSTR_MSG_INVALID_FILENAME),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    accept();
}

bool InputText(QWidget *Owner, const QString &Caption, const QString &Message, QString &Text,
               bool ValidateFileName) {
    TfGetText dialog(Owner);
    dialog.setWindowTitle(Caption);
    dialog.lMessage->setText(Message);
    dialog.ValidateFileName = ValidateFileName;
    dialog.eText->setText(Text);
    dialog.eText->selectAll();
    // Room for a long message; set before placing, so the window keeps this size.
    dialog.resize(dialog.sizeHint().expandedTo(dialog.size()));
    if (Owner) {
        const QRect owner = Owner->window()->frameGeometry();
        dialog.move(owner.left() + owner.width() / 2 - dialog.width() / 2,
                    owner.top() + owner.height() / 2 - dialog.height() / 2);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Text = dialog.eText->text();
    return true;
}
