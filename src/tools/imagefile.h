#pragma once
// Saving the tools' pictures: the formats offered, the save dialog's filter, and the
// writing itself, by the file's extension, atomically.

#include <QImage>
#include <QString>
#include <QStringList>

// Pictures larger than this are not made: their memory alone would be a risk, and few
// readers open them.
inline constexpr int MaxPictureSide = 32767;
inline constexpr qint64 MaxPicturePixels = qint64(1) << 26;
bool OVPictureFits(int Width, int Height);

// Every extension a picture is written as, lower case without the dot: "gif" (giflib)
// and each format Qt's image writers have, icons excepted (they hold 256 pixels at most).
QStringList OVPictureExtensions();

// A save dialog filter: "All (...)" with every extension, then one entry per extension of
// Leading in that order (named as Qt's file dialog shows them), then the other formats.
QString OVPictureFilter(const QStringList &Leading);
// The filter entry of one extension, as OVPictureFilter writes it.
QString OVPictureFilterEntry(const QString &Extension);

// Writes Picture in the format its extension names (any letter case). The file appears
// whole or not at all; a file that is there is replaced only by a complete picture.
// False, with Error saying why, for an unknown extension (nothing is written then), an
// encoder failure or a file that cannot be written.
bool OVSavePicture(const QImage &Picture, const QString &FileName, QString &Error);
