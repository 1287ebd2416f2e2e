#include "app/formerrorfiles.h"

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

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnClose);
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(mList);
    Layout->addLayout(Buttons);
    resize(520, 300);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formErrorFiles), this);
}

void TfErrorFiles::Execute(const QStringList &Files, QWidget *Owner) {
    TfErrorFiles Window(Files, Owner);
    if (Owner) {
        const QRect Frame = Owner->frameGeometry();
        Window.move(Frame.left() + (Frame.width() - Window.width()) / 2,
                    Frame.top() + (Frame.height() - Window.height()) / 2);
    }
    Window.exec();
}
