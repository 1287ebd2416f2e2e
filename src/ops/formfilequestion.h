#pragma once
// The questions of a file operation as windows: TfFileQuestion asks what to do with one
// file (replace, skip, keep both, delete for good, cancel; "apply to all" when there are
// more to come), TOVDialogAnswerer asks a run's questions with it and with a message box
// for the confirmation of a delete for good.

#include "ops/fileoperation.h"

#include <QDialog>
#include <QPointer>

#include <initializer_list>

class QCheckBox;
class QLabel;
class QPushButton;

class TfFileQuestion : public QDialog {
    Q_OBJECT
public:
    explicit TfFileQuestion(QWidget *Owner);

    QLabel *lMsg = nullptr;
    QCheckBox *chkApplyToAll = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnKeepBoth = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnSkip = nullptr;
    QPushButton *btnCancel = nullptr;

    // Shows Message with the buttons of Answers (Skip is the default when offered) and
    // waits; Escape and the close box answer faCancel.
    TOVFileReply Ask(const QString &Message, std::initializer_list<TOVFileAnswer> Answers);

private:
    QPushButton *ButtonOf(TOVFileAnswer Answer) const;
    TOVFileAnswer FAnswer = TOVFileAnswer::faCancel;
};

class TOVDialogAnswerer : public TOVFileOpAnswerer {
public:
    // Owner: the window the questions are centred on and titled after (may be null).
    explicit TOVDialogAnswerer(QWidget *Owner);

    TOVFileReply AskReplace(TOVFileOpCode Operation, const QString &Source,
                            const QString &Existing) override;
    TOVFileReply AskSkip(TOVFileOpCode Operation, const QString &Source, int Error) override;
    TOVFileReply AskDeleteForGood(const QString &Path) override;
    bool ConfirmDeleteForGood(const QStringList &Paths) override;
    // In the delete confirmation window (TfDelWarning): the file's name or the count.
    bool ConfirmTrash(const QStringList &Paths) override;

private:
    TOVFileReply Ask(const QString &Message, std::initializer_list<TOVFileAnswer> Answers);
    QString Caption() const;
    QPointer<QWidget> FOwner;
};
