#pragma once
// OpenType tags and feature switches as the font model and the renderer both name them.

#include <QtGlobal>

// An OpenType tag ("tnum", "wght") as a number.
constexpr quint32 OVTag(const char (&Tag)[5]) {
    return quint32(quint8(Tag[0])) << 24 | quint32(quint8(Tag[1])) << 16 |
           quint32(quint8(Tag[2])) << 8 | quint32(quint8(Tag[3]));
}

// An OpenType feature switched for the whole text ('liga' 0, 'smcp' 1, 'salt' 3: the
// third alternate).
struct TOVFontFeature {
    quint32 Tag = 0; // OVTag("liga")
    quint32 Value = 1;
    bool operator==(const TOVFontFeature &) const = default;
};
