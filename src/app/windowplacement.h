#pragma once
// Where the main window opens from the placement the settings kept. The saved numbers
// may be anything a hand-edited orvelfont.ini holds (Width=2147483647 would ask for a
// window buffer of many gigabytes): the size is kept within the work area of the
// monitor the window opens on (the designed size is always allowed, as on a first run),
// never below the window's minimum, and a top-left corner that lies on no monitor any
// more centres the window on the primary one.

#include <QList>
#include <QRect>
#include <QSize>

struct TOVSavedPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The window's top-left and client size. Minimum and Designed: the window's least and
// designed sizes; WorkAreas: the monitors' work areas, the primary first; Frame: what the
// window's frame adds to its client size (for centring).
QRect OVPlaceWindow(const TOVSavedPlacement &Saved, const QSize &Minimum, const QSize &Designed,
                    const QList<QRect> &WorkAreas, const QSize &Frame = {});
