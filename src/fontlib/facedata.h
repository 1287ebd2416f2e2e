#pragma once
// One face of a font file as a font file of its own under a family name of our choice.
//
// A widget that draws with a QFont (an edit box) can show a listed face only through
// Qt's font database, which draws an application font under its family name and never
// draws one whose family and style an installed font has as well. So the face is
// registered from memory renamed: a family that no installed font can carry.

#include <QByteArray>
#include <QString>

#include <optional>

// TrueType and OpenType faces (a collection member by its header offset): the face's
// tables with a new naming table that names Family (full name too, style "Regular",
// PostScript name without blanks). Type 1 (.pfb or .pfa): the font program with the
// family and full name of its font information replaced. Nothing, with Error set, when
// the file cannot be read, is larger than MaxFaceFileSize or is not such a font.
std::optional<QByteArray> OVFaceDataWithFamily(const QString &FileName, quint32 Offset,
                                               const QString &Family, QString &Error);

inline constexpr qint64 MaxFaceFileSize = qint64(256) << 20;
