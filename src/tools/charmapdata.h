#pragma once
// What the character map shows of a face's glyph set: the cells of its grid for one
// block or all, the blocks present, the keys of a keyboard and the code line. No widgets.

#include "platform/facerenderer.h"

#include <QList>
#include <QString>

#include <vector>

inline constexpr int CharMapColumns = 15;
inline constexpr int CharMapMinRows = 15;
inline constexpr int CharMapAllBlocks = -1;

// The 94 characters the keys of a US keyboard type, in keyboard order.
extern const QString OVKeyboardChars;
bool OVIsKeyboardChar(char32_t Code);

// An entry of the block list: its name and the block it shows.
struct TOVBlockItem {
    QString Name;
    int Block = CharMapAllBlocks;
    bool operator==(const TOVBlockItem &) const = default;
};

struct TOVCharGridFill {
    std::vector<char32_t> Cells; // row by row, CharMapColumns to a row; no empty cells
    int Rows = CharMapMinRows;   // at least CharMapMinRows
    // When asked to rebuild: the blocks of the glyph set in the order of their first
    // character, each name once (the list's "All" entry is not among them).
    QList<TOVBlockItem> Blocks;
};

// The characters of Set in code order that lie in Block (or all of them for
// CharMapAllBlocks), without U+0000 and the space, which have no picture of their own.
TOVCharGridFill OVFillCharGrid(const TOVGlyphSet &Set, int Block, bool RebuildList);

// The code line under the large character: "DEC: 241       HEX: 00F1" as the language
// file words it.
QString OVCharCodeText(char32_t Code);
// The keyboard line ("Keyboard Key:  a"), empty for a character no key types.
QString OVKeyboardKeyText(char32_t Code);
// One character as text (two UTF-16 units beyond U+FFFF).
QString OVCharText(char32_t Code);
