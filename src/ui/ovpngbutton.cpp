#include "ui/ovpngbutton.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A look as the button keeps it: straight (not premultiplied) alpha, so that the tint and
// the halved alpha work on the file's own values. The device pixel ratio stays.
QImage ToLook(const QImage &Picture) {
    return Picture.convertToFormat(QImage::Format_ARGB32);
}

QSize LogicalSize(const QImage &Picture) {
    return Picture.deviceIndependentSize().toSize();
}

} // namespace

TOVPngButton::TOVPngButton(QWidget *Parent)
    : QWidget(Parent)
    , FColor(palette().color(QPalette::Window)) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(DefaultSize, DefaultSize);
}

TOVPngButton::~TOVPngButton() = default;

void TOVPngButton::SetImageNormal(const QImage &Value) {
    FImageNormal = ToLook(Value);
    RunAutoSize();
    update();
}

void TOVPngButton::SetImageOver(const QImage &Value) {
    FImageOver = ToLook(Value);
    RunAutoSize();
    update();
}

void TOVPngButton::SetImageDown(const QImage &Value) {
    FImageDown = ToLook(Value);
    RunAutoSize();
    update();
}

void TOVPngButton::SetImageDisabled(const QImage &Value) {
    FImageDisabled = ToLook(Value);
    RunAutoSize();
    update();
}

void TOVPngButton::SetImages(const QImage &Strip, int FrameCount, bool Horizontal) {
    QImage *Looks[] = {&FImageNormal, &FImageOver, &FImageDown, &FImageDisabled};
    const auto EmptyAll = [&] {
        for (QImage *Look : Looks)
            *Look = QImage();
    };
    if (Strip.isNull() || FrameCount < 1)
        return EmptyAll();
    if (FrameCount == 1) {
        FImageNormal = ToLook(Strip);
        return;
    }
    const int Length = Horizontal ? Strip.width() : Strip.height();
    // A frame of no pixels would be no picture at all; the skin loader refuses such
    // strips too, this guards strips from elsewhere.
    if (Length < FrameCount)
        return EmptyAll();
    const QSize Frame = Horizontal ? QSize(Strip.width() / FrameCount, Strip.height())
                                   : QSize(Strip.width(), Strip.height() / FrameCount);
    for (int K = 0; K < 4; ++K) {
        if (K >= FrameCount) {
            *Looks[K] = QImage();
            continue;
        }
        const QPoint Origin =
            Horizontal ? QPoint(K * Frame.width(), 0) : QPoint(0, K * Frame.height());
        *Looks[K] = ToLook(Strip.copy(QRect(Origin, Frame)));
    }
}

void TOVPngButton::SetTransparent(bool Value) {
    FTransparent = Value;
    update();
}

void TOVPngButton::SetColor(const QColor &Value) {
    FColor = Value;
    update();
}

void TOVPngButton::SetDown(bool Value) {
    if (Value == FDown)
        return;
    FDown = Value;
    RequestLook(Value ? TOVButtonLook::blPressed : TOVButtonLook::blNormal);
}

void TOVPngButton::SetShowText(bool Value) {
    FShowText = Value;
    RunAutoSize();
    update();
}

void TOVPngButton::SetLayout(TOVTextLayout Value) {
    FLayout = Value;
    RunAutoSize();
    update();
}

void TOVPngButton::SetSpacing(int Value) {
    FSpacing = Value;
    RunAutoSize();
    update();
}

void TOVPngButton::SetHighlightColor(const QColor &Value) {
    FHighlightColor = Value;
    FImageOver = QImage();
    update();
}

void TOVPngButton::SetHighlightIntense(int Value) {
    if (Value < 0 || Value > 255)
        return;
    FHighlightIntense = Value;
    FImageOver = QImage();
    update();
}

void TOVPngButton::SetCenter(bool Value) {
    FCenter = Value;
    update();
}

void TOVPngButton::SetAutoSize(bool Value) {
    FAutoSize = Value;
    RunAutoSize();
}

void TOVPngButton::SetCaption(const QString &Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    RunAutoSize();
    update();
}

void TOVPngButton::SetAction(QAction *Value) {
    if (FActionChanged)
        disconnect(FActionChanged);
    FAction = Value;
    if (!Value)
        return;
    FActionChanged = connect(Value, &QAction::changed, this, &TOVPngButton::FollowAction);
    FollowAction();
}

void TOVPngButton::FollowAction() {
    if (!FAction)
        return;
    setEnabled(FAction->isEnabled());
    // Only a button the action hid is shown again: its owner may hide it for reasons of
    // its own.
    if (!FAction->isVisible() && !isHidden()) {
        hide();
        FHiddenByAction = true;
    } else if (FAction->isVisible() && FHiddenByAction) {
        show();
        FHiddenByAction = false;
    }
    if (FAction->isCheckable())
        SetDown(FAction->isChecked());
}

void TOVPngButton::RequestLook(TOVButtonLook Look) {
    TOVButtonLook New = Look;
    switch (Look) {
    case TOVButtonLook::blNormal:
        if (!isEnabled())
            New = TOVButtonLook::blDisabled;
        else if (FDown || FMenuShowing)
            New = TOVButtonLook::blPressed;
        break;
    case TOVButtonLook::blHot:
        if (!isEnabled() || (!FCheckButton && FDown))
            return;
        break;
    case TOVButtonLook::blPressed:
        if (!isEnabled())
            return;
        break;
    case TOVButtonLook::blDisabled:
        break;
    }
    if (New == FLook)
        return;
    FLook = New;
    update();
}

void TOVPngButton::Click() {
    if (!FCheckButton && FDropDownMenu) {
        ShowMenu();
        return;
    }
    if (FLook == TOVButtonLook::blPressed)
        RequestLook(TOVButtonLook::blNormal);
    if (FCheckButton)
        SetDown(!FDown);
    // A handler may free the button; the action stands in for a missing handler, as a
    // command bound to a button runs once per click.
    if (OnClick)
        OnClick(this);
    else if (FAction)
        FAction->trigger();
}

void TOVPngButton::DropDown() {
    if (!FDropDownMenu || FMenuShowing)
        return;
    FMenuPending = true;
    FClickTaken = true;
    const QPointer<TOVPngButton> Self(this);
    Click();
    if (Self)
        FMenuPending = false;
}

void TOVPngButton::ShowMenu() {
    const QPointer<TOVPngButton> Self(this);
    QMenu *Menu = FDropDownMenu;
    FMenuShowing = true;
    RequestLook(TOVButtonLook::blPressed);
    QPoint Position = mapToGlobal(QPoint(0, height()));
    Qt::Alignment Alignment;
    if (OnDropDown)
        OnDropDown(this, Position, Alignment);
    if (!Self || !Menu)
        return;
    const QSize Size = Menu->sizeHint();
    if (Alignment & Qt::AlignRight)
        Position.rx() -= Size.width();
    else if (Alignment & Qt::AlignHCenter)
        Position.rx() -= Size.width() / 2;
    if (Alignment & Qt::AlignBottom)
        Position.ry() -= Size.height();
    else if (Alignment & Qt::AlignVCenter)
        Position.ry() -= Size.height() / 2;
    // Modal: the menu's own aboutToShow is its popup event. A press on this button that
    // closes the menu reaches us while FMenuShowing still holds, and is dropped there, so
    // that it does not open the menu again.
    Menu->exec(Position);
    if (!Self)
        return;
    FMenuShowing = false;
    RequestLook(TOVButtonLook::blNormal);
}

QSize TOVPngButton::AutoSizeFor() const {
    const QSize Picture = LogicalSize(FImageNormal);
    int W = Picture.width(), H = Picture.height();
    if (FShowText) {
        const QFontMetrics Metrics(font());
        const int TextHeight = Metrics.height();
        const int TextWidth = Metrics.horizontalAdvance(FCaption);
        switch (FLayout) {
        case TOVTextLayout::xtlTop:
        case TOVTextLayout::xtlBottom:
            H += TextHeight + FSpacing;
            if (TextWidth > Picture.width())
                W = TextWidth + FSpacing;
            break;
        case TOVTextLayout::xtlCenter:
            if (Picture.height() < TextHeight)
                H = TextHeight + FSpacing;
            if (Picture.width() < TextWidth)
                W = TextWidth + FSpacing;
            break;
        case TOVTextLayout::xtlLeft:
        case TOVTextLayout::xtlRight:
            W += TextWidth + FSpacing;
            if (Picture.height() < TextHeight)
                H = TextHeight + FSpacing;
            break;
        }
    }
    if (FImageDown.isNull()) {
        // Room for the one-pixel shift of the pressed look.
        ++W;
        ++H;
    }
    return {W, H};
}

void TOVPngButton::RunAutoSize() {
    if (!FAutoSize)
        return;
    const QSize Size = AutoSizeFor();
    if (Size.width() >= 2 && Size.height() >= 2)
        resize(Size);
}

QSize TOVPngButton::sizeHint() const {
    const QSize Size = AutoSizeFor();
    return Size.width() >= 2 && Size.height() >= 2 ? Size : QSize(DefaultSize, DefaultSize);
}

const QImage &TOVPngButton::HotLook() {
    if (FImageOver.isNull() && FHighlightIntense > 0 && !FImageNormal.isNull()) {
        QImage Hot = FImageNormal; // ARGB32, straight alpha
        const int K = FHighlightIntense;
        const int Tint[3] = {FHighlightColor.red(), FHighlightColor.green(),
                             FHighlightColor.blue()};
        const auto Mix = [K](int C, int H) {
            return ((255 - K) * C + K * H) / 255;
        };
        for (int Y = 0; Y < Hot.height(); ++Y) {
            auto *Line = reinterpret_cast<QRgb *>(Hot.scanLine(Y));
            for (int X = 0; X < Hot.width(); ++X) {
                const QRgb P = Line[X];
                Line[X] = qRgba(Mix(qRed(P), Tint[0]), Mix(qGreen(P), Tint[1]),
                                Mix(qBlue(P), Tint[2]), qAlpha(P));
            }
        }
        FImageOver = Hot;
    }
    return FImageOver;
}

const QImage &TOVPngButton::DisabledLook() {
    if (FImageDisabled.isNull() && !FImageNormal.isNull()) {
        QImage Faded = FImageNormal;
        for (int Y = 0; Y < Faded.height(); ++Y) {
            auto *Line = reinterpret_cast<QRgb *>(Faded.scanLine(Y));
            for (int X = 0; X < Faded.width(); ++X)
                Line[X] = (Line[X] & 0x00FFFFFFu) | (QRgb(qAlpha(Line[X]) / 2) << 24);
        }
        FImageDisabled = Faded;
    }
    return FImageDisabled;
}

void TOVPngButton::paintEvent(QPaintEvent *) {
    QPainter P(this);
    if (!FTransparent)
        P.fillRect(rect(), FColor);
    const bool Shifted = FLook == TOVButtonLook::blPressed && FImageDown.isNull();
    const QSize Picture = LogicalSize(FImageNormal);
    if (!FImageNormal.isNull()) {
        int X = 0, Y = 0;
        const int CenterX = (width() - Picture.width()) / 2;
        const int CenterY = (height() - Picture.height()) / 2;
        if (FCenter) {
            X = CenterX;
            Y = CenterY;
        }
        if (FShowText) {
            switch (FLayout) {
            case TOVTextLayout::xtlLeft:
                X = width() - Picture.width() - 1;
                Y = CenterY;
                break;
            case TOVTextLayout::xtlRight:
                Y = CenterY;
                break;
            case TOVTextLayout::xtlTop:
                X = CenterX;
                Y = height() - Picture.height() - 1;
                break;
            case TOVTextLayout::xtlBottom:
                X = CenterX;
                break;
            case TOVTextLayout::xtlCenter:
                X = CenterX;
                Y = CenterY;
                break;
            }
        }
        if (Shifted) {
            ++X;
            ++Y;
        }
        const QImage *Shown = nullptr;
        switch (FLook) {
        case TOVButtonLook::blHot:
            Shown = &HotLook();
            break;
        case TOVButtonLook::blPressed:
            Shown = &FImageDown;
            break;
        case TOVButtonLook::blDisabled:
            Shown = &DisabledLook();
            break;
        case TOVButtonLook::blNormal:
            break;
        }
        P.drawImage(QPoint(X, Y), Shown && !Shown->isNull() ? *Shown : FImageNormal);
    }
    if (FShowText) {
        const QFontMetrics Metrics(font());
        const int TextHeight = Metrics.height();
        const int TextWidth = Metrics.horizontalAdvance(FCaption);
        const int W = width(), H = height();
        QRect Box;
        switch (FLayout) {
        case TOVTextLayout::xtlLeft:
            Box = QRect(QPoint(0, (H - TextHeight) / 2), QPoint(TextWidth, H));
            break;
        case TOVTextLayout::xtlRight:
            Box = QRect(QPoint(Picture.width() + FSpacing, (H - TextHeight) / 2), QPoint(W, H));
            break;
        case TOVTextLayout::xtlTop:
            Box = QRect(QPoint((W - TextWidth) / 2, 0), QPoint(W, TextHeight));
            break;
        case TOVTextLayout::xtlBottom:
            Box = QRect(QPoint((W - TextWidth) / 2, Picture.height() + FSpacing), QPoint(W, H));
            break;
        case TOVTextLayout::xtlCenter:
            Box = QRect(QPoint((W - TextWidth) / 2, (H - TextHeight) / 2), QPoint(W, H));
            break;
        }
        // The corners are those of a rectangle whose right and bottom edges lie outside.
        Box.setRight(Box.right() - 1);
        Box.setBottom(Box.bottom() - 1);
        if (Shifted)
            Box.translate(1, 1);
        P.setPen(palette().color(QPalette::WindowText));
        P.drawText(Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
    }
}

void TOVPngButton::mousePressEvent(QMouseEvent *Event) {
    // The press that closes our menu arrives while the menu still shows: it only closes.
    if (FMenuShowing || FMenuPending) {
        Event->accept();
        return;
    }
    if (Event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(Event);
        return;
    }
    FClickTaken = false;
    if (!FDown) {
        RequestLook(TOVButtonLook::blPressed);
        const QPointer<TOVPngButton> Self(this);
        DropDown();
        if (!Self)
            return;
    }
    FMousePressed = true;
}

void TOVPngButton::mouseReleaseEvent(QMouseEvent *Event) {
    if (Event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    const bool WasPressed = FMousePressed;
    FMousePressed = false;
    if (WasPressed && !FClickTaken && rect().contains(Event->position().toPoint())) {
        const QPointer<TOVPngButton> Self(this);
        Click();
        if (!Self)
            return;
    }
    FClickTaken = false;
    if (WasPressed)
        RequestLook(TOVButtonLook::blNormal);
}

void TOVPngButton::mouseMoveEvent(QMouseEvent *Event) {
    if (!isEnabled())
        return;
    const bool Inside = rect().contains(Event->position().toPoint());
    if (!Inside && FLook == TOVButtonLook::blPressed)
        RequestLook(TOVButtonLook::blNormal);
    else if (Inside && FLook == TOVButtonLook::blNormal)
        RequestLook((Event->buttons() & Qt::LeftButton) ? TOVButtonLook::blPressed
                                                        : TOVButtonLook::blHot);
}

void TOVPngButton::enterEvent(QEnterEvent *Event) {
    RequestLook(TOVButtonLook::blHot);
    QWidget::enterEvent(Event);
}

void TOVPngButton::leaveEvent(QEvent *Event) {
    RequestLook(TOVButtonLook::blNormal);
    QWidget::leaveEvent(Event);
}

void TOVPngButton::changeEvent(QEvent *Event) {
    if (Event->type() == QEvent::EnabledChange)
        RequestLook(isEnabled() ? TOVButtonLook::blNormal : TOVButtonLook::blDisabled);
    QWidget::changeEvent(Event);
}
