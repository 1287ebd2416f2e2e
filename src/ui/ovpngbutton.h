#pragma once
// TOVPngButton: a button drawn from pictures with alpha, one each for the normal, hot
// (under the mouse), pressed and disabled looks, usually cut from one picture strip of the
// skin (SetImages). Tab reaches it, Space or Enter clicks it, and while it has the keyboard
// focus a frame in the palette's highlight colour runs round it. A look left empty is derived from
// the normal picture: a tinted hot look (HighlightColor, HighlightIntense), a half-transparent
// disabled look, a one-pixel shift while pressed. It can show its caption beside the picture, act
// as a toggle (CheckButton) and drop down a menu on mouse-down (DropDownMenu).
//
//     Button->SetImages(Skin.FindElement(u"toolbtn_print")->Picture(Ratio), 4, false);
//     Button->SetAction(acPrint);           // enabled, visible, checked follow; click runs it
//
// Pictures carrying a device pixel ratio of 2 (a skin's "@2x" files) are drawn at half
// their pixel size, so sizes and positions stay in the window's units.

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

// Where the caption goes, from the picture.
enum class TOVTextLayout : quint8 { xtlLeft, xtlRight, xtlTop, xtlBottom, xtlCenter };

// The look in force.
enum class TOVButtonLook : quint8 { blNormal, blHot, blDisabled, blPressed };

class TOVPngButton : public QWidget {
    Q_OBJECT
    // The language files set captions through this property.
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

public:
    using TNotifyEvent = std::function<void(TOVPngButton *Sender)>;
    // Lets the owner move the menu (Position, in screen coordinates) and choose which of
    // its edges lies there (Alignment: none or left and top for the top-left corner,
    // AlignRight for its right edge, AlignHCenter for its middle, AlignBottom for its
    // bottom edge).
    using TDropDownEvent =
        std::function<void(TOVPngButton *Sender, QPoint &Position, Qt::Alignment &Alignment)>;

    static constexpr int DefaultSize = 32;
    static constexpr int DefaultSpacing = 4;

    explicit TOVPngButton(QWidget *Parent = nullptr);
    ~TOVPngButton() override;

    // Setting a look copies the picture, sizes the button (AutoSize) and repaints.
    const QImage &ImageNormal() const { return FImageNormal; }
    void SetImageNormal(const QImage &Value);
    const QImage &ImageOver() const { return FImageOver; }
    void SetImageOver(const QImage &Value);
    const QImage &ImageDown() const { return FImageDown; }
    void SetImageDown(const QImage &Value);
    const QImage &ImageDisabled() const { return FImageDisabled; }
    void SetImageDisabled(const QImage &Value);

    // Cuts the looks from a strip of FrameCount frames lying side by side (Horizontal)
    // or one above the other: frame 0 normal, 1 hot, 2 pressed, 3 disabled; a look
    // without a frame is emptied. A count of 1 sets only the normal look; a null strip
    // empties all four. A strip too short for its count (or a count below 1) empties all
    // four as well. Neither sizes nor repaints the button.
    void SetImages(const QImage &Strip, int FrameCount, bool Horizontal);

    // When false the button first fills itself with Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    // The pressed state held (a toggle, or set by the owner). Checked is the same value.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool Checked() const { return FDown; }
    void SetChecked(bool Value) { SetDown(Value); }
    // A click toggles Down.
    bool CheckButton() const { return FCheckButton; }
    void SetCheckButton(bool Value) { FCheckButton = Value; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    TOVTextLayout Layout() const { return FLayout; }
    void SetLayout(TOVTextLayout Value);
    // Pixels between the picture and the caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // The tint of the derived hot look and its strength, 0 (no derived hot look) to 255;
    // a strength outside that is ignored. Either change drops the hot look, so that it is
    // derived anew (a hot look cut from a strip goes too).
    QColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(const QColor &Value);
    int HighlightIntense() const { return FHighlightIntense; }
    void SetHighlightIntense(int Value);
    // Centre the picture in the button (else it sits at the top-left corner).
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // The menu shown when the button is pressed; forgotten when the menu is destroyed.
    QMenu *DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu *Value) { FDropDownMenu = Value; }
    // Size the button to picture and caption.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    // The command of the button: its enabled, visible and checked states follow the
    // action's, and a click triggers it after OnClick.
    QAction *Action() const { return FAction; }
    void SetAction(QAction *Value);

    TOVButtonLook Look() const { return FLook; }
    // The menu is open (from Click until it closes).
    bool MenuShowing() const { return FMenuShowing; }

    // A click: shows the menu when there is one and the button is no toggle; otherwise
    // toggles Down (CheckButton) and runs OnClick and the action.
    void Click();

    TNotifyEvent OnClick;
    TDropDownEvent OnDropDown;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    void RequestLook(TOVButtonLook Look);
    // Shows the menu at once on mouse-down, so that the release does not click again.
    void DropDown();
    void ShowMenu();
    void RunAutoSize();
    QSize AutoSizeFor() const;
    void FollowAction();
    // The derived looks, built on first need.
    const QImage &HotLook();
    const QImage &DisabledLook();

    QImage FImageNormal;
    QImage FImageOver;
    QImage FImageDown;
    QImage FImageDisabled;
    bool FTransparent = true;
    QColor FColor;
    bool FDown = false;
    bool FCheckButton = false;
    bool FShowText = false;
    TOVTextLayout FLayout = TOVTextLayout::xtlRight;
    int FSpacing = DefaultSpacing;
    QColor FHighlightColor{Qt::black};
    int FHighlightIntense = 0;
    bool FCenter = true;
    QPointer<QMenu> FDropDownMenu;
    bool FAutoSize = true;
    QString FCaption;
    QPointer<QAction> FAction;
    QMetaObject::Connection FActionChanged;
    bool FHiddenByAction = false;

    TOVButtonLook FLook = TOVButtonLook::blNormal;
    bool FMousePressed = false;
    // The press that showed the menu: its release is no click.
    bool FClickTaken = false;
    bool FMenuShowing = false;
    bool FMenuPending = false;
};
