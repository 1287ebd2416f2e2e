#pragma once
// The characters one face of a font file maps to glyphs, read from the face's own
// character map (the renderer's face, not a font looked up by name).

#include "platform/facerenderer.h"

#include <QList>
#include <QString>

#include <optional>

// Consecutive code points First .. First + Count - 1.
struct TOVCharRange {
    char32_t First = 0;
    quint32 Count = 0;
    bool operator==(const TOVCharRange &) const = default;
};

// What a face supports: ranges in ascending order, not touching each other, and the
// number of characters in them.
struct TOVGlyphSet {
    QList<TOVCharRange> Ranges;
    quint32 GlyphsSupported = 0;
};

// The Unicode character map of the face; a symbol font's map (codes U+F020..U+F0FF) is
// given at U+0020..U+00FF, where the keys of a keyboard type it, as Windows does. A face
// with neither map gives an empty set. Nothing, with Reason set, when the face cannot be
// opened (the file is gone, changed or not a font).
std::optional<TOVGlyphSet> OVFaceGlyphSet(const TOVFaceId &Face, QString &Reason);
