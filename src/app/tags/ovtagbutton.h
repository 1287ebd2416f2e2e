#pragma once
// TOVTagButton: the small toggle button of the list bar ("Selected", "All" and one per
// tag). It draws a pill-shaped, anti-aliased background while pressed or under the mouse,
// its caption with an optional shadow, and sizes itself to its caption.
//
// A click toggles Checked first and then runs OnClick, so the handler reads the new state.
// The owner places the button; Margins is the room it keeps around it. Tab reaches it and
// Space or Enter clicks it; while it has the keyboard focus its pill is outlined in the
// palette's highlight colour.

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>

class TOVTagButton : public QWidget {
    Q_OBJECT
    // The language files set the caption of the list bar's fixed buttons through it.
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

public:
    using TNotifyEvent = std::function<void(TOVTagButton *Sender)>;

    static constexpr int DefaultWidth = 80;
    static constexpr int DefaultHeight = 22;
    static constexpr int DefaultMaxWidth = 300;

    explicit TOVTagButton(QWidget *Parent = nullptr);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // Upper bound of the automatic width.
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    // A shadow under the caption while not pressed.
    bool TextShadow() const { return FTextShadow; }
    void SetTextShadow(bool Value);
    QColor TextShadowColor() const { return FTextShadowColor; }
    void SetTextShadowColor(const QColor &Value);
    int TextShadowOffsetX() const { return FTextShadowOffsetX; }
    void SetTextShadowOffsetX(int Value);
    int TextShadowOffsetY() const { return FTextShadowOffsetY; }
    void SetTextShadowOffsetY(int Value);
    // Caption colour while pressed.
    QColor CheckedTextColor() const { return FCheckedTextColor; }
    void SetCheckedTextColor(const QColor &Value);
    // Pill colour while pressed; the hover pill is a shade of it (HoverColor).
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    // Caption colour while not pressed.
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &Value);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    QMargins Margins() const { return FMargins; }
    void SetMargins(const QMargins &Value) { FMargins = Value; }
    // A number the owner keeps on the button.
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // The mouse is over the button.
    bool Hover() const { return FHover; }

    // Toggles Checked, then runs OnClick.
    void Click();

    // The hover pill for Color: its luminance (0..240) raised by 80 for a greyish colour
    // (saturation below 80 of 240), else lowered by 80.
    static QColor HoverColor(const QColor &Color);

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    // Width and height from the caption, once the button sits on a parent.
    void AutoSize();

    bool FChecked = false;
    int FMaxWidth = DefaultMaxWidth;
    bool FTextShadow = true;
    QColor FTextShadowColor{0x80, 0x80, 0x80};
    int FTextShadowOffsetX = 1;
    int FTextShadowOffsetY = 1;
    QColor FCheckedTextColor{Qt::white};
    QColor FColor{0x80, 0x80, 0x80};
    QColor FFontColor;
    QString FCaption = QStringLiteral("Tag");
    QMargins FMargins{3, 3, 3, 3};
    int FTag = 0;
    bool FHover = false;
    bool FPressed = false; // the left button went down on us
};
