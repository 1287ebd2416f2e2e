#include "ui/ovlabel.h"

#include "ui/textlines.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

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

// Walks one line of marked-up text: tags change State, and every stretch of other
// characters goes to Text(State, Stretch) in the state then in force. With IgnoreColor
// colour tags are consumed but change nothing.
template <typename F>
void WalkLine(const QString &Line, TMarkupState State, bool IgnoreColor, F &&Text) {
    qsizetype pos = 0;
    qsizetype start = 0; // of the stretch not handed on yet
    const qsizetype size = Line.size();
    // A tag of Length at pos: what came before it goes out in the state before the tag.
    const auto tag = [&](qsizetype Length) {
        if (pos > start)
            Text(std::as_const(State), QStringView(Line).mid(start, pos - start));
        pos += Length;
        start = pos;
    };
    while (pos < size) {
        if (Line[pos] != u'<') {
            ++pos;
            continue;
        }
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
        const auto found =
            std::find_if(std::begin(switches), std::end(switches),
                         [&](const TSwitch &S) { return StartsWithTag(Line, pos, S.Tag); });
        if (found != std::end(switches)) {
            tag(found->Tag.size());
            (State.Font.*found->Set)(found->On);
        } else if (StartsWithTag(Line, pos, u"</c>")) {
            tag(4);
            if (!IgnoreColor)
                State.Color = State.Remembered;
        } else if (StartsWithTag(Line, pos, u"<c")) {
            // Exactly "<c" RRGGBB ">"; anything else costs the tag its "<" only.
            if (pos + 8 < size && Line[pos + 8] == u'>') {
                const QStringView digits = QStringView(Line).mid(pos + 2, 6);
                tag(9);
                if (IsHexDigits(digits) && !IgnoreColor) {
                    State.Remembered = State.Color;
                    State.Color = QColor::fromRgb(digits.toUInt(nullptr, 16));
                }
            } else {
                tag(1);
            }
        } else {
            ++pos; // drawn as it stands
        }
    }
    if (pos > start)
        Text(std::as_const(State), QStringView(Line).mid(start, pos - start));
}

TMarkupState InitialState(const QFont &Font, const QColor &Color) {
    return {Font, Color, Color};
}

// One line of marked-up text as the characters it draws and the runs of one style and
// colour among them. The line is shaped whole, so that characters join (Arabic) and kern
// across runs as they would in any text of the desktop.
struct TMarkupLine {
    QString Text;
    QList<QTextLayout::FormatRange> Runs;
    int Ascent = 0; // the largest of its runs' fonts: where the baseline lies
    int Height = 0; // the largest of its runs' fonts; 0 for a line that draws nothing
};

TMarkupLine ParseLine(const QString &Line, const TMarkupState &Initial, bool IgnoreColor,
                      QPaintDevice *Device) {
    TMarkupLine parsed;
    WalkLine(Line, Initial, IgnoreColor, [&](const TMarkupState &State, QStringView Stretch) {
        QTextCharFormat format;
        format.setFont(State.Font);
        format.setForeground(State.Color);
        if (!parsed.Runs.isEmpty() && parsed.Runs.last().format == format) {
            parsed.Runs.last().length += int(Stretch.size());
        } else {
            parsed.Runs.append({int(parsed.Text.size()), int(Stretch.size()), format});
            const QFontMetrics metrics(State.Font, Device);
            parsed.Ascent = qMax(parsed.Ascent, metrics.ascent());
            parsed.Height = qMax(parsed.Height, metrics.height());
        }
        parsed.Text += Stretch;
    });
    return parsed;
}

// Lays the line out on one line from x = 0, never wrapped and never moved by its
// direction: the label places the line itself.
void LayOut(QTextLayout &Layout, const QList<QTextLayout::FormatRange> &Runs,
            Qt::LayoutDirection Direction) {
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Direction);
    Layout.setTextOption(option);
    Layout.setFormats(Runs);
    Layout.beginLayout();
    Layout.createLine();
    Layout.endLayout();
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
    auto *device = const_cast<TOVLabel *>(this);
    const TMarkupLine line = ParseLine(Text, InitialState(font(), {}), true, device);
    if (line.Text.isEmpty())
        return {0, 0};
    QTextLayout layout(line.Text, font(), device);
    LayOut(layout, line.Runs, layoutDirection());
    return {qCeil(layout.lineAt(0).naturalTextWidth()), line.Height};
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
    auto *device = const_cast<TOVLabel *>(this);
    const QColor base = ForcedColor.value_or(palette().color(QPalette::WindowText));
    const TMarkupLine line =
        ParseLine(Text, InitialState(font(), base), ForcedColor.has_value(), device);
    if (line.Text.isEmpty())
        return;
    // The baseline lies at the ascent of the label's own fonts, whatever a fallback font
    // drawing some of the characters would claim.
    const auto draw = [&](const QList<QTextLayout::FormatRange> &Runs, QPoint At) {
        QTextLayout layout(line.Text, font(), device);
        LayOut(layout, Runs, layoutDirection());
        layout.draw(&Painter, QPointF(At.x(), At.y() + line.Ascent - layout.lineAt(0).ascent()));
    };
    if (FDropShadow) {
        QList<QTextLayout::FormatRange> shadow = line.Runs;
        for (QTextLayout::FormatRange &run : shadow)
            run.format.setForeground(FDropShadowColor);
        draw(shadow, QPoint(X + FDropShadowOffsetX, Y + FDropShadowOffsetY));
    }
    draw(line.Runs, QPoint(X, Y));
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
