#include "fontlib/ovfontreader.h"

#include <QtEndian>

#include <cstring>

bool TOVFontReader::Open(const QString &FileName) {
    Close();
    if (!FFile.Open(FileName))
        return false;
    FSize = FFile.Size();
    return true;
}

void TOVFontReader::OpenImage(QByteArray Bytes, const TOVFontReader &File) {
    const qint64 fileSize = File.FileSize();
    const qint64 modified = File.ModifiedMSecs();
    Close();
    FImage = std::move(Bytes);
    FIsImage = true;
    FSize = FImage.size();
    FFileSize = fileSize;
    FModified = modified;
}

void TOVFontReader::Close() {
    FFile.Close();
    FImage.clear();
    FIsImage = false;
    FFileSize = 0;
    FModified = 0;
    FSize = 0;
    FPos = 0;
    for (TWindow &w : FWindows)
        w = {};
    FLast = 0;
}

TOVFontReader::TLimit::TLimit(TOVFontReader &Reader, qint64 Begin, qint64 Length)
    : FReader(Reader) {
    FReader.FLimitBegin = qMax<qint64>(0, Begin);
    FReader.FLimitEnd = Length > 0 ? FReader.FLimitBegin + Length : FReader.FLimitBegin;
}

TOVFontReader::TLimit::~TLimit() {
    FReader.FLimitBegin = 0;
    FReader.FLimitEnd = std::numeric_limits<qint64>::max();
}

bool TOVFontReader::Seek(qint64 Pos) {
    if (Pos < 0)
        return false;
    FPos = Pos;
    return true;
}

int TOVFontReader::WindowAt(qint64 At) const {
    for (int i = 0; i < WindowCount; ++i) {
        const TWindow &w = FWindows[i];
        if (w.Len > 0 && At >= w.Pos && At < w.Pos + w.Len)
            return i;
    }
    return -1;
}

qint64 TOVFontReader::ReadFile(qint64 Pos, char *Dest, qint64 N) {
    if (FIsImage) {
        if (Pos < 0 || Pos > FSize)
            return -1;
        const qint64 n = qMin(N, FSize - Pos);
        std::memcpy(Dest, FImage.constData() + Pos, size_t(n));
        return n;
    }
    return FFile.ReadAt(Pos, Dest, N);
}

bool TOVFontReader::Fill(int Slot, qint64 Pos) {
    if (FBuffer.size() != WindowSize * WindowCount)
        FBuffer.resize(WindowSize * WindowCount);
    TWindow &w = FWindows[Slot];
    w.Len = 0;
    const qint64 got =
        ReadFile(Pos, FBuffer.data() + Slot * WindowSize, qMin(WindowSize, FSize - Pos));
    if (got < 0)
        return false;
    w.Pos = Pos;
    w.Len = got;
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
        done = qMax<qint64>(0, ReadFile(FPos, out, N));
    } else {
        while (done < N) {
            const qint64 at = FPos + done;
            int slot = WindowAt(at);
            if (slot < 0) {
                slot = 0;
                for (int i = 1; i < WindowCount; ++i)
                    if (FWindows[i].Used < FWindows[slot].Used)
                        slot = i;
                if (!Fill(slot, at) || FWindows[slot].Len == 0)
                    break;
            }
            TWindow &w = FWindows[slot];
            w.Used = ++FTick;
            FLast = slot;
            const qint64 chunk = qMin(N - done, w.Pos + w.Len - at);
            std::memcpy(out + done, FBuffer.constData() + slot * WindowSize + (at - w.Pos),
                        size_t(chunk));
            done += chunk;
        }
    }
    FPos += done;
    return done;
}

bool TOVFontReader::Read(void *Dest, qint64 N) {
    if (N < 0 || Available() < N)
        return false;
    if (const char *bytes = Cached(N)) {
        std::memcpy(Dest, bytes, size_t(N));
        FPos += N;
        return true;
    }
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
    if (Count <= 0 || Count > 32)
        return false;
    const qint64 n = qint64(Count) * 2;
    uchar copy[64];
    const uchar *b = nullptr;
    if (Available() >= n)
        b = reinterpret_cast<const uchar *>(Cached(n));
    if (b) {
        FPos += n;
    } else {
        if (!Read(copy, n))
            return false;
        b = copy;
    }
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
