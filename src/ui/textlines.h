#pragma once
// Lines of a text held in memory (a caption, a downloaded file), cut the way the
// program's text files are: at CR LF, LF or CR.

#include <QString>
#include <QStringList>

// A line break that closes the text opens no further line; an empty text has no lines.
QStringList OVTextLines(const QString &Text);
