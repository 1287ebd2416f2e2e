#pragma once
// Reads arbitrary bytes as every kind of font file the reader knows. Used by the
// malformed-file replay test and, built with -fsanitize=fuzzer, as a fuzzing entry point.

#include <cstddef>
#include <cstdint>

int OVFuzzFontFile(const uint8_t *Data, size_t Size);
