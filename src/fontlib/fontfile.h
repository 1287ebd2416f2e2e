#pragma once
// Font file facts shared by the font model: formats and the names and first bytes that
// tell them, the records read from naming and character-map tables, Type 1 file pairs,
// the collection header, and making a file's faces drawable for this run (the private
// font table).

#include "platform/fontformat.h"

#include <QByteArray>
#include <QFlags>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <utility>

class TOVFontReader;

// Decided by the file extension alone, without regard to case.
enum class TFontFileFormat : quint8 {
    ffTrueType = 0,           // .ttf
    ffTrueTypeCollection = 1, // .ttc
    ffOpenType = 2,           // .otf
    ffFon = 3,                // .fon
    ffType1 = 4,              // .pfm or .pfb
    ffUnknown = 5,            // anything else
    ffWoff = 6,               // .woff: an sfnt font in WOFF's wrapping
    ffWoff2 = 7,              // .woff2
};

// Formats whose tables the sfnt reader reads: TrueType, OpenType, collections and the
// web fonts that wrap them.
inline bool OVIsSfntFormat(TFontFileFormat Format) {
    return Format == TFontFileFormat::ffTrueType ||
           Format == TFontFileFormat::ffTrueTypeCollection ||
           Format == TFontFileFormat::ffOpenType || Format == TFontFileFormat::ffWoff ||
           Format == TFontFileFormat::ffWoff2;
}
inline bool OVIsWebFontFormat(TFontFileFormat Format) {
    return Format == TFontFileFormat::ffWoff || Format == TFontFileFormat::ffWoff2;
}

// Which tables RetrieveTTFInfo reads. Of the six members only ttCmap and ttName read
// anything; the others are kept for the set's layout.
enum TTTFTable : quint8 {
    ttHead = 1 << 0,
    ttCmap = 1 << 1,
    ttOS2 = 1 << 2,
    ttName = 1 << 3,
    ttPost = 1 << 4,
    ttGlyf = 1 << 5,
};
Q_DECLARE_FLAGS(TTTFTables, TTTFTable)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTTFTables)

// One run of Windows naming-table records sharing platform, encoding and language.
struct TTTFNameInfo {
    quint16 PlatformID = 3;
    quint16 EncodingID = 0;
    quint16 LanguageID = 0;
    QString Notice;         // name ID 0
    QString FamilyName;     // 1
    QString SubfamilyName;  // 2
    QString UniqueID;       // 3
    QString FullName;       // 4, the name the program shows
    QString Version;        // 5
    QString PostScriptName; // 6
    QString Trademark;      // 7
    // Of a variable font, the other names its faces are named from: the typographic
    // family (16), the names of its axes and named instances, their STAT names. Other
    // fonts keep none.
    QList<std::pair<quint16, QString>> OtherNames;

    // Slot of a name ID 0..7, nullptr for any other.
    QString *Slot(quint16 NameID);
    // The text of any name ID kept, empty when there is none.
    QString Text(quint16 NameID) const;
};

// One cmap encoding record.
struct TTTFEncodingInfo {
    quint16 PlatformID = 0;
    quint16 EncodingID = 0;
};

// What a Type 1 font adds to its record.
struct TAdobeType1Info {
    QString Notice;
    bool Italic = false;
    bool Bold = false;
    QString PfbFileName;
    quint32 PfbFileSize = 0;
};

TFontFileFormat GetFontFileFormat(const QString &FileName);
QString FontFileFormatName(TFontFileFormat Format);

// True for the extensions ".ttf", ".ttc", ".otf", ".pfm", ".woff" and ".woff2" in any
// letter case; false for a name without extension. The filter of every folder scan.
bool IsFontFileExt(const QString &Path);
// True for the files a user may open by name: IsFontFileExt's, and a Type 1 outline
// (.pfb), which stands for the metrics file beside it.
bool OVIsOpenableFontFile(const QString &Path);

// FileName with its extension (as OVFileExtension finds it) replaced by Ext (".pfb"); a
// name without one gets Ext appended.
QString OVChangeFileExtension(const QString &FileName, const QString &Ext);
// True when the extension of FileName is Ext (".pfm"), in any letter case.
bool OVHasFileExtension(const QString &FileName, QLatin1String Ext);

// The largest font file the installer takes: several times the largest real fonts (CJK
// collections of some 100 MB).
inline constexpr qint64 OVMaxFontFileSize = 256 * 1024 * 1024;
// True when Head, the first bytes of the file FileName, begin as a font of the format its
// extension names: .ttf, .otf and .ttc an sfnt (0x00010000, "true", "OTTO") or a
// collection ("ttcf"); .woff and .woff2 their signatures ("wOFF", "wOF2"); .pfm a
// printer font metrics header (dfVersion 1.0 to 3.0); .pfb the first segment of a binary
// Type 1 outline (0x80 0x01). False for other names.
bool OVIsFontFileHeader(const QString &FileName, const QByteArray &Head);

// Splits "a.pfm|b.pfb" (either order, OVSplitType1Name) or derives both names from one
// path. With CheckExist, true only when both files are there.
bool ParseType1FontFileName(const QString &Name, QString &PfmOut, QString &PfbOut, bool CheckExist);
// The metrics file of the Type 1 outline PfbPath: the same name with ".pfm" in either
// case (a link stands for its target); empty when there is none. A Type 1 font is known
// by its metrics file everywhere in the program.
QString OVMetricsBeside(const QString &PfbPath);

// The name a font file is added to the font table under: Type 1 metrics files get
// their outline file appended after "|".
QString OVFontResourceName(const QString &FileName);
// Number of faces made drawable, 0 on failure.
int OVAddFontResource(const QString &FileName);
bool OVRemoveFontResource(const QString &FileName);

// Reads the collection header at the reader's start (OVParseCollectionHeader).
TOVCollectionResult ReadCollectionHeader(TOVFontReader &Reader, TOVCollectionHeader &Header);
