#include "platform/linux/facestream_linux.h"

#include <algorithm>
#include <cstring>

FT_Open_Args TStreamFile::StreamArgs() {
    FStream = {};
    FStream.size = static_cast<unsigned long>(FFile.Size());
    FStream.descriptor.pointer = this;
    FStream.read = Read;
    FStream.close = Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &FStream;
    return args;
}

void TStreamFile::Close(FT_Stream) {
    // The file is closed with its owner.
}

unsigned long TStreamFile::Read(FT_Stream Stream, unsigned long Offset, unsigned char *Buffer,
                                unsigned long Count) {
    if (Count == 0) // a seek; anything but 0 is an error
        return Offset > Stream->size ? 1 : 0;
    auto *self = static_cast<TStreamFile *>(Stream->descriptor.pointer);
    return static_cast<unsigned long>(std::max<qint64>(
        0, self->ReadAt(qint64(Offset), reinterpret_cast<char *>(Buffer), qint64(Count))));
}

qint64 TStreamFile::ReadAt(qint64 Pos, char *Dest, qint64 N) {
    if (N > WindowSize)
        return FFile.ReadAt(Pos, Dest, N);
    TWindow *w = nullptr;
    for (TWindow &c : FWindows)
        if (Pos >= c.Pos && Pos - c.Pos + N <= c.Len)
            w = &c;
    if (!w) {
        w = &*std::min_element(std::begin(FWindows), std::end(FWindows),
                               [](const TWindow &A, const TWindow &B) { return A.Used < B.Used; });
        w->Bytes.resize(size_t(WindowSize));
        w->Pos = Pos;
        w->Len = std::max<qint64>(0, FFile.ReadAt(Pos, w->Bytes.data(), WindowSize));
    }
    w->Used = ++FTick;
    const qint64 n = std::min(N, w->Len - (Pos - w->Pos));
    if (n <= 0)
        return 0;
    std::memcpy(Dest, w->Bytes.data() + (Pos - w->Pos), size_t(n));
    return n;
}
