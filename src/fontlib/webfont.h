#pragma once
// WOFF and WOFF2 files: the sfnt font (in WOFF2 also a collection) they wrap, as far as
// the font model reads it.
//
// Only the tables records are made from are decoded: name, OS/2, head, fvar, STAT, cmap
// (whole: the record's languages are decided from its characters) and the start of GSUB
// and GPOS (their feature lists), each no further than the reader looks into it. Every other table
// keeps its directory entry without bytes (offset and length 0), so the image answers the sfnt
// reader's questions about the wrapped font (how many tables, which ones) as the font
// would; glyph data, transformed or not, is never rebuilt. Whatever the file claims is
// checked before it is used: a table whose stream is cut short, invalid, or longer or
// shorter than its directory says is left out of the image, and a WOFF2 stream is decoded
// no further than the last table wanted, within a bound of its compressed size.

#include <QByteArray>
#include <QString>

class TOVFontReader;

enum class TOVWebFontResult {
    Ok,
    HeaderCut,  // the file is shorter than its header or not a web font of its kind
    TableCount, // the font claims fewer or more tables than an sfnt may have
};

struct TOVWebFontImage {
    // The sfnt version of the font wrapped: 0x00010000, 'OTTO', 'true', or 'ttcf' for a
    // WOFF2 collection, whose image is then a collection file.
    quint32 Flavor = 0;
    QByteArray Bytes;
};

// Decodes the WOFF (Woff2 false) or WOFF2 file File has open.
TOVWebFontResult OVDecodeWebFont(TOVFontReader &File, bool Woff2, TOVWebFontImage &Image);

// Opens Image on the sfnt the web font File has open wraps: raises EOVFontError naming
// FileName, code 2 when the header cannot be read, code 4 for a table count out of range,
// as reading an sfnt's own header would.
void OVOpenWebFontImage(const QString &FileName, bool Woff2, TOVFontReader &File,
                        TOVFontReader &Image);

// The flavour a WOFF or WOFF2 header names (its second word), without decoding anything;
// 0 when the file is no web font.
quint32 OVWebFontFlavor(TOVFontReader &File);

// Largest decoded part of each table the image holds: the reader looks no further. A
// naming table's records (at most 5000) and strings (16-bit offsets) lie within 192 KiB;
// a character map of every Unicode character, a few to a group, within 4 MiB (the
// largest real ones hold some 250 KiB); fvar and STAT hold at most the axes and
// instances the variations reader accepts. Layout tables keep their first 32 KiB, which
// hold their feature lists in real fonts: lookups past it go uncounted, so a web font's
// alternates may be unknown where the font itself tells them.
inline constexpr qint64 OVWebNameBytes = 192 * 1024;
inline constexpr qint64 OVWebCmapBytes = qint64(4) << 20;
inline constexpr qint64 OVWebLayoutBytes = 32 * 1024;
inline constexpr qint64 OVWebHeadBytes = 54;
inline constexpr qint64 OVWebOS2Bytes = 100;
inline constexpr qint64 OVWebVariationBytes = 512 * 1024;
// A WOFF2 stream is decoded at most this many times its compressed size (fonts compress
// some three to one), and never beyond 256 MiB.
inline constexpr qint64 OVWebMaxExpansion = 100;
inline constexpr qint64 OVWebMaxStream = qint64(256) << 20;
