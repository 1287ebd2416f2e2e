#pragma once
// A file opened for reading, read at explicit positions: one system call per read and
// the size and last-write time from the status taken when it was opened.

#include <QString>

class TOVReadOnlyFile {
public:
    TOVReadOnlyFile() = default;
    ~TOVReadOnlyFile();
    TOVReadOnlyFile(const TOVReadOnlyFile &) = delete;
    TOVReadOnlyFile &operator=(const TOVReadOnlyFile &) = delete;

    // Opens a regular file (or a link to one) for reading; false for anything else.
    bool Open(const QString &FileName);
    void Close();
    bool IsOpen() const { return FHandle >= 0; }
    qint64 Size() const { return FSize; }
    // Last-write time in milliseconds since 1970-01-01 UTC, as it was at Open.
    qint64 ModifiedMSecs() const { return FModified; }
    // Up to N bytes from Pos; how many arrived, -1 on a read error.
    qint64 ReadAt(qint64 Pos, char *Dest, qint64 N) const;

private:
    int FHandle = -1;
    qint64 FSize = 0;
    qint64 FModified = 0;
};
