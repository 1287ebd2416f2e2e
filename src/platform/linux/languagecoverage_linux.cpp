#include "platform/languagecoverage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QFile>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Characters live in pages of 256 (fontconfig's leaves), up to U+10FFFF.
constexpr int PageCount = 0x110000 / 256;
using TPageMask = TOVLanguageCoverage::TCharacters::TPageMask;

// The code pages of the OS/2 table that keep Han languages apart, as fontconfig reads
// them: bit and language.
constexpr std::pair<int, const char *> ExclusiveCodePages[] = {
    {17, "ja"},
    {18, "zh-cn"},
    {19, "ko"},
    {20, "zh-tw"},
};

} // namespace

bool TOVLanguageSet::IsEmpty() const {
    return std::all_of(FWords.begin(), FWords.end(), [](quint64 W) { return W == 0; });
}

int TOVLanguageSet::Count() const {
    int n = 0;
    for (const quint64 w : FWords)
        n += std::popcount(w);
    return n;
}

QList<int> TOVLanguageSet::Indexes() const {
    QList<int> out;
    for (int i = 0; i < Capacity; ++i)
        if (Has(i))
            out << i;
    return out;
}

struct TOVLanguageCoverage::TPrivate {
    struct TLanguage {
        QString Tag;
        int FirstPage = 0; // into Pages
        int PageCount = 0; // of Pages
        int Leaves = 0;    // fontconfig's leaf count, which the Han rule compares
        bool Exclusive = false;
    };
    struct TLanguagePage {
        int Slot = 0;
        TPageMask Mask{};
    };
    std::vector<TLanguage> Languages;
    std::vector<TLanguagePage> Pages;
    // Of every page of Unicode, its slot among the pages some language touches, or -1;
    // and how many pages before it have one.
    std::vector<qint16> SlotOfPage = std::vector<qint16>(PageCount, -1);
    std::vector<qint16> SlottedBefore = std::vector<qint16>(PageCount + 1, 0);
    int SlotCount = 0;
    // The languages grouped by the pages they need characters of (most Latin ones need
    // the first page alone): a face without one of a group's pages rules the whole group
    // out at once.
    struct TGroup {
        std::vector<int> Slots;
        TOVLanguageSet Languages;
    };
    std::vector<TGroup> Groups;
    // Per slot, every character some language needs there; and per such character
    // (counted through the slots in order, bit by bit) the languages that need it, as a
    // range of NeedingOf: a face that lacks a few characters rules out just those
    // languages, without looking at the others.
    std::vector<TPageMask> Needed;
    std::vector<int> FirstNeedOfSlot; // index of the slot's first character's range
    std::vector<int> NeedBegin;       // per character, into NeedingOf; one more at the end
    std::vector<quint16> NeedingOf;
    // Per slot, the languages that need characters there, with their masks: for a slot
    // where the face lacks many characters, each language is tried instead.
    struct TSlotNeed {
        int Language = 0;
        TPageMask Mask{};
    };
    std::vector<int> SlotNeedBegin; // one more at the end
    std::vector<TSlotNeed> SlotNeeds;
    // The languages of ExclusiveCodePages, by bit; -1 where fontconfig lacks one.
    std::array<int, std::size(ExclusiveCodePages)> ExclusiveIndex{};
};

TOVLanguageCoverage::TOVLanguageCoverage()
    : d(std::make_unique<TPrivate>()) {
    // fontconfig's orthographies are compiled into it: no configuration is loaded.
    FcStrSet *langs = FcGetLangs();
    FcStrList *list = FcStrListCreate(langs);
    QStringList tags;
    while (FcChar8 *tag = FcStrListNext(list))
        tags << QString::fromUtf8(reinterpret_cast<const char *>(tag));
    FcStrListDone(list);
    FcStrSetDestroy(langs);
    std::sort(tags.begin(), tags.end());
    if (tags.size() > TOVLanguageSet::Capacity)
        tags.resize(TOVLanguageSet::Capacity);

    for (const QString &tag : std::as_const(tags)) {
        const QByteArray name = tag.toUtf8();
        const FcCharSet *set =
            FcLangGetCharSet(reinterpret_cast<const FcChar8 *>(name.constData()));
        TPrivate::TLanguage lang;
        lang.Tag = tag;
        lang.FirstPage = int(d->Pages.size());
        FcChar32 map[FC_CHARSET_MAP_SIZE];
        FcChar32 next = 0;
        for (FcChar32 base = set ? FcCharSetFirstPage(set, map, &next) : FC_CHARSET_DONE;
             base != FC_CHARSET_DONE; base = FcCharSetNextPage(set, map, &next)) {
            const int page = int(base >> 8);
            if (page >= PageCount)
                break;
            ++lang.Leaves;
            TPrivate::TLanguagePage p;
            for (int w = 0; w < 4; ++w)
                p.Mask[size_t(w)] = quint64(map[2 * w]) | (quint64(map[2 * w + 1]) << 32);
            if (std::all_of(p.Mask.begin(), p.Mask.end(), [](quint64 W) { return W == 0; }))
                continue;
            qint16 &slot = d->SlotOfPage[size_t(page)];
            if (slot < 0)
                slot = qint16(d->SlotCount++);
            p.Slot = slot;
            d->Pages.push_back(p);
            ++lang.PageCount;
        }
        d->Languages.push_back(lang);
    }
    for (int p = 0; p < PageCount; ++p)
        d->SlottedBefore[size_t(p + 1)] =
            qint16(d->SlottedBefore[size_t(p)] + (d->SlotOfPage[size_t(p)] >= 0));
    for (int i = 0; i < int(d->Languages.size()); ++i) {
        const TPrivate::TLanguage &lang = d->Languages[size_t(i)];
        std::vector<int> needed;
        for (int p = lang.FirstPage; p < lang.FirstPage + lang.PageCount; ++p)
            needed.push_back(d->Pages[size_t(p)].Slot);
        std::sort(needed.begin(), needed.end());
        auto group = std::find_if(d->Groups.begin(), d->Groups.end(),
                                  [&](const TPrivate::TGroup &G) { return G.Slots == needed; });
        if (group == d->Groups.end())
            group = d->Groups.insert(d->Groups.end(), TPrivate::TGroup{needed, {}});
        group->Languages.Set(i);
    }
    // Who needs which character.
    d->Needed.assign(size_t(d->SlotCount), {});
    for (const TPrivate::TLanguagePage &p : d->Pages)
        for (int w = 0; w < 4; ++w)
            d->Needed[size_t(p.Slot)][size_t(w)] |= p.Mask[size_t(w)];
    // The characters' ranges of languages, counted first, then filled in language order.
    const auto characterIndex = [&](int Slot, int Bit) {
        const TPageMask &need = d->Needed[size_t(Slot)];
        int at = d->FirstNeedOfSlot[size_t(Slot)];
        for (int w = 0; w < Bit / 64; ++w)
            at += std::popcount(need[size_t(w)]);
        return at + std::popcount(need[size_t(Bit / 64)] & ((quint64(1) << (Bit % 64)) - 1));
    };
    int characters = 0;
    for (int slot = 0; slot < d->SlotCount; ++slot) {
        d->FirstNeedOfSlot.push_back(characters);
        for (const quint64 w : d->Needed[size_t(slot)])
            characters += std::popcount(w);
    }
    std::vector<int> counts(size_t(characters) + 1, 0);
    std::vector<int> perSlot(size_t(d->SlotCount) + 1, 0);
    const auto eachNeed = [&](auto Visit) {
        for (int i = 0; i < int(d->Languages.size()); ++i) {
            const TPrivate::TLanguage &lang = d->Languages[size_t(i)];
            for (int p = lang.FirstPage; p < lang.FirstPage + lang.PageCount; ++p)
                Visit(i, d->Pages[size_t(p)]);
        }
    };
    eachNeed([&](int, const TPrivate::TLanguagePage &Page) {
        ++perSlot[size_t(Page.Slot)];
        for (int w = 0; w < 4; ++w)
            for (quint64 bits = Page.Mask[size_t(w)]; bits; bits &= bits - 1)
                ++counts[size_t(characterIndex(Page.Slot, w * 64 + std::countr_zero(bits)))];
    });
    d->NeedBegin.assign(size_t(characters) + 1, 0);
    for (int c = 0; c < characters; ++c)
        d->NeedBegin[size_t(c) + 1] = d->NeedBegin[size_t(c)] + counts[size_t(c)];
    d->NeedingOf.assign(size_t(d->NeedBegin.back()), 0);
    d->SlotNeedBegin.assign(size_t(d->SlotCount) + 1, 0);
    for (int slot = 0; slot < d->SlotCount; ++slot)
        d->SlotNeedBegin[size_t(slot) + 1] = d->SlotNeedBegin[size_t(slot)] + perSlot[size_t(slot)];
    d->SlotNeeds.resize(size_t(d->SlotNeedBegin.back()));
    std::vector<int> filled(d->NeedBegin.begin(), d->NeedBegin.end() - 1);
    std::vector<int> slotFilled(d->SlotNeedBegin.begin(), d->SlotNeedBegin.end() - 1);
    eachNeed([&](int Language, const TPrivate::TLanguagePage &Page) {
        d->SlotNeeds[size_t(slotFilled[size_t(Page.Slot)]++)] = {Language, Page.Mask};
        for (int w = 0; w < 4; ++w)
            for (quint64 bits = Page.Mask[size_t(w)]; bits; bits &= bits - 1)
                d->NeedingOf[size_t(
                    filled[size_t(characterIndex(Page.Slot, w * 64 + std::countr_zero(bits)))]++)] =
                    quint16(Language);
    });

    for (size_t b = 0; b < std::size(ExclusiveCodePages); ++b) {
        const int index = IndexOf(QLatin1String(ExclusiveCodePages[b].second));
        d->ExclusiveIndex[b] = index;
        if (index >= 0)
            d->Languages[size_t(index)].Exclusive = true;
    }
}

TOVLanguageCoverage::~TOVLanguageCoverage() = default;

const TOVLanguageCoverage &TOVLanguageCoverage::Instance() {
    static const TOVLanguageCoverage coverage;
    return coverage;
}

int TOVLanguageCoverage::Count() const {
    return int(d->Languages.size());
}

QString TOVLanguageCoverage::Tag(int Index) const {
    return Index >= 0 && Index < Count() ? d->Languages[size_t(Index)].Tag : QString();
}

QStringList TOVLanguageCoverage::Tags() const {
    QStringList tags;
    for (const TPrivate::TLanguage &lang : d->Languages)
        tags << lang.Tag;
    return tags;
}

int TOVLanguageCoverage::IndexOf(const QString &Tag) const {
    const QString wanted = QString(Tag).replace(u'_', u'-').toLower();
    const auto it =
        std::lower_bound(d->Languages.begin(), d->Languages.end(), wanted,
                         [](const TPrivate::TLanguage &L, const QString &T) { return L.Tag < T; });
    return it != d->Languages.end() && it->Tag == wanted ? int(it - d->Languages.begin()) : -1;
}

QList<TOVCharRange> TOVLanguageCoverage::Characters(int Index) const {
    QList<TOVCharRange> out;
    if (Index < 0 || Index >= Count())
        return out;
    const TPrivate::TLanguage &lang = d->Languages[size_t(Index)];
    std::vector<std::pair<int, const TPageMask *>> pages;
    for (int p = lang.FirstPage; p < lang.FirstPage + lang.PageCount; ++p) {
        const TPrivate::TLanguagePage &page = d->Pages[size_t(p)];
        const auto at = std::find(d->SlotOfPage.begin(), d->SlotOfPage.end(), page.Slot);
        pages.push_back({int(at - d->SlotOfPage.begin()), &page.Mask});
    }
    std::sort(pages.begin(), pages.end());
    for (const auto &[page, mask] : pages) {
        for (int bit = 0; bit < 256; ++bit) {
            if (!((*mask)[size_t(bit / 64)] >> (bit % 64) & 1))
                continue;
            const char32_t code = char32_t(page * 256 + bit);
            if (!out.isEmpty() && out.back().First + out.back().Count == code)
                ++out.back().Count;
            else
                out.append({code, 1});
        }
    }
    return out;
}

namespace {

// The bits of the face being gathered on this thread, by slot; only the slots touched
// are cleared for the next face.
struct TFaceBits {
    std::vector<TPageMask> Masks;
    std::vector<char> Present;
    std::vector<int> Touched;
    int TouchedCount = 0;
};
thread_local TFaceBits gFace;

TFaceBits &FaceBits(int Slots) {
    TFaceBits &f = gFace;
    if (int(f.Masks.size()) != Slots) {
        f.Masks.assign(size_t(Slots), {});
        f.Present.assign(size_t(Slots), 0);
        f.Touched.assign(size_t(Slots), 0);
        f.TouchedCount = 0;
    }
    return f;
}

} // namespace

TOVLanguageCoverage::TCharacters::TCharacters(const TOVLanguageCoverage &Coverage)
    : FCoverage(Coverage)
    , FSlotOfPage(Coverage.d->SlotOfPage.data())
    , FSlottedBefore(Coverage.d->SlottedBefore.data())
    , FMasks(FaceBits(Coverage.d->SlotCount).Masks.data())
    , FPresent(gFace.Present.data())
    , FTouched(gFace.Touched.data())
    , FTouchedCount(gFace.TouchedCount) {
    Clear();
}

void TOVLanguageCoverage::TCharacters::Clear() {
    for (int i = 0; i < FTouchedCount; ++i) {
        FMasks[FTouched[i]] = {};
        FPresent[FTouched[i]] = 0;
    }
    FTouchedCount = 0;
}

void TOVLanguageCoverage::TCharacters::AddPages(char32_t First, char32_t Last) {
    Last = std::min<char32_t>(Last, 0x10FFFF);
    // A long run passes over the pages no language needs without looking at each.
    for (quint32 page = First >> 8; page <= Last >> 8; ++page) {
        const int slot = FSlotOfPage[page];
        if (slot < 0)
            continue;
        const quint32 base = page << 8;
        SetBits(slot, int(std::max<quint32>(First, base) - base),
                int(std::min<quint32>(Last, base + 255) - base));
    }
}

TOVLanguageSet TOVLanguageCoverage::Covered(std::span<const TOVCharRange> Ranges,
                                            std::optional<quint32> CodePages) const {
    TCharacters chars(*this);
    for (const TOVCharRange &r : Ranges)
        if (r.Count > 0)
            chars.Add(r.First,
                      char32_t(std::min<quint64>(quint64(r.First) + r.Count - 1, 0x10FFFF)));
    return Covered(chars, CodePages);
}

TOVLanguageSet TOVLanguageCoverage::Covered(const TCharacters & /*Characters*/,
                                            std::optional<quint32> CodePages) const {
    const std::vector<TPageMask> &face = gFace.Masks;
    const std::vector<char> &present = gFace.Present;
    if (int(face.size()) != d->SlotCount)
        return {}; // nothing gathered on this thread yet
    TOVLanguageSet::TWords out{};
    for (const TPrivate::TGroup &g : d->Groups) {
        if (!std::all_of(g.Slots.begin(), g.Slots.end(),
                         [&](int Slot) { return present[size_t(Slot)]; }))
            continue;
        for (int w = 0; w < TOVLanguageSet::WordCount; ++w)
            out[size_t(w)] |= g.Languages.Words()[size_t(w)];
    }

    // fontconfig's rule for fonts that claim a single Han language.
    int exclusive = -1;
    if (CodePages) {
        for (size_t b = 0; b < std::size(ExclusiveCodePages); ++b) {
            if (!(*CodePages & (quint32(1) << ExclusiveCodePages[b].first)))
                continue;
            if (exclusive >= 0 || d->ExclusiveIndex[b] < 0) {
                exclusive = -1;
                break;
            }
            exclusive = d->ExclusiveIndex[b];
        }
    }

    // Of the languages whose pages the face has, out go those that need a character it
    // lacks: found through the characters missing, which a good font has few of.
    for (int t = 0; t < gFace.TouchedCount; ++t) {
        const int slot = gFace.Touched[size_t(t)];
        const TPageMask &need = d->Needed[size_t(slot)];
        const TPageMask &have = face[size_t(slot)];
        int lacking = 0;
        for (int w = 0; w < 4; ++w)
            lacking += std::popcount(need[size_t(w)] & ~have[size_t(w)]);
        if (lacking == 0)
            continue;
        if (lacking > 4) {
            for (int n = d->SlotNeedBegin[size_t(slot)]; n < d->SlotNeedBegin[size_t(slot) + 1];
                 ++n) {
                const TPrivate::TSlotNeed &who = d->SlotNeeds[size_t(n)];
                quint64 &word = out[size_t(who.Language / 64)];
                const quint64 bit = quint64(1) << (who.Language % 64);
                if (!(word & bit))
                    continue;
                for (int w = 0; w < 4; ++w) {
                    if (who.Mask[size_t(w)] & ~have[size_t(w)]) {
                        word &= ~bit;
                        break;
                    }
                }
            }
            continue;
        }
        int index = d->FirstNeedOfSlot[size_t(slot)]; // the slot's needed characters, in order
        for (int w = 0; w < 4; ++w) {
            const quint64 needWord = need[size_t(w)];
            quint64 missing = needWord & ~have[size_t(w)];
            while (missing) {
                const int bit = std::countr_zero(missing);
                missing &= missing - 1;
                // Needed characters of this word below the missing one come first.
                const int at = index + std::popcount(needWord & ((quint64(1) << bit) - 1));
                for (int n = d->NeedBegin[size_t(at)]; n < d->NeedBegin[size_t(at) + 1]; ++n) {
                    const int lang = d->NeedingOf[size_t(n)];
                    out[size_t(lang / 64)] &= ~(quint64(1) << (lang % 64));
                }
            }
            index += std::popcount(needWord);
        }
    }
    TOVLanguageSet result(out);
    // fontconfig's rule for the Han languages a font does not claim.
    if (exclusive >= 0) {
        for (int i = 0; i < Count(); ++i) {
            const TPrivate::TLanguage &lang = d->Languages[size_t(i)];
            if (lang.Exclusive && lang.Leaves != d->Languages[size_t(exclusive)].Leaves &&
                result.Has(i))
                result.Clear(i);
        }
    }
    return result;
}

std::optional<QList<TOVCharRange>> OVType1Characters(const QString &OutlineFile) {
    // An engine of each thread's own: records are read on several threads at once.
    struct TLibrary {
        FT_Library Library = nullptr;
        TLibrary() {
            if (FT_Init_FreeType(&Library) != 0)
                Library = nullptr;
        }
        ~TLibrary() {
            if (Library)
                FT_Done_FreeType(Library);
        }
    };
    thread_local TLibrary engine;
    if (!engine.Library)
        return std::nullopt;
    const QByteArray path = QFile::encodeName(OutlineFile);
    FT_Face face = nullptr;
    if (FT_New_Face(engine.Library, path.constData(), 0, &face) != 0)
        return std::nullopt;
    QList<TOVCharRange> out;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0 && c <= 0x10FFFF;
             c = FT_Get_Next_Char(face, c, &glyph)) {
            if (!out.isEmpty() && out.back().First + out.back().Count == c)
                ++out.back().Count;
            else
                out.append({char32_t(c), 1});
        }
    }
    FT_Done_Face(face);
    return out;
}
