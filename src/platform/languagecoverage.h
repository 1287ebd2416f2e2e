#pragma once
// The languages a font's characters cover, decided as fontconfig decides a font's "lang":
// a language is covered when the font maps every character of fontconfig's orthography
// of it. A font whose OS/2 code pages claim exactly one of Japanese, Simplified Chinese,
// Korean and Traditional Chinese covers no other of those four unless its orthography
// spans as many 256-character pages as the claimed one's: a Japanese font that happens to
// hold the ideographs of Chinese is not listed for Chinese.
//
// fontconfig's sets are taken once and kept as bit masks over the 256-character pages
// they touch, so that the test of a font against all of them costs a few hundred
// operations: it runs for every face read. Building a fontconfig character set for each
// face would cost more than reading the face's names.

#include "platform/charrange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <span>

// A set of the languages TOVLanguageCoverage knows, one bit each by the language's index.
class TOVLanguageSet {
public:
    // More than fontconfig has (246 in 2.14); languages past it are not offered.
    static constexpr int Capacity = 320;
    static constexpr int WordCount = Capacity / 64;
    using TWords = std::array<quint64, WordCount>;

    TOVLanguageSet() = default;
    explicit TOVLanguageSet(const TWords &Words)
        : FWords(Words) {}

    bool Has(int Index) const {
        return Index >= 0 && Index < Capacity && (FWords[size_t(Index / 64)] >> (Index % 64)) & 1;
    }
    void Set(int Index) {
        if (Index >= 0 && Index < Capacity)
            FWords[size_t(Index / 64)] |= quint64(1) << (Index % 64);
    }
    void Clear(int Index) {
        if (Index >= 0 && Index < Capacity)
            FWords[size_t(Index / 64)] &= ~(quint64(1) << (Index % 64));
    }
    // Every language of Other is in this set (an empty Other: true).
    bool Contains(const TOVLanguageSet &Other) const {
        for (int i = 0; i < WordCount; ++i)
            if (Other.FWords[size_t(i)] & ~FWords[size_t(i)])
                return false;
        return true;
    }
    bool IsEmpty() const;
    int Count() const;
    // The indexes of the set's languages, ascending.
    QList<int> Indexes() const;
    const TWords &Words() const { return FWords; }
    bool operator==(const TOVLanguageSet &) const = default;

private:
    TWords FWords{};
};

class TOVLanguageCoverage {
public:
    // fontconfig's languages, read once.
    static const TOVLanguageCoverage &Instance();
    ~TOVLanguageCoverage();
    TOVLanguageCoverage(const TOVLanguageCoverage &) = delete;
    TOVLanguageCoverage &operator=(const TOVLanguageCoverage &) = delete;

    // How many languages there are: indexes run from 0 to Count() - 1.
    int Count() const;
    // fontconfig's tag of a language: "ko", "hu", "zh-tw", "und-zsye" (emoji).
    QString Tag(int Index) const;
    QStringList Tags() const;
    // The index of a tag, in any letter case and with "_" for "-" ("zh_TW"); -1 for a tag
    // fontconfig has no orthography for.
    int IndexOf(const QString &Tag) const;

    // The characters of a language's orthography, ascending.
    QList<TOVCharRange> Characters(int Index) const;

    // A face's characters as Covered weighs them: only those on pages some language
    // needs are kept. Gathered on one thread, one at a time (the bits live in buffers of
    // the thread's own). Inline: the largest maps add thousands of runs.
    class TCharacters {
    public:
        using TPageMask = std::array<quint64, 4>;

        explicit TCharacters(const TOVLanguageCoverage &Coverage);
        TCharacters(const TCharacters &) = delete;
        TCharacters &operator=(const TCharacters &) = delete;
        // Characters First .. Last, in any order; overlaps do no harm.
        void Add(char32_t First, char32_t Last) {
            if (First > Last || First > 0x10FFFF)
                return;
            if ((First >> 8) != (Last >> 8)) {
                AddPages(First, Last);
                return;
            }
            const int slot = FSlotOfPage[First >> 8];
            if (slot >= 0)
                SetBits(slot, int(First & 255), int(Last & 255));
        }
        // Whether a character of First .. Last can matter to any language: the others
        // may be passed over unread.
        bool Matters(char32_t First, char32_t Last) const {
            if (First > Last || First > 0x10FFFF)
                return false;
            const char32_t last = Last > 0x10FFFF ? 0x10FFFF : Last;
            return FSlottedBefore[(last >> 8) + 1] != FSlottedBefore[First >> 8];
        }
        // Forgets what was gathered.
        void Clear();

    private:
        friend class TOVLanguageCoverage;
        void AddPages(char32_t First, char32_t Last);
        void SetBits(int Slot, int From, int To) {
            if (!FPresent[Slot]) {
                FPresent[Slot] = 1;
                FTouched[FTouchedCount++] = Slot;
            }
            TPageMask &mask = FMasks[Slot];
            for (int word = From / 64; word <= To / 64; ++word) {
                const int lo = word == From / 64 ? From % 64 : 0;
                const int hi = word == To / 64 ? To % 64 : 63;
                mask[size_t(word)] |= (hi == 63 ? ~quint64(0) : (quint64(1) << (hi + 1)) - 1) &
                                      ~((quint64(1) << lo) - 1);
            }
        }

        const TOVLanguageCoverage &FCoverage;
        const qint16 *FSlotOfPage;
        const qint16 *FSlottedBefore;
        TPageMask *FMasks;
        char *FPresent;
        int *FTouched;
        int &FTouchedCount;
    };

    // The languages a face covers that maps exactly the characters gathered.
    // CodePages: the OS/2 table's ulCodePageRange1 where the face has one of version 1
    // or later.
    TOVLanguageSet Covered(const TCharacters &Characters, std::optional<quint32> CodePages) const;
    // The same for characters given as ranges.
    TOVLanguageSet Covered(std::span<const TOVCharRange> Ranges,
                           std::optional<quint32> CodePages) const;

private:
    TOVLanguageCoverage();
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// The characters of a Type 1 font's outline file (.pfb, .pfa) as the font engine maps them
// to Unicode, from the glyph names, which is how fontconfig weighs such a font; none when
// the engine cannot open it. (The font has no character map of its own to read.)
std::optional<QList<TOVCharRange>> OVType1Characters(const QString &OutlineFile);
