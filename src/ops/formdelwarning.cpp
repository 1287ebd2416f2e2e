#include "ops/formdelwarning.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/ovlabel.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {

constexpr int Margin = 12;
constexpr int ButtonGap = 8;

} // namespace

TfDelWarning::TfDelWarning(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("fDelWarning"));
    setWindowTitle(QStringLiteral("Delete Confirmation"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image1->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side));
    Image1->setGeometry(Margin, Margin, side, side);
    lMsg = new TOVLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->move(Margin * 2 + side, Margin + 2);
    btnYes = new QPushButton(QStringLiteral("&Yes"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("&No"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setDefault(true);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->hide();
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formDelWarning), this);
}

void TfDelWarning::showEvent(QShowEvent *Event) {
    // As wide as the message, and wide enough for the buttons.
    for (QPushButton *b : {btnYes, btnNo})
        b->resize(b->sizeHint());
    const int buttons = btnYes->width() + ButtonGap + btnNo->width() + Margin * 2;
    const int width = qMax(lMsg->GetTextWidth() + lMsg->x() + 20, buttons);
    const int top = qMax(Image1->geometry().bottom(), lMsg->geometry().bottom()) + Margin;
    btnNo->move(width - Margin - btnNo->width(), top);
    btnYes->move(btnNo->x() - ButtonGap - btnYes->width(), top);
    setFixedSize(width, top + btnNo->height() + Margin);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    btnNo->setFocus();
    QDialog::showEvent(Event);
}

bool TfDelWarning::Confirm(QWidget *Owner, const QString &Message) {
    TfDelWarning dialog(Owner);
    dialog.lMsg->SetCaption(Message);
    return dialog.exec() == QDialog::Accepted;
}
