#pragma once
// The characters an sfnt face maps to glyphs, read from its character-map table as the
// font engine chooses the map the rest of the desktop uses: a Unicode map for the whole
// of Unicode where the face has one (Windows 3/10, Unicode 0/4), else any other Unicode
// map (3/1, Unicode and ISO platforms), else a Windows symbol map (3/0), whose codes
// U+F000..U+F0FF count at U+0000..U+00FF too, as fontconfig counts them. Of the maps
// found, the last one of a kind in the table is taken, as FreeType takes it; one that
// cannot be read gives way to the next. A character counts when it maps to a glyph
// other than glyph 0.
//
// And the languages those characters cover (platform/languagecoverage), which every
// record keeps: computed as the face is read, within the bounds of the table.

#include "platform/charrange.h"
#include "platform/languagecoverage.h"

#include <QList>

#include <optional>

class TOVFontReader;

// Where one table of a face lies in the file: its directory entry. Length 0: none.
struct TOVTableSpan {
    qint64 Offset = 0;
    qint64 Length = 0;
};

// The characters of the map chosen, in ascending ranges that neither overlap nor touch;
// none when the table holds no map that can be read. Reads stay inside Cmap.
std::optional<QList<TOVCharRange>> OVReadCharacterMap(TOVFontReader &In, TOVTableSpan Cmap);

// The OS/2 table's ulCodePageRange1, where the table is version 1 or later and holds it.
std::optional<quint32> OVReadCodePages(TOVFontReader &In, TOVTableSpan OS2);

// The languages the face covers: OVReadCharacterMap and the code pages OVReadCodePages
// gave, decided by TOVLanguageCoverage. Empty when the face has no map that can be read.
TOVLanguageSet OVReadLanguageCoverage(TOVFontReader &In, TOVTableSpan Cmap,
                                      std::optional<quint32> CodePages);
