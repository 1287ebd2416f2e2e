#include "skinart.h"

#include "ui/skinxml.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace X = OVSkinXml;
using OVArt::White;

namespace {

// Button frames: the order a picture strip holds them in.
enum TFrame { fNormal = 0, fHot = 1, fDown = 2, fDisabled = 3 };

QColor Alpha(QColor Color, int Value) {
    Color.setAlpha(Value);
    return Color;
}

QPen Stroke(const QColor &Color, qreal Width) {
    return QPen(Color, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Text as an outline, its ink centred in Box. Italic is a slant of the upright letters,
// so that the pictures need only the fonts every machine here has (fonts-dejavu-core).
QPainterPath Letters(const QString &Text, const QString &Family, qreal PixelSize, bool Bold,
                     bool Italic, const QRectF &Box) {
    QFont font(Family);
    font.setPixelSize(int(PixelSize));
    font.setBold(Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, Text);
    if (Italic)
        path = QTransform().shear(-0.21, 0).map(path);
    const QRectF ink = path.boundingRect();
    return path.translated(Box.center() - ink.center());
}

// A closed outline through Points.
QPainterPath Outline(std::initializer_list<QPointF> Points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(Points)));
    path.closeSubpath();
    return path;
}

QLinearGradient Vertical(qreal Top, qreal Bottom, const QColor &From, const QColor &To) {
    QLinearGradient g(0, Top, 0, Bottom);
    g.setColorAt(0, From);
    g.setColorAt(1, To);
    return g;
}

// The picture's scale (1 or 2), read from the painter.
qreal ScaleOf(const QPainter &P) {
    return P.worldTransform().m11();
}

// Draws Glyph in Box as frame Frame shows it: one pixel lower right while pressed, and
// grey and faint while disabled.
void GlyphLayer(QPainter &P, const TArtColors &C, const QRectF &Box, int Frame,
                const std::function<void(QPainter &)> &Glyph) {
    if (Frame != fDisabled) {
        P.save();
        if (Frame == fDown)
            P.translate(1, 1);
        Glyph(P);
        P.restore();
        return;
    }
    const qreal scale = ScaleOf(P);
    QImage layer((Box.size() * scale).toSize(), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        QPainter l(&layer);
        l.setRenderHint(QPainter::Antialiasing);
        l.scale(scale, scale);
        l.translate(-Box.topLeft());
        Glyph(l);
    }
    for (int y = 0; y < layer.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int xp = 0; xp < layer.width(); ++xp) {
            const QRgb c = row[xp];
            const int grey = std::min(255, qGray(c) / 2 + C.DisabledLift);
            row[xp] = qRgba(grey, grey, grey + 4, qAlpha(c) * 45 / 100);
        }
    }
    P.drawImage(Box, layer);
}

// The face behind a button's glyph: a soft raised plate under the mouse, a sunken one
// while pressed (and for a style that is on).
void ButtonFace(QPainter &P, const TArtColors &C, const QRectF &Box, int Frame, qreal Radius) {
    const QRectF r = Box.adjusted(0.5, 0.5, -0.5, -0.5);
    if (Frame == fHot) {
        P.setPen(QPen(C.HotEdge, 1));
        P.setBrush(Vertical(r.top(), r.bottom(), Alpha(C.HotTop, 235), Alpha(C.HotBottom, 235)));
        P.drawRoundedRect(r, Radius, Radius);
    } else if (Frame == fDown) {
        P.setPen(QPen(C.DownEdge, 1));
        P.setBrush(Vertical(r.top(), r.bottom(), C.DownTop, C.DownBottom));
        P.drawRoundedRect(r, Radius, Radius);
        // The shadow of the sunken edge.
        P.setPen(QPen(Alpha(C.DownShadow, 90), 1));
        P.drawLine(QPointF(r.left() + Radius, r.top() + 1),
                   QPointF(r.right() - Radius, r.top() + 1));
    }
}

// A bar's background, Size large: a vertical gradient with hairlines at its edges.
TDrawFrame BarArt(QSize Size, QColor Top, QColor Bottom, QColor TopLine, QColor BottomLine,
                  QColor SecondTopLine = QColor()) {
    return [=](QPainter &P, int) {
        const qreal w = Size.width(), h = Size.height();
        P.fillRect(QRectF(0, 0, w, h), Vertical(0, h, Top, Bottom));
        if (TopLine.isValid())
            P.fillRect(QRectF(0, 0, w, 1), TopLine);
        if (SecondTopLine.isValid())
            P.fillRect(QRectF(0, 1, w, 1), SecondTopLine);
        if (BottomLine.isValid())
            P.fillRect(QRectF(0, h - 1, w, 1), BottomLine);
    };
}

// --- Tool buttons (40 by 40, the glyph in the middle 28 by 28) ----------------------------

// A font file: a page with a folded corner and a letter on it.
void FontPage(QPainter &P, const TArtColors &C) {
    const QPainterPath page =
        Outline({{5.5, 2.5}, {15, 2.5}, {20.5, 8}, {20.5, 24.5}, {5.5, 24.5}});
    P.setPen(Stroke(C.Ink, 1.4));
    P.setBrush(C.Paper);
    P.drawPath(page);
    QPainterPath fold;
    fold.moveTo(15, 2.5);
    fold.lineTo(15, 8);
    fold.lineTo(20.5, 8);
    P.setBrush(C.PaperShade);
    P.drawPath(fold);
    P.setPen(Qt::NoPen);
    P.setBrush(C.Ink);
    P.drawPath(Letters(QStringLiteral("A"), QStringLiteral("DejaVu Serif"), 12, true, false,
                       QRectF(6, 8, 12, 12)));
}

// A round badge at the page's lower right: plus or minus.
void Badge(QPainter &P, const TArtColors &C, const QColor &Color, bool Plus) {
    const QPointF c(20.5, 20.5);
    P.setPen(QPen(C.Paper, 1.6));
    P.setBrush(Vertical(c.y() - 6.5, c.y() + 6.5, Color.lighter(118), Color));
    P.drawEllipse(c, 6.5, 6.5);
    P.setPen(Stroke(White, 2.0));
    P.drawLine(c + QPointF(-3.3, 0), c + QPointF(3.3, 0));
    if (Plus)
        P.drawLine(c + QPointF(0, -3.3), c + QPointF(0, 3.3));
}

void PrintGlyph(QPainter &P, const TArtColors &C) {
    P.setPen(Stroke(C.Ink, 1.4));
    P.setBrush(C.Paper);
    P.drawRect(QRectF(8.5, 3.5, 11, 8));
    P.setPen(Qt::NoPen);
    P.setBrush(Vertical(10, 20, C.Ink.lighter(135), C.Ink));
    P.drawRoundedRect(QRectF(2.5, 10, 23, 10.5), 2.5, 2.5);
    P.setBrush(OVArt::Green.lighter(130));
    P.drawEllipse(QPointF(21.5, 13.2), 1.1, 1.1);
    P.setPen(Stroke(C.Ink, 1.4));
    P.setBrush(C.Paper);
    P.drawRect(QRectF(7.5, 16.5, 13, 8.5));
    P.setPen(Stroke(C.InkSoft, 1.1));
    P.drawLine(QPointF(10, 19.5), QPointF(18, 19.5));
    P.drawLine(QPointF(10, 22.3), QPointF(15.5, 22.3));
}

void InstallGlyph(QPainter &P, const TArtColors &C) {
    FontPage(P, C);
    Badge(P, C, OVArt::Green, true);
}

void UninstallGlyph(QPainter &P, const TArtColors &C) {
    FontPage(P, C);
    Badge(P, C, OVArt::Red, false);
}

void CharMapGlyph(QPainter &P, const TArtColors &C) {
    // A table of characters with one of them picked out and enlarged.
    P.setPen(Stroke(C.Ink, 1.3));
    P.setBrush(C.Paper);
    P.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 2.5, 2.5);
    P.setPen(QPen(C.Line, 1));
    for (qreal v : {8.83, 15.17}) {
        P.drawLine(QPointF(v, 3.2), QPointF(v, 20.8));
        P.drawLine(QPointF(3.2, v), QPointF(20.8, v));
    }
    P.setPen(Qt::NoPen);
    P.setBrush(C.InkSoft);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            if (!(row == 1 && col == 2))
                P.drawEllipse(QPointF(5.7 + col * 6.33, 5.7 + row * 6.33), 1.1, 1.1);
    P.setPen(QPen(C.Paper, 1.6));
    P.setBrush(Vertical(11, 26, C.Accent.lighter(120), C.Accent));
    P.drawRoundedRect(QRectF(11, 11, 15, 15), 3, 3);
    P.setPen(Qt::NoPen);
    P.setBrush(White);
    P.drawPath(Letters(QString(QChar(0x03A9)), QStringLiteral("DejaVu Sans"), 12, true, false,
                       QRectF(11, 11, 15, 15)));
}

void PropertiesGlyph(QPainter &P, const TArtColors &C) {
    const QPointF c(14, 14);
    P.setPen(Qt::NoPen);
    P.setBrush(Vertical(2, 26, C.Accent.lighter(122), C.Accent.darker(108)));
    P.drawEllipse(c, 11.5, 11.5);
    P.setBrush(White);
    P.drawEllipse(QPointF(14, 8.4), 1.9, 1.9);
    P.drawRoundedRect(QRectF(12.3, 11.6, 3.4, 9.8), 1.2, 1.2);
}

void TrashGlyph(QPainter &P, const TArtColors &C) {
    P.setPen(Stroke(C.Ink, 1.6));
    P.setBrush(Qt::NoBrush);
    P.drawRoundedRect(QRectF(10.5, 2.5, 7, 4), 1.2, 1.2);
    P.setPen(Qt::NoPen);
    P.setBrush(C.Ink);
    P.drawRoundedRect(QRectF(4, 5.5, 20, 3), 1.4, 1.4);
    QPainterPath body;
    body.moveTo(6.5, 9.8);
    body.lineTo(21.5, 9.8);
    body.lineTo(20.2, 23.5);
    body.quadTo(20, 25.5, 18, 25.5);
    body.lineTo(10, 25.5);
    body.quadTo(8, 25.5, 7.8, 23.5);
    body.closeSubpath();
    P.setPen(Stroke(C.Ink, 1.6));
    P.setBrush(C.Paper);
    P.drawPath(body);
    P.setPen(Stroke(C.InkSoft, 1.5));
    for (qreal xs : {11.0, 14.0, 17.0})
        P.drawLine(QPointF(xs, 13), QPointF(xs, 22));
}

using TGlyph = void (*)(QPainter &, const TArtColors &);

TDrawFrame ToolButtonArt(const TArtColors &C, TGlyph Glyph) {
    return [C, Glyph](QPainter &P, int Frame) {
        ButtonFace(P, C, QRectF(0, 0, 40, 40), Frame, 6);
        GlyphLayer(P, C, QRectF(0, 0, 40, 40), Frame, [&C, Glyph](QPainter &G) {
            G.translate(6, 6);
            Glyph(G, C);
        });
    };
}

// --- Style buttons (26 by 26) -----------------------------------------------------------

void LetterGlyph(QPainter &P, const TArtColors &C, const QString &Text, const QString &Family,
                 qreal Size, bool Bold, bool Italic, const QRectF &Box) {
    P.setPen(Qt::NoPen);
    P.setBrush(C.Ink);
    P.drawPath(Letters(Text, Family, Size, Bold, Italic, Box));
}

void AntialiasGlyph(QPainter &P, const TArtColors &C) {
    // A disc, its left half in coarse pixels and its right half smooth.
    const QPointF c(13, 13);
    const qreal r = 7.5, cell = 2.5;
    P.setPen(Qt::NoPen);
    P.setBrush(C.Ink);
    P.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -90 * 16, 180 * 16);
    for (qreal y = c.y() - r; y < c.y() + r - 0.01; y += cell)
        for (qreal xc = c.x() - r; xc < c.x() - 0.01; xc += cell) {
            const QPointF mid(xc + cell / 2, y + cell / 2);
            if (QLineF(mid, c).length() <= r + 0.3)
                P.drawRect(QRectF(xc + 0.3, y + 0.3, cell - 0.6, cell - 0.6));
        }
}

TDrawFrame StyleButtonArt(const TArtColors &C, std::function<void(QPainter &)> Glyph) {
    return [C, Glyph](QPainter &P, int Frame) {
        ButtonFace(P, C, QRectF(0, 0, 26, 26), Frame, 4);
        GlyphLayer(P, C, QRectF(0, 0, 26, 26), Frame, Glyph);
    };
}

// --- Small buttons of the bars ----------------------------------------------------------

void Chevron(QPainter &P, const QPointF &Tip, qreal Half, qreal Depth, const QColor &Color,
             qreal Width, bool Down) {
    P.setPen(Stroke(Color, Width));
    P.setBrush(Qt::NoBrush);
    const qreal d = Down ? -Depth : Depth;
    QPainterPath path;
    path.moveTo(Tip + QPointF(-Half, d));
    path.lineTo(Tip);
    path.lineTo(Tip + QPointF(Half, d));
    P.drawPath(path);
}

// A small button's glyph at rest: a shade of InkSoft further from the ground.
QColor Quiet(const TArtColors &C, int Factor) {
    return C.Dark ? C.InkSoft.lighter(Factor) : C.InkSoft.darker(Factor);
}

TDrawFrame LibraryAddArt(const TArtColors &C) {
    return [C](QPainter &P, int Frame) {
        ButtonFace(P, C, QRectF(0, 0, 19, 20), Frame, 4);
        const QPointF c(9.5 + (Frame == fDown ? 0.5 : 0), 10 + (Frame == fDown ? 0.5 : 0));
        P.setPen(Stroke(Frame == fNormal ? Quiet(C, 115) : C.Ink, 1.8));
        P.drawLine(c + QPointF(-4.5, 0), c + QPointF(4.5, 0));
        P.drawLine(c + QPointF(0, -4.5), c + QPointF(0, 4.5));
    };
}

TDrawFrame MoreTagsArt(const TArtColors &C) {
    return [C](QPainter &P, int Frame) {
        ButtonFace(P, C, QRectF(0, 0, 20, 20), Frame, 10);
        const qreal shift = Frame == fDown ? 0.5 : 0;
        const QColor color = Frame == fNormal ? Quiet(C, 110) : C.Ink;
        Chevron(P, QPointF(10 + shift, 9 + shift), 3.5, 3.2, color, 1.6, true);
        Chevron(P, QPointF(10 + shift, 13 + shift), 3.5, 3.2, Alpha(color, 150), 1.6, true);
    };
}

TDrawFrame SampleButtonArt(const TArtColors &C) {
    return [C](QPainter &P, int Frame) {
        const QRectF r(0.5, 0.5, 11, 41);
        const QColor top = Frame == fHot ? C.SampleHotTop : Frame == fDown ? C.DownTop : C.RestTop;
        const QColor bottom = Frame == fHot    ? C.SampleHotBottom
                              : Frame == fDown ? C.DownBottom
                                               : C.RestBottom;
        QPainterPath shape;
        shape.moveTo(r.topLeft());
        shape.lineTo(r.right() - 3, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
        shape.lineTo(r.right(), r.bottom() - 3);
        shape.quadTo(r.bottomRight(), QPointF(r.right() - 3, r.bottom()));
        shape.lineTo(r.bottomLeft());
        shape.closeSubpath();
        P.setPen(QPen(Frame == fNormal ? C.RestEdge : C.DownEdge, 1));
        P.setBrush(Vertical(0, 42, top, bottom));
        P.drawPath(shape);
        const qreal shift = Frame == fDown ? 0.5 : 0;
        Chevron(P, QPointF(6 + shift, 23 + shift), 3, 2.8, C.Ink, 1.5, true);
    };
}

TDrawFrame SearchArt(const TArtColors &C, bool Focused) {
    return [C, Focused](QPainter &P, int) {
        const QRectF r(0.5, 0.5, 179, 19);
        if (Focused) {
            P.setPen(QPen(Alpha(C.Accent, 60), 1));
            P.setBrush(Qt::NoBrush);
            P.drawRoundedRect(r, 9.5, 9.5);
        }
        const QRectF field = Focused ? r.adjusted(1, 1, -1, -1) : r;
        const qreal round = field.height() / 2;
        P.setPen(QPen(Focused ? C.Accent : C.FieldEdge, 1));
        P.setBrush(Vertical(0, 20, C.FieldTop, C.Paper));
        P.drawRoundedRect(field, round, round);
        const QColor glass = Focused ? C.Accent : C.InkSoft;
        P.setPen(Stroke(glass, 1.5));
        P.setBrush(Qt::NoBrush);
        P.drawEllipse(QPointF(10.5, 9), 3.8, 3.8);
        P.setPen(Stroke(glass, 2.0));
        P.drawLine(QPointF(13.3, 11.8), QPointF(16, 14.5));
    };
}

void DividerArt(QPainter &P, const TArtColors &C) {
    QLinearGradient dark(0, 0, 0, 16), light(0, 0, 0, 16);
    for (auto [g, c] : {std::pair{&dark, C.DividerDark}, std::pair{&light, C.DividerLight}}) {
        g->setColorAt(0, Alpha(c, 0));
        g->setColorAt(0.25, c);
        g->setColorAt(0.75, c);
        g->setColorAt(1, Alpha(c, 0));
    }
    P.fillRect(QRectF(0, 0, 1, 16), dark);
    P.fillRect(QRectF(1, 0, 1, 16), light);
}

void SwitchColorsArt(QPainter &P, const TArtColors &C) {
    // A bent arrow with a head at both ends: the two colours change places.
    P.setPen(Stroke(C.Ink, 1.1));
    P.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(3.2, 2.5);
    arc.cubicTo(6.5, 2.5, 8.5, 4.5, 8.5, 7.8);
    P.drawPath(arc);
    P.setPen(Qt::NoPen);
    P.setBrush(C.Ink);
    QPolygonF left{QPointF(0.8, 2.5), QPointF(3.8, 0.4), QPointF(3.8, 4.6)};
    QPolygonF down{QPointF(8.5, 10.2), QPointF(6.4, 7.2), QPointF(10.6, 7.2)};
    P.drawPolygon(left);
    P.drawPolygon(down);
}

void DefaultColorsArt(QPainter &P, const TArtColors &C) {
    // The default pair itself: black text on white, outlined so it shows on either ground.
    P.setPen(QPen(C.Ink, 1));
    P.setBrush(C.Dark ? White : C.Paper);
    P.drawRect(QRectF(4.5, 4.5, 6, 6));
    P.setBrush(C.Dark ? QColor(Qt::black) : C.Ink);
    P.drawRect(QRectF(0.5, 0.5, 6, 6));
}

// --- Scroll bar (14 wide; buttons 12 by 16; thumb 12 by 24 in three 8-row pieces) -----------

void ScrollBackgroundArt(QPainter &P, const TArtColors &C) {
    P.fillRect(QRectF(0, 0, 14, 32), C.Track);
    P.fillRect(QRectF(0, 0, 1, 32), C.TrackEdge);
}

TDrawFrame ScrollButtonArt(const TArtColors &C) {
    return [C](QPainter &P, int Frame) {
        if (Frame == 1) {
            P.setPen(Qt::NoPen);
            P.setBrush(C.ButtonHot);
            P.drawRoundedRect(QRectF(1, 1.5, 10, 13), 3, 3);
        }
        // Up: the lower button shows the picture upside down.
        Chevron(P, QPointF(6, 6.5), 3, 3, Frame == 1 ? C.Ink : C.InkSoft, 1.5, false);
    };
}

void ScrollThumbArt(QPainter &P, const TArtColors &C) {
    P.setPen(Qt::NoPen);
    P.setBrush(C.Thumb);
    P.drawRoundedRect(QRectF(2.5, 1, 7, 22), 3.5, 3.5);
}

// --- Row icons of the font list ---------------------------------------------------------

void BadgeBox(QPainter &P, const QRectF &R, const QColor &Color) {
    P.setPen(QPen(Color.darker(118), 1));
    P.setBrush(Vertical(R.top(), R.bottom(), Color.lighter(115), Color));
    P.drawRoundedRect(R, 3, 3);
}

// The two letters T of TrueType, the second one smaller and fainter.
void TwoTs(QPainter &P, const QPointF &At) {
    P.setPen(Qt::NoPen);
    P.setBrush(White);
    P.drawRect(QRectF(At + QPointF(0, 0), QSizeF(7.5, 2)));
    P.drawRect(QRectF(At + QPointF(2.75, 0), QSizeF(2, 9.5)));
    P.setBrush(Alpha(White, 190));
    P.drawRect(QRectF(At + QPointF(5.5, 3.8), QSizeF(5.5, 1.7)));
    P.drawRect(QRectF(At + QPointF(7.4, 3.8), QSizeF(1.7, 5.7)));
}

void TrueTypeArt(QPainter &P, const TArtColors &C) {
    BadgeBox(P, QRectF(0.5, 0.5, 15, 15), C.Accent);
    TwoTs(P, QPointF(2.5, 3.2));
}

void CollectionArt(QPainter &P, const TArtColors &C) {
    // A second card behind: several faces in one file.
    (void)C;
    P.setPen(QPen(OVArt::Teal.darker(125), 1));
    P.setBrush(OVArt::Teal.lighter(145));
    P.drawRoundedRect(QRectF(3.5, 0.5, 12, 12), 2.5, 2.5);
    BadgeBox(P, QRectF(0.5, 3.5, 12, 12), OVArt::Teal);
    P.save();
    P.translate(0.8, 5.2);
    P.scale(0.8, 0.8);
    TwoTs(P, QPointF(1.5, 1));
    P.restore();
}

void OpenTypeArt(QPainter &P, const TArtColors &C) {
    (void)C;
    BadgeBox(P, QRectF(0.5, 0.5, 15, 15), OVArt::Violet);
    P.setPen(QPen(White, 2.1));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(QPointF(8, 8), 3.9, 4.4);
}

void Type1Art(QPainter &P, const TArtColors &C) {
    (void)C;
    BadgeBox(P, QRectF(0.5, 0.5, 15, 15), QColor(0xd4, 0x56, 0x2b));
    P.setPen(Qt::NoPen);
    P.setBrush(White);
    P.drawRect(QRectF(2.3, 3.4, 6.4, 1.9));
    P.drawRect(QRectF(4.55, 3.4, 1.9, 9.2));
    P.drawPath(Outline({{10.2, 3.4},
                        {12.2, 3.4},
                        {12.2, 12.6},
                        {10.3, 12.6},
                        {10.3, 5.9},
                        {8.9, 6.6},
                        {8.9, 4.8}}));
}

void CheckArt(QPainter &P, const TArtColors &C) {
    P.setPen(QPen(C.Accent.darker(112), 1));
    P.setBrush(Vertical(1, 13, C.Accent.lighter(115), C.Accent));
    P.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2.5, 2.5);
    P.setPen(Stroke(White, 1.7));
    QPainterPath tick;
    tick.moveTo(4.2, 7.2);
    tick.lineTo(6.2, 9.2);
    tick.lineTo(10, 4.9);
    P.setBrush(Qt::NoBrush);
    P.drawPath(tick);
}

void UncheckArt(QPainter &P, const TArtColors &C) {
    P.setPen(QPen(C.BoxEdge, 1));
    P.setBrush(Vertical(1, 13, C.Paper, C.BoxBottom));
    P.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2.5, 2.5);
}

void TagsArt(QPainter &P, const TArtColors &C) {
    const QPainterPath tag = Outline({{1.5, 1.5}, {6.3, 1.5}, {10.8, 6}, {6, 10.8}, {1.5, 6.3}});
    P.setPen(QPen(OVArt::Orange.darker(120), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(OVArt::Orange);
    P.drawPath(tag);
    P.setPen(Qt::NoPen);
    P.setBrush(C.Paper); // a hole: the ground shows
    P.drawEllipse(QPointF(4.1, 4.1), 1.15, 1.15);
}

void InstalledArt(QPainter &P, const TArtColors &C) {
    (void)C;
    P.setPen(Qt::NoPen);
    P.setBrush(Vertical(0, 12, OVArt::Green.lighter(118), OVArt::Green));
    P.drawEllipse(QPointF(6, 6), 5.6, 5.6);
    P.setPen(Stroke(White, 1.5));
    P.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(3.3, 6.2);
    tick.lineTo(5.2, 8);
    tick.lineTo(8.7, 4.3);
    P.drawPath(tick);
}

// --- Library pane pictures (16 by 16) --------------------------------------------------

void FolderShape(QPainter &P, const QColor &Back, const QColor &Front) {
    QPainterPath tab;
    tab.moveTo(1, 3.5);
    tab.lineTo(5.8, 3.5);
    tab.lineTo(7.3, 5);
    tab.lineTo(14.5, 5);
    tab.quadTo(15, 5, 15, 5.5);
    tab.lineTo(15, 13.5);
    tab.lineTo(1, 13.5);
    tab.closeSubpath();
    P.setPen(Qt::NoPen);
    P.setBrush(Back);
    P.drawPath(tab);
    P.setBrush(Vertical(6.5, 14, Front.lighter(108), Front));
    P.drawRoundedRect(QRectF(1, 6.5, 14, 7.5), 1, 1);
    P.setPen(QPen(Alpha(White, 110), 1));
    P.drawLine(QPointF(1.8, 7.5), QPointF(14.2, 7.5));
}

void LibraryInstalledArt(QPainter &P, const TArtColors &C) {
    // The system: a screen on a stand.
    P.setPen(Qt::NoPen);
    P.setBrush(C.Ink);
    P.drawRoundedRect(QRectF(0.5, 1.5, 15, 10.5), 1.6, 1.6);
    P.setBrush(Vertical(2.8, 10.6, C.Accent.lighter(135), C.Accent));
    P.drawRect(QRectF(1.8, 2.8, 12.4, 7.9));
    P.setBrush(C.Ink);
    P.drawRect(QRectF(6.6, 12, 2.8, 2));
    P.drawRoundedRect(QRectF(4, 13.6, 8, 1.7), 0.8, 0.8);
    P.setBrush(White);
    P.drawPath(Letters(QStringLiteral("A"), QStringLiteral("DejaVu Sans"), 8, true, false,
                       QRectF(1.8, 2.8, 12.4, 7.9)));
}

void LibraryGroupArt(QPainter &P, const TArtColors &C) {
    (void)C;
    P.save();
    P.translate(2.2, -1.6);
    P.scale(0.86, 0.86);
    FolderShape(P, OVArt::AmberDark.darker(110), OVArt::AmberDark.lighter(112));
    P.restore();
    P.save();
    P.translate(-0.4, 1.6);
    P.scale(0.94, 0.94);
    FolderShape(P, OVArt::AmberDark, OVArt::Amber);
    P.restore();
}

void LibraryFolderArt(QPainter &P, const TArtColors &C) {
    (void)C;
    FolderShape(P, OVArt::AmberDark, OVArt::Amber);
}

void LibrarySetArt(QPainter &P, const TArtColors &C) {
    QPainterPath star;
    const QPointF c(8, 8.4);
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 ? 3.2 : 7.3;
        const QPointF point(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    (void)C;
    P.setPen(QPen(OVArt::Coral.darker(120), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Vertical(1, 15, OVArt::Coral.lighter(112), OVArt::Coral));
    P.drawPath(star);
}

TSkinPiece Picture(QLatin1StringView Element, QSize Frame, TDrawFrame Draw) {
    TSkinPiece piece;
    piece.Element = Element;
    piece.Frame = Frame;
    piece.Draw = std::move(Draw);
    return piece;
}

TSkinPiece Strip(QLatin1StringView Element, QSize Frame, int Frames, bool Horizontal,
                 TDrawFrame Draw) {
    TSkinPiece piece = Picture(Element, Frame, std::move(Draw));
    piece.Frames = Frames;
    piece.Horizontal = Horizontal;
    return piece;
}

// A tiled bar: 64 wide, so that a wide window draws few copies.
TSkinPiece Bar(QLatin1StringView Element, int Height, QColor Top, QColor Bottom, QColor TopLine,
               QColor BottomLine, QColor SecondTopLine = QColor()) {
    const QSize size(64, Height);
    TSkinPiece piece =
        Picture(Element, size, BarArt(size, Top, Bottom, TopLine, BottomLine, SecondTopLine));
    piece.Load = true;
    return piece;
}

TSkinPiece StyleOnly(QLatin1StringView Element) {
    TSkinPiece piece;
    piece.Element = Element;
    return piece;
}

TSkinPiece With(TSkinPiece Piece, QList<std::pair<QLatin1StringView, QString>> Style) {
    Piece.Style = std::move(Style);
    return Piece;
}

QString Px(int Value) {
    return QString::number(Value);
}

// A picture drawn in one set of colours.
TDrawFrame Art(const TArtColors &C, void (*Draw)(QPainter &, const TArtColors &)) {
    return [C, Draw](QPainter &P, int) {
        Draw(P, C);
    };
}

// What one set gives the bars and the boxes besides its pictures' colours.
struct TBarLook {
    QColor Top, Bottom, TopLine, BottomLine, SecondTopLine;
    QString Text;
};
struct TSetLook {
    TBarLook MainMenu, Toolbar, ListBar, StatusBar;
    QString MenuBackground;
    QString InputText, InputBackground, SampleBorder;
    QString TagText, TagOnText, TagOnBackground;
};

const TSetLook &LookOf(bool Dark) {
    static const TSetLook light{
        {QColor(0xfb, 0xfb, 0xfc), QColor(0xf0, 0xf1, 0xf4), QColor(), QColor(0xdc, 0xdf, 0xe4),
         QColor(), QStringLiteral("#23272e")},
        {QColor(0xf8, 0xf9, 0xfb), QColor(0xe6, 0xe8, 0xec), QColor(0xff, 0xff, 0xff),
         QColor(0xc3, 0xc7, 0xce), QColor(), QStringLiteral("#4d5562")},
        {QColor(0xf0, 0xf2, 0xf5), QColor(0xe2, 0xe5, 0xea), QColor(0xfb, 0xfc, 0xfd),
         QColor(0xc8, 0xcc, 0xd3), QColor(), QStringLiteral("#3a3f47")},
        {QColor(0xec, 0xee, 0xf1), QColor(0xdd, 0xe0, 0xe5), QColor(0xc3, 0xc7, 0xce), QColor(),
         QColor(0xf7, 0xf8, 0xfa), QStringLiteral("#4a505a")},
        QStringLiteral("#f5f6f8"),
        QStringLiteral("#1f2329"),
        QStringLiteral("#ffffff"),
        QStringLiteral("#b3b9c3"),
        QStringLiteral("#3a3f47"),
        QStringLiteral("#ffffff"),
        QStringLiteral("#4a78c2")};
    static const TSetLook dark{
        {QColor(0x30, 0x34, 0x3b), QColor(0x2a, 0x2e, 0x35), QColor(), QColor(0x1b, 0x1e, 0x23),
         QColor(), QStringLiteral("#e3e6eb")},
        {QColor(0x33, 0x38, 0x40), QColor(0x2a, 0x2e, 0x35), QColor(0x3e, 0x44, 0x4d),
         QColor(0x1b, 0x1e, 0x23), QColor(), QStringLiteral("#b9c0ca")},
        {QColor(0x2f, 0x33, 0x3a), QColor(0x28, 0x2c, 0x32), QColor(0x3a, 0x3f, 0x47),
         QColor(0x1b, 0x1e, 0x23), QColor(), QStringLiteral("#c9ced6")},
        {QColor(0x2b, 0x2f, 0x35), QColor(0x25, 0x28, 0x2d), QColor(0x1b, 0x1e, 0x23), QColor(),
         QColor(0x36, 0x3b, 0x42), QStringLiteral("#b9c0ca")},
        QStringLiteral("#2c3037"),
        QStringLiteral("#e3e6eb"),
        QStringLiteral("#1f2329"),
        QStringLiteral("#4f5763"),
        QStringLiteral("#c9ced6"),
        QStringLiteral("#ffffff"),
        QStringLiteral("#3d6bb3")};
    return Dark ? dark : light;
}

TSkinPiece BarOf(QLatin1StringView Element, int Height, const TBarLook &Look) {
    return With(Bar(Element, Height, Look.Top, Look.Bottom, Look.TopLine, Look.BottomLine,
                    Look.SecondTopLine),
                {{X::Height, Px(Height)}, {X::Color, Look.Text}});
}

} // namespace

const TArtColors &LightArt() {
    static const TArtColors colors = [] {
        TArtColors c;
        c.Ink = QColor(0x3b, 0x43, 0x50);
        c.InkSoft = QColor(0x8a, 0x91, 0x9c);
        c.Paper = White;
        c.PaperShade = QColor(0xe6, 0xe9, 0xee);
        c.Line = QColor(0xc4, 0xc8, 0xd0);
        c.Accent = OVArt::Accent;
        c.HotEdge = QColor(0xb7, 0xc3, 0xd6);
        c.HotTop = White;
        c.HotBottom = QColor(0xf0, 0xf4, 0xfa);
        c.DownEdge = QColor(0x93, 0xa8, 0xc8);
        c.DownTop = QColor(0xd2, 0xdd, 0xee);
        c.DownBottom = QColor(0xe2, 0xea, 0xf6);
        c.DownShadow = QColor(0x7a, 0x8f, 0xb0);
        c.RestEdge = QColor(0xb3, 0xb9, 0xc3);
        c.RestTop = QColor(0xfb, 0xfb, 0xfc);
        c.RestBottom = QColor(0xe9, 0xeb, 0xef);
        c.SampleHotTop = QColor(0xf4, 0xf8, 0xfe);
        c.SampleHotBottom = QColor(0xe3, 0xed, 0xfb);
        c.FieldTop = QColor(0xf6, 0xf7, 0xf9);
        c.FieldEdge = QColor(0xb3, 0xb9, 0xc3);
        c.DividerDark = QColor(0xb8, 0xbd, 0xc6);
        c.DividerLight = White;
        c.Track = QColor(0xf1, 0xf2, 0xf4);
        c.TrackEdge = QColor(0xe0, 0xe2, 0xe6);
        c.ButtonHot = QColor(0xd3, 0xd7, 0xde);
        c.Thumb = QColor(0xb5, 0xba, 0xc3);
        c.BoxEdge = QColor(0xa3, 0xa9, 0xb3);
        c.BoxBottom = QColor(0xf1, 0xf3, 0xf6);
        c.DisabledLift = 110;
        return c;
    }();
    return colors;
}

const TArtColors &DarkArt() {
    // The same shapes for a dark ground: light ink on dark surfaces, badges as they are.
    static const TArtColors colors = [] {
        TArtColors c;
        c.Dark = true;
        c.Ink = QColor(0xd3, 0xd8, 0xe0);
        c.InkSoft = QColor(0x8d, 0x95, 0xa1);
        c.Paper = QColor(0x2b, 0x30, 0x39);
        c.PaperShade = QColor(0x3c, 0x43, 0x4e);
        c.Line = QColor(0x4a, 0x51, 0x5c);
        c.Accent = QColor(0x3d, 0x7b, 0xe0);
        c.HotEdge = QColor(0x5b, 0x66, 0x76);
        c.HotTop = QColor(0x45, 0x4d, 0x59);
        c.HotBottom = QColor(0x3b, 0x42, 0x4d);
        c.DownEdge = QColor(0x6e, 0x8b, 0xb8);
        c.DownTop = QColor(0x26, 0x39, 0x5a);
        c.DownBottom = QColor(0x2d, 0x42, 0x68);
        c.DownShadow = QColor(0x00, 0x00, 0x00);
        c.RestEdge = QColor(0x4f, 0x57, 0x63);
        c.RestTop = QColor(0x36, 0x3c, 0x45);
        c.RestBottom = QColor(0x2d, 0x32, 0x3a);
        c.SampleHotTop = QColor(0x3a, 0x46, 0x57);
        c.SampleHotBottom = QColor(0x33, 0x40, 0x5a);
        c.FieldTop = QColor(0x1f, 0x23, 0x29);
        c.FieldEdge = QColor(0x4f, 0x57, 0x63);
        c.DividerDark = QColor(0x1b, 0x1e, 0x23);
        c.DividerLight = QColor(0x45, 0x4b, 0x55);
        c.Track = QColor(0x2a, 0x2e, 0x35);
        c.TrackEdge = QColor(0x35, 0x3a, 0x42);
        c.ButtonHot = QColor(0x4a, 0x51, 0x5c);
        c.Thumb = QColor(0x5f, 0x67, 0x73);
        c.BoxEdge = QColor(0x71, 0x79, 0x85);
        c.BoxBottom = QColor(0x26, 0x2a, 0x31);
        c.DisabledLift = 30;
        return c;
    }();
    return colors;
}

QList<TSkinPiece> SkinPieces(bool Dark) {
    const TArtColors &C = Dark ? DarkArt() : LightArt();
    const TSetLook &look = LookOf(Dark);
    const QString Sans = QStringLiteral("DejaVu Sans");
    const QString Serif = QStringLiteral("DejaVu Serif");
    const auto styleButton = [&C](QLatin1StringView Element, std::function<void(QPainter &)> G) {
        return Strip(Element, QSize(26, 26), 4, false, StyleButtonArt(C, std::move(G)));
    };
    const auto toolButton = [&C](QLatin1StringView Element, TGlyph G) {
        return Strip(Element, QSize(40, 40), 4, false, ToolButtonArt(C, G));
    };
    const QRectF styleBox(0, 0, 26, 26);
    TSkinPiece mainMenu = BarOf(X::MainMenu, 22, look.MainMenu);
    mainMenu.Style.append({X::BackgroundColor, look.MenuBackground});
    QList<TSkinPiece> pieces{
        Picture(X::LibraryInstalled, QSize(16, 16), Art(C, LibraryInstalledArt)),
        Picture(X::LibraryGroup, QSize(16, 16), Art(C, LibraryGroupArt)),
        Picture(X::LibraryFolder, QSize(16, 16), Art(C, LibraryFolderArt)),
        Picture(X::LibrarySet, QSize(16, 16), Art(C, LibrarySetArt)),
        mainMenu,
        BarOf(X::Toolbar, 74, look.Toolbar),
        BarOf(X::ListBar, 26, look.ListBar),
        BarOf(X::StatusBar, 26, look.StatusBar),
        With(Picture(X::ListBarDivider, QSize(2, 16), Art(C, DividerArt)), {{X::Width, Px(2)}}),
        With(Strip(X::LibraryAdd, QSize(19, 20), 3, true, LibraryAddArt(C)),
             {{X::Left, Px(4)}, {X::Top, Px(3)}, {X::Width, Px(19)}, {X::Height, Px(20)}}),
        With(Picture(X::Search, QSize(180, 20), SearchArt(C, false)),
             {{X::Width, Px(180)}, {X::Right, Px(6)}, {X::Top, Px(3)}, {X::Height, Px(20)}}),
        Picture(X::SearchFocused, QSize(180, 20), SearchArt(C, true)),
        With(StyleOnly(X::SearchInput), {{X::Left, Px(22)},
                                         {X::Top, Px(4)},
                                         {X::Width, Px(146)},
                                         {X::Height, Px(18)},
                                         {X::Color, look.InputText},
                                         {X::BackgroundColor, look.InputBackground}}),
        With(Strip(X::MoreTags, QSize(20, 20), 3, true, MoreTagsArt(C)),
             {{X::Top, Px(3)}, {X::Height, Px(20)}}),
        With(StyleOnly(X::SampleTextInput), {{X::Left, Px(244)},
                                             {X::Top, Px(8)},
                                             {X::Width, Px(363)},
                                             {X::Height, Px(42)},
                                             {X::BorderColor, look.SampleBorder},
                                             {X::Color, look.InputText},
                                             {X::BackgroundColor, look.InputBackground}}),
        Strip(X::SampleTextButton, QSize(12, 42), 3, true, SampleButtonArt(C)),
        With(StyleOnly(X::TagBtn),
             {{X::FontName, QStringLiteral("Tahoma")}, {X::Color, look.TagText}}),
        With(StyleOnly(X::TagBtnOn),
             {{X::Color, look.TagOnText}, {X::BackgroundColor, look.TagOnBackground}}),
        toolButton(X::ToolBtnPrint, PrintGlyph),
        toolButton(X::ToolBtnInstall, InstallGlyph),
        toolButton(X::ToolBtnUninstall, UninstallGlyph),
        toolButton(X::ToolBtnCharMap, CharMapGlyph),
        toolButton(X::ToolBtnProperties, PropertiesGlyph),
        toolButton(X::ToolBtnTrash, TrashGlyph),
        styleButton(X::StyleBold,
                    [=](QPainter &P) {
                        LetterGlyph(P, C, QStringLiteral("B"), Sans, 15, true, false, styleBox);
                    }),
        styleButton(X::StyleItalic,
                    [=](QPainter &P) {
                        LetterGlyph(P, C, QStringLiteral("I"), Serif, 16, false, true, styleBox);
                    }),
        styleButton(X::StyleUnderline,
                    [=](QPainter &P) {
                        LetterGlyph(P, C, QStringLiteral("U"), Sans, 13, false, false,
                                    QRectF(0, -1.5, 26, 26));
                        P.fillRect(QRectF(8, 19.2, 10, 1.6), C.Ink);
                    }),
        styleButton(X::StyleAntialias, [C](QPainter &P) { AntialiasGlyph(P, C); }),
        Picture(X::SwitchColors, QSize(11, 11), Art(C, SwitchColorsArt)),
        Picture(X::DefaultColors, QSize(11, 11), Art(C, DefaultColorsArt)),
        Picture(X::ScrollBarBg, QSize(14, 32), Art(C, ScrollBackgroundArt)),
        Strip(X::ScrollBarButton, QSize(12, 16), 2, true, ScrollButtonArt(C)),
        Picture(X::ScrollBarThumb, QSize(12, 24), Art(C, ScrollThumbArt)),
        Picture(X::IconTrueType, QSize(16, 16), Art(C, TrueTypeArt)),
        Picture(X::IconTrueTypeCollection, QSize(16, 16), Art(C, CollectionArt)),
        Picture(X::IconOpenType, QSize(16, 16), Art(C, OpenTypeArt)),
        Picture(X::IconType1, QSize(16, 16), Art(C, Type1Art)),
        Picture(X::IconCheck, QSize(14, 14), Art(C, CheckArt)),
        Picture(X::IconUncheck, QSize(14, 14), Art(C, UncheckArt)),
        Picture(X::IconTags, QSize(12, 12), Art(C, TagsArt)),
        Picture(X::IconInstalled, QSize(12, 12), Art(C, InstalledArt)),
    };
    for (TSkinPiece &piece : pieces)
        piece.Dark = Dark;
    return pieces;
}

QImage RenderStrip(const TSkinPiece &Piece, int Scale) {
    const QSize size = Piece.StripSize();
    QImage image(size * Scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(Scale, Scale);
    for (int k = 0; k < Piece.Frames; ++k) {
        const QPoint origin = Piece.Horizontal ? QPoint(k * Piece.Frame.width(), 0)
                                               : QPoint(0, k * Piece.Frame.height());
        p.save();
        p.translate(origin);
        p.setClipRect(QRect(QPoint(0, 0), Piece.Frame));
        Piece.Draw(p, k);
        p.restore();
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage RenderAbout(int Scale) {
    QImage image(AboutSize * Scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(Scale, Scale);

    const QRectF card(14, 12, AboutSize.width() - 28, AboutSize.height() - 30);
    const qreal round = 16;
    // A soft shadow under the card, fading outwards.
    p.setPen(Qt::NoPen);
    for (int i = 12; i >= 1; --i) {
        p.setBrush(QColor(10, 14, 22, 5 + (12 - i) * 2 / 3));
        p.drawRoundedRect(card.adjusted(-i * 0.9, -i * 0.6, i * 0.9, i * 1.3 + 3), round + i,
                          round + i);
    }
    QLinearGradient face(card.topLeft(), card.bottomRight());
    face.setColorAt(0, QColor(0x27, 0x30, 0x3f));
    face.setColorAt(1, QColor(0x16, 0x1b, 0x25));
    p.setBrush(face);
    p.drawRoundedRect(card, round, round);

    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card, round, round);
    p.setClipPath(clip);
    // Large letters fading into the card's right side.
    QLinearGradient glyphs(250, 40, 440, 250);
    glyphs.setColorAt(0, QColor(0x4f, 0x8d, 0xf0, 70));
    glyphs.setColorAt(1, QColor(0x9b, 0x6b, 0xe8, 25));
    p.setBrush(glyphs);
    p.drawPath(Letters(QStringLiteral("Aa"), QStringLiteral("DejaVu Serif"), 190, true, true,
                       QRectF(230, 20, 240, 240)));
    // A band of accent colour along the bottom.
    QLinearGradient band(card.left(), 0, card.right(), 0);
    band.setColorAt(0, OVArt::Accent);
    band.setColorAt(0.6, QColor(0x6a, 0x5c, 0xe0));
    band.setColorAt(1, QColor(0xb0, 0x5c, 0xd0));
    p.fillRect(QRectF(card.left(), card.bottom() - 5, card.width(), 5), band);
    p.restore();

    // The mark beside the name: a rounded square holding an "O" and a small "f".
    const QRectF mark(28, 51, 29, 29);
    p.setBrush(Vertical(mark.top(), mark.bottom(), OVArt::Accent.lighter(125), OVArt::Accent));
    p.drawRoundedRect(mark, 7.5, 7.5);
    p.setPen(QPen(White, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(mark.center().x() - 2.5, mark.center().y()), 6.6, 7.4);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawPath(Letters(QStringLiteral("f"), QStringLiteral("DejaVu Serif"), 13, true, true,
                       QRectF(mark.center().x() + 3, mark.top() + 6, 9, 17)));

    // The name; the version line goes under it, at (65, 88).
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(30);
    name.setBold(true);
    QPainterPath word;
    word.addText(63, 78, name, QStringLiteral("Orvel"));
    const qreal after = 63 + QFontMetricsF(name).horizontalAdvance(QStringLiteral("Orvel"));
    p.setBrush(White);
    p.drawPath(word);
    name.setBold(false);
    QPainterPath rest;
    rest.addText(after, 78, name, QStringLiteral("Font"));
    p.setBrush(QColor(0xb9, 0xcc, 0xf0));
    p.drawPath(rest);

    // Specimens of three kinds of letters over a baseline.
    const QColor specimen(0x9d, 0xb0, 0xd0);
    qreal left = 65;
    for (const QString &family : {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("DejaVu Sans Mono")}) {
        QFont font(family);
        font.setPixelSize(26);
        QPainterPath sample;
        sample.addText(left, 190, font, QStringLiteral("Ag"));
        p.setBrush(specimen);
        p.drawPath(sample);
        left += QFontMetricsF(font).horizontalAdvance(QStringLiteral("Ag")) + 22;
    }
    p.fillRect(QRectF(65, 193, left - 22 - 65, 1), QColor(0x9d, 0xb0, 0xd0, 90));

    // The address, quietly at the bottom.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    QPainterPath site;
    site.addText(65, card.bottom() - 20, small, QStringLiteral("orvelfont.org"));
    p.setBrush(QColor(0x8e, 0x9a, 0xae));
    p.drawPath(site);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}
