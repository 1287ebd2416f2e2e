#pragma once
// TOVScrollBar: a self-drawn scroll bar whose track, arrow buttons and thumb come from
// skin pictures. Without pictures it draws plain fills, so a control can use it before
// any skin is loaded.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

enum class TScrollBarKind : quint8 { sbHorizontal, sbVertical };

// The class library's scroll codes, as passed to OnScroll.
enum class TScrollCode : quint8 { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack };

// The part of the bar under a point.
enum class TOVScrollArea : quint8 { saNone, saThumb, saFirstButton, saSecondButton, saTrack };

class TOVScrollBar : public QWidget {
    Q_OBJECT

public:
    // Called before a new position takes effect; the handler may change ScrollPos.
    using TScrollEvent =
        std::function<void(TOVScrollBar *Sender, TScrollCode ScrollCode, int &ScrollPos)>;
    using TNotifyEvent = std::function<void(TOVScrollBar *Sender)>;

    static constexpr int ButtonLength = 16;
    static constexpr int RepeatDelay = 300;   // ms before a held button repeats
    static constexpr int RepeatInterval = 80; // ms between repeats

    explicit TOVScrollBar(QWidget *Parent = nullptr);
    ~TOVScrollBar() override;

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int Max() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);
    // A Position of -1 leaves the position as it is.
    void SetParams(int APosition, int AMin, int AMax);

    // Track colour without a background picture.
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);

    // Empty images are allowed and mean "draw the plain look".
    const QImage &ImageBackground() const { return FImageBackground; }
    void SetImageBackground(const QImage &Value);
    const QImage &ImageButton() const { return FImageButton; }
    void SetImageButton(const QImage &Value);
    const QImage &ImageThumb() const { return FImageThumb; }
    void SetImageThumb(const QImage &Value);

    // Highest position the bar can reach: Max - PageSize + 1 with a page, else Max.
    int HighestPosition() const;
    int TrackLength() const;
    int ThumbLength() const { return FThumbLength; }
    // Offset of the thumb from the end of the first button.
    int ThumbOffset() const { return FThumbOffset; }
    TOVScrollArea HitTest(const QPoint &Point) const;
    TOVScrollArea HoverArea() const { return FHoverArea; }
    TOVScrollArea PressedArea() const { return FPressedArea; }
    bool Dragging() const { return FDragging; }

    // Moves to NewPosition with Code, through OnScroll; ignored when nothing moves.
    void Scroll(TScrollCode Code, int NewPosition);

    // The repeat of a held button or track: RepeatDelay before the first tick, then every
    // RepeatInterval. TimerTick is what each timeout runs (tests call it instead of waiting).
    const QTimer &RepeatTimer() const { return FTimer; }
    void TimerTick();

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

protected:
    // Clamps the position to the reachable range, then fires OnChange.
    virtual void Change();

    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    int Length() const { return FKind == TScrollBarKind::sbVertical ? height() : width(); }
    int Breadth() const { return FKind == TScrollBarKind::sbVertical ? width() : height(); }
    int Along(const QPoint &Point) const {
        return FKind == TScrollBarKind::sbVertical ? Point.y() : Point.x();
    }
    int ThumbStart() const { return ButtonLength + FThumbOffset; }
    void CalcThumbLength();
    void PlaceThumb();
    void RepeatAction();
    void StartRepeat(int Delay);
    void StopRepeat();
    void Redraw();
    void PaintBuffer();
    void PaintPlainButtons(QPainter &P);
    void PaintPictureButtons(QPainter &P);
    void PaintPictureThumb(QPainter &P);
    QColor ButtonColor(TOVScrollArea Button) const;

    TScrollBarKind FKind = TScrollBarKind::sbVertical;
    int FMin = 0;
    int FMax = 100;
    int FPageSize = 0;
    int FPosition = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    QColor FColor;
    QImage FImageBackground;
    QImage FImageButton;
    QImage FImageThumb;

    int FThumbLength = 20;
    int FThumbOffset = 0;
    TOVScrollArea FHoverArea = TOVScrollArea::saNone;
    TOVScrollArea FPressedArea = TOVScrollArea::saNone;
    bool FDragging = false;
    int FGrabOffset = 0;
    QPoint FMousePoint;
    QTimer FTimer;
    QImage FBuffer; // back buffer of the bar's size
};
