#pragma once
// The library document's file, "library.xml": read whole and checked before it is
// parsed, written in one fixed form and replaced only once all of it is on the disk.
// What the document means (groups, sets, their entries) is TOVOrvelFontLibrary's.

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <stdexcept>

// Raised by OVReadLibraryFile for a file that cannot be read (also: no regular file,
// larger than OVMaxDataFileSize), is not well-formed XML or is nested deeper than a
// library can be (OVLibraryXml::MaxDepth). The file is left as it is; the message names
// it and, for bad XML, the line and column.
class EOVLibraryError : public std::runtime_error {
public:
    EOVLibraryError(const QString &FileName, const QString &Message, int Line = 0, int Column = 0);
    QString FileName;
    QString Message; // the parser's or the system's own text
    int Line;
    int Column;
};

// The document Path holds. Raises EOVLibraryError.
QDomDocument OVReadLibraryFile(const QString &Path);

// The document as the file holds it: the XML declaration, two spaces of indent, each
// element's attributes in one order (name, expanded, then the others by name), so that
// saving a document again gives the same bytes. Empty when it holds text that XML cannot
// carry.
QByteArray OVLibraryFileBytes(const QDomDocument &Document);

// Writes the document to Path (OVLibraryFileBytes), replacing the file only once all of
// it is written. Empty on success, else why not, naming the file ("Cannot write file: No
// space left on device: /home/ann/.local/share/OrvelFont/library.xml"); the old file then
// stays byte for byte as it was.
QString OVWriteLibraryFile(const QString &Path, const QDomDocument &Document);
