#pragma once
// TOVFontReadAhead: reads a list of font files ahead of the one who adds them, on threads
// of its own, and hands over what each file gave (TOVFontList::ReadFontFile) in the
// order of the list. With the files in the page cache the threads share the decoding;
// with the files on a disk, several reads are under way at once, which a disk serves
// several times faster than one after the other.
//
// Nobody waits for the reading threads: a read that hangs in the kernel (a network mount
// that stopped answering) holds its own thread and nothing else, neither the program's
// exit nor the one who takes the files (Take waits as long as it is told) nor a later
// read-ahead. Destroying the read-ahead stops every thread before its next file; what a
// thread is still reading then is dropped when it is done.

#include "fontlib/ovfontlist.h"

#include <QCollator>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TOVFontReadAhead {
public:
    // Files read and waiting to be taken, at most: the memory a slow taker costs.
    static constexpr int MaxAhead = 1024;
    // Files a thread takes up at a time.
    static constexpr int Batch = 32;

    // Called on a reading thread for each file read, before it is handed over: Index is
    // the path's, Read what it gave (which it may add to). Called on many threads at once.
    using TReadHook = std::function<void(int Index, TOVFontFileRead &Read)>;

    // Starts reading Paths on Threads threads (DefaultThreads when 0).
    explicit TOVFontReadAhead(const QStringList &Paths, int Threads = 0, TReadHook OnRead = {});
    ~TOVFontReadAhead();
    TOVFontReadAhead(const TOVFontReadAhead &) = delete;
    TOVFontReadAhead &operator=(const TOVFontReadAhead &) = delete;

    // Threads a read-ahead uses unless told: as many as there are cores, and never fewer
    // than keep a disk's queue filled (8) or more than 16.
    static int DefaultThreads();

    // What path Index gave, waiting at most WaitMs for it; none when it is not read by
    // then (ask again). Every index is taken once, in order from 0. Each face is handed
    // over with its display name chosen and its name's sort key made.
    std::optional<TOVFontFileRead> Take(int Index, int WaitMs);

    // What the read-ahead does to each face before handing it over: its display name
    // chosen and its name's sort key made, which every list sorts by first.
    static void PrepareFaces(TOVFontFileRead &Read, const QCollator &Collator);

private:
    struct TState;
    static void ReadFiles(const std::shared_ptr<TState> &State);

    std::shared_ptr<TState> FState;
};
