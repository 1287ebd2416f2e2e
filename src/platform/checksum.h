#pragma once
// A checksum that tells a damaged file of our own from an intact one (CRC-32, zlib's).

#include <QByteArrayView>

quint32 OVChecksum(QByteArrayView Bytes);
