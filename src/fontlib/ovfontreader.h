#pragma once
// Bounds-checked reads of a font file.
//
// Every read of a font file goes through this type. A read either delivers all the
// bytes asked for or fails and leaves the position where it was; nothing is ever read
// past the end of the file, whatever offsets the file itself claims. Reads are served
// from a small window of the file, so the many short seek-and-read steps of the naming
// table cost a memory copy rather than a system call each.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

class TOVFontReader {
public:
    static constexpr qint64 WindowSize = 8192;

    TOVFontReader() = default;
    TOVFontReader(const TOVFontReader &) = delete;
    TOVFontReader &operator=(const TOVFontReader &) = delete;

    bool Open(const QString &FileName);
    void Close();
    bool IsOpen() const { return FFile.isOpen(); }
    qint64 Size() const { return FSize; }
    qint64 Pos() const { return FPos; }
    // Any position from 0 on is accepted; reads beyond the end then fail.
    bool Seek(qint64 Pos);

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
    qint64 Available() const { return FPos < FSize ? FSize - FPos : 0; }
    bool Fill(qint64 Pos);

    QFile FFile;
    qint64 FSize = 0;
    qint64 FPos = 0;
    QByteArray FWindow;
    qint64 FWindowPos = 0;
    qint64 FWindowLen = 0;
};
