#include "ui/ovscrollbar.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int MinThumbLength = 20;
constexpr int CapLength = 8; // rows of each piece of the thumb picture
const QColor ThumbColor(51, 51, 51);
const QColor PressedColor(255, 0, 0);
const QColor HotColor(0, 128, 0);
const QColor NormalColor(0, 0, 255);
const QColor DisabledColor(192, 192, 192);
constexpr qreal DisabledOpacity = 60.0 / 255.0;

bool IsButton(TOVScrollArea Area) {
    return Area == TOVScrollArea::saFirstButton || Area == TOVScrollArea::saSecondButton;
}

} // namespace

TOVScrollBar::TOVScrollBar(QWidget *Parent)
    : QWidget(Parent)
    , FColor(palette().color(QPalette::Base)) {
    setObjectName(QStringLiteral("ScrollBar"));
    // The whole bar is painted every time, so the system need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(18, 200);
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
    CalcThumbLength();
}

TOVScrollBar::~TOVScrollBar() = default;

void TOVScrollBar::SetKind(TScrollBarKind Value) {
    if (Value == FKind)
        return;
    FKind = Value;
    resize(height(), width());
    CalcThumbLength();
    Redraw();
}

void TOVScrollBar::SetParams(int APosition, int AMin, int AMax) {
    bool changed = false;
    if (AMin != FMin && AMin < FMax) {
        FMin = AMin;
        changed = true;
    }
    if (AMax != FMax && AMax > FMin) {
        FMax = AMax;
        FPageSize = std::min(FPageSize, FMax);
        changed = true;
    }
    if (changed)
        CalcThumbLength();
    if (APosition != -1 && APosition != FPosition) {
        const int before = FPosition;
        Scroll(TScrollCode::scPosition, APosition);
        changed = changed || FPosition != before;
    }
    if (changed) {
        Redraw();
        Change();
    }
}

void TOVScrollBar::SetPageSize(int Value) {
    Value = std::clamp(Value, 0, std::max(FMax, 0));
    if (Value == FPageSize)
        return;
    FPageSize = Value;
    CalcThumbLength();
    Redraw();
    Change();
}

void TOVScrollBar::SetSmallChange(int Value) {
    if (Value == FSmallChange)
        return;
    FSmallChange = Value;
    Change();
}

void TOVScrollBar::SetLargeChange(int Value) {
    if (Value == FLargeChange)
        return;
    FLargeChange = Value;
    Change();
}

void TOVScrollBar::SetColor(const QColor &Value) {
    if (Value == FColor)
        return;
    FColor = Value;
    Redraw();
}

void TOVScrollBar::SetImageBackground(const QImage &Value) {
    FImageBackground = Value;
    Redraw();
}

void TOVScrollBar::SetImageButton(const QImage &Value) {
    FImageButton = Value;
    Redraw();
}

void TOVScrollBar::SetImageThumb(const QImage &Value) {
    FImageThumb = Value;
    Redraw();
}

int TOVScrollBar::HighestPosition() const {
    return FPageSize >= 1 ? FMax - FPageSize + 1 : FMax;
}

int TOVScrollBar::TrackLength() const {
    return Length() - 2 * ButtonLength;
}

void TOVScrollBar::Change() {
    const int clamped = std::clamp(FPosition, FMin, std::max(FMin, HighestPosition()));
    if (clamped != FPosition)
        Scroll(TScrollCode::scPosition, clamped);
    if (OnChange)
        OnChange(this);
}

void TOVScrollBar::Scroll(TScrollCode Code, int NewPosition) {
    if (NewPosition == FPosition)
        return;
    int pos = std::clamp(NewPosition, FMin, std::max(FMin, HighestPosition()));
    if (pos == FPosition)
        return;
    if (OnScroll)
        OnScroll(this, Code, pos);
    FPosition = pos;
    if (!FDragging)
        PlaceThumb();
    Redraw();
    QAccessibleValueChangeEvent moved(this, FPosition);
    QAccessible::updateAccessibility(&moved);
}

void TOVScrollBar::CalcThumbLength() {
    const int track = TrackLength();
    const qint64 span = qint64(FMax) - FMin + 1;
    int len = span > 0 ? int(qint64(track) * FPageSize / span) : 0;
    len = std::max(len, Breadth());
    len = std::max(len, MinThumbLength);
    len = std::min(len, track);
    FThumbLength = std::max(len, 0);
    PlaceThumb();
}

void TOVScrollBar::PlaceThumb() {
    const qint64 room = std::max(0, TrackLength() - FThumbLength);
    const qint64 denominator =
        FPageSize > 0 ? qint64(FMax) - FMin - FPageSize + 1 : qint64(FMax) - FMin;
    qint64 offset = denominator > 0 ? room * (qint64(FPosition) - FMin) / denominator : 0;
    FThumbOffset = int(std::clamp<qint64>(offset, 0, room));
}

TOVScrollArea TOVScrollBar::HitTest(const QPoint &Point) const {
    if (!rect().contains(Point))
        return TOVScrollArea::saNone;
    const int d = Along(Point);
    const int len = Length();
    if (d > ThumbStart() && d < ThumbStart() + FThumbLength)
        return TOVScrollArea::saThumb;
    if (d > 0 && d < ButtonLength)
        return TOVScrollArea::saFirstButton;
    if (d > len - ButtonLength && d < len)
        return TOVScrollArea::saSecondButton;
    return TOVScrollArea::saTrack;
}

void TOVScrollBar::RepeatAction() {
    switch (FPressedArea) {
    case TOVScrollArea::saFirstButton:
        Scroll(TScrollCode::scLineUp, FPosition - FSmallChange);
        break;
    case TOVScrollArea::saSecondButton:
        Scroll(TScrollCode::scLineDown, FPosition + FSmallChange);
        break;
    case TOVScrollArea::saTrack: {
        const int d = Along(FMousePoint);
        if (d >= ThumbStart() && d <= ThumbStart() + FThumbLength)
            StopRepeat(); // the thumb has reached the mouse
        else if (d > ThumbStart() + FThumbLength)
            Scroll(TScrollCode::scPageDown, FPosition + FLargeChange);
        else
            Scroll(TScrollCode::scPageUp, FPosition - FLargeChange);
        break;
    }
    default:
        StopRepeat();
        break;
    }
}

void TOVScrollBar::TimerTick() {
    if (FTimer.interval() != RepeatInterval)
        FTimer.setInterval(RepeatInterval);
    RepeatAction();
}

void TOVScrollBar::StartRepeat(int Delay) {
    FTimer.start(Delay);
}

void TOVScrollBar::StopRepeat() {
    FTimer.stop();
}

void TOVScrollBar::Redraw() {
    update();
}

void TOVScrollBar::mousePressEvent(QMouseEvent *Event) {
    if (Event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(Event);
        return;
    }
    FMousePoint = Event->position().toPoint();
    FPressedArea = HitTest(FMousePoint);
    FHoverArea = FPressedArea;
    if (FPressedArea == TOVScrollArea::saThumb) {
        FDragging = true;
        FGrabOffset = Along(FMousePoint) - ThumbStart();
    } else if (FPressedArea != TOVScrollArea::saNone) {
        RepeatAction();
        if (FPressedArea != TOVScrollArea::saNone)
            StartRepeat(RepeatDelay);
    }
    Redraw();
}

void TOVScrollBar::mouseMoveEvent(QMouseEvent *Event) {
    FMousePoint = Event->position().toPoint();
    if (FDragging) {
        const int room = TrackLength() - FThumbLength;
        const int last = Length() - ButtonLength - FThumbLength;
        const int start = std::clamp(Along(FMousePoint) - FGrabOffset, ButtonLength,
                                     std::max(ButtonLength, last));
        const int offset = start - ButtonLength;
        int pos = FMin;
        if (room > 0) {
            if (FPageSize > 0) {
                pos = int(qint64(offset) * (qint64(FMax) - FMin - FPageSize + 1) / room) + FMin;
                if (start >= last)
                    pos = FMax - FPageSize + 1;
            } else {
                pos = int(qint64(offset) * (qint64(FMax) - FMin) / room) + FMin;
            }
        }
        FThumbOffset = offset; // the thumb follows the mouse, not the rounded position
        if (pos != FPosition)
            Scroll(TScrollCode::scTrack, pos);
        Redraw();
        return;
    }

    const TOVScrollArea area = HitTest(FMousePoint);
    if (area != FHoverArea) {
        FHoverArea = area;
        Redraw();
    }
    if ((Event->buttons() & Qt::LeftButton) && FPressedArea != TOVScrollArea::saNone) {
        if (area != FPressedArea)
            StopRepeat();
        else if (IsButton(FPressedArea) && !FTimer.isActive())
            StartRepeat(RepeatInterval);
    }
}

void TOVScrollBar::mouseReleaseEvent(QMouseEvent *Event) {
    FPressedArea = TOVScrollArea::saNone;
    FHoverArea = TOVScrollArea::saNone;
    FDragging = false;
    StopRepeat();
    PlaceThumb();
    Redraw();
    QWidget::mouseReleaseEvent(Event);
}

void TOVScrollBar::leaveEvent(QEvent *Event) {
    FHoverArea = TOVScrollArea::saNone;
    StopRepeat();
    Redraw();
    QWidget::leaveEvent(Event);
}

void TOVScrollBar::changeEvent(QEvent *Event) {
    if (Event->type() == QEvent::EnabledChange)
        Redraw();
    QWidget::changeEvent(Event);
}

void TOVScrollBar::resizeEvent(QResizeEvent *Event) {
    FBuffer = QImage();
    CalcThumbLength();
    QWidget::resizeEvent(Event);
}

QColor TOVScrollBar::ButtonColor(TOVScrollArea Button) const {
    if (!isEnabled())
        return DisabledColor;
    if (FPressedArea == Button && FHoverArea == Button)
        return PressedColor;
    if (FHoverArea == Button && FPressedArea == TOVScrollArea::saNone && !FDragging)
        return HotColor;
    return NormalColor;
}

void TOVScrollBar::PaintPlainButtons(QPainter &P) {
    const int len = Length();
    const int breadth = Breadth();
    if (FKind == TScrollBarKind::sbVertical) {
        P.fillRect(0, 0, breadth, ButtonLength, ButtonColor(TOVScrollArea::saFirstButton));
        P.fillRect(0, len - ButtonLength, breadth, ButtonLength,
                   ButtonColor(TOVScrollArea::saSecondButton));
    } else {
        P.fillRect(0, 0, ButtonLength, breadth, ButtonColor(TOVScrollArea::saFirstButton));
        P.fillRect(len - ButtonLength, 0, ButtonLength, breadth,
                   ButtonColor(TOVScrollArea::saSecondButton));
    }
}

void TOVScrollBar::PaintPictureButtons(QPainter &P) {
    // Two frames side by side: normal on the left, pressed on the right.
    const int frameWidth = FImageButton.width() / 2;
    const int frameHeight = FImageButton.height();
    const QImage normal = FImageButton.copy(0, 0, frameWidth, frameHeight);
    const QImage pressed = FImageButton.copy(frameWidth, 0, frameWidth, frameHeight);
    auto frameFor = [&](TOVScrollArea Button) -> const QImage & {
        return isEnabled() && FPressedArea == Button && FHoverArea == Button ? pressed : normal;
    };
    P.save();
    if (!isEnabled())
        P.setOpacity(DisabledOpacity);
    P.drawImage(1, 0, frameFor(TOVScrollArea::saFirstButton));
    P.drawImage(1, height() - frameHeight,
                frameFor(TOVScrollArea::saSecondButton).mirrored(false, true));
    P.restore();
}

void TOVScrollBar::PaintPictureThumb(QPainter &P) {
    const QImage &pic = FImageThumb;
    const int start = ThumbStart();
    const int end = start + FThumbLength;
    const QRect middle(0, CapLength, pic.width(), CapLength);
    if (FThumbLength > 23) {
        int y = start + CapLength;
        while (y + CapLength <= end - CapLength) {
            P.drawImage(QPoint(1, y), pic, middle);
            y += CapLength;
        }
        P.drawImage(QPoint(1, end - 2 * CapLength), pic, middle);
    } else if (FThumbLength >= 17) {
        P.drawImage(QPoint(1, start + CapLength), pic,
                    QRect(0, CapLength, pic.width(), FThumbLength - 2 * CapLength));
    }
    P.drawImage(QPoint(1, start), pic, QRect(0, 0, pic.width(), CapLength));
    P.drawImage(QPoint(1, end - CapLength), pic,
                QRect(0, pic.height() - CapLength, pic.width(), CapLength));
}

void TOVScrollBar::PaintBuffer() {
    if (FBuffer.size() != size())
        FBuffer = QImage(size(), QImage::Format_RGB32);
    QPainter p(&FBuffer);
    const bool vertical = FKind == TScrollBarKind::sbVertical;

    if (FImageBackground.isNull()) {
        p.fillRect(FBuffer.rect(), FColor);
    } else if (vertical) {
        p.fillRect(FBuffer.rect(), FColor);
        for (int y = 0; y < height(); y += std::max(1, FImageBackground.height()))
            p.drawImage(0, y, FImageBackground);
    } else {
        p.fillRect(FBuffer.rect(), FColor);
        for (int x = 0; x < width(); x += std::max(1, FImageBackground.width()))
            p.drawImage(x, 0, FImageBackground);
    }

    if (vertical && !FImageButton.isNull())
        PaintPictureButtons(p);
    else
        PaintPlainButtons(p);

    if (FThumbLength <= 0)
        return;
    if (vertical && !FImageThumb.isNull() && FImageThumb.height() >= 2 * CapLength)
        PaintPictureThumb(p);
    else if (vertical)
        p.fillRect(0, ThumbStart(), width(), FThumbLength, ThumbColor);
    else
        p.fillRect(ThumbStart(), 0, FThumbLength, height(), ThumbColor);
}

void TOVScrollBar::paintEvent(QPaintEvent *) {
    PaintBuffer();
    QPainter p(this);
    p.drawImage(0, 0, FBuffer);
}
