#pragma once
// Screen readers: the names, roles, states and actions of the program's own controls. They
// draw themselves, so Qt's accessibility knows nothing of them on its own; each subsystem
// answers for its controls with a factory function, and the program installs them all at
// its start with one call (app/ovaccessibility.h).
//
// A name is what the control shows, without what is there for the eye only: access-key
// marks and key texts (a hint's "(Ctrl+B)", a menu item's "\tSpacebar") go; the key is
// told as the control's shortcut instead.

#include <QAccessibleWidget>
#include <QHash>
#include <QString>

#include <functional>

// Caption as a screen reader names it: without access-key marks ("&&" is a literal "&"),
// without an access key written in brackets after the text as Korean captions do
// ("모두 선택 해제(&U)"), and without the blanks around it.
QString OVAccessibleName(const QString &Caption);

// A hint split into what the control does and the key that does it: "Bold (Ctrl+B)" gives
// "Bold" and "Ctrl+B". Only a last bracket that holds one key with a modifier, or a key
// that types no character (F6, Alt+Down, Delete), is a key: "(PDF)" and "(A)" stay text.
struct TOVHintTexts {
    QString Text;
    QString Key;
};
TOVHintTexts OVSplitHint(const QString &Hint);

// Keeps Control's accessible name its hint without the key text, as the hint changes (a
// language file sets it): for a control of Qt's own that shows no name of its own (an edit
// box with a grey prompt, a size box showing a number, a mark that is only a "!").
void OVNameFromHint(QWidget *Control);

// The interface of Object (made on first need), or null for none.
QAccessibleInterface *OVAccessibleOf(QObject *Object);

// The interface of a control that draws parts of its own (rows, items): it makes their
// interfaces on first need, keyed by what the control knows them by, registers them with Qt
// and deletes them with itself or when told. It is found by its control without being made,
// so that the control tells of its changes only while a screen reader asked for it.
class TOVAccessibleParts : public QAccessibleWidget {
public:
    TOVAccessibleParts(QWidget *Control, QAccessible::Role Role);
    ~TOVAccessibleParts() override;

    // The interface of the control, if one was made.
    static TOVAccessibleParts *Existing(const QWidget *Control);

protected:
    QAccessibleInterface *Part(quintptr Key,
                               const std::function<QAccessibleInterface *()> &Make) const;
    // The part made for Key, or null.
    QAccessibleInterface *MadePart(quintptr Key) const;
    // The keys of the parts made so far.
    QList<quintptr> PartKeys() const { return FParts.keys(); }
    void DropPart(quintptr Key);
    void DropParts();
    // Sends a notice about Part (nothing for none).
    static void Send(QAccessibleInterface *Part, QAccessible::Event Type);

private:
    mutable QHash<quintptr, QAccessible::Id> FParts;
};

// A language text for a screen reader, or Fallback while no language is loaded (the
// command line, tests of a control alone).
QString OVAccessibleText(const char *Key, const char *Fallback);

// A button that draws itself, read as a push button (a toggle button when Toggle): named by
// its caption, else by its hint without the key text, the key told as its shortcut. A press
// from a screen reader runs from the event loop, so that the reader's call returns before
// the command opens a window of its own.
class TOVAccessibleButton : public QAccessibleWidget {
public:
    explicit TOVAccessibleButton(QWidget *Button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text Kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &Action) override;
    QStringList keyBindingsForAction(const QString &Action) const override;

protected:
    // The text the button shows; the hint names a button that shows none.
    virtual QString Caption() const { return {}; }
    // The name when neither caption nor hint gives one (the command's own caption).
    virtual QString CommandName() const { return {}; }
    // The key that presses it when its hint names none.
    virtual QString Shortcut() const { return {}; }
    virtual bool Toggle() const { return false; }
    virtual bool Checked() const { return false; }
    virtual bool Pressed() const { return false; }
    virtual bool DropsMenu() const { return false; }
    // What a click does; called from the event loop.
    virtual void Click() = 0;

private:
    QString MainAction() const;
};

// The interfaces of ui/'s controls: picture buttons, tool buttons shown by a picture only
// (named by their hint), the scroll bar, the markup label, the about window, and the menus,
// their items and the menu bar (ui/ovaccessiblemenu.h). Null for any other object.
QAccessibleInterface *OVUiAccessibleFactory(const QString &ClassName, QObject *Object);
