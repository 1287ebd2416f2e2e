#pragma once
// Turns the bytes of a Windows naming-table string into text.

#include <QByteArrayView>
#include <QString>

// Longest text kept of one naming string, in UTF-16 units.
inline constexpr int OVMaxNameChars = 3072;

// Encodings 2..6 are the East Asian code pages (932, 936, 950, 949, 1361) with zero
// bytes dropped; any other encoding is 7-bit ASCII when the count is odd and no byte is
// zero or above 0x7F, else big-endian UTF-16. The text ends at its first U+0000.
QString OVDecodeNameString(quint16 EncodingID, QByteArrayView Bytes);

// Code page of an East Asian Windows encoding ID, 0 for the others.
int OVCodePageForEncoding(quint16 EncodingID);
