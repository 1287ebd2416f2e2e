#include "support/layoutwriter.h"

#include "fontlib/sfntbytes.h"

#include <algorithm>

namespace {

// Runs of codes that follow each other, and whose glyphs do too (Consecutive) or are the
// same (Same).
template <typename TJoin>
QList<QList<std::pair<char32_t, quint16>>> Runs(const QList<std::pair<char32_t, quint16>> &Glyphs,
                                                TJoin Join) {
    QList<QList<std::pair<char32_t, quint16>>> runs;
    for (const auto &g : Glyphs) {
        if (!runs.isEmpty() && g.first == runs.back().back().first + 1 &&
            Join(runs.back().back(), g))
            runs.back() << g;
        else
            runs.append({g});
    }
    return runs;
}

QByteArray Format4(const QList<std::pair<char32_t, quint16>> &Glyphs) {
    QList<std::pair<char32_t, quint16>> bmp;
    for (const auto &g : Glyphs)
        if (g.first < 0xFFFF)
            bmp << g;
    const auto runs = Runs(bmp, [](auto, auto) { return true; });
    const int segCount = int(runs.size()) + 1;
    QByteArray ends, starts, deltas, offsets, array;
    // Offsets count from each offset's own place: the array follows the last offset.
    for (int i = 0; i < runs.size(); ++i) {
        const auto &run = runs[i];
        OVPut16(ends, quint16(run.back().first));
        OVPut16(starts, quint16(run.front().first));
        bool consecutive = true;
        for (const auto &[code, glyph] : run)
            consecutive =
                consecutive && glyph == quint16(run.front().second + (code - run.front().first));
        if (consecutive && run.front().second != 0) {
            OVPut16(deltas, quint16(run.front().second - run.front().first));
            OVPut16(offsets, 0);
        } else {
            OVPut16(deltas, 0);
            OVPut16(offsets, quint16(2 * (segCount - i) + array.size()));
            for (const auto &g : run)
                OVPut16(array, g.second);
        }
    }
    OVPut16(ends, 0xFFFF);
    OVPut16(starts, 0xFFFF);
    OVPut16(deltas, 1);
    OVPut16(offsets, 0);
    QByteArray t;
    OVPut16(t, 4);
    OVPut16(t, quint16(16 + 8 * segCount + array.size()));
    OVPut16(t, 0);
    OVPut16(t, quint16(2 * segCount));
    OVPut16(t, 0);
    OVPut16(t, 0);
    OVPut16(t, 0);
    t += ends;
    OVPut16(t, 0);
    return t + starts + deltas + offsets + array;
}

QByteArray Groups(const QList<std::pair<char32_t, quint16>> &Glyphs, bool ManyToOne) {
    const auto runs = ManyToOne
                          ? Runs(Glyphs, [](auto A, auto B) { return A.second == B.second; })
                          : Runs(Glyphs, [](auto A, auto B) { return B.second == A.second + 1; });
    QByteArray t;
    OVPut16(t, ManyToOne ? 13 : 12);
    OVPut16(t, 0);
    OVPut32(t, quint32(16 + 12 * runs.size()));
    OVPut32(t, 0);
    OVPut32(t, quint32(runs.size()));
    for (const auto &run : runs) {
        OVPut32(t, run.front().first);
        OVPut32(t, run.back().first);
        OVPut32(t, run.front().second);
    }
    return t;
}

QByteArray Subtable(const TTestCharMap &M) {
    if (M.Bytes)
        return *M.Bytes;
    QByteArray t;
    switch (M.Format) {
    case 0: {
        QByteArray glyphs(256, '\0');
        for (const auto &[code, glyph] : M.Glyphs)
            if (code < 256)
                glyphs[int(code)] = char(glyph);
        OVPut16(t, 0);
        OVPut16(t, 262);
        OVPut16(t, 0);
        return t + glyphs;
    }
    case 6: {
        const char32_t first = M.Glyphs.isEmpty() ? 0 : M.Glyphs.front().first;
        const char32_t last = M.Glyphs.isEmpty() ? 0 : M.Glyphs.back().first;
        QList<quint16> glyphs(M.Glyphs.isEmpty() ? 0 : last - first + 1, 0);
        for (const auto &[code, glyph] : M.Glyphs)
            glyphs[code - first] = glyph;
        OVPut16(t, 6);
        OVPut16(t, quint16(10 + 2 * glyphs.size()));
        OVPut16(t, 0);
        OVPut16(t, quint16(first));
        OVPut16(t, quint16(glyphs.size()));
        for (const quint16 g : glyphs)
            OVPut16(t, g);
        return t;
    }
    case 12:
    case 13:
        return Groups(M.Glyphs, M.Format == 13);
    default:
        return Format4(M.Glyphs);
    }
}

QByteArray Coverage(const QList<quint16> &Glyphs) {
    QByteArray t;
    OVPut16(t, 1);
    OVPut16(t, quint16(Glyphs.size()));
    for (const quint16 g : Glyphs)
        OVPut16(t, g);
    return t;
}

// A lookup's one subtable: a single (type 1) or alternate (type 3) substitution.
std::pair<quint16, QByteArray> LookupSubtable(const TTestFeature &F) {
    QByteArray t;
    if (!F.Single.isEmpty()) {
        auto pairs = F.Single;
        std::sort(pairs.begin(), pairs.end());
        QList<quint16> covered;
        for (const auto &p : pairs)
            covered << p.first;
        const QByteArray coverage = Coverage(covered);
        OVPut16(t, 2);
        OVPut16(t, quint16(6 + 2 * pairs.size()));
        OVPut16(t, quint16(pairs.size()));
        for (const auto &p : pairs)
            OVPut16(t, p.second);
        return {1, t + coverage};
    }
    auto sets = F.Alternates;
    std::sort(sets.begin(), sets.end());
    QList<quint16> covered;
    QByteArray body;
    const quint16 head = quint16(6 + 2 * sets.size());
    QList<quint16> at;
    for (const auto &[glyph, alternates] : sets) {
        covered << glyph;
        at << quint16(head + body.size());
        OVPut16(body, quint16(alternates.size()));
        for (const quint16 a : alternates)
            OVPut16(body, a);
    }
    OVPut16(t, 1);
    OVPut16(t, quint16(head + body.size()));
    OVPut16(t, quint16(sets.size()));
    for (const quint16 a : at)
        OVPut16(t, a);
    return {3, t + body + Coverage(covered)};
}

} // namespace

QList<std::pair<char32_t, quint16>> TestGlyphs(const QList<std::pair<char32_t, char32_t>> &Ranges,
                                               quint16 Glyph) {
    QList<std::pair<char32_t, quint16>> glyphs;
    for (const auto &[first, last] : Ranges)
        for (char32_t c = first; c <= last; ++c)
            glyphs.append({c, Glyph});
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}

QByteArray TestCmapTable(const QList<TTestCharMap> &Maps) {
    QByteArray head, body;
    OVPut16(head, 0);
    OVPut16(head, quint16(Maps.size()));
    const quint32 first = 4 + 8 * quint32(Maps.size());
    for (const TTestCharMap &m : Maps) {
        OVPut16(head, m.PlatformID);
        OVPut16(head, m.EncodingID);
        OVPut32(head, first + quint32(body.size()));
        body += Subtable(m);
        OVPad4(body);
    }
    return head + body;
}

QByteArray TestLayoutTable(const QList<TTestFeature> &Features) {
    const int n = int(Features.size());
    // Script list: DFLT, whose default language system takes every feature.
    QByteArray scripts;
    OVPut16(scripts, 1);
    scripts += "DFLT";
    OVPut16(scripts, 8); // the script, after this record
    OVPut16(scripts, 4); // defaultLangSys, after the script's header
    OVPut16(scripts, 0); // langSysCount
    OVPut16(scripts, 0); // lookupOrder
    OVPut16(scripts, 0xFFFF);
    OVPut16(scripts, quint16(n));
    for (int i = 0; i < n; ++i)
        OVPut16(scripts, quint16(i));

    // Feature list; each feature table is followed by its parameters.
    QByteArray records, tables;
    QList<int> lookupOf(n, -1);
    int lookups = 0;
    for (int i = 0; i < n; ++i)
        if (!Features[i].Single.isEmpty() || !Features[i].Alternates.isEmpty())
            lookupOf[i] = lookups++;
    const int recordsEnd = 2 + 6 * n;
    for (int i = 0; i < n; ++i) {
        const TTestFeature &f = Features[i];
        records += f.Tag.leftJustified(4, ' ', true);
        OVPut16(records, quint16(recordsEnd + tables.size()));
        const bool sized = lookupOf[i] >= 0;
        const quint16 tableSize = sized ? 6 : 4;
        OVPut16(tables, f.NameID ? tableSize : 0); // featureParams
        OVPut16(tables, sized ? 1 : 0);
        if (sized)
            OVPut16(tables, quint16(lookupOf[i]));
        if (f.NameID) {
            if (f.Tag.startsWith("cv")) {
                OVPut16(tables, 0);
                OVPut16(tables, *f.NameID);
                OVPut16(tables, 0);
                OVPut16(tables, 0);
                OVPut16(tables, f.NamedParameters);
                OVPut16(tables, f.FirstParamNameID);
                OVPut16(tables, 0); // charCount
            } else {
                OVPut16(tables, 0);
                OVPut16(tables, *f.NameID);
            }
        }
    }
    QByteArray features;
    OVPut16(features, quint16(n));
    features += records + tables;

    // Lookup list.
    QByteArray lookupHead, lookupBody;
    OVPut16(lookupHead, quint16(lookups));
    const int lookupHeadSize = 2 + 2 * lookups;
    for (int i = 0; i < n; ++i) {
        if (lookupOf[i] < 0)
            continue;
        const auto [type, sub] = LookupSubtable(Features[i]);
        OVPut16(lookupHead, quint16(lookupHeadSize + lookupBody.size()));
        QByteArray lookup;
        OVPut16(lookup, Features[i].Extension ? 7 : type);
        OVPut16(lookup, 0);
        OVPut16(lookup, 1);
        OVPut16(lookup, 8); // the subtable after this header
        if (Features[i].Extension) {
            OVPut16(lookup, 1);
            OVPut16(lookup, type);
            OVPut32(lookup, 8);
        }
        lookupBody += lookup + sub;
        OVPad4(lookupBody);
    }
    const quint16 scriptAt = 10;
    const quint16 featureAt = quint16(scriptAt + scripts.size());
    const quint16 lookupAt = quint16(featureAt + features.size());
    QByteArray t;
    OVPut16(t, 1);
    OVPut16(t, 0);
    OVPut16(t, scriptAt);
    OVPut16(t, featureAt);
    OVPut16(t, lookupAt);
    return t + scripts + features + lookupHead + lookupBody;
}
