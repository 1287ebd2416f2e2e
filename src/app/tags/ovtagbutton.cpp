#include "app/tags/ovtagbutton.h"

#include "ui/focusframe.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int LuminanceMax = 240; // the hue-luminance-saturation scale of the shades
constexpr int ShadeStep = 80;
constexpr int GreyishBelow = 80;
// The box the caption is measured in is this high, whatever the font.
constexpr qreal MeasureHeight = 500;

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

TOVTagButton::TOVTagButton(QWidget *Parent)
    : QWidget(Parent)
    , FFontColor(palette().color(QPalette::WindowText)) {
    setObjectName(QStringLiteral("TagButton"));
    // By Tab only: a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    resize(DefaultWidth, DefaultHeight);
}

void TOVTagButton::SetChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    update();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TOVTagButton::SetMaxWidth(int Value) {
    if (Value == FMaxWidth)
        return;
    FMaxWidth = Value;
    AutoSize();
}

void TOVTagButton::SetTextShadow(bool Value) {
    if (Value == FTextShadow)
        return;
    FTextShadow = Value;
    AutoSize();
    update();
}

void TOVTagButton::SetTextShadowColor(const QColor &Value) {
    FTextShadowColor = Value;
    update();
}

void TOVTagButton::SetTextShadowOffsetX(int Value) {
    if (Value == FTextShadowOffsetX)
        return;
    FTextShadowOffsetX = Value;
    AutoSize();
    update();
}

void TOVTagButton::SetTextShadowOffsetY(int Value) {
    if (Value == FTextShadowOffsetY)
        return;
    FTextShadowOffsetY = Value;
    AutoSize();
    update();
}

void TOVTagButton::SetCheckedTextColor(const QColor &Value) {
    FCheckedTextColor = Value;
    update();
}

void TOVTagButton::SetColor(const QColor &Value) {
    FColor = Value;
    update();
}

void TOVTagButton::SetFontColor(const QColor &Value) {
    FFontColor = Value;
    update();
}

void TOVTagButton::SetCaption(const QString &Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    AutoSize();
    update();
}

void TOVTagButton::Click() {
    SetChecked(!FChecked);
    if (OnClick)
        OnClick(this);
}

QColor TOVTagButton::HoverColor(const QColor &Color) {
    float hue = 0, saturation = 0, lightness = 0, alpha = 1;
    Color.getHslF(&hue, &saturation, &lightness, &alpha);
    const int s = qRound(saturation * LuminanceMax);
    int l = qRound(lightness * LuminanceMax);
    l = std::clamp(s < GreyishBelow ? l + ShadeStep : l - ShadeStep, 0, LuminanceMax);
    return QColor::fromHslF(std::max(hue, 0.0f), saturation, float(l) / LuminanceMax, alpha);
}

void TOVTagButton::AutoSize() {
    if (!parentWidget())
        return;
    const QFontMetricsF metrics(font());
    const QRectF box(0, 0, FMaxWidth, MeasureHeight);
    const QString shown = metrics.elidedText(FCaption, Qt::ElideRight, box.width());
    const QSizeF text = metrics.boundingRect(box, TextFlags, shown).size();
    int w = int(text.width() + text.height() + 2);
    int h = int(text.height() + 6);
    if (FTextShadow) {
        w += std::abs(FTextShadowOffsetX);
        h += std::abs(FTextShadowOffsetY);
    }
    resize(std::min(w, FMaxWidth), h);
}

void TOVTagButton::paintEvent(QPaintEvent *) {
    if (FCaption.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width(), h = height();
    // Two circles joined by a rectangle: the pill.
    QPainterPath pill;
    pill.setFillRule(Qt::WindingFill);
    pill.addEllipse(QRectF(1, 1, h - 2, h - 2));
    pill.addRect(QRectF(1 + (h - 2) / 2.0, 1, std::max(w - h, 0), h - 2));
    pill.addEllipse(QRectF(w - h, 1, h - 2, h - 2));
    if (FChecked || FHover)
        p.fillPath(pill, FChecked ? FColor : HoverColor(FColor));
    if (hasFocus())
        p.strokePath(pill.simplified(), QPen(palette().color(QPalette::Highlight), 1.5));
    const QRectF box((h - 2) / 2, 0, w - h + 6, h);
    const QString shown = QFontMetricsF(font()).elidedText(FCaption, Qt::ElideRight, box.width());
    if (FTextShadow && !FChecked) {
        p.setPen(FTextShadowColor);
        p.drawText(box.translated(FTextShadowOffsetX, FTextShadowOffsetY), TextFlags, shown);
    }
    p.setPen(FChecked ? FCheckedTextColor : FFontColor);
    p.drawText(box, TextFlags, shown);
}

void TOVTagButton::mousePressEvent(QMouseEvent *Event) {
    // A double click comes here too (its second press), and so makes two clicks.
    if (Event->button() == Qt::LeftButton)
        FPressed = true;
    QWidget::mousePressEvent(Event);
}

void TOVTagButton::mouseReleaseEvent(QMouseEvent *Event) {
    const bool wasPressed = FPressed && Event->button() == Qt::LeftButton;
    if (Event->button() == Qt::LeftButton)
        FPressed = false;
    if (wasPressed && rect().contains(Event->position().toPoint())) {
        // The handler may free the button (a tag bar rebuilt from the click).
        const QPointer<TOVTagButton> self(this);
        Click();
        if (!self)
            return;
    }
    QWidget::mouseReleaseEvent(Event);
}

void TOVTagButton::enterEvent(QEnterEvent *Event) {
    FHover = true;
    update();
    QWidget::enterEvent(Event);
}

void TOVTagButton::leaveEvent(QEvent *Event) {
    FHover = false;
    update();
    QWidget::leaveEvent(Event);
}

void TOVTagButton::keyPressEvent(QKeyEvent *Event) {
    if (OVIsActivationKey(*Event)) {
        Event->accept();
        Click(); // the handler may free the button
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TOVTagButton::changeEvent(QEvent *Event) {
    if (Event->type() == QEvent::FontChange)
        AutoSize();
    QWidget::changeEvent(Event);
}
