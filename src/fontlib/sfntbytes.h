#pragma once
// Big-endian numbers appended to the bytes of sfnt tables and headers, as the files the
// program makes (a face renamed for Qt, a web font's decoded image) and the tests'
// fixtures lay them out.

#include <QByteArray>

inline void OVPut16(QByteArray &B, quint16 V) {
    B.append(char(V >> 8));
    B.append(char(V & 0xFF));
}

inline void OVPut32(QByteArray &B, quint32 V) {
    OVPut16(B, quint16(V >> 16));
    OVPut16(B, quint16(V & 0xFFFF));
}

// Tables begin at multiples of four.
inline void OVPad4(QByteArray &B) {
    while (B.size() % 4)
        B.append('\0');
}
