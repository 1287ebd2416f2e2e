#include "platform/checksum.h"

#include <zlib.h>

quint32 OVChecksum(QByteArrayView Bytes) {
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(Bytes.data()), size_t(Bytes.size())));
}
