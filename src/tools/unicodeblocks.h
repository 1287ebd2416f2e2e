#pragma once
// The Unicode blocks the character map filters by: the 84 subsets of a font signature
// (bits 0 to 83) and their code ranges, in one table.

#include <QString>

// One code range of a block; some blocks have more than one.
struct TOVUnicodeRange {
    int Block;
    char32_t First;
    char32_t Last;
};

inline constexpr int OVUnicodeBlockCount = 85; // names 0 .. 84
inline constexpr int OVUnicodeRangeCount = 85; // rows of the table

// The rows in table order.
const TOVUnicodeRange *OVUnicodeRanges();
// The block of the first row whose range holds Code, or -1.
int OVUnicodeBlockOf(char32_t Code);
// The block's name ("Basic Latin"); "Reserved" for the numbers the signature leaves
// unused; empty outside 0 .. 84.
QString OVUnicodeBlockName(int Block);
