#pragma once
// Big-endian fields appended to a byte array, as font tables store them.

#include <QByteArray>

inline void PutBE8(QByteArray &B, quint8 V) {
    B.append(char(V));
}
inline void PutBE16(QByteArray &B, quint16 V) {
    B.append(char(V >> 8));
    B.append(char(V & 0xFF));
}
inline void PutBE32(QByteArray &B, quint32 V) {
    PutBE16(B, quint16(V >> 16));
    PutBE16(B, quint16(V & 0xFFFF));
}
