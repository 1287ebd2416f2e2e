#pragma once
// The controls of the main window in their designed looks, for the parts that place them on
// its bars: plain bars in the palette's colours, and pictures drawn here for the buttons.
// The skin replaces what it gives.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyle>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class TOVPaintPanel;
class TOVPngButton;

// The tool bar's right end keeps room for one button 40 wide, 8 pixels from the edge (the
// delete button), whatever its width.
inline constexpr int OVToolbarEndSpace = 40 + 8;

// A bar with its own children placed by hand, painted by the window: the palette's flat
// background until the skin tiles a picture over it. Its controls are placed in reading
// order (ui/mirrorplace.h): right to left the bar shows them mirrored.
TOVPaintPanel *OVNewBar(QWidget *Parent, const char *Name, int Height);

// A picture button at its designed place; the skin's pictures are centred in it. Without
// a picture of its own for the mouse over it, it is tinted blue.
TOVPngButton *OVNewPngButton(QWidget *Parent, const char *Name, const QRect &Bounds);

// A tool bar button (40 x 40 at y 9, from X) running Action, with Hint: the desktop theme's
// icon Theme, else the style's Fallback, else Glyph drawn.
TOVPngButton *OVNewToolbarButton(QWidget *Parent, const char *Name, int X, QAction *Action,
                                 QStyle::StandardPixmap Fallback, const char *Theme,
                                 const char *Glyph, const QString &Hint);

// A small button of the tool bar: Tab reaches it (a click leaves the keyboard where it was)
// and shows the focus with a frame.
QToolButton *OVNewToolButton(QWidget *Parent, const char *Name, const QRect &Bounds);

QLabel *OVNewLabel(QWidget *Parent, const char *Name, const QString &Text = {});

// A menu, and a menu item owned by Owner, by their object names (the language files
// translate them by those).
QMenu *OVNewMenu(QWidget *Parent, const QString &Name, const QString &Title = {});
QAction *OVNewMenuItem(QObject *Owner, const QString &Name, const QString &Caption);

// The built-in picture of a drop-down button: the style's arrow in a box of Size.
QImage OVArrowPicture(const QWidget *Owner, QSize Size, qreal Ratio);

// Picture centred on a transparent one of Size (in the window's units), over a rounded field
// of the highlight's tone when Field: the built-in looks of a style button, off and on.
QImage OVCentredPicture(const QImage &Picture, QSize Size, bool Field = false);
