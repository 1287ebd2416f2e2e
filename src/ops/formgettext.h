#pragma once
// TfGetText: the small text input window of every "type a name" command (find, naming
// groups and sets, tags, a renamed file's new name), and InputText, which runs it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The characters a typed file name must not hold: \ / : * ? " < > |
inline constexpr char16_t OVInvalidFileNameChars[] = u"\\/:*?\"<>|";
// True when Text holds one of OVInvalidFileNameChars.
bool OVHasInvalidFileNameChar(const QString &Text);

class TfGetText : public QDialog {
    Q_OBJECT
public:
    explicit TfGetText(QWidget *Owner = nullptr);

    // With validation on, OK refuses a text holding an invalid file name character.
    bool ValidateFileName = false;

    QLabel *lMessage = nullptr;
    QLineEdit *eText = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOKClick();
};

// Asks for a text: Caption and Message shown, Text offered with all of it selected, the
// window centred on Owner's window. On OK, Text takes what was typed and the result is
// true; Cancel and the close box leave Text alone and give false.
bool InputText(QWidget *Owner, const QString &Caption, const QString &Message, QString &Text,
               bool ValidateFileName);
