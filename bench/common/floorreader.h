#pragma once
// The I/O floor: the least a reader can do to get a file's names. It opens the file,
// reads the header, the table directory and the whole naming table (records and strings)
// with one pread each, walks the records and closes the file. Nothing is decoded or kept.

#include <cstdint>

struct TFloorResult {
    int Faces = 0;          // faces whose naming table was read
    std::uint64_t Sink = 0; // sum over the records, so that the work cannot be dropped
};

// Reads every face of the file at Path (each member of a collection).
TFloorResult FloorReadFile(const char *Path);
