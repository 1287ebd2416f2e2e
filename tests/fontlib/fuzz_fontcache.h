#pragma once
// Reads arbitrary bytes as a font record cache file, twice: as they are, and as the body
// of a file whose header, checksum, build and folder are right, so that the bytes reach
// the parser of the entries and records. Every entry's records are made and used as a
// listed font is. Used by the cache tests and, built with OV_FUZZ (libFuzzer), as a
// fuzzing entry point.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

int OVFuzzFontCache(const uint8_t *Data, size_t Size);

// The folder the fuzzed caches are caches of.
inline constexpr char OVFuzzCacheFolder[] = "/fuzz/fonts";
// Bytes as the cache of that folder, sealed: header, checksum and the body's start right.
QByteArray OVSealFuzzCache(const QByteArray &Entries);
