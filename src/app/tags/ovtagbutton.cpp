#include "app/tags/ovtagbutton.h"

#include <QFontMetricsF>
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
    setFocusPolicy(Qt::NoFocus);
    resize(DefaultWidth, DefaultHeight);
}

void TOVTagButton::SetChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    update();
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
    float Hue = 0, Saturation = 0, Lightness = 0, Alpha = 1;
    Color.getHslF(&Hue, &Saturation, &Lightness, &Alpha);
    const int S = qRound(Saturation * LuminanceMax);
    int L = qRound(Lightness * LuminanceMax);
    L = std::clamp(S < GreyishBelow ? L + ShadeStep : L - ShadeStep, 0, LuminanceMax);
    return QColor::fromHslF(std::max(Hue, 0.0f), Saturation, float(L) / LuminanceMax, Alpha);
}

void TOVTagButton::AutoSize() {
    if (!parentWidget())
        return;
    const QFontMetricsF Metrics(font());
    const QRectF Box(0, 0, FMaxWidth, MeasureHeight);
    const QString Shown = Metrics.elidedText(FCaption, Qt::ElideRight, Box.width());
    const QSizeF Text = Metrics.boundingRect(Box, TextFlags, Shown).size();
    int W = int(Text.width() + Text.height() + 2);
    int H = int(Text.height() + 6);
    if (FTextShadow) {
        W += std::abs(FTextShadowOffsetX);
        H += std::abs(FTextShadowOffsetY);
    }
    resize(std::min(W, FMaxWidth), H);
}

void TOVTagButton::paintEvent(QPaintEvent *) {
    if (FCaption.isEmpty())
        return;
    QPainter P(this);
    P.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int W = width(), H = height();
    if (FChecked || FHover) {
        // Two circles joined by a rectangle: the pill.
        QPainterPath Pill;
        Pill.setFillRule(Qt::WindingFill);
        Pill.addEllipse(QRectF(1, 1, H - 2, H - 2));
        Pill.addRect(QRectF(1 + (H - 2) / 2.0, 1, std::max(W - H, 0), H - 2));
        Pill.addEllipse(QRectF(W - H, 1, H - 2, H - 2));
        P.fillPath(Pill, FChecked ? FColor : HoverColor(FColor));
    }
    const QRectF Box((H - 2) / 2, 0, W - H + 6, H);
    const QString Shown = QFontMetricsF(font()).elidedText(FCaption, Qt::ElideRight, Box.width());
    if (FTextShadow && !FChecked) {
        P.setPen(FTextShadowColor);
        P.drawText(Box.translated(FTextShadowOffsetX, FTextShadowOffsetY), TextFlags, Shown);
    }
    P.setPen(FChecked ? FCheckedTextColor : FFontColor);
    P.drawText(Box, TextFlags, Shown);
}

void TOVTagButton::mousePressEvent(QMouseEvent *Event) {
    // A double click comes here too (its second press), and so makes two clicks.
    if (Event->button() == Qt::LeftButton)
        FPressed = true;
    QWidget::mousePressEvent(Event);
}

void TOVTagButton::mouseReleaseEvent(QMouseEvent *Event) {
    const bool WasPressed = FPressed && Event->button() == Qt::LeftButton;
    if (Event->button() == Qt::LeftButton)
        FPressed = false;
    if (WasPressed && rect().contains(Event->position().toPoint())) {
        // The handler may free the button (a tag bar rebuilt from the click).
        const QPointer<TOVTagButton> Self(this);
        Click();
        if (!Self)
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

void TOVTagButton::changeEvent(QEvent *Event) {
    if (Event->type() == QEvent::FontChange)
        AutoSize();
    QWidget::changeEvent(Event);
}
