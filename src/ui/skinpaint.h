#pragma once
// Painting with a skin: what the main window's ApplySkin and its paint handlers call.
//
//     pToolbar->OnPaint = [this](TOVPaintPanel *, QPainter &P, const QRect &R) {
//         if (const TOVSkinElement *E = Skin.FindElement(u"toolbar"))
//             OVTileBar(P, R, E->Image);
//     };
//     OVSkinButton(*btnPrint, Skin.FindElement(u"toolbtn_print"), devicePixelRatioF());

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

class QPainter;
class QRect;
class TOVPngButton;
class TOVSkin;
class TOVSkinElement;

// The left edges of the copies of a picture TileWidth wide that tile a bar from Left to
// Right (exclusive): stepping by the width while the next copy's left is less than Right
// minus the width, then one last copy whose right edge lies on Right, so that the right
// end of the bar always shows the right end of the picture. A bar 100 wide with a
// 30-pixel picture: 0, 30, 60 and 70. Nothing for an empty bar or a picture of no width.
QList<int> OVTilePositions(int Left, int Right, int TileWidth);

// Draws Picture along the top edge of Rect at those positions (its width in the
// painter's units, so a double-size picture tiles like the plain one). A null picture
// draws nothing: the bar keeps its plain background.
void OVTileBar(QPainter &Painter, const QRect &Rect, const QImage &Picture);

// Gives Button the picture strip of Element (read for DevicePixelRatio) with its frame
// count, its frames lying side by side when "arrange" is "horizontal" or AlwaysHorizontal
// holds (the library's add button), and repaints it. False, and the button as it was,
// when there is no element or its picture file is missing or unreadable.
bool OVSkinButton(TOVPngButton &Button, const TOVSkinElement *Element, qreal DevicePixelRatio,
                  bool AlwaysHorizontal = false);

// What the skin gives the tag buttons of the list bar ("tagbtn", "tagbtn_on"): the owner
// applies each part that is set (a font name not empty, a colour valid) to the fixed
// buttons and to every tag button it creates later.
struct TOVTagButtonLook {
    QString FontName;        // "tagbtn" font name
    QColor FontColor;        // "tagbtn" colour: the caption while not pressed
    QColor CheckedTextColor; // "tagbtn_on" colour: the caption while pressed
    QColor Color;            // "tagbtn_on" background colour: the pill while pressed
};
TOVTagButtonLook OVTagButtonLook(const TOVSkin &Skin);

// The built-in picture of a button without a skin: Glyph (a letter or sign) centred in a
// square of Side pixels, in grey (a light grey on a dark palette), drawn for
// DevicePixelRatio.
QImage OVGlyphPicture(const QString &Glyph, int Side, QFont Font, qreal DevicePixelRatio = 1.0);
