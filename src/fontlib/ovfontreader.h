#pragma once
// Bounds-checked reads of a font file.
//
// Every read of a font file goes through this type. A read either delivers all the
// bytes asked for or fails and leaves the position where it was; nothing is ever read
// past the end of the file, whatever offsets the file itself claims. Reads are served
// from small windows of the file, so the many short seek-and-read steps of the naming
// table cost a memory copy rather than a system call each. There are two windows because
// a naming table is read in two places at once, its records and its string storage; one
// window would be refilled for every record of a table larger than the window.

#include "platform/readonlyfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <limits>
#include <optional>

class TOVFontReader {
public:
    static constexpr qint64 WindowSize = 8192;
    static constexpr int WindowCount = 2;

    TOVFontReader() = default;
    TOVFontReader(const TOVFontReader &) = delete;
    TOVFontReader &operator=(const TOVFontReader &) = delete;

    bool Open(const QString &FileName);
    // Reads Bytes as it reads a file: the sfnt image a web font wraps, decoded from the
    // file File has open (whose size and time FileSize and ModifiedMSecs keep giving).
    void OpenImage(QByteArray Bytes, const TOVFontReader &File);
    void Close();
    bool IsOpen() const { return FFile.IsOpen() || FIsImage; }
    bool IsImage() const { return FIsImage; }
    // The bytes that can be read: the file's, or the image's.
    qint64 Size() const { return FSize; }
    // The size of the file itself (of the web font an image was decoded from).
    qint64 FileSize() const { return FIsImage ? FFileSize : FSize; }
    // Last-write time (UTC) from the file status that gave Size(): no further system call.
    QDateTime ModifiedTime() const {
        return IsOpen() ? QDateTime::fromMSecsSinceEpoch(ModifiedMSecs(), Qt::UTC) : QDateTime();
    }
    qint64 ModifiedMSecs() const { return FIsImage ? FModified : FFile.ModifiedMSecs(); }
    qint64 Pos() const { return FPos; }
    // Any position from 0 on is accepted; reads beyond the end then fail.
    bool Seek(qint64 Pos);

    // While it lives, reads outside [Begin, Begin + Length) fail as reads past the end of
    // the file do. Limits do not nest: the reader is unconfined again afterwards.
    class TLimit {
    public:
        TLimit(TOVFontReader &Reader, qint64 Begin, qint64 Length);
        ~TLimit();
        TLimit(const TLimit &) = delete;
        TLimit &operator=(const TLimit &) = delete;

    private:
        TOVFontReader &FReader;
    };

    // All or nothing: false (position unchanged) when fewer than N bytes remain.
    bool Read(void *Dest, qint64 N);
    // Up to N bytes, fewer at the end of the file; returns how many were read.
    qint64 ReadSome(void *Dest, qint64 N);

    // Big-endian (sfnt) numbers.
    std::optional<quint8> U8();
    std::optional<quint16> U16();
    std::optional<quint32> U32();
    // Count big-endian 16-bit values in one all-or-nothing read.
    bool U16Array(quint16 *Dest, int Count);
    // Little-endian (.pfm) numbers.
    std::optional<quint16> U16LE();
    std::optional<quint32> U32LE();

private:
    struct TWindow {
        qint64 Pos = 0;
        qint64 Len = 0;   // 0: holds nothing
        quint64 Used = 0; // when last read from, to refill the least recent
    };

    qint64 Available() const {
        const qint64 end = qMin(FSize, FLimitEnd);
        return FPos >= FLimitBegin && FPos < end ? end - FPos : 0;
    }
    // The bytes from the position on when the window used last holds N of them, else
    // nullptr: most reads of a table are served here, without looking further.
    const char *Cached(qint64 N) const {
        const TWindow &w = FWindows[FLast];
        const qint64 from = FPos - w.Pos;
        return from >= 0 && N <= w.Len - from ? FBuffer.constData() + FLast * WindowSize + from
                                              : nullptr;
    }
    // The window holding file position At, or -1.
    int WindowAt(qint64 At) const;
    // Loads window Slot from file position Pos.
    bool Fill(int Slot, qint64 Pos);
    // Reads N bytes at Pos straight from the file; how many arrived, or -1.
    qint64 ReadFile(qint64 Pos, char *Dest, qint64 N);

    TOVReadOnlyFile FFile;
    QByteArray FImage;
    bool FIsImage = false;
    qint64 FFileSize = 0; // of an image: its file's
    qint64 FModified = 0;
    qint64 FSize = 0;
    qint64 FPos = 0;
    qint64 FLimitBegin = 0; // reads are confined to [FLimitBegin, FLimitEnd)
    qint64 FLimitEnd = std::numeric_limits<qint64>::max();
    QByteArray FBuffer; // the windows' bytes, WindowSize each
    TWindow FWindows[WindowCount];
    quint64 FTick = 0;
    int FLast = 0; // the window used last
};
