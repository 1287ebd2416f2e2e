#pragma once
// The OpenType layout features of a face: the tags its GSUB and GPOS feature lists hold,
// the names a font gives its stylistic sets and character variants (their feature
// parameters point into the naming table), and how many alternates a feature offers
// where its lookups say so cheaply. And the English names of the registered features.

#include <QList>
#include <QString>

#include <memory>
#include <span>

class TOVFontReader;
struct TOVTableSpan;

struct TOVLayoutFeature {
    quint32 Tag = 0;
    // ssXX and cvXX: the name ID of the feature's name (256..32767); 0 where the font
    // names it not.
    quint16 NameID = 0;
    // cvXX: the name IDs FirstParamNameID .. + NamedParameters - 1 name its alternates.
    quint16 FirstParamNameID = 0;
    quint16 NamedParameters = 0;
    // The most alternates a glyph has under the feature's alternate substitutions (the
    // feature's value picks one of them, from 1); 0 where it has none or they were not
    // counted.
    quint16 Alternates = 0;
    bool InGsub = false;
    bool InGpos = false;
};

struct TOVLayoutFeatures {
    // The most feature records read of one table, and of alternate sets looked at in all:
    // far more than real fonts hold, so that a hostile table costs little.
    static constexpr int MaxFeatureRecords = 4096;
    static constexpr int MaxAlternateSets = 1024;

    // Ascending by tag, each tag once.
    QList<TOVLayoutFeature> Features;

    const TOVLayoutFeature *Find(quint32 Tag) const;
    bool Has(quint32 Tag) const { return Find(Tag) != nullptr; }
    QList<quint32> Tags() const;
    // The name IDs the features refer to, which the naming table's reader keeps.
    QList<quint16> NameIDs() const;
};

// Reads the feature lists of the GSUB and GPOS tables (length 0: the face has none);
// none when neither gives a feature. Reads stay inside each table.
std::shared_ptr<const TOVLayoutFeatures>
OVReadLayoutFeatures(TOVFontReader &In, const TOVTableSpan &Gsub, const TOVTableSpan &Gpos);

// A registered feature: its tag and English name.
struct TOVRegisteredFeature {
    quint32 Tag;
    const char *Name;
};
// The registered features but the numbered ones (ss01..ss20, cv01..cv99).
std::span<const TOVRegisteredFeature> OVRegisteredFeatures();
// ssNN (1..20) or cvNN (1..99): its number, with Kind 's' or 'c'; 0 for any other tag.
int OVFeatureNumber(quint32 Tag, char &Kind);
// The English name of a registered feature ("Small Capitals", "Stylistic Set 3"); empty
// for another tag.
QString OVRegisteredFeatureName(quint32 Tag);
// The tag a text names: four characters from U+0020 to U+007E, the first no space
// ("kern", "cv01"); 0 for anything else ("cv1"). OVTagText (variations.h) goes back.
quint32 OVParseTag(const QString &Text);
