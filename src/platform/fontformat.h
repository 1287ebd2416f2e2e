#pragma once
// The two font-file facts that every layer reads: the composite name of a Type 1 font
// ("metrics|outline") and the header of a TrueType collection. Each is parsed here and
// nowhere else, so the font table, the renderer and the font model cannot come to
// different answers about the same file.
//
// Pure functions over a name or over bytes a caller has read: the layer below the font
// model needs them too, and the file itself is opened by whoever asks.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtEndian>

#include <optional>

// Paths are at most this long where the platform's buffers are used.
inline constexpr int OVMaxPath = 260;

// The extension with its dot, as the platform's path functions give it: the part of the
// last path element from its last dot on; empty when there is none.
inline QString OVFileExtension(const QString &FileName) {
    const qsizetype slash = FileName.lastIndexOf(u'/');
    const qsizetype dot = FileName.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return {};
    return FileName.mid(dot);
}

inline bool OVHasExtension(const QString &FileName, QStringView Ext) {
    return OVFileExtension(FileName).compare(Ext, Qt::CaseInsensitive) == 0;
}

// The two files of a Type 1 font.
struct TOVType1Pair {
    QString Metrics; // the .pfm
    QString Outline; // the .pfb (or .pfa)
};

// Splits a composite Type 1 name at its first "|". The extension of the first part
// decides the order: ".pfm" first means metrics then outline, ".pfb" first the reverse;
// anything else is not a Type 1 name. Each part is cut to the platform's path limit.
// Nothing when Name holds no "|".
inline std::optional<TOVType1Pair> OVSplitType1Name(const QString &Name) {
    const qsizetype bar = Name.indexOf(u'|');
    if (bar < 0)
        return std::nullopt;
    const QString first = Name.left(bar).left(OVMaxPath);
    const QString second = Name.mid(bar + 1).left(OVMaxPath);
    if (OVHasExtension(first, u".pfm"))
        return TOVType1Pair{first, second};
    if (OVHasExtension(first, u".pfb"))
        return TOVType1Pair{second, first};
    return std::nullopt;
}

// The 12-byte header of a TrueType collection and its member offsets.
struct TOVCollectionHeader {
    // Members beyond the first 64 are not read: no real collection comes near it, and a
    // claimed count of four billion must not cost four billion reads.
    static constexpr int MaxMembers = 64;
    // The bytes that hold the header and every offset read.
    static constexpr qsizetype MaxBytes = 12 + 4 * MaxMembers;

    quint32 NumFonts = 0;   // as the file claims it
    QList<quint32> Offsets; // at most MaxMembers; 0 where an offset could not be read

    // Members that have a header to read (offset not 0).
    int MemberCount() const {
        int n = 0;
        for (const quint32 offset : Offsets)
            n += offset != 0;
        return n;
    }
    // Index of the member whose sfnt header lies at Offset, as the font engine counts
    // faces; nothing when no member starts there.
    std::optional<int> IndexOf(quint32 Offset) const {
        const qsizetype i = Offsets.indexOf(Offset);
        if (Offset == 0 || i < 0)
            return std::nullopt;
        return int(i);
    }
};

enum class TOVCollectionResult { Ok, TooShort, NotCollection };

// Parses the collection header from the first bytes of a file (up to MaxBytes of them;
// an offset the bytes do not hold in full counts as 0). The tag must be exactly "ttcf".
inline TOVCollectionResult OVParseCollectionHeader(QByteArrayView Head,
                                                   TOVCollectionHeader &Header) {
    Header = {};
    if (Head.size() < 12)
        return TOVCollectionResult::TooShort;
    if (Head.first(4) != QByteArrayView("ttcf"))
        return TOVCollectionResult::NotCollection;
    Header.NumFonts = qFromBigEndian<quint32>(Head.data() + 8);
    const int n = int(qMin<quint32>(Header.NumFonts, TOVCollectionHeader::MaxMembers));
    Header.Offsets.reserve(n);
    for (int i = 0; i < n; ++i) {
        const qsizetype at = 12 + 4 * qsizetype(i);
        Header.Offsets << (Head.size() - at >= 4 ? qFromBigEndian<quint32>(Head.data() + at) : 0u);
    }
    return TOVCollectionResult::Ok;
}
