#pragma once
// One face of a font file as a font file of its own under a family name of our choice.
//
// A widget that draws with a QFont (an edit box) can show a listed face only through
// Qt's font database, which draws an application font under its family name and never
// draws one whose family and style an installed font has as well. So the face is
// registered from memory renamed: a family that no installed font can carry.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Why a face could not be made a file of its own (the tools tell it in the user's
// language).
enum class TOVFaceDataError : quint8 {
    fdNone,
    fdCannotOpen,     // the file cannot be opened
    fdTooLarge,       // larger than MaxFaceFileSize
    fdTooShort,       // too short for a font
    fdCannotRead,     // a read failed
    fdCutOff,         // the header, the table directory or a font program segment is cut off
    fdNoTables,       // a table directory of no (or too many) tables
    fdTablesTooLarge, // the tables together are larger than the file
    fdOutsideFile,    // a table lies outside the file
    fdNoFamily,       // a Type 1 font program that names no family
    fdNotAFont,       // neither an sfnt face nor a Type 1 font program
};

// TrueType and OpenType faces (a collection member by its header offset): the face's
// tables with a new naming table that names Family (full name too, style "Regular",
// PostScript name without blanks). Type 1 (.pfb or .pfa): the font program with the
// family and full name of its font information replaced. Nothing, with Error set, when
// the file cannot be read, is larger than MaxFaceFileSize or is not such a font.
std::optional<QByteArray> OVFaceDataWithFamily(const QString &FileName, quint32 Offset,
                                               const QString &Family, TOVFaceDataError &Error);

inline constexpr qint64 MaxFaceFileSize = qint64(256) << 20;

// The pieces a renamed face is made of, for whoever writes sfnt files (tests too).
struct TOVSfntTable {
    quint32 Tag = 0; // four letters, big-endian: 'name' is 0x6E616D65
    QByteArray Data;
};
// A single-face sfnt file: the version tag (0x00010000, 'OTTO' ...), the directory of
// the tables in tag order, and each table aligned to four bytes. Checksums are left 0:
// the engines that read it do not check them.
QByteArray OVBuildSfnt(quint32 Version, QList<TOVSfntTable> Tables);
// A naming table of Windows Unicode US English records (3, 1, 1033), one per name ID
// and text, in the order given.
QByteArray OVWindowsNameTable(const QList<std::pair<quint16, QString>> &Names);
