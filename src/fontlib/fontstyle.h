#pragma once
// The font style set and its stored number. The set itself lives with the renderer that
// draws it.

#include "platform/fontstyle.h"

// The set from its number; bits that name no style are dropped.
inline TFontStyles OVFontStylesFromInt(int Value) {
    return TFontStyles::fromInt(Value & 0xF);
}
