#pragma once
// Character maps and OpenType layout tables for the test fonts TSfntBuilder writes: the
// cmap subtables of each format the reader takes, and GSUB and GPOS tables whose features
// and lookups are exactly those a test names.

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

// One character map: codes and their glyphs, written in Format (0, 4, 6, 12 or 13; 13
// maps each run of codes that share a glyph as one group).
struct TTestCharMap {
    quint16 PlatformID = 3;
    quint16 EncodingID = 1;
    quint16 Format = 4;
    QList<std::pair<char32_t, quint16>> Glyphs = {}; // ascending codes
    // The subtable as given, instead of one made from Glyphs.
    std::optional<QByteArray> Bytes = {};
};

// Every code of the ranges [First, Last] mapped to Glyph.
QList<std::pair<char32_t, quint16>> TestGlyphs(const QList<std::pair<char32_t, char32_t>> &Ranges,
                                               quint16 Glyph = 1);

// The cmap table of the maps, in the order given.
QByteArray TestCmapTable(const QList<TTestCharMap> &Maps);

// A feature of a GSUB or GPOS table, listed under the default script.
struct TTestFeature {
    QByteArray Tag = "smcp";
    // Parameters: a stylistic set's name ID (ssXX), or a character variant's label name
    // ID with its named alternates (cvXX).
    std::optional<quint16> NameID = {};
    quint16 NamedParameters = 0;
    quint16 FirstParamNameID = 0;
    // Its lookup (GSUB only): a single substitution of glyph pairs, or an alternate
    // substitution of each glyph to its alternates; neither: no lookup.
    QList<std::pair<quint16, quint16>> Single = {};
    QList<std::pair<quint16, QList<quint16>>> Alternates = {};
    bool Extension = false; // the lookup wrapped in an extension lookup (type 7)
};

// A GSUB (or GPOS: only the lists, no lookups of its kind) table of the features.
QByteArray TestLayoutTable(const QList<TTestFeature> &Features);
