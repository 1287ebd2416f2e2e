#pragma once
// Colours as the settings store them: the 24-bit value with red in the low byte
// (0x00BBGGRR), and back.

#include <QColor>

inline QColor OVColorFromInt(int Value) {
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

inline int OVColorToInt(const QColor &Color) {
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}
