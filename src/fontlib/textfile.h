#pragma once
// Data files (settings, sample history, library, log, language files) read whole and
// written whole, and text files as lists of lines.
//
// Reading never waits and never grows without bound: only a regular file is read (a FIFO
// or a device in a data file's place is refused at once), and one larger than
// OVMaxDataFileSize is refused. Writing replaces a file only once all of the new content
// is on the disk (platform/atomicfile.h): a failed write keeps the old file whole.
// Both report failure as EOVFileError, naming the file and the reason.
//
// Text: a byte-order mark selects UTF-8 or UTF-16 (either byte order), a file without one
// is taken in the user's ANSI code page; lines may end in CR LF, LF or CR. Text files are
// written in UTF-8 with a byte-order mark, every line ended by CR LF.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A data file that could not be opened, read or written. what() is Message, ": " and
// FileName, e.g. "Cannot write file: No space left on device: /home/ann/.../library.xml".
class EOVFileError : public std::runtime_error {
public:
    EOVFileError(const QString &FileName, const QString &Message);

    QString FileName; // the file as the caller named it
    QString Message;  // what failed and the system's reason
};

// The largest data file read: far more than any real settings, library or language
// file holds, and little enough to read whole at once.
inline constexpr qint64 OVMaxDataFileSize = 32 * 1024 * 1024;

// The whole content of a regular file of at most MaxSize bytes. Throws EOVFileError when
// the file cannot be opened, is not a regular file, is larger or cannot be read.
QByteArray OVLoadFileBytes(const QString &FileName, qint64 MaxSize = OVMaxDataFileSize);

// Replaces the content of FileName with Bytes, atomically. Throws EOVFileError when the
// file cannot be written; the old file is then left as it was.
void OVSaveFileBytes(const QString &FileName, QByteArrayView Bytes);

// How a text without a byte-order mark is decoded.
enum class TOVTextFallback : quint8 {
    tfAnsi, // the user's ANSI code page (OVAnsiCodePage)
    tfUtf8, // UTF-8
};

// Decodes the bytes of a text file; the byte-order mark, when there is one, is dropped.
QString OVDecodeText(QByteArrayView Bytes, TOVTextFallback Fallback = TOVTextFallback::tfAnsi);

// Cuts a text into lines at CR LF, LF or CR. A line end closing the text adds no empty
// last line; an empty text has no lines.
QStringList OVSplitLines(const QString &Text);

// Reads a whole text file (OVLoadFileBytes) as lines. Throws EOVFileError.
QStringList OVLoadTextLines(const QString &FileName,
                            TOVTextFallback Fallback = TOVTextFallback::tfAnsi);

// The bytes OVSaveTextLines writes: UTF-8 byte-order mark, each line followed by CR LF.
QByteArray OVEncodeTextLines(const QStringList &Lines);

// Writes the lines as a whole through OVSaveFileBytes. Throws EOVFileError on failure;
// the old file is then left as it was.
void OVSaveTextLines(const QString &FileName, const QStringList &Lines);
