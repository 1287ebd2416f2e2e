#pragma once
// Where the skin puts the controls of the list bar and the sample text, worked out from
// the skin and the designed places, so that the main window's ApplySkin (and its resize
// handlers, which must place them again) only sets the geometry these give.
//
//     TOVListBarGeometry G{iSearch->geometry(), eSearch->geometry(), btnMoreTags->geometry()};
//     G = OVListBarGeometry(Skin, pListBar->width(), G, devicePixelRatioF());
//     iSearch->setGeometry(G.Search); ...; eSearch->setFont(OVFontForHeight(F, G.InputFontHeight));

#include <QFont>
#include <QImage>
#include <QRect>

class TOVSkin;

// The width of one frame of a strip of FrameCount frames, in the window's units: the
// strip's width divided by the count when the frames lie side by side, else the strip's
// width. 0 for a null picture or a count below 1.
int OVStripFrameWidth(const QImage &Strip, int FrameCount, bool Horizontal);

// Font at the size whose line (ascent and descent, the height a text box needs) is
// PixelHeight pixels, as close as the font's sizes allow without going over.
QFont OVFontForHeight(QFont Font, int PixelHeight);

// The search picture, the search box on it and the more-tags button, in list-bar
// coordinates. InputFontHeight is the line height for the box's font (OVFontForHeight),
// 0 to keep the designed font.
struct TOVListBarGeometry {
    QRect Search;
    QRect SearchInput;
    QRect MoreTags;
    int InputFontHeight = 0;
};

// Designed, changed by "search" (width: it ends at the bar's right edge, less "right";
// top, height), "searchinput" (left from the search picture's left, top, width, height:
// the font two pixels lower) and "moretags" (its width, or that of one frame of its
// strip when it has a picture; top, height; its left always 10 pixels before the search
// picture's, less its width), each part only where the skin sets it.
TOVListBarGeometry OVListBarGeometry(const TOVSkin &Skin, int BarWidth,
                                     const TOVListBarGeometry &Designed, qreal DevicePixelRatio);

// The frame around the sample text (a panel one pixel larger on each side than the text
// box in it) and the sample-history button right of it, in tool-bar coordinates; the
// text box in the frame's own (it is the frame's child).
struct TOVSampleTextGeometry {
    QRect Frame;
    QRect TextBox;
    QRect Button;
};

// Designed, changed by "sampletextinput" (left, top, width, height of the frame) and
// "sampletextbutton" (its width that of one frame of its strip); the button always sits
// right of the frame, one pixel apart, as high as the frame.
TOVSampleTextGeometry OVSampleTextGeometry(const TOVSkin &Skin,
                                           const TOVSampleTextGeometry &Designed,
                                           qreal DevicePixelRatio);
