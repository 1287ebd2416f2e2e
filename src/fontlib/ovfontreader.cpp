#include "fontlib/ovfontreader.h"

#include <QtEndian>

#include <cstring>

bool TOVFontReader::Open(const QString &FileName) {
    Close();
    FFile.setFileName(FileName);
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    FSize = FFile.size();
    return true;
}

void TOVFontReader::Close() {
    FFile.close();
    FSize = 0;
    FPos = 0;
    FWindowPos = 0;
    FWindowLen = 0;
}

bool TOVFontReader::Seek(qint64 Pos) {
    if (Pos < 0)
        return false;
    FPos = Pos;
    return true;
}

bool TOVFontReader::Fill(qint64 Pos) {
    if (FWindow.size() != WindowSize)
        FWindow.resize(WindowSize);
    FWindowLen = 0;
    if (!FFile.seek(Pos))
        return false;
    const qint64 got = FFile.read(FWindow.data(), qMin(WindowSize, FSize - Pos));
    if (got < 0)
        return false;
    FWindowPos = Pos;
    FWindowLen = got;
    return true;
}

qint64 TOVFontReader::ReadSome(void *Dest, qint64 N) {
    if (!IsOpen() || N <= 0)
        return 0;
    N = qMin(N, Available());
    if (N == 0)
        return 0;
    auto *out = static_cast<char *>(Dest);
    qint64 done = 0;
    if (N > WindowSize) {
        // A long string: straight from the file.
        if (!FFile.seek(FPos))
            return 0;
        done = qMax<qint64>(0, FFile.read(out, N));
    } else {
        while (done < N) {
            const qint64 at = FPos + done;
            if (at < FWindowPos || at >= FWindowPos + FWindowLen) {
                if (!Fill(at) || FWindowLen == 0)
                    break;
            }
            const qint64 chunk = qMin(N - done, FWindowPos + FWindowLen - at);
            std::memcpy(out + done, FWindow.constData() + (at - FWindowPos), size_t(chunk));
            done += chunk;
        }
    }
    FPos += done;
    return done;
}

bool TOVFontReader::Read(void *Dest, qint64 N) {
    if (N < 0 || Available() < N)
        return false;
    const qint64 start = FPos;
    if (ReadSome(Dest, N) != N) {
        FPos = start; // the file shrank under us
        return false;
    }
    return true;
}

std::optional<quint8> TOVFontReader::U8() {
    quint8 v;
    if (!Read(&v, 1))
        return std::nullopt;
    return v;
}

std::optional<quint16> TOVFontReader::U16() {
    uchar b[2];
    if (!Read(b, 2))
        return std::nullopt;
    return qFromBigEndian<quint16>(b);
}

std::optional<quint32> TOVFontReader::U32() {
    uchar b[4];
    if (!Read(b, 4))
        return std::nullopt;
    return qFromBigEndian<quint32>(b);
}

bool TOVFontReader::U16Array(quint16 *Dest, int Count) {
    uchar b[64];
    if (Count <= 0 || Count > 32 || !Read(b, qint64(Count) * 2))
        return false;
    for (int i = 0; i < Count; ++i)
        Dest[i] = qFromBigEndian<quint16>(b + 2 * i);
    return true;
}

std::optional<quint16> TOVFontReader::U16LE() {
    uchar b[2];
    if (!Read(b, 2))
        return std::nullopt;
    return qFromLittleEndian<quint16>(b);
}

std::optional<quint32> TOVFontReader::U32LE() {
    uchar b[4];
    if (!Read(b, 4))
        return std::nullopt;
    return qFromLittleEndian<quint32>(b);
}
