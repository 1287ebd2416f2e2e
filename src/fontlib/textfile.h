#pragma once
// Text files as lists of lines, the way the program's data files are read and written:
// a byte-order mark selects UTF-8 or UTF-16 (either byte order), a file without one is
// taken in the user's ANSI code page; lines may end in CR LF, LF or CR. Files are written
// in UTF-8 with a byte-order mark, every line ended by CR LF, and replaced atomically.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A data file that could not be opened, read or written.
class EOVFileError : public std::runtime_error {
public:
    EOVFileError(const QString &FileName, const QString &Message);

    QString FileName;
    QString Message;
};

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

// Reads a whole text file as lines. Throws EOVFileError when it cannot be opened or read.
QStringList OVLoadTextLines(const QString &FileName,
                            TOVTextFallback Fallback = TOVTextFallback::tfAnsi);

// The bytes OVSaveTextLines writes: UTF-8 byte-order mark, each line followed by CR LF.
QByteArray OVEncodeTextLines(const QStringList &Lines);

// Writes the lines as a whole, replacing the file only once everything is on disk.
// Throws EOVFileError on failure; the old file is then left as it was.
void OVSaveTextLines(const QString &FileName, const QStringList &Lines);
