#include "ui/ovpngbutton.h"

#include "ui/focusframe.h"

#include <QAccessible>
#include <QAction>
#include <QKeyEvent>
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
    // By Tab only: a click leaves the keyboard where it was (the list the command acts on).
    setFocusPolicy(Qt::TabFocus);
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
    QImage *looks[] = {&FImageNormal, &FImageOver, &FImageDown, &FImageDisabled};
    const auto emptyAll = [&] {
        for (QImage *look : looks)
            *look = QImage();
    };
    if (Strip.isNull() || FrameCount < 1)
        return emptyAll();
    if (FrameCount == 1) {
        FImageNormal = ToLook(Strip);
        return;
    }
    const int length = Horizontal ? Strip.width() : Strip.height();
    // A frame of no pixels would be no picture at all; the skin loader refuses such
    // strips too, this guards strips from elsewhere.
    if (length < FrameCount)
        return emptyAll();
    const QSize frame = Horizontal ? QSize(Strip.width() / FrameCount, Strip.height())
                                   : QSize(Strip.width(), Strip.height() / FrameCount);
    for (int k = 0; k < 4; ++k) {
        if (k >= FrameCount) {
            *looks[k] = QImage();
            continue;
        }
        const QPoint origin =
            Horizontal ? QPoint(k * frame.width(), 0) : QPoint(0, k * frame.height());
        *looks[k] = ToLook(Strip.copy(QRect(origin, frame)));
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
    QAccessible::State changed;
    changed.pressed = true;
    changed.checked = FCheckButton;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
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
    const QPointer<TOVPngButton> self(this);
    Click();
    if (self)
        FMenuPending = false;
}

void TOVPngButton::ShowMenu() {
    const QPointer<TOVPngButton> self(this);
    QMenu *menu = FDropDownMenu;
    FMenuShowing = true;
    RequestLook(TOVButtonLook::blPressed);
    QPoint position = mapToGlobal(QPoint(0, height()));
    Qt::Alignment alignment;
    if (OnDropDown)
        OnDropDown(this, position, alignment);
    if (!self || !menu)
        return;
    const QSize size = menu->sizeHint();
    if (alignment & Qt::AlignRight)
        position.rx() -= size.width();
    else if (alignment & Qt::AlignHCenter)
        position.rx() -= size.width() / 2;
    if (alignment & Qt::AlignBottom)
        position.ry() -= size.height();
    else if (alignment & Qt::AlignVCenter)
        position.ry() -= size.height() / 2;
    // Modal: the menu's own aboutToShow is its popup event. A press on this button that
    // closes the menu reaches us while FMenuShowing still holds, and is dropped there, so
    // that it does not open the menu again.
    menu->exec(position);
    if (!self)
        return;
    FMenuShowing = false;
    RequestLook(TOVButtonLook::blNormal);
}

QSize TOVPngButton::AutoSizeFor() const {
    const QSize picture = LogicalSize(FImageNormal);
    int w = picture.width(), h = picture.height();
    if (FShowText) {
        const QFontMetrics metrics(font());
        const int textHeight = metrics.height();
        const int textWidth = metrics.horizontalAdvance(FCaption);
        switch (FLayout) {
        case TOVTextLayout::xtlTop:
        case TOVTextLayout::xtlBottom:
            h += textHeight + FSpacing;
            if (textWidth > picture.width())
                w = textWidth + FSpacing;
            break;
        case TOVTextLayout::xtlCenter:
            if (picture.height() < textHeight)
                h = textHeight + FSpacing;
            if (picture.width() < textWidth)
                w = textWidth + FSpacing;
            break;
        case TOVTextLayout::xtlLeft:
        case TOVTextLayout::xtlRight:
            w += textWidth + FSpacing;
            if (picture.height() < textHeight)
                h = textHeight + FSpacing;
            break;
        }
    }
    if (FImageDown.isNull()) {
        // Room for the one-pixel shift of the pressed look.
        ++w;
        ++h;
    }
    return {w, h};
}

void TOVPngButton::RunAutoSize() {
    if (!FAutoSize)
        return;
    const QSize size = AutoSizeFor();
    if (size.width() >= 2 && size.height() >= 2)
        resize(size);
}

QSize TOVPngButton::sizeHint() const {
    const QSize size = AutoSizeFor();
    return size.width() >= 2 && size.height() >= 2 ? size : QSize(DefaultSize, DefaultSize);
}

const QImage &TOVPngButton::HotLook() {
    if (FImageOver.isNull() && FHighlightIntense > 0 && !FImageNormal.isNull()) {
        QImage hot = FImageNormal; // ARGB32, straight alpha
        const int k = FHighlightIntense;
        const int tint[3] = {FHighlightColor.red(), FHighlightColor.green(),
                             FHighlightColor.blue()};
        const auto mix = [k](int C, int H) {
            return ((255 - k) * C + k * H) / 255;
        };
        for (int y = 0; y < hot.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(hot.scanLine(y));
            for (int x = 0; x < hot.width(); ++x) {
                const QRgb p = line[x];
                line[x] = qRgba(mix(qRed(p), tint[0]), mix(qGreen(p), tint[1]),
                                mix(qBlue(p), tint[2]), qAlpha(p));
            }
        }
        FImageOver = hot;
    }
    return FImageOver;
}

const QImage &TOVPngButton::DisabledLook() {
    if (FImageDisabled.isNull() && !FImageNormal.isNull()) {
        QImage faded = FImageNormal;
        for (int y = 0; y < faded.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(faded.scanLine(y));
            for (int x = 0; x < faded.width(); ++x)
                line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(qAlpha(line[x]) / 2) << 24);
        }
        FImageDisabled = faded;
    }
    return FImageDisabled;
}

void TOVPngButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (!FTransparent)
        p.fillRect(rect(), FColor);
    const bool shifted = FLook == TOVButtonLook::blPressed && FImageDown.isNull();
    const QSize picture = LogicalSize(FImageNormal);
    if (!FImageNormal.isNull()) {
        int x = 0, y = 0;
        const int centerX = (width() - picture.width()) / 2;
        const int centerY = (height() - picture.height()) / 2;
        if (FCenter) {
            x = centerX;
            y = centerY;
        }
        if (FShowText) {
            switch (FLayout) {
            case TOVTextLayout::xtlLeft:
                x = width() - picture.width() - 1;
                y = centerY;
                break;
            case TOVTextLayout::xtlRight:
                y = centerY;
                break;
            case TOVTextLayout::xtlTop:
                x = centerX;
                y = height() - picture.height() - 1;
                break;
            case TOVTextLayout::xtlBottom:
                x = centerX;
                break;
            case TOVTextLayout::xtlCenter:
                x = centerX;
                y = centerY;
                break;
            }
        }
        if (shifted) {
            ++x;
            ++y;
        }
        const QImage *shown = nullptr;
        switch (FLook) {
        case TOVButtonLook::blHot:
            shown = &HotLook();
            break;
        case TOVButtonLook::blPressed:
            shown = &FImageDown;
            break;
        case TOVButtonLook::blDisabled:
            shown = &DisabledLook();
            break;
        case TOVButtonLook::blNormal:
            break;
        }
        p.drawImage(QPoint(x, y), shown && !shown->isNull() ? *shown : FImageNormal);
    }
    if (FShowText) {
        const QFontMetrics metrics(font());
        const int textHeight = metrics.height();
        const int textWidth = metrics.horizontalAdvance(FCaption);
        const int w = width(), h = height();
        QRect box;
        switch (FLayout) {
        case TOVTextLayout::xtlLeft:
            box = QRect(QPoint(0, (h - textHeight) / 2), QPoint(textWidth, h));
            break;
        case TOVTextLayout::xtlRight:
            box = QRect(QPoint(picture.width() + FSpacing, (h - textHeight) / 2), QPoint(w, h));
            break;
        case TOVTextLayout::xtlTop:
            box = QRect(QPoint((w - textWidth) / 2, 0), QPoint(w, textHeight));
            break;
        case TOVTextLayout::xtlBottom:
            box = QRect(QPoint((w - textWidth) / 2, picture.height() + FSpacing), QPoint(w, h));
            break;
        case TOVTextLayout::xtlCenter:
            box = QRect(QPoint((w - textWidth) / 2, (h - textHeight) / 2), QPoint(w, h));
            break;
        }
        // The corners are those of a rectangle whose right and bottom edges lie outside.
        box.setRight(box.right() - 1);
        box.setBottom(box.bottom() - 1);
        if (shifted)
            box.translate(1, 1);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
    }
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    }
}

void TOVPngButton::keyPressEvent(QKeyEvent *Event) {
    if (OVIsActivationKey(*Event) && isEnabled()) {
        Click();
        Event->accept();
        return;
    }
    QWidget::keyPressEvent(Event);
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
        const QPointer<TOVPngButton> self(this);
        DropDown();
        if (!self)
            return;
    }
    FMousePressed = true;
}

void TOVPngButton::mouseReleaseEvent(QMouseEvent *Event) {
    if (Event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    const bool wasPressed = FMousePressed;
    FMousePressed = false;
    if (wasPressed && !FClickTaken && rect().contains(Event->position().toPoint())) {
        const QPointer<TOVPngButton> self(this);
        Click();
        if (!self)
            return;
    }
    FClickTaken = false;
    if (wasPressed)
        RequestLook(TOVButtonLook::blNormal);
}

void TOVPngButton::mouseMoveEvent(QMouseEvent *Event) {
    if (!isEnabled())
        return;
    const bool inside = rect().contains(Event->position().toPoint());
    if (!inside && FLook == TOVButtonLook::blPressed)
        RequestLook(TOVButtonLook::blNormal);
    else if (inside && FLook == TOVButtonLook::blNormal)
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
