#pragma once
// Edits real sfnt fonts for tests: a copy whose tables are replaced by ours, so a test
// can show that a tool draws the file's own glyphs (a renamed copy of an installed font)
// or reads a character map of a size no shipped font has.

#include <QByteArray>
#include <QMap>
#include <QString>

// The font (a single-face file) with the tables of Tables replaced or added, keyed by
// their four-letter tag ("name", "cmap").
QByteArray ReplaceSfntTables(const QByteArray &Font, const QMap<QByteArray, QByteArray> &Tables);

// A copy of the font whose naming table holds only Windows US English names of our
// choice: family, style, full name and the PostScript name (the full name without blanks).
QByteArray RenameSfnt(const QByteArray &Font, const QString &Family, const QString &Style,
                      const QString &Full);

// A character map of one Windows subtable (format 12; encoding 10 is UCS-4, 0 symbol)
// mapping Count code points from First on, each to a glyph from 1 to GlyphCount - 1 in
// turn.
QByteArray BuildCmap12(quint32 First, quint32 Count, quint16 GlyphCount, quint16 EncodingID = 10);
// A character map without subtables: the font maps no character at all.
QByteArray EmptyCmap();
// The number of glyphs the font's "maxp" table gives.
quint16 GlyphCountOf(const QByteArray &Font);
