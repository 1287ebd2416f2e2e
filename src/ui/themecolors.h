#pragma once
// The window's own colours on the desktop's palette. The designed colours of the window's
// surfaces (bars, pane, check column, menus) are those of a light desktop: on a light
// palette they stand as designed; on a dark one, a palette whose window colour is darker
// than middle grey (a dark desktop theme, a dark style, a palette set by hand), each
// surface takes its colours from the palette's roles instead. A skin's own colours stand
// on either.
//
//     const QPalette &P = palette();
//     const QColor pane = OVIsDarkPalette(P) ? P.color(QPalette::Base) : Designed;

#include <QColor>
#include <QPalette>

// The palette's window colour is darker than middle grey.
bool OVIsDarkPalette(const QPalette &Palette);

// PercentOfA parts of A and the rest of B, per channel (alpha from A).
QColor OVMix(const QColor &A, const QColor &B, int PercentOfA);

// Designed on a light palette; on a dark one, the palette's Role mixed with its window
// text colour by PercentOfText (0: the role's colour itself).
QColor OVToneColor(const QPalette &Palette, const QColor &Designed, QPalette::ColorRole Role,
                   int PercentOfText = 0);
