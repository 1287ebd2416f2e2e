#include "fontlib/ovfontreadahead.h"

#include "platform/textcompare.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct TOVFontReadAhead::TState {
    TState(const QStringList &List, TReadHook Hook)
        : Paths(List)
        , OnRead(std::move(Hook)) {}
    // Read on every thread: never to be changed (a non-const access would detach it).
    const QStringList Paths;
    const TReadHook OnRead;
    // The standard library's, which thread checkers see through.
    std::mutex Lock;
    std::condition_variable Ready; // the file the taker waits for was read
    std::condition_variable Room;  // there is room ahead again, or the read-ahead ends
    // Path i's read lies in slot i % MaxAhead until it is taken.
    struct TSlot {
        int Index = -1;
        std::optional<TOVFontFileRead> Read;
    };
    std::vector<TSlot> Slots = std::vector<TSlot>(size_t(MaxAhead));
    int Next = 0;     // the next path a thread takes up
    int Taken = 0;    // the paths before this one were taken
    int Waiting = -1; // the path the taker waits for, or -1
    int Sleeping = 0; // threads waiting for room
    bool Stopped = false;
    bool Inline = false; // no thread could be started: Take reads itself
};

// The display name and its key are what every list sorts by first: made here, on the
// reading threads, they cost the taker nothing.
void TOVFontReadAhead::PrepareFaces(TOVFontFileRead &Read, const QCollator &Collator) {
    try {
        for (const auto &face : Read.Faces) {
            const QString name = face->GetName();
            face->SetSortKey(TOVSortKeyKind::skName, name, Collator.sortKey(name));
        }
    } catch (...) {
        // Whoever sorts the records chooses again and says what went wrong.
    }
}

TOVFontReadAhead::TOVFontReadAhead(const QStringList &Paths, int Threads, TReadHook OnRead)
    : FState(std::make_shared<TState>(Paths, std::move(OnRead))) {
    const int wanted = std::min(Threads > 0 ? Threads : DefaultThreads(), int(Paths.size()));
    int started = 0;
    for (int i = 0; i < wanted; ++i) {
        try {
            // Each thread keeps the state alive for as long as it runs; it is never joined.
            std::thread(ReadFiles, FState).detach();
            ++started;
        } catch (const std::system_error &) {
            break;
        }
    }
    FState->Inline = started == 0;
}

TOVFontReadAhead::~TOVFontReadAhead() {
    const std::lock_guard lock(FState->Lock);
    FState->Stopped = true;
    FState->Room.notify_all();
}

int TOVFontReadAhead::DefaultThreads() {
    // A file that is not in the page cache keeps its thread waiting on the disk, so more
    // threads than cores pay: with 100,000 uncached fonts, 16 threads on 15 cores showed
    // the first rows in 1.4 s where 7 took 2 to 2.9 s, and 8 threads on 2 cores read
    // 2.4 to 2.9 times faster than 2, at most a quarter slower from the cache.
    return std::clamp(QThread::idealThreadCount(), 8, 16);
}

void TOVFontReadAhead::ReadFiles(const std::shared_ptr<TState> &State) {
    TState &s = *State;
    const QCollator collator = OVTextCollator();
    const int count = int(s.Paths.size());
    std::unique_lock lock(s.Lock);
    for (;;) {
        // Files are taken up a batch at a time, and the threads wait for room only when
        // the taker is far behind: they meet the taker rarely.
        while (!s.Stopped && s.Next < count && s.Next + Batch > s.Taken + MaxAhead) {
            ++s.Sleeping;
            s.Room.wait(lock);
            --s.Sleeping;
        }
        if (s.Stopped || s.Next >= count)
            return;
        const int first = s.Next;
        const int last = std::min(count, first + Batch);
        s.Next = last;
        // Each file is handed over as soon as it is read: a read that waits holds back
        // only the files after it.
        for (int i = first; i < last; ++i) {
            lock.unlock();
            TOVFontFileRead read = TOVFontList::ReadFontFile(s.Paths[i]);
            if (s.OnRead)
                s.OnRead(i, read);
            PrepareFaces(read, collator);
            lock.lock();
            if (s.Stopped)
                return;
            TState::TSlot &slot = s.Slots[size_t(i % MaxAhead)];
            slot.Index = i;
            slot.Read = std::move(read);
            if (s.Waiting == i)
                s.Ready.notify_one();
        }
    }
}

std::optional<TOVFontFileRead> TOVFontReadAhead::Take(int Index, int WaitMs) {
    TState &s = *FState;
    if (s.Inline) {
        TOVFontFileRead read = TOVFontList::ReadFontFile(s.Paths[Index]);
        if (s.OnRead)
            s.OnRead(Index, read);
        PrepareFaces(read, OVTextCollator());
        return read;
    }
    std::unique_lock lock(s.Lock);
    TState::TSlot &slot = s.Slots[size_t(Index % MaxAhead)];
    if (slot.Index != Index) {
        s.Waiting = Index;
        s.Ready.wait_for(lock, std::chrono::milliseconds(std::max(0, WaitMs)),
                         [&] { return slot.Index == Index; });
        s.Waiting = -1;
        if (slot.Index != Index)
            return std::nullopt;
    }
    std::optional<TOVFontFileRead> read = std::move(slot.Read);
    slot.Read.reset();
    s.Taken = Index + 1;
    // The threads that ran out of room go back to work together once half of it is free,
    // not one at a time as each batch is taken.
    if (s.Sleeping > 0 && s.Next - s.Taken <= MaxAhead / 2)
        s.Room.notify_all();
    return read;
}
