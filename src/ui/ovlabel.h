#pragma once
// TOVLabel: a label whose caption carries a small inline markup, so that a message can
// stress single words. Tags (any letter case, anywhere in a line):
//
//   <b> </b>  <i> </i>  <u> </u>   bold, italic, underline on and off (no nesting)
//   <cRRGGBB>                      text colour; the colour before it is remembered
//   </c>                           back to the remembered colour (one level)
//
// Every line starts in the label's own font and colour. A "<c" without the nine-character
// shape loses its "<"; a colour tag whose digits are not hexadecimal is consumed and leaves
// the colour alone; anything else in angle brackets is drawn as it stands. Each line is
// shaped whole, its runs of one style and colour laid out together (QTextLayout), so that
// letters join (Arabic) and pairs kern across the tags as in any text of the desktop; a
// line's width is rounded up to whole pixels.
//
// The label sizes itself to its text block (AutoSize, on by default) and never wraps.
// It stands on Qt alone, so the update checker links it without the rest of ui/.

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

// Vertical placement of the text block inside the label.
enum class TTextLayout : quint8 { tlTop, tlCenter, tlBottom };

class TOVLabel : public QWidget {
    Q_OBJECT
    // The language files set captions through this property (kind "OVLabel").
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)

public:
    static constexpr int InitialLineHeight = 10;

    explicit TOVLabel(QWidget *Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Horizontal placement of each line: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    // Background: filled with Color unless Transparent; an invalid Color lets the parent
    // show through, as a label of the parent's colour would.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);

    bool DropShadow() const { return FDropShadow; }
    void SetDropShadow(bool Value);
    int DropShadowOffsetX() const { return FDropShadowOffsetX; }
    void SetDropShadowOffsetX(int Value);
    int DropShadowOffsetY() const { return FDropShadowOffsetY; }
    void SetDropShadowOffsetY(int Value);
    QColor DropShadowColor() const { return FDropShadowColor; }
    void SetDropShadowColor(const QColor &Value);
    // Extra pixels between lines.
    int LineSpace() const { return FLineSpace; }
    void SetLineSpace(int Value);

    // Width and height of one line of marked-up text in the label's font.
    QSize TextExtent(const QString &Text) const;
    int TextWidth(const QString &Text) const { return TextExtent(Text).width(); }
    int GetTextWidth() const { return TextWidth(FCaption); }
    // The text block: left and top 0, the widest line's width, the lines' total height.
    virtual QRect CalcTextRect();
    int CaptionWidth() const { return FTextRect.width(); }
    // Text with the tags removed and "&lt;", "&gt;" turned into "<" and ">".
    virtual QString GetTextOnly(const QString &Text) const;
    QString GetActualText() const { return GetTextOnly(FCaption); }

    // Draws one line of marked-up text with its top left at X, Y. A forced colour is used
    // for every character, colour tags notwithstanding.
    void DrawCaption(QPainter &Painter, int X, int Y, const QString &Text,
                     std::optional<QColor> ForcedColor = std::nullopt) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    // Re-measures and, with AutoSize, fits the label to the text.
    void Remeasure();
    void AdjustBounds();
    QSize ShadowMargin() const;
    void DoDrawText(QPainter &Painter, const QRect &Rect);

    QString FCaption;
    bool FAutoSize = true;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FTransparent = false;
    QColor FColor;
    bool FDropShadow = false;
    int FDropShadowOffsetX = 1;
    int FDropShadowOffsetY = 1;
    QColor FDropShadowColor = QColor(0x80, 0x80, 0x80);
    int FLineSpace = 0;

    QRect FTextRect;
    int FLineHeight = InitialLineHeight;
};
