#pragma once
// Reads arbitrary bytes as every kind of font file the reader knows, and draws what it
// reads through the font table and the face renderer. Used by the malformed-file replay
// test and, built with OV_FUZZ (libFuzzer), as a fuzzing entry point.

#include <cstddef>
#include <cstdint>

int OVFuzzFontFile(const uint8_t *Data, size_t Size);
