#include "fontlib/ovcachestream.h"

void TOVCacheWriter::Text(const QString &Value) {
    U32(quint32(Value.size()));
    // UTF-16 in little-endian order, which is the machine's here.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the cache stores texts as the machine does");
    FBytes.append(reinterpret_cast<const char *>(Value.constData()), Value.size() * 2);
}

void TOVCacheWriter::Bytes(QByteArrayView Value) {
    U32(quint32(Value.size()));
    FBytes.append(Value.data(), Value.size());
}

qsizetype TOVCacheWriter::Reserve32() {
    const qsizetype at = FBytes.size();
    U32(0);
    return at;
}

void TOVCacheWriter::Fill32(qsizetype At, quint32 Value) {
    for (int i = 0; i < 4; ++i)
        FBytes[At + i] = char(Value >> (8 * i));
}

bool TOVCacheReader::Bool() {
    const quint8 value = U8();
    if (value > 1)
        FOk = false;
    return value == 1;
}

QString TOVCacheReader::Text() {
    const quint32 units = U32();
    if (Left() / 2 < qsizetype(units)) {
        FOk = false;
        return {};
    }
    QString text(qsizetype(units), Qt::Uninitialized);
    std::memcpy(text.data(), FBytes.data() + FPos, size_t(units) * 2);
    FPos += qsizetype(units) * 2;
    return text;
}

QByteArrayView TOVCacheReader::Bytes() {
    const quint32 size = U32();
    if (Left() < qsizetype(size)) {
        FOk = false;
        return {};
    }
    const QByteArrayView bytes = FBytes.sliced(FPos, size);
    FPos += size;
    return bytes;
}

TOVCacheReader TOVCacheReader::Sub(quint32 N) {
    if (Left() < qsizetype(N)) {
        FOk = false;
        TOVCacheReader bad({});
        bad.FOk = false;
        return bad;
    }
    TOVCacheReader part(FBytes.sliced(FPos, N));
    FPos += N;
    return part;
}

quint32 TOVCacheReader::Count(qsizetype MinBytes) {
    const quint32 count = U32();
    if (MinBytes > 0 && Left() / MinBytes < qsizetype(count)) {
        FOk = false;
        return 0;
    }
    return count;
}
