#include "fontlib/layoutfeatures.h"

#include "fontlib/charmap.h"
#include "fontlib/ovfontreader.h"
#include "platform/fontfeature.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace {

constexpr TOVRegisteredFeature Registered[] = {
    {OVTag("aalt"), "Access All Alternates"},
    {OVTag("abvf"), "Above-base Forms"},
    {OVTag("abvm"), "Above-base Mark Positioning"},
    {OVTag("abvs"), "Above-base Substitutions"},
    {OVTag("afrc"), "Alternative Fractions"},
    {OVTag("akhn"), "Akhand"},
    {OVTag("apkn"), "Kerning for Alternate Proportional Widths"},
    {OVTag("blwf"), "Below-base Forms"},
    {OVTag("blwm"), "Below-base Mark Positioning"},
    {OVTag("blws"), "Below-base Substitutions"},
    {OVTag("c2pc"), "Petite Capitals From Capitals"},
    {OVTag("c2sc"), "Small Capitals From Capitals"},
    {OVTag("calt"), "Contextual Alternates"},
    {OVTag("case"), "Case-Sensitive Forms"},
    {OVTag("ccmp"), "Glyph Composition / Decomposition"},
    {OVTag("cfar"), "Conjunct Form After Ro"},
    {OVTag("chws"), "Contextual Half-width Spacing"},
    {OVTag("cjct"), "Conjunct Forms"},
    {OVTag("clig"), "Contextual Ligatures"},
    {OVTag("cpct"), "Centered CJK Punctuation"},
    {OVTag("cpsp"), "Capital Spacing"},
    {OVTag("cswh"), "Contextual Swash"},
    {OVTag("curs"), "Cursive Positioning"},
    {OVTag("dist"), "Distances"},
    {OVTag("dlig"), "Discretionary Ligatures"},
    {OVTag("dnom"), "Denominators"},
    {OVTag("dtls"), "Dotless Forms"},
    {OVTag("expt"), "Expert Forms"},
    {OVTag("falt"), "Final Glyph on Line Alternates"},
    {OVTag("fin2"), "Terminal Forms #2"},
    {OVTag("fin3"), "Terminal Forms #3"},
    {OVTag("fina"), "Terminal Forms"},
    {OVTag("flac"), "Flattened Accent Forms"},
    {OVTag("frac"), "Fractions"},
    {OVTag("fwid"), "Full Widths"},
    {OVTag("half"), "Half Forms"},
    {OVTag("haln"), "Halant Forms"},
    {OVTag("halt"), "Alternate Half Widths"},
    {OVTag("hist"), "Historical Forms"},
    {OVTag("hkna"), "Horizontal Kana Alternates"},
    {OVTag("hlig"), "Historical Ligatures"},
    {OVTag("hngl"), "Hangul"},
    {OVTag("hojo"), "Hojo Kanji Forms"},
    {OVTag("hwid"), "Half Widths"},
    {OVTag("init"), "Initial Forms"},
    {OVTag("isol"), "Isolated Forms"},
    {OVTag("ital"), "Italics"},
    {OVTag("jalt"), "Justification Alternates"},
    {OVTag("jp04"), "JIS2004 Forms"},
    {OVTag("jp78"), "JIS78 Forms"},
    {OVTag("jp83"), "JIS83 Forms"},
    {OVTag("jp90"), "JIS90 Forms"},
    {OVTag("kern"), "Kerning"},
    {OVTag("lfbd"), "Left Bounds"},
    {OVTag("liga"), "Standard Ligatures"},
    {OVTag("ljmo"), "Leading Jamo Forms"},
    {OVTag("lnum"), "Lining Figures"},
    {OVTag("locl"), "Localized Forms"},
    {OVTag("ltra"), "Left-to-right Alternates"},
    {OVTag("ltrm"), "Left-to-right Mirrored Forms"},
    {OVTag("mark"), "Mark Positioning"},
    {OVTag("med2"), "Medial Forms #2"},
    {OVTag("medi"), "Medial Forms"},
    {OVTag("mgrk"), "Mathematical Greek"},
    {OVTag("mkmk"), "Mark to Mark Positioning"},
    {OVTag("mset"), "Mark Positioning via Substitution"},
    {OVTag("nalt"), "Alternate Annotation Forms"},
    {OVTag("nlck"), "NLC Kanji Forms"},
    {OVTag("nukt"), "Nukta Forms"},
    {OVTag("numr"), "Numerators"},
    {OVTag("onum"), "Oldstyle Figures"},
    {OVTag("opbd"), "Optical Bounds"},
    {OVTag("ordn"), "Ordinals"},
    {OVTag("ornm"), "Ornaments"},
    {OVTag("palt"), "Proportional Alternate Widths"},
    {OVTag("pcap"), "Petite Capitals"},
    {OVTag("pkna"), "Proportional Kana"},
    {OVTag("pnum"), "Proportional Figures"},
    {OVTag("pref"), "Pre-base Forms"},
    {OVTag("pres"), "Pre-base Substitutions"},
    {OVTag("pstf"), "Post-base Forms"},
    {OVTag("psts"), "Post-base Substitutions"},
    {OVTag("pwid"), "Proportional Widths"},
    {OVTag("qwid"), "Quarter Widths"},
    {OVTag("rand"), "Randomize"},
    {OVTag("rclt"), "Required Contextual Alternates"},
    {OVTag("rkrf"), "Rakar Forms"},
    {OVTag("rlig"), "Required Ligatures"},
    {OVTag("rphf"), "Reph Form"},
    {OVTag("rtbd"), "Right Bounds"},
    {OVTag("rtla"), "Right-to-left Alternates"},
    {OVTag("rtlm"), "Right-to-left Mirrored Forms"},
    {OVTag("ruby"), "Ruby Notation Forms"},
    {OVTag("rvrn"), "Required Variation Alternates"},
    {OVTag("salt"), "Stylistic Alternates"},
    {OVTag("sinf"), "Scientific Inferiors"},
    {OVTag("size"), "Optical Size"},
    {OVTag("smcp"), "Small Capitals"},
    {OVTag("smpl"), "Simplified Forms"},
    {OVTag("ssty"), "Math Script-style Alternates"},
    {OVTag("stch"), "Stretching Glyph Decomposition"},
    {OVTag("subs"), "Subscript"},
    {OVTag("sups"), "Superscript"},
    {OVTag("swsh"), "Swash"},
    {OVTag("titl"), "Titling"},
    {OVTag("tjmo"), "Trailing Jamo Forms"},
    {OVTag("tnam"), "Traditional Name Forms"},
    {OVTag("tnum"), "Tabular Figures"},
    {OVTag("trad"), "Traditional Forms"},
    {OVTag("twid"), "Third Widths"},
    {OVTag("unic"), "Unicase"},
    {OVTag("valt"), "Alternate Vertical Metrics"},
    {OVTag("vapk"), "Kerning for Alternate Proportional Vertical Metrics"},
    {OVTag("vatu"), "Vattu Variants"},
    {OVTag("vchw"), "Vertical Contextual Half-width Spacing"},
    {OVTag("vert"), "Vertical Alternates"},
    {OVTag("vhal"), "Alternate Vertical Half Metrics"},
    {OVTag("vjmo"), "Vowel Jamo Forms"},
    {OVTag("vkna"), "Vertical Kana Alternates"},
    {OVTag("vkrn"), "Vertical Kerning"},
    {OVTag("vpal"), "Proportional Alternate Vertical Metrics"},
    {OVTag("vrt2"), "Vertical Alternates and Rotation"},
    {OVTag("vrtr"), "Vertical Alternates for Rotation"},
    {OVTag("zero"), "Slashed Zero"},
};
static_assert(std::is_sorted(std::begin(Registered), std::end(Registered),
                             [](const TOVRegisteredFeature &A, const TOVRegisteredFeature &B) {
                                 return A.Tag < B.Tag;
                             }));

// The features whose lookups are counted for their alternates: those registered as
// offering several alternates per glyph (the character variants too).
bool CountsAlternates(quint32 Tag) {
    char kind = 0;
    if (OVFeatureNumber(Tag, kind) && kind == 'c')
        return true;
    // 'aalt' gathers every alternate for a glyph palette, not for switching a whole text;
    // its lookups are the largest, so they are not walked.
    for (const quint32 t :
         {OVTag("salt"), OVTag("swsh"), OVTag("cswh"), OVTag("nalt"), OVTag("ornm"), OVTag("jalt")})
        if (Tag == t)
            return true;
    return false;
}

// Printable ASCII, as fontconfig takes a tag; anything else is a broken record. (Spaces
// count: some fonts made with FontForge carry a " RQD" feature.)
bool IsTagText(quint32 Tag) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        const quint32 c = (Tag >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// A name ID a font may give its own names under.
quint16 FontNameID(quint16 ID) {
    return ID >= 256 && ID <= 32767 ? ID : 0;
}

// One table's features: what its feature list gives, merged into Features by tag.
class TTableReader {
public:
    TTableReader(TOVFontReader &In, const TOVTableSpan &Table, bool Gsub)
        : FIn(In)
        , FBase(Table.Offset)
        , FGsub(Gsub)
        , FLimit(In, Table.Offset, Table.Length) {}

    void Read(std::map<quint32, TOVLayoutFeature> &Features, int &AlternateSets) {
        quint16 header[5]; // version (2 units), scriptList, featureList, lookupList
        if (!FIn.Seek(FBase) || !FIn.U16Array(header, 5) || header[0] != 1)
            return;
        const qint64 list = FBase + header[3];
        FLookups = header[4] ? FBase + header[4] : 0;
        const auto count = FIn.Seek(list) ? FIn.U16() : std::nullopt;
        if (!count)
            return;
        struct TRecord {
            quint32 Tag;
            quint16 Offset;
        };
        QList<TRecord> records;
        for (int i = 0; i < std::min<int>(*count, TOVLayoutFeatures::MaxFeatureRecords); ++i) {
            quint16 r[3]; // tag (2 units), offset
            if (!FIn.U16Array(r, 3))
                break;
            records.append({(quint32(r[0]) << 16) | r[1], r[2]});
        }
        // Lookups of the features whose alternates are counted, by tag.
        std::map<quint32, QSet<quint16>> counted;
        for (const TRecord &r : std::as_const(records)) {
            if (!IsTagText(r.Tag))
                continue; // not a tag: a broken record
            TOVLayoutFeature &f = Features[r.Tag];
            f.Tag = r.Tag;
            (FGsub ? f.InGsub : f.InGpos) = true;
            char kind = 0;
            const bool named = OVFeatureNumber(r.Tag, kind) != 0;
            const bool alternates = FGsub && CountsAlternates(r.Tag);
            if (!(named && f.NameID == 0) && !alternates)
                continue;
            const qint64 table = list + r.Offset;
            quint16 head[2]; // featureParams, lookupIndexCount
            if (!FIn.Seek(table) || !FIn.U16Array(head, 2))
                continue;
            if (named && head[0] && f.NameID == 0)
                ReadParams(table + head[0], kind, f);
            if (alternates) {
                QSet<quint16> &lookups = counted[r.Tag];
                FIn.Seek(table + 4);
                for (int i = 0; i < std::min<int>(head[1], 64); ++i)
                    if (const auto index = FIn.U16())
                        lookups.insert(*index);
            }
        }
        for (const auto &[tag, lookups] : counted) {
            int most = 0;
            for (const quint16 index : lookups)
                most = std::max(most, LookupAlternates(index, AlternateSets));
            TOVLayoutFeature &f = Features[tag];
            f.Alternates = quint16(std::max<int>(f.Alternates, most));
        }
    }

private:
    void ReadParams(qint64 At, char Kind, TOVLayoutFeature &F) {
        if (Kind == 's') {
            quint16 p[2]; // version, UINameID
            if (FIn.Seek(At) && FIn.U16Array(p, 2) && p[0] == 0)
                F.NameID = FontNameID(p[1]);
            return;
        }
        // format, featUiLabelNameId, tooltip, sample text, numNamedParameters,
        // firstParamUiLabelNameId
        quint16 p[6];
        if (!FIn.Seek(At) || !FIn.U16Array(p, 6) || p[0] != 0)
            return;
        F.NameID = FontNameID(p[1]);
        if (FontNameID(p[5]) && p[4] > 0 && p[5] + p[4] - 1 <= 32767) {
            F.FirstParamNameID = p[5];
            F.NamedParameters = p[4];
        }
    }

    // The most alternates a glyph has in lookup Index when it is an alternate
    // substitution (type 3, or an extension of one); 0 otherwise.
    int LookupAlternates(quint16 Index, int &AlternateSets) {
        if (!FLookups || !FIn.Seek(FLookups))
            return 0;
        const auto count = FIn.U16();
        if (!count || Index >= *count || !FIn.Seek(FLookups + 2 + 2 * qint64(Index)))
            return 0;
        const auto offset = FIn.U16();
        const qint64 lookup = FLookups + offset.value_or(0);
        quint16 head[3]; // lookupType, lookupFlag, subTableCount
        if (!offset || !FIn.Seek(lookup) || !FIn.U16Array(head, 3) ||
            (head[0] != 3 && head[0] != 7))
            return 0;
        int most = 0;
        for (int s = 0; s < std::min<int>(head[2], 64); ++s) {
            if (!FIn.Seek(lookup + 6 + 2 * s))
                break;
            const auto sub = FIn.U16();
            if (!sub)
                break;
            qint64 at = lookup + *sub;
            if (head[0] == 7) {
                // format 1, extensionLookupType, extensionOffset (32 bits)
                quint16 ext[4];
                if (!FIn.Seek(at) || !FIn.U16Array(ext, 4) || ext[0] != 1 || ext[1] != 3)
                    continue;
                at += (qint64(ext[2]) << 16) | ext[3];
            }
            quint16 alt[3]; // format, coverage, alternateSetCount
            if (!FIn.Seek(at) || !FIn.U16Array(alt, 3) || alt[0] != 1)
                continue;
            for (int i = 0; i < alt[2] && AlternateSets < TOVLayoutFeatures::MaxAlternateSets;
                 ++i, ++AlternateSets) {
                if (!FIn.Seek(at + 6 + 2 * i))
                    break;
                const auto set = FIn.U16();
                if (!set || !FIn.Seek(at + *set))
                    break;
                if (const auto glyphs = FIn.U16())
                    most = std::max<int>(most, *glyphs);
            }
        }
        return most;
    }

    TOVFontReader &FIn;
    qint64 FBase;
    bool FGsub;
    qint64 FLookups = 0;
    const TOVFontReader::TLimit FLimit;
};

} // namespace

const TOVLayoutFeature *TOVLayoutFeatures::Find(quint32 Tag) const {
    const auto it =
        std::lower_bound(Features.cbegin(), Features.cend(), Tag,
                         [](const TOVLayoutFeature &F, quint32 T) { return F.Tag < T; });
    return it != Features.cend() && it->Tag == Tag ? &*it : nullptr;
}

QList<quint32> TOVLayoutFeatures::Tags() const {
    QList<quint32> tags;
    tags.reserve(Features.size());
    for (const TOVLayoutFeature &f : Features)
        tags << f.Tag;
    return tags;
}

QList<quint16> TOVLayoutFeatures::NameIDs() const {
    QList<quint16> ids;
    for (const TOVLayoutFeature &f : Features) {
        if (f.NameID)
            ids << f.NameID;
        for (int i = 0; i < f.NamedParameters; ++i)
            ids << quint16(f.FirstParamNameID + i);
    }
    return ids;
}

std::shared_ptr<const TOVLayoutFeatures>
OVReadLayoutFeatures(TOVFontReader &In, const TOVTableSpan &Gsub, const TOVTableSpan &Gpos) {
    std::map<quint32, TOVLayoutFeature> features;
    int alternateSets = 0;
    if (Gsub.Length > 0)
        TTableReader(In, Gsub, true).Read(features, alternateSets);
    if (Gpos.Length > 0)
        TTableReader(In, Gpos, false).Read(features, alternateSets);
    if (features.empty())
        return nullptr;
    auto out = std::make_shared<TOVLayoutFeatures>();
    out->Features.reserve(qsizetype(features.size()));
    for (const auto &[tag, f] : features)
        out->Features << f;
    return out;
}

std::span<const TOVRegisteredFeature> OVRegisteredFeatures() {
    return Registered;
}

int OVFeatureNumber(quint32 Tag, char &Kind) {
    const char a = char(Tag >> 24), b = char(Tag >> 16), c = char(Tag >> 8), d = char(Tag);
    if (c < '0' || c > '9' || d < '0' || d > '9')
        return 0;
    const int n = (c - '0') * 10 + (d - '0');
    if (a == 's' && b == 's' && n >= 1 && n <= 20) {
        Kind = 's';
        return n;
    }
    if (a == 'c' && b == 'v' && n >= 1 && n <= 99) {
        Kind = 'c';
        return n;
    }
    return 0;
}

QString OVRegisteredFeatureName(quint32 Tag) {
    char kind = 0;
    if (const int n = OVFeatureNumber(Tag, kind))
        return (kind == 's' ? QStringLiteral("Stylistic Set %1")
                            : QStringLiteral("Character Variant %1"))
            .arg(n);
    const auto it =
        std::lower_bound(std::begin(Registered), std::end(Registered), Tag,
                         [](const TOVRegisteredFeature &F, quint32 T) { return F.Tag < T; });
    return it != std::end(Registered) && it->Tag == Tag ? QString::fromLatin1(it->Name) : QString();
}

quint32 OVParseTag(const QString &Text) {
    if (Text.size() != 4)
        return 0;
    quint32 tag = 0;
    for (const QChar c : Text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return 0;
        tag = (tag << 8) | c.unicode();
    }
    return IsTagText(tag) && Text.front() != u' ' ? tag : 0;
}
