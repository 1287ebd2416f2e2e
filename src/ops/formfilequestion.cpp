#include "ops/formfilequestion.h"

#include "ops/formdelwarning.h"
#include "platform/fileops.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Size and time of a file, as the question shows them.
QString FileFacts(const QString &Key, const QString &Path) {
    const QFileInfo info(Path);
    const QLocale locale;
    return LangFormat(Key, {locale.formattedDataSize(info.size()),
                            locale.toString(info.lastModified(), QLocale::ShortFormat)});
}

} // namespace

TfFileQuestion::TfFileQuestion(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("fFileQuestion"));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side));
    icon->setAlignment(Qt::AlignTop);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setTextFormat(Qt::PlainText);
    lMsg->setWordWrap(true);
    lMsg->setMinimumWidth(340);
    chkApplyToAll = new QCheckBox(QStringLiteral("Do this for &all remaining files"), this);
    chkApplyToAll->setObjectName(QStringLiteral("chkApplyToAll"));

    auto button = [this](const char *Name, const QString &Caption, TOVFileAnswer Answer) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QString::fromLatin1(Name));
        connect(b, &QPushButton::clicked, this, [this, Answer] {
            FAnswer = Answer;
            done(QDialog::Accepted);
        });
        return b;
    };
    btnReplace = button("btnReplace", QStringLiteral("&Replace"), TOVFileAnswer::faReplace);
    btnKeepBoth = button("btnKeepBoth", QStringLiteral("&Keep Both"), TOVFileAnswer::faKeepBoth);
    btnDelete = button("btnDelete", QStringLiteral("&Delete"), TOVFileAnswer::faDelete);
    btnSkip = button("btnSkip", QStringLiteral("&Skip"), TOVFileAnswer::faSkip);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), TOVFileAnswer::faCancel);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(lMsg, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnReplace, btnKeepBoth, btnDelete, btnSkip, btnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkApplyToAll);
    layout->addLayout(buttons);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formFileQuestion), this);
}

QPushButton *TfFileQuestion::ButtonOf(TOVFileAnswer Answer) const {
    switch (Answer) {
    case TOVFileAnswer::faReplace:
        return btnReplace;
    case TOVFileAnswer::faKeepBoth:
        return btnKeepBoth;
    case TOVFileAnswer::faDelete:
        return btnDelete;
    case TOVFileAnswer::faSkip:
        return btnSkip;
    case TOVFileAnswer::faCancel:
        break;
    }
    return btnCancel;
}

TOVFileReply TfFileQuestion::Ask(const QString &Message,
                                 std::initializer_list<TOVFileAnswer> Answers) {
    lMsg->setText(Message);
    for (QPushButton *b : {btnReplace, btnKeepBoth, btnDelete, btnSkip})
        b->hide();
    for (const TOVFileAnswer answer : Answers) {
        ButtonOf(answer)->show();
        if (answer == TOVFileAnswer::faSkip)
            ButtonOf(answer)->setDefault(true);
    }
    chkApplyToAll->setChecked(false);
    adjustSize();
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    FAnswer = TOVFileAnswer::faCancel;
    exec();
    return {FAnswer, chkApplyToAll->isChecked()};
}

TOVDialogAnswerer::TOVDialogAnswerer(QWidget *Owner)
    : FOwner(Owner) {}

QString TOVDialogAnswerer::Caption() const {
    return FOwner ? FOwner->window()->windowTitle() : QString();
}

TOVFileReply TOVDialogAnswerer::Ask(const QString &Message,
                                    std::initializer_list<TOVFileAnswer> Answers) {
    TfFileQuestion question(FOwner);
    question.setWindowTitle(Caption());
    return question.Ask(Message, Answers);
}

TOVFileReply TOVDialogAnswerer::AskReplace(TOVFileOpCode, const QString &Source,
                                           const QString &Existing) {
    const QFileInfo existing(Existing);
    const QString message =
        LangFormat(LK_OVSTR_MSG_FILE_EXISTS, {existing.fileName(), existing.absolutePath()}) +
        u"\n\n"_qs + FileFacts(LK_OVSTR_FILE_EXISTING, Existing) + u'\n' +
        FileFacts(LK_OVSTR_FILE_INCOMING, Source);
    return Ask(message,
               {TOVFileAnswer::faReplace, TOVFileAnswer::faKeepBoth, TOVFileAnswer::faSkip});
}

TOVFileReply TOVDialogAnswerer::AskSkip(TOVFileOpCode Operation, const QString &Source, int Error) {
    const char *key = Operation == TOVFileOpCode::foCopy   ? LK_OVSTR_MSG_COPY_FAILED
                      : Operation == TOVFileOpCode::foMove ? LK_OVSTR_MSG_MOVE_FAILED
                                                           : LK_OVSTR_MSG_DELETE_FAILED;
    return Ask(LangFormat(key, {QFileInfo(Source).fileName(), OVErrorText(Error)}),
               {TOVFileAnswer::faSkip});
}

TOVFileReply TOVDialogAnswerer::AskDeleteForGood(const QString &Path) {
    return Ask(LangFormat(LK_OVSTR_MSG_NO_TRASH, {QFileInfo(Path).fileName()}),
               {TOVFileAnswer::faDelete, TOVFileAnswer::faSkip});
}

bool TOVDialogAnswerer::ConfirmDeleteForGood(const QStringList &Paths) {
    const QString text =
        Paths.size() == 1
            ? LangFormat(LK_OVSTR_MSG_DELETE_FOR_GOOD1, {QFileInfo(Paths.first()).fileName()})
            : LangFormat(LK_OVSTR_MSG_DELETE_FOR_GOOD2, {int(Paths.size())});
    QMessageBox box(QMessageBox::Question, Caption(), text, QMessageBox::Yes | QMessageBox::No,
                    FOwner);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool TOVDialogAnswerer::ConfirmTrash(const QStringList &Paths) {
    const QString text =
        Paths.size() == 1
            ? LangFormat(LK_OVSTR_MSG_DELWARNING1, {QFileInfo(Paths.first()).fileName()})
            : LangFormat(LK_OVSTR_MSG_DELWARNING3, {int(Paths.size())});
    return TfDelWarning::Confirm(FOwner, text);
}
