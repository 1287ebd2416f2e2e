#include "ui/ovaccessible.h"

#include "ui/formabout.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/ovaccessiblemenu.h"
#include "ui/ovlabel.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpngbutton.h"
#include "ui/ovscrollbar.h"

#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// One key with a modifier, or a key that types no character, written as Qt writes it.
bool IsKeyText(const QString &Text) {
    const QKeySequence sequence = QKeySequence::fromString(Text, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return false;
    // A word that happens to parse ("Del" would) is no key unless it reads back the same.
    if (sequence.toString(QKeySequence::PortableText).compare(Text, Qt::CaseInsensitive) != 0)
        return false;
    const QKeyCombination key = sequence[0];
    const bool modified = key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                     Qt::MetaModifier | Qt::ShiftModifier);
    // Qt's keys from 0x01000000 on type nothing: F6, Down, Delete.
    return modified || key.key() >= Qt::Key_Escape;
}

// Every parts interface alive, by its control.
QHash<const QWidget *, TOVAccessibleParts *> &PartsInterfaces() {
    static QHash<const QWidget *, TOVAccessibleParts *> interfaces;
    return interfaces;
}

class TAccessiblePngButton : public TOVAccessibleButton {
public:
    explicit TAccessiblePngButton(TOVPngButton *Button)
        : TOVAccessibleButton(Button) {}

protected:
    QString Caption() const override {
        return Button()->ShowText() ? Button()->Caption() : QString();
    }
    QString CommandName() const override {
        return Button()->Action() ? OVMenuItemTexts(Button()->Action()).Text : QString();
    }
    QString Shortcut() const override {
        return Button()->Action()
                   ? Button()->Action()->shortcut().toString(QKeySequence::NativeText)
                   : QString();
    }
    bool Toggle() const override { return Button()->CheckButton(); }
    bool Checked() const override { return Button()->Checked(); }
    bool Pressed() const override { return Button()->Down() || Button()->MenuShowing(); }
    bool DropsMenu() const override { return Button()->DropDownMenu() && !Toggle(); }
    void Click() override { Button()->Click(); }

private:
    TOVPngButton *Button() const { return static_cast<TOVPngButton *>(widget()); }
};

// A tool button showing a picture only (the colour swatches): named by its hint.
class TAccessibleToolButton : public TOVAccessibleButton {
public:
    explicit TAccessibleToolButton(QToolButton *Button)
        : TOVAccessibleButton(Button) {}

protected:
    QString Caption() const override { return Button()->text(); }
    QString Shortcut() const override {
        return Button()->shortcut().toString(QKeySequence::NativeText);
    }
    bool Toggle() const override { return Button()->isCheckable(); }
    bool Checked() const override { return Button()->isChecked(); }
    bool Pressed() const override { return Button()->isDown(); }
    void Click() override { Button()->click(); }

private:
    QToolButton *Button() const { return static_cast<QToolButton *>(widget()); }
};

class TAccessibleScrollBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TAccessibleScrollBar(TOVScrollBar *Bar)
        : QAccessibleWidget(Bar, QAccessible::ScrollBar) {}

    void *interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    QVariant currentValue() const override { return Bar()->Position(); }
    void setCurrentValue(const QVariant &Value) override {
        Bar()->Scroll(TScrollCode::scPosition, Value.toInt());
    }
    QVariant maximumValue() const override { return Bar()->HighestPosition(); }
    QVariant minimumValue() const override { return Bar()->Min(); }
    QVariant minimumStepSize() const override { return Bar()->SmallChange(); }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &Action) override {
        if (Action == increaseAction())
            Bar()->Scroll(TScrollCode::scLineDown, Bar()->Position() + Bar()->SmallChange());
        else if (Action == decreaseAction())
            Bar()->Scroll(TScrollCode::scLineUp, Bar()->Position() - Bar()->SmallChange());
        else
            QAccessibleWidget::doAction(Action);
    }

private:
    TOVScrollBar *Bar() const { return static_cast<TOVScrollBar *>(widget()); }
};

class TAccessibleLabel : public QAccessibleWidget {
public:
    explicit TAccessibleLabel(TOVLabel *Label)
        : QAccessibleWidget(Label, QAccessible::StaticText) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TOVLabel *>(widget())->GetActualText();
        return QAccessibleWidget::text(Kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

// A text drawn on the about window's picture.
class TAccessiblePictureText : public QAccessibleInterface {
public:
    TAccessiblePictureText(TfAbout *About, QString Text, const QRect &Bounds)
        : FAbout(About)
        , FText(std::move(Text))
        , FBounds(Bounds) {}

    bool isValid() const override { return FAbout; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FAbout ? FAbout->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return OVAccessibleOf(FAbout); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override {
        return Kind == QAccessible::Name ? FText : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        return FAbout ? FBounds.translated(FAbout->mapToGlobal(QPoint(0, 0))) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !FAbout || !FAbout->isVisible();
        return state;
    }

private:
    QPointer<TfAbout> FAbout;
    QString FText;
    QRect FBounds;
};

// The about window: a dialog holding the texts its picture shows.
class TAccessibleAbout : public QAccessibleWidget {
public:
    explicit TAccessibleAbout(TfAbout *About)
        : QAccessibleWidget(About, QAccessible::Dialog) {
        for (auto *text :
             {new TAccessiblePictureText(About, QString::fromLatin1(TfAbout::ProgramName),
                                         TfAbout::ProgramNameBounds),
              new TAccessiblePictureText(About, About->VersionLine(), TfAbout::VersionBounds)})
            FTexts << QAccessible::registerAccessibleInterface(text);
    }
    ~TAccessibleAbout() override {
        for (QAccessible::Id id : std::as_const(FTexts))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(FTexts.size()); }
    QAccessibleInterface *child(int Index) const override {
        return Index >= 0 && Index < FTexts.size() ? QAccessible::accessibleInterface(FTexts[Index])
                                                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *Child) const override {
        return int(
            FTexts.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface *>(Child))));
    }
    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return OVAccessibleText(LK_A11Y_ABOUT, "About OrvelFont");
        return QAccessibleWidget::text(Kind);
    }

private:
    QList<QAccessible::Id> FTexts;
};

const QString HintNamerName = QStringLiteral("ovHintNamer");

// Follows a control's hint with its accessible name.
class THintNamer : public QObject {
public:
    explicit THintNamer(QWidget *Control)
        : QObject(Control) {
        setObjectName(HintNamerName);
        Control->installEventFilter(this);
        Name(Control);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::ToolTipChange)
            Name(static_cast<QWidget *>(Watched));
        return QObject::eventFilter(Watched, Event);
    }

private:
    static void Name(QWidget *Control) {
        Control->setAccessibleName(OVSplitHint(Control->toolTip()).Text);
    }
};

} // namespace

void OVNameFromHint(QWidget *Control) {
    // Found by name: without a meta-object of its own, findChild would take any child.
    if (Control && !Control->findChild<QObject *>(HintNamerName, Qt::FindDirectChildrenOnly))
        new THintNamer(Control);
}

QAccessibleInterface *OVAccessibleOf(QObject *Object) {
    return Object ? QAccessible::queryAccessibleInterface(Object) : nullptr;
}

// ---- TOVAccessibleParts ----

TOVAccessibleParts::TOVAccessibleParts(QWidget *Control, QAccessible::Role Role)
    : QAccessibleWidget(Control, Role) {
    PartsInterfaces().insert(Control, this);
}

TOVAccessibleParts::~TOVAccessibleParts() {
    // The control may be gone already: its entry is found by the interface.
    for (auto it = PartsInterfaces().begin(); it != PartsInterfaces().end();)
        it = it.value() == this ? PartsInterfaces().erase(it) : std::next(it);
    DropParts();
}

TOVAccessibleParts *TOVAccessibleParts::Existing(const QWidget *Control) {
    return PartsInterfaces().value(Control);
}

QAccessibleInterface *
TOVAccessibleParts::Part(quintptr Key, const std::function<QAccessibleInterface *()> &Make) const {
    if (QAccessibleInterface *known = MadePart(Key))
        return known;
    QAccessibleInterface *made = Make();
    FParts.insert(Key, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface *TOVAccessibleParts::MadePart(quintptr Key) const {
    const QAccessible::Id id = FParts.value(Key);
    return id ? QAccessible::accessibleInterface(id) : nullptr;
}

void TOVAccessibleParts::DropPart(quintptr Key) {
    if (const QAccessible::Id id = FParts.take(Key))
        QAccessible::deleteAccessibleInterface(id);
}

void TOVAccessibleParts::DropParts() {
    for (QAccessible::Id id : std::as_const(FParts))
        QAccessible::deleteAccessibleInterface(id);
    FParts.clear();
}

void TOVAccessibleParts::Send(QAccessibleInterface *Part, QAccessible::Event Type) {
    if (!Part)
        return;
    QAccessibleEvent event(Part, Type);
    QAccessible::updateAccessibility(&event);
}

QString OVAccessibleName(const QString &Caption) {
    // "(&U)": the access key of a caption in a script without the letter.
    static const QRegularExpression bracketKey(QStringLiteral("\\s*\\(&[^&\\s]\\)"));
    const QString text = QString(Caption).remove(bracketKey);
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            name += text[i];
        else if (i + 1 < text.size() && text[i + 1] == u'&')
            name += text[++i];
    }
    return name.trimmed();
}

TOVHintTexts OVSplitHint(const QString &Hint) {
    const QString hint = Hint.trimmed();
    const qsizetype open = hint.lastIndexOf(u'(');
    if (open >= 0 && hint.endsWith(u')')) {
        const QString key = hint.mid(open + 1, hint.size() - open - 2).trimmed();
        if (IsKeyText(key))
            return {hint.left(open).trimmed(), key};
    }
    return {hint, QString()};
}

QString OVAccessibleText(const char *Key, const char *Fallback) {
    return OFLang ? LangStr(QString::fromLatin1(Key)) : QString::fromUtf8(Fallback);
}

// ---- TOVAccessibleButton ----

TOVAccessibleButton::TOVAccessibleButton(QWidget *Button)
    : QAccessibleWidget(Button, QAccessible::Button) {}

QAccessible::Role TOVAccessibleButton::role() const {
    return DropsMenu() ? QAccessible::ButtonMenu : QAccessible::Button;
}

QString TOVAccessibleButton::text(QAccessible::Text Kind) const {
    const TOVHintTexts hint = OVSplitHint(widget()->toolTip());
    const QString caption = OVAccessibleName(Caption());
    switch (Kind) {
    case QAccessible::Name:
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (!caption.isEmpty())
            return caption;
        return hint.Text.isEmpty() ? OVAccessibleName(CommandName()) : hint.Text;
    case QAccessible::Description:
        // The hint says more than a caption does; a button named by it says nothing twice.
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        return caption.isEmpty() ? QString() : hint.Text;
    case QAccessible::Accelerator:
        return hint.Key.isEmpty() ? Shortcut() : hint.Key;
    default:
        return QAccessibleWidget::text(Kind);
    }
}

QAccessible::State TOVAccessibleButton::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = Toggle();
    state.checked = Toggle() && Checked();
    state.pressed = Pressed();
    state.hasPopup = DropsMenu();
    return state;
}

QString TOVAccessibleButton::MainAction() const {
    return Toggle() ? toggleAction() : DropsMenu() ? showMenuAction() : pressAction();
}

QStringList TOVAccessibleButton::actionNames() const {
    return QStringList{MainAction()} + QAccessibleWidget::actionNames();
}

void TOVAccessibleButton::doAction(const QString &Action) {
    if (Action != MainAction())
        return QAccessibleWidget::doAction(Action);
    if (!widget()->isEnabled())
        return;
    // Queued on the button, the call goes with it; the interface lives as long as it does.
    QMetaObject::invokeMethod(
        widget(), [this] { Click(); }, Qt::QueuedConnection);
}

QStringList TOVAccessibleButton::keyBindingsForAction(const QString &Action) const {
    if (Action != MainAction())
        return QAccessibleWidget::keyBindingsForAction(Action);
    const QString key = text(QAccessible::Accelerator);
    return key.isEmpty() ? QStringList() : QStringList{key};
}

// ---- factory ----

QAccessibleInterface *OVUiAccessibleFactory(const QString &ClassName, QObject *Object) {
    if (QAccessibleInterface *menu = OVMenuAccessibleFactory(ClassName, Object))
        return menu;
    if (ClassName == u"TOVPngButton")
        return new TAccessiblePngButton(static_cast<TOVPngButton *>(Object));
    if (ClassName == u"TOVScrollBar")
        return new TAccessibleScrollBar(static_cast<TOVScrollBar *>(Object));
    if (ClassName == u"TOVLabel")
        return new TAccessibleLabel(static_cast<TOVLabel *>(Object));
    if (ClassName == u"TfAbout")
        return new TAccessibleAbout(static_cast<TfAbout *>(Object));
    // Only tool buttons of Qt's own class: subclasses (a line edit's clear button) and
    // buttons with a menu or a command of their own keep Qt's interface.
    if (ClassName == u"QToolButton" &&
        QLatin1String(Object->metaObject()->className()) == ClassName) {
        auto *button = static_cast<QToolButton *>(Object);
        if (!button->menu() && !button->defaultAction())
            return new TAccessibleToolButton(button);
    }
    return nullptr;
}
