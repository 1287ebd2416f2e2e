#pragma once
// TOVToolFont: what the font tools need of a record to draw it. Every tool draws a font
// from the record's own face through the face renderer, never a font looked up by its
// name: a folder's copy of an installed font must show its own glyphs.

#include "platform/facerenderer.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class TOVFontInfo;

struct TOVToolFont {
    QString Name;     // the display name
    QString FileName; // the record's file (for Type 1 the .pfm)
    TOVFaceId Face;
    TFontStyles Style; // what a Type 1 font's metrics say of it: bold, italic
};

TOVToolFont OVToolFont(TOVFontInfo &Record);
QList<TOVToolFont> OVToolFonts(const QList<TOVFontInfo *> &Records);

// The face at PixelSize, smoothed or monochrome.
TOVFaceFont OVFaceFontOf(const TOVToolFont &Font, int PixelSize, bool Smooth);

// Points at Dpi, rounded as the preview list rounds them.
inline int OVPointsToPixels(int Points, int Dpi) {
    return (Points * Dpi + 36) / 72;
}
// The logical resolution of the primary screen (96 without one).
int OVScreenDpi();

// The two greys of the tools' rules, frames and notes (the desktop's classic "gray" and
// "silver"; Qt::gray is a lighter one).
inline const QColor OVGrey(128, 128, 128);
inline const QColor OVSilver(192, 192, 192);

// The interface font of the tools' own texts (names, headers, labels), at a size in
// points or pixels; the family falls back to the desktop's sans serif.
QFont OVToolsFont(const QString &Family, double Points, bool Bold = false);
QFont OVTahoma(double Points, bool Bold = false);
