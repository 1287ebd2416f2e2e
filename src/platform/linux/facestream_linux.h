#pragma once
// A font file as FreeType reads it: through the descriptor opened and checked here, so
// that the file is the regular file that was checked (a named pipe put in a font's
// place is refused rather than blocking the program, and a file cut short while open
// gives read errors, not a fault). FreeType reads a face in many small pieces from a few
// places at once (the glyph index, the glyph data, the metrics); they are served from a
// few windows of the file, so that drawing costs a system call now and then, not one
// per piece.

#include "platform/readonlyfile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

class TStreamFile {
public:
    static constexpr qint64 WindowSize = 8192;
    static constexpr int WindowCount = 4;

    bool Open(const QString &FileName) { return FFile.Open(FileName); }
    const TOVReadOnlyFile &File() const { return FFile; }

    // An FT stream over this file, which must outlive it.
    FT_Open_Args StreamArgs();

private:
    struct TWindow {
        qint64 Pos = 0;
        qint64 Len = 0;
        quint64 Used = 0;
        std::vector<char> Bytes;
    };

    static void Close(FT_Stream);
    static unsigned long Read(FT_Stream Stream, unsigned long Offset, unsigned char *Buffer,
                              unsigned long Count);
    qint64 ReadAt(qint64 Pos, char *Dest, qint64 N);

    TOVReadOnlyFile FFile;
    FT_StreamRec FStream{};
    TWindow FWindows[WindowCount];
    quint64 FTick = 0;
};
