#pragma once
// Builds small font files for tests: sfnt fonts with exactly the naming and
// character-map records a test wants, collections of them, and .pfm headers.
// Each knob exists so a fixture can show one fault (a count at a limit, an offset
// past the end) and nothing else.

#include "support/layoutwriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct TTestNameRecord {
    quint16 PlatformID = 3;
    quint16 EncodingID = 1;
    quint16 LanguageID = 1033;
    quint16 NameID = 4;
    QByteArray Bytes;              // stored as given
    std::optional<quint16> Length; // claimed length, when it should differ from Bytes
    std::optional<quint16> Offset; // claimed offset into the string storage
};

// Text as big-endian UTF-16, as Windows naming records store it.
QByteArray Utf16BE(const QString &Text);
// A Macintosh record (platform 1, Roman, English) of the bytes given.
TTestNameRecord MacName(quint16 NameID, const QByteArray &Bytes);
// A Windows record (platform 3) of a UTF-16 text.
TTestNameRecord WinName(quint16 NameID, const QString &Text, quint16 LanguageID = 1033,
                        quint16 EncodingID = 1);

struct TTestEncoding {
    quint16 PlatformID;
    quint16 EncodingID;
};

// What a font engine needs to draw a font: every character from U+0021 to U+007E gets a
// glyph of its own, each the same filled rectangle; the space has an advance and no ink.
// Line metrics (ascender 800, descender -200) and the box are in font units whatever the
// em is, so a small em makes everything large.
struct TTestOutlines {
    quint16 UnitsPerEm = 1000;
    qint16 XMin = 50; // the rectangle every glyph draws
    qint16 YMin = 0;
    qint16 XMax = 550;
    qint16 YMax = 700;
    quint16 Advance = 600;
};

// A variable font's axis and named instance (fvar), in design units.
struct TTestAxis {
    QByteArray Tag = "wght";
    double Min = 100;
    double Default = 400;
    double Max = 900;
    quint16 NameID = 256;
    quint16 Flags = 0;
};
struct TTestInstance {
    quint16 SubfamilyNameID = 257;
    QList<double> Coordinates; // one per axis
    std::optional<quint16> PostScriptNameID;
};

// STAT: the axes by tag in the order their names are joined, and the names of values.
struct TTestStatValue {
    int Format = 1;     // 1 to 3: one axis; 4: the Combination of several
    int Axis = 0;       // index into TTestStat::Axes
    double Value = 400; // format 2: the nominal value of Min .. Max
    double Min = 0;
    double Max = 0;
    quint16 NameID = 0;
    bool Elidable = false;
    QList<std::pair<int, double>> Combination; // format 4: (axis, value)
};
struct TTestStat {
    QList<QByteArray> Axes{"wght"}; // ordering: the order given
    QList<TTestStatValue> Values;
    std::optional<quint16> ElidedFallbackNameID; // given: version 1.1
};

class TSfntBuilder {
public:
    QList<TTestNameRecord> Names;
    QList<TTestEncoding> Encodings{{3, 1}};
    int TableCount = 8; // tables in the directory, cmap and name included (at least those written)
    quint32 Version = 0x00010000;
    bool OmitName = false;
    bool OmitCmap = false;
    std::optional<quint32> NameOffset; // directory offset written for "name"
    std::optional<quint32> CmapOffset;
    std::optional<quint32> NameLength; // directory length written for "name"
    std::optional<quint32> CmapLength;
    std::optional<quint16> NameCount; // count written in the name header
    std::optional<quint16> CmapCount;
    std::optional<quint16> StringOffset;
    // Set: the font can be drawn (head, hhea, maxp, hmtx, loca and glyf tables, and a
    // character map of U+0020..U+007E). Unset: those tables are placeholders.
    std::optional<TTestOutlines> Outlines;
    // Axes given: an fvar table with them and Instances (PostScript name IDs written when
    // any instance has one); FvarBytes replaces the table written. Stat: a STAT table.
    QList<TTestAxis> Axes;
    QList<TTestInstance> Instances;
    std::optional<QByteArray> FvarBytes;
    std::optional<TTestStat> Stat;
    // Maps given: the cmap table holds them (Encodings and the drawable font's map give
    // way). CodePages: an OS/2 table of version 1 with this ulCodePageRange1.
    QList<TTestCharMap> CharMaps;
    std::optional<quint32> CodePages;
    // Features given: a GSUB or GPOS table of them.
    QList<TTestFeature> Gsub;
    QList<TTestFeature> Gpos;

    // The glyph of a printable ASCII character in a drawable font.
    static quint16 GlyphOf(char32_t Code) { return quint16(Code - 0x20 + 1); }

    // A font whose Windows names are one family in US English.
    static TSfntBuilder Simple(const QString &FullName, const QString &Family = {});
    // A variable font of Family with a weight axis from 100 to 900 (default 400, named
    // "Weight", ID 256) and one named instance per (weight, style name), the styles
    // named by IDs from 257 on in US English.
    static TSfntBuilder Variable(const QString &Family,
                                 const QList<std::pair<double, QString>> &Instances);

    // The font's bytes as they are when its header lies at file position Base.
    QByteArray Build(quint32 Base = 0) const;
};

// A collection: header, member offsets, then each member. NumFonts overrides the count
// written; Offsets, when given, replaces the member offsets written.
QByteArray BuildCollection(const QList<TSfntBuilder> &Members,
                           std::optional<quint32> NumFonts = std::nullopt,
                           std::optional<QList<quint32>> Offsets = std::nullopt);

struct TPfmFields {
    QByteArray FaceName = "Test Face";
    QByteArray Notice = "Copyright test";
    quint8 Italic = 0;
    quint16 Weight = 400;
    std::optional<quint32> FaceOffset; // dfFace, when it should point elsewhere
    int TruncateTo = -1;               // cut the file to this many bytes
};
QByteArray BuildPfm(const TPfmFields &Fields);
// A minimal .pfb: one ASCII segment with a font program header.
QByteArray BuildPfb(const QByteArray &FontName = "TestFace");
