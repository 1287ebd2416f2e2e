#include "app/parts/preview/formerrorfiles.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfErrorFiles::TfErrorFiles(const QStringList &Files, QWidget *Owner)
    : QDialog(Owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("formErrorFiles"));
    setWindowTitle(QStringLiteral("Fonts failed to load"));
    setSizeGripEnabled(true);

    mList = new QPlainTextEdit(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setReadOnly(true);
    mList->setLineWrapMode(QPlainTextEdit::NoWrap);
    mList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mList->setPlainText(Files.join(u'\n'));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mList);
    layout->addLayout(buttons);
    resize(520, 300);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formErrorFiles), this);
}

void TfErrorFiles::Execute(const QStringList &Files, QWidget *Owner) {
    TfErrorFiles window(Files, Owner);
    if (Owner) {
        const QRect frame = Owner->frameGeometry();
        window.move(frame.left() + (frame.width() - window.width()) / 2,
                    frame.top() + (frame.height() - window.height()) / 2);
    }
    window.exec();
}
