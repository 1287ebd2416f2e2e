#pragma once
// Runs of consecutive characters, as character maps are read and compared.

#include <QtGlobal>

// Consecutive code points First .. First + Count - 1.
struct TOVCharRange {
    char32_t First = 0;
    quint32 Count = 0;
    bool operator==(const TOVCharRange &) const = default;
};
