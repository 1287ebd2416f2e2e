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

QString TOVTextPool::Take(const char *Data, qsizetype Units) {
    // Short texts are looked up from a copy on the stack: the stream keeps no alignment.
    constexpr qsizetype Short = 256;
    char16_t units[Short];
    if (Units > Short) {
        QString text(Units, Qt::Uninitialized);
        std::memcpy(text.data(), Data, size_t(Units) * 2);
        return *FTexts.insert(std::move(text)).first;
    }
    std::memcpy(units, Data, size_t(Units) * 2);
    const QStringView view(units, Units);
    if (const auto it = FTexts.find(view); it != FTexts.end())
        return *it;
    return *FTexts.insert(view.toString()).first;
}

QByteArrayView TOVCacheReader::TextBytes() {
    const quint32 units = U32();
    if (Left() / 2 < qsizetype(units)) {
        FOk = false;
        return {};
    }
    const QByteArrayView bytes = FBytes.sliced(FPos, qsizetype(units) * 2);
    FPos += qsizetype(units) * 2;
    return bytes;
}

QString TOVCacheReader::Text(TOVTextPool *Pool) {
    const QByteArrayView bytes = TextBytes();
    if (bytes.isEmpty())
        return {};
    if (Pool)
        return Pool->Take(bytes.data(), bytes.size() / 2);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.data(), size_t(bytes.size()));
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
