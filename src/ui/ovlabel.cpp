#include "ui/ovlabel.h"

#include "ui/textlines.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>

namespace {

// Six hexadecimal digits and nothing else (no sign, blank or "0x" that a number
// parser would let through).
bool IsHexDigits(QStringView Text) {
    return std::all_of(Text.begin(), Text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

bool StartsWithTag(QStringView Text, qsizetype Pos, QStringView Tag) {
    return Text.mid(Pos, Tag.size()).compare(Tag, Qt::CaseInsensitive) == 0;
}

// The style and colour in force while walking one line.
struct TMarkupState {
    QFont Font;
    QColor Color;
    QColor Remembered; // what "</c>" returns to
};

// Walks one line of marked-up text: tags change State, every other character goes to
// Draw(State, Character) in the state then in force. With IgnoreColor colour tags are
// consumed but change nothing.
template <typename F>
void WalkLine(const QString &Line, TMarkupState State, bool IgnoreColor, F &&Draw) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, Line);
    qsizetype pos = 0;
    const qsizetype size = Line.size();
    while (pos < size) {
        if (Line[pos] == u'<') {
            struct TSwitch {
                QStringView Tag;
                void (QFont::*Set)(bool);
                bool On;
            };
            static const TSwitch switches[] = {
                {u"<b>", &QFont::setBold, true},      {u"</b>", &QFont::setBold, false},
                {u"<i>", &QFont::setItalic, true},    {u"</i>", &QFont::setItalic, false},
                {u"<u>", &QFont::setUnderline, true}, {u"</u>", &QFont::setUnderline, false},
            };
            bool consumed = false;
            for (const TSwitch &s : switches) {
                if (StartsWithTag(Line, pos, s.Tag)) {
                    (State.Font.*s.Set)(s.On);
                    pos += s.Tag.size();
                    consumed = true;
                    break;
                }
            }
            if (consumed)
                continue;
            if (StartsWithTag(Line, pos, u"</c>")) {
                if (!IgnoreColor)
                    State.Color = State.Remembered;
                pos += 4;
                continue;
            }
            if (StartsWithTag(Line, pos, u"<c")) {
                // Exactly "<c" RRGGBB ">"; anything else costs the tag its "<" only.
                if (pos + 8 < size && Line[pos + 8] == u'>') {
                    const QStringView digits = QStringView(Line).mid(pos + 2, 6);
                    if (IsHexDigits(digits) && !IgnoreColor) {
                        State.Remembered = State.Color;
                        State.Color = QColor::fromRgb(digits.toUInt(nullptr, 16));
                    }
                    pos += 9;
                } else {
                    ++pos;
                }
                continue;
            }
        }
        graphemes.setPosition(pos);
        qsizetype next = graphemes.toNextBoundary();
        if (next <= pos)
            next = pos + 1;
        Draw(State, QStringView(Line).mid(pos, next - pos));
        pos = next;
    }
}

TMarkupState InitialState(const QFont &Font, const QColor &Color) {
    return {Font, Color, Color};
}

} // namespace

TOVLabel::TOVLabel(QWidget *Parent)
    : QWidget(Parent) {
    SetCaption(u"OVLabel"_qs);
}

void TOVLabel::SetCaption(const QString &Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    Remeasure();
}

void TOVLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    AdjustBounds();
}

void TOVLabel::SetAlignment(Qt::Alignment Value) {
    FAlignment = Value & Qt::AlignHorizontal_Mask;
    update();
}

void TOVLabel::SetLayout(TTextLayout Value) {
    FLayout = Value;
    update();
}

void TOVLabel::SetTransparent(bool Value) {
    FTransparent = Value;
    update();
}

void TOVLabel::SetColor(const QColor &Value) {
    FColor = Value;
    update();
}

void TOVLabel::SetDropShadow(bool Value) {
    if (Value == FDropShadow)
        return;
    FDropShadow = Value;
    Remeasure();
}

void TOVLabel::SetDropShadowOffsetX(int Value) {
    FDropShadowOffsetX = Value;
    Remeasure();
}

void TOVLabel::SetDropShadowOffsetY(int Value) {
    FDropShadowOffsetY = Value;
    Remeasure();
}

void TOVLabel::SetDropShadowColor(const QColor &Value) {
    FDropShadowColor = Value;
    update();
}

void TOVLabel::SetLineSpace(int Value) {
    FLineSpace = Value;
    Remeasure();
}

QSize TOVLabel::TextExtent(const QString &Text) const {
    int width = 0;
    int height = 0;
    WalkLine(Text, InitialState(font(), {}), true,
             [&](const TMarkupState &State, QStringView Character) {
                 const QFontMetrics metrics(State.Font, this);
                 width += metrics.horizontalAdvance(Character.toString());
                 height = qMax(height, metrics.height());
             });
    return {width, height};
}

QRect TOVLabel::CalcTextRect() {
    const QStringList lines = OVTextLines(FCaption);
    int width = 0;
    int height = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QSize extent = TextExtent(lines[i]);
        width = qMax(width, extent.width());
        if (i == 0) {
            // A first line without any character to measure still takes a line's room,
            // or the lines below it would be drawn on top of each other.
            FLineHeight = extent.height() > 0 ? extent.height() : QFontMetrics(font()).height();
            height = FLineHeight;
        } else {
            height += FLineHeight + FLineSpace;
        }
    }
    FTextRect = QRect(0, 0, width, height);
    return FTextRect;
}

QString TOVLabel::GetTextOnly(const QString &Text) const {
    QString plain;
    plain.reserve(Text.size());
    qsizetype pos = 0;
    while (pos < Text.size()) {
        if (Text[pos] == u'<') {
            const qsizetype close = Text.indexOf(u'>', pos + 1);
            pos = close < 0 ? pos + 1 : close + 1;
        } else if (StartsWithTag(Text, pos, u"&lt;")) {
            plain += u'<';
            pos += 4;
        } else if (StartsWithTag(Text, pos, u"&gt;")) {
            plain += u'>';
            pos += 4;
        } else {
            plain += Text[pos++];
        }
    }
    return plain;
}

void TOVLabel::DrawCaption(QPainter &Painter, int X, int Y, const QString &Text,
                           std::optional<QColor> ForcedColor) const {
    const QFont savedFont = Painter.font();
    const QPen savedPen = Painter.pen();
    const QColor base = ForcedColor.value_or(palette().color(QPalette::WindowText));
    int x = X;
    WalkLine(Text, InitialState(font(), base), ForcedColor.has_value(),
             [&](const TMarkupState &State, QStringView Character) {
                 const QString c = Character.toString();
                 const QFontMetrics metrics(State.Font, this);
                 Painter.setFont(State.Font);
                 if (FDropShadow) {
                     Painter.setPen(FDropShadowColor);
                     Painter.drawText(x + FDropShadowOffsetX,
                                      Y + FDropShadowOffsetY + metrics.ascent(), c);
                 }
                 Painter.setPen(State.Color);
                 Painter.drawText(x, Y + metrics.ascent(), c);
                 x += metrics.horizontalAdvance(c);
             });
    Painter.setFont(savedFont);
    Painter.setPen(savedPen);
}

QSize TOVLabel::sizeHint() const {
    return FTextRect.size() + ShadowMargin();
}

void TOVLabel::paintEvent(QPaintEvent * /*Event*/) {
    QPainter painter(this);
    if (!FTransparent && FColor.isValid())
        painter.fillRect(rect(), FColor);
    DoDrawText(painter, rect());
}

void TOVLabel::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        Remeasure();
    else if (Event->type() == QEvent::EnabledChange)
        update();
}

void TOVLabel::Remeasure() {
    CalcTextRect();
    AdjustBounds();
    updateGeometry();
    update();
}

QSize TOVLabel::ShadowMargin() const {
    if (!FDropShadow)
        return {0, 0};
    return {std::abs(FDropShadowOffsetX), std::abs(FDropShadowOffsetY)};
}

void TOVLabel::AdjustBounds() {
    if (!FAutoSize)
        return;
    const QSize size = FTextRect.size() + ShadowMargin();
    QRect bounds = geometry();
    const int right = bounds.x() + bounds.width();
    bounds.setSize(size);
    if (FAlignment & Qt::AlignRight)
        bounds.moveLeft(right - size.width());
    setGeometry(bounds);
}

void TOVLabel::DoDrawText(QPainter &Painter, const QRect &Rect) {
    // The shadow stays inside the label: its room is kept free on the side it falls to.
    const QSize margin = ShadowMargin();
    const int roomWidth = width() - margin.width();
    const int roomHeight = Rect.height() - margin.height();
    int y = Rect.top();
    if (FLayout == TTextLayout::tlCenter)
        y += (roomHeight - FTextRect.height()) / 2;
    else if (FLayout == TTextLayout::tlBottom)
        y = Rect.top() + roomHeight - FTextRect.height();
    if (FDropShadow && FDropShadowOffsetY < 0)
        y -= FDropShadowOffsetY;

    const QFontMetrics metrics(font(), this);
    for (const QString &line : OVTextLines(FCaption)) {
        if (!line.isEmpty()) {
            const int lineWidth = TextWidth(line);
            int x = Rect.left();
            if (FAlignment & Qt::AlignHCenter)
                x = (roomWidth - lineWidth) / 2;
            else if (FAlignment & Qt::AlignRight)
                x = roomWidth - lineWidth;
            if (FDropShadow && FDropShadowOffsetX < 0)
                x -= FDropShadowOffsetX;
            if (isEnabled()) {
                DrawCaption(Painter, x, y, line);
            } else {
                // A disabled label shows its words engraved, without any markup.
                const QString plain = GetTextOnly(line);
                Painter.setFont(font());
                Painter.setPen(palette().color(QPalette::Normal, QPalette::Light));
                Painter.drawText(x + 1, y + 1 + metrics.ascent(), plain);
                Painter.setPen(palette().color(QPalette::Normal, QPalette::Dark));
                Painter.drawText(x, y + metrics.ascent(), plain);
            }
        }
        y += FLineHeight + FLineSpace;
    }
}
