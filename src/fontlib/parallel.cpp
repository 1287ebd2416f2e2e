#include "fontlib/parallel.h"

#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <exception>
#include <numeric>

namespace {

// Below this many small items a range is not worth a thread (a sort key takes about a
// microsecond, a hand-over some tens).
constexpr std::size_t MinRange = 2048;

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
