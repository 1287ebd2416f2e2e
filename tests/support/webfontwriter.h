#pragma once
// Wraps sfnt fonts made by the sfnt writer in WOFF and WOFF2 files, with knobs that each
// make one lie or one damage a decoder has to survive: a length that is not the table's,
// a stream cut short, a transform the reader must not undo, a count out of range.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

struct TTestWebFontKnobs {
    // WOFF: tables stored as they are rather than compressed.
    bool Stored = false;
    // The original length written for a table, when it should not be the true one.
    QMap<QByteArray, quint32> ClaimedLength;
    // WOFF: bytes cut off the end of a table's compressed data (its compLength shrinks).
    QMap<QByteArray, int> CutTable;
    // WOFF2: the transform version written for a table (glyf and loca get 3, the null
    // transform, unless given), and the transformed length written with it.
    QMap<QByteArray, std::pair<int, quint32>> Transform;
    // WOFF2: bytes cut off the end of the brotli stream; bytes of it replaced by 0xFF from
    // StreamDamageAt on (-1: none).
    int CutStream = 0;
    int StreamDamageAt = -1;
    // WOFF2: the compressed size written, when it should lie.
    std::optional<quint32> PackedSize;
    // Tables to add before the font's own, of this many zero bytes each (a stream that
    // expands enormously).
    QList<std::pair<QByteArray, quint32>> ZeroTables;
    // The table count written in the header.
    std::optional<quint16> NumTables;
    // The file cut to this many bytes.
    int TruncateTo = -1;
};

QByteArray BuildWoff(const QByteArray &Sfnt, const TTestWebFontKnobs &Knobs = {});
QByteArray BuildWoff2(const QByteArray &Sfnt, const TTestWebFontKnobs &Knobs = {});
// A WOFF2 collection of single-face sfnt fonts, their tables stored once each.
QByteArray BuildWoff2Collection(const QList<QByteArray> &Fonts);
