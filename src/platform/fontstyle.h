#pragma once
// The style of a font as a set: bold, italic, underline, strike-out. The numeric value of
// the set (bold 1, italic 2, underline 4, strike-out 8) is how a stored font lists it.

#include <QFlags>

enum class TFontStyle : quint8 {
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8,
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)
