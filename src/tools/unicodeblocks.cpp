#include "tools/unicodeblocks.h"

#include <array>
#include <vector>

namespace {

// The Unicode subset bits of the Windows font signature (FONTSIGNATURE.fsUsb) as the
// Win32 documentation "Unicode Subset Bitfields" lists them for bits 0 to 83 (the
// version of Windows 2000), each with its code ranges. Bits 8, 12, 14, 58 and 84 are
// reserved there and have no range; bit 27 is reserved too but keeps the row 0-0 the
// documentation gives it. Block 51 (Bopomofo) has two ranges, block 59 (CJK unified
// ideographs) five; a code in no range belongs to no block.
constexpr std::array<TOVUnicodeRange, OVUnicodeRangeCount> Ranges{{
    {0, 0x20, 0x7E},      {1, 0xA0, 0xFF},      {2, 0x100, 0x17F},    {3, 0x180, 0x24F},
    {4, 0x250, 0x2AF},    {5, 0x2B0, 0x2FF},    {6, 0x300, 0x36F},    {7, 0x370, 0x3FF},
    {9, 0x400, 0x4FF},    {10, 0x530, 0x58F},   {11, 0x590, 0x5FF},   {13, 0x600, 0x6FF},
    {15, 0x900, 0x97F},   {16, 0x980, 0x9FF},   {17, 0xA00, 0xA7F},   {18, 0xA80, 0xAFF},
    {19, 0xB00, 0xB7F},   {20, 0xB80, 0xBFF},   {21, 0xC00, 0xC7F},   {22, 0xC80, 0xCFF},
    {23, 0xD00, 0xD7F},   {24, 0xE00, 0xE7F},   {25, 0xE80, 0xEFF},   {26, 0x10A0, 0x10FF},
    {27, 0x0, 0x0},       {28, 0x1100, 0x11FF}, {29, 0x1E00, 0x1EFF}, {30, 0x1F00, 0x1FFF},
    {31, 0x2000, 0x206F}, {32, 0x2070, 0x209F}, {33, 0x20A0, 0x20CF}, {34, 0x20D0, 0x20FF},
    {35, 0x2100, 0x214F}, {36, 0x2150, 0x218F}, {37, 0x2190, 0x21FF}, {38, 0x2200, 0x22FF},
    {39, 0x2300, 0x23FF}, {40, 0x2400, 0x243F}, {41, 0x2440, 0x245F}, {42, 0x2460, 0x24FF},
    {43, 0x2500, 0x257F}, {44, 0x2580, 0x259F}, {45, 0x25A0, 0x25FF}, {46, 0x2600, 0x26FF},
    {47, 0x2700, 0x27BF}, {48, 0x3000, 0x303F}, {49, 0x3040, 0x309F}, {50, 0x30A0, 0x30FF},
    {51, 0x3100, 0x312F}, {51, 0x31A0, 0x31BF}, {52, 0x3130, 0x318F}, {53, 0x3190, 0x319F},
    {54, 0x3200, 0x32FF}, {55, 0x3300, 0x33FF}, {56, 0xAC00, 0xD7A3}, {57, 0xD800, 0xDFFF},
    {59, 0x4E00, 0x9FFF}, {59, 0x2E80, 0x2EFF}, {59, 0x2F00, 0x2FDF}, {59, 0x2FF0, 0x2FFF},
    {59, 0x3400, 0x4DBF}, {60, 0xE000, 0xF8FF}, {61, 0xF900, 0xFAFF}, {62, 0xFB00, 0xFB4F},
    {63, 0xFB50, 0xFDFF}, {64, 0xFE20, 0xFE2F}, {65, 0xFE30, 0xFE4F}, {66, 0xFE50, 0xFE6F},
    {67, 0xFE70, 0xFEFE}, {68, 0xFF00, 0xFFEF}, {69, 0xFFF0, 0xFFFD}, {70, 0xF00, 0xFCF},
    {71, 0x700, 0x74F},   {72, 0x780, 0x7BF},   {73, 0xD80, 0xDFF},   {74, 0x1000, 0x109F},
    {75, 0x1200, 0x12BF}, {76, 0x13A0, 0x13FF}, {77, 0x1400, 0x14DF}, {78, 0x1680, 0x169F},
    {79, 0x16A0, 0x16FF}, {80, 0x1780, 0x17FF}, {81, 0x1800, 0x18AF}, {82, 0x2800, 0x28FF},
    {83, 0xA000, 0xA48C},
}};

// By block number, from the same documentation.
constexpr std::array<const char *, OVUnicodeBlockCount> Names{{
    "Basic Latin",
    "Latin-1 Supplement",
    "Latin Extended-A",
    "Latin Extended-B",
    "IPA Extensions",
    "Spacing Modifier Letters",
    "Combining Diacritical Marks",
    "Basic Greek",
    "Reserved",
    "Cyrillic",
    "Armenian",
    "Basic Hebrew",
    "Reserved",
    "Basic Arabic",
    "Reserved",
    "Devanagari",
    "Bengali",
    "Gurmukhi",
    "Gujarati",
    "Oriya",
    "Tamil",
    "Telugu",
    "Kannada",
    "Malayalam",
    "Thai",
    "Lao",
    "Basic Georgian",
    "Reserved",
    "Hangul Jamo",
    "Latin Extended Additional",
    "Greek Extended",
    "General Punctuation",
    "Subscripts and Superscripts",
    "Currency Symbols",
    "Combining Diacritical Marks for Symbols",
    "Letter-like Symbols",
    "Number Forms",
    "Arrows",
    "Mathematical Operators",
    "Miscellaneous Technical",
    "Control Pictures",
    "Optical Character Recognition",
    "Enclosed Alphanumerics",
    "Box Drawing",
    "Block Elements",
    "Geometric Shapes",
    "Miscellaneous Symbols",
    "Dingbats",
    "Chinese, Japanese, and Korean (CJK) Symbols and Punctuation",
    "Hiragana",
    "Katakana",
    "Bopomofo",
    "Hangul Compatibility Jamo",
    "CJK Miscellaneous",
    "Enclosed CJK Letters and Months",
    "CJK Compatibility",
    "Hangul",
    "Surrogates",
    "Reserved",
    "CJK Unified Ideographs",
    "Private Use Area",
    "CJK Compatibility Ideographs",
    "Alphabetic Presentation Forms",
    "Arabic Presentation Forms-A",
    "Combining Half Marks",
    "CJK Compatibility Forms",
    "Small Form Variants",
    "Arabic Presentation Forms-B",
    "Halfwidth and Fullwidth Forms",
    "Specials",
    "Tibetan",
    "Syriac",
    "Thaana",
    "Sinhala",
    "Myanmar",
    "Ethiopic",
    "Cherokee",
    "Canadian Aboriginal Syllabics",
    "Ogham",
    "Runic",
    "Khmer",
    "Mongolian",
    "Braille",
    "Yi",
    "Reserved",
}};

// Every range lies in the first 64 Ki codes: one byte per code answers a lookup, so a
// face of 60,000 characters is sorted into blocks without walking the table for each.
const std::vector<qint8> &BlockByCode() {
    static const std::vector<qint8> table = [] {
        std::vector<qint8> t(0x10000, -1);
        // Later rows never overwrite earlier ones: the first row holding a code wins.
        for (auto row = Ranges.rbegin(); row != Ranges.rend(); ++row)
            for (char32_t c = row->First; c <= row->Last; ++c)
                t[c] = qint8(row->Block);
        return t;
    }();
    return table;
}

} // namespace

const TOVUnicodeRange *OVUnicodeRanges() {
    return Ranges.data();
}

int OVUnicodeBlockOf(char32_t Code) {
    return Code < 0x10000 ? BlockByCode()[Code] : -1;
}

QString OVUnicodeBlockName(int Block) {
    if (Block < 0 || Block >= OVUnicodeBlockCount)
        return {};
    return QString::fromLatin1(Names[size_t(Block)]);
}
