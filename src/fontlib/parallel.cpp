#include "fontlib/parallel.h"

#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <exception>
#include <numeric>
#include <system_error>
#include <thread>

namespace {

// Below this many small items a range is not worth a thread (a sort key takes about a
// microsecond, a hand-over some tens).
constexpr std::size_t MinRange = 2048;
// Threads that look at files at once: enough to keep a disk's queue filled.
constexpr std::size_t FileThreads = 8;

} // namespace

void OVParallelEach(std::size_t Count, const std::function<void(std::size_t Item)> &Work) {
    if (Count == 0)
        return;
    if (Count == 1) {
        Work(0);
        return;
    }
    std::vector<std::size_t> items(Count);
    std::iota(items.begin(), items.end(), std::size_t(0));
    // What an item raises reaches the caller as it was raised, not wrapped.
    std::exception_ptr first;
    QMutex lock;
    QtConcurrent::blockingMap(items, [&](const std::size_t Item) {
        try {
            Work(Item);
        } catch (...) {
            const QMutexLocker locked(&lock);
            if (!first)
                first = std::current_exception();
        }
    });
    if (first)
        std::rethrow_exception(first);
}

std::size_t OVParallelRanges(std::size_t Count) {
    const std::size_t threads =
        std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    return std::max<std::size_t>(1, std::min(threads * 2, Count / MinRange));
}

void OVParallelChunks(std::size_t Count,
                      const std::function<void(std::size_t From, std::size_t To)> &Work) {
    const std::size_t ranges = OVParallelRanges(Count);
    if (ranges < 2) {
        if (Count > 0)
            Work(0, Count);
        return;
    }
    OVParallelEach(ranges, [&](std::size_t Range) {
        Work(Count * Range / ranges, Count * (Range + 1) / ranges);
    });
}

void OVParallelFileChunks(std::size_t Count,
                          const std::function<void(std::size_t From, std::size_t To)> &Work) {
    const std::size_t ranges = std::min<std::size_t>(OVParallelRanges(Count), FileThreads);
    if (ranges < 2) {
        if (Count > 0)
            Work(0, Count);
        return;
    }
    std::exception_ptr first;
    QMutex lock;
    const auto run = [&](std::size_t Range) {
        try {
            Work(Count * Range / ranges, Count * (Range + 1) / ranges);
        } catch (...) {
            const QMutexLocker locked(&lock);
            if (!first)
                first = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < ranges; ++i) {
        try {
            threads.emplace_back(run, i);
        } catch (const std::system_error &) {
            run(i); // no thread to be had: this one does it
        }
    }
    run(0);
    for (std::thread &t : threads)
        t.join();
    if (first)
        std::rethrow_exception(first);
}

void OVRunLater(std::function<void()> Work) {
    QThreadPool::globalInstance()->start(std::move(Work));
}
