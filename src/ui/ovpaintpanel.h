#pragma once
// TOVPaintPanel: a panel that its owner paints without flicker. With CustomDraw on, each
// paint fills the panel with Color (the palette's button colour while none is set, so the
// panel follows the desktop's palette) and hands the painter and the client rectangle to
// OnPaint; no bevel or caption is drawn. Off, it is an ordinary panel: Color, a bevel and
// a centred caption. The main window's tool bar, list bar and status bar are such panels
// (painted with skin pictures through OnPaint).
//
// Qt's backing store already paints every widget off screen and shows the result in one
// step, so the panel paints straight into it: a buffer of its own would only copy twice.
// The whole area is painted each time (no background erase before it).

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// The panel's outer edge.
enum class TOVBevel : quint8 { bvNone, bvLowered, bvRaised };

class TOVPaintPanel : public QWidget {
    Q_OBJECT
    // The language files set captions through this property.
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

public:
    using TPaintEvent =
        std::function<void(TOVPaintPanel *Sender, QPainter &Canvas, const QRect &Rect)>;

    static constexpr int DefaultSize = 100;

    explicit TOVPaintPanel(QWidget *Parent = nullptr);

    bool CustomDraw() const { return FCustomDraw; }
    void SetCustomDraw(bool Value);
    // The colour in force; SetColor with an invalid colour goes back to the palette's.
    QColor Color() const;
    void SetColor(const QColor &Value);
    TOVBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TOVBevel Value);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    // Where the caption sits (horizontal part; it is always centred vertically).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);

    TPaintEvent OnPaint;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    bool FCustomDraw = false;
    QColor FColor;
    TOVBevel FBevelOuter = TOVBevel::bvRaised;
    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignHCenter;
};
