#pragma once
// The default skin's pictures as drawing code: each piece is one element of skin.xml with
// the picture (or picture strip) it names and the style attributes it carries. Pictures
// are drawn in the window's units and rendered at any scale, so the plain and the
// double-size files come from the same shapes. Every piece is drawn twice, for a light
// ground (skin.xml) and for a dark one (skin-dark.xml, pictures "name-dark.png"), from the
// same shapes in two sets of colours.

#include <QColor>
#include <QImage>
#include <QLatin1StringView>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <utility>

class QPainter;

// Draws frame Frame of a piece into (0, 0, frame width, frame height).
using TDrawFrame = std::function<void(QPainter &Painter, int Frame)>;

struct TSkinPiece {
    QLatin1StringView Element;
    // Drawn for a dark ground: its files are "name-dark.png".
    bool Dark = false;
    // One frame, in the window's units; empty for an element without a picture.
    QSize Frame;
    int Frames = 1;
    bool Horizontal = false;
    // Read when the skin loads (the tiled bars).
    bool Load = false;
    TDrawFrame Draw;
    // Attributes of "style", in the order written.
    QList<std::pair<QLatin1StringView, QString>> Style;

    bool HasPicture() const { return !Frame.isEmpty(); }
    QString FileName() const {
        return QString(Element) + (Dark ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
    }
    // The whole strip's size in the window's units.
    QSize StripSize() const {
        return Horizontal ? QSize(Frame.width() * Frames, Frame.height())
                          : QSize(Frame.width(), Frame.height() * Frames);
    }
};

// The colours every picture of one set shares.
struct TArtColors {
    bool Dark = false;
    QColor Ink;     // glyphs
    QColor InkSoft; // quiet glyphs, arrows
    QColor Paper;   // surfaces glyphs are drawn on (a page, a box, a field)
    QColor PaperShade;
    QColor Mark;   // marks on coloured badges
    QColor Line;   // hairlines inside glyphs
    QColor Accent; // selection, focus
    // Button faces under the mouse and pressed.
    QColor HotEdge, HotTop, HotBottom;
    QColor DownEdge, DownTop, DownBottom, DownShadow;
    // The sample button's face at rest and under the mouse (pressed, it is the buttons').
    QColor RestEdge, RestTop, RestBottom, SampleHotTop, SampleHotBottom;
    // The search field and the divider beside the tag buttons.
    QColor FieldTop, FieldEdge, DividerDark, DividerLight;
    // Scroll bar: track, its edge, an arrow button under the mouse, the thumb.
    QColor Track, TrackEdge, ButtonHot, Thumb;
    // The unchecked box of the list's check column.
    QColor BoxEdge, BoxBottom;
    // What a disabled glyph's grey is made of: grey = gray / 2 + DisabledLift.
    int DisabledLift = 110;
};
const TArtColors &LightArt();
const TArtColors &DarkArt();

// Every element of the default skin, in the order of skin.xml, drawn for a dark ground or
// a light one.
QList<TSkinPiece> SkinPieces(bool Dark = false);

// The piece's strip at Scale (1 or 2): its frames side by side or stacked, on a
// transparent background.
QImage RenderStrip(const TSkinPiece &Piece, int Scale);

// The about window's picture, 462 by 280 in the window's units, with room for the
// version line at (65, 88).
QImage RenderAbout(int Scale);
inline constexpr QSize AboutSize{462, 280};

// The colours both sets share: the badges of the font formats and the library's pictures.
namespace OVArt {
inline const QColor Accent{0x2f, 0x6f, 0xd6};
inline const QColor Green{0x2e, 0x9d, 0x4f};
inline const QColor Red{0xd9, 0x48, 0x3b};
inline const QColor Orange{0xe6, 0x95, 0x2a};
inline const QColor Amber{0xea, 0xb3, 0x3c};
inline const QColor AmberDark{0xc8, 0x8e, 0x1e};
inline const QColor Teal{0x13, 0x8a, 0x7e};
inline const QColor Violet{0x7b, 0x4b, 0xc9};
inline const QColor Coral{0xef, 0x6a, 0x4c};
inline const QColor White{0xff, 0xff, 0xff};
} // namespace OVArt
