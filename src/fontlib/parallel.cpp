#include "fontlib/parallel.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Below this many items a range is not worth a thread (a sort key takes about a
// microsecond, a hand-over some tens).
constexpr std::size_t MinRange = 2048;

} // namespace

void OVParallelChunks(std::size_t Count,
                      const std::function<void(std::size_t From, std::size_t To)> &Work) {
    const std::size_t threads =
        std::size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const std::size_t ranges = std::min(threads * 2, Count / MinRange);
    if (ranges < 2) {
        if (Count > 0)
            Work(0, Count);
        return;
    }
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    cuts.reserve(ranges);
    for (std::size_t i = 0; i < ranges; ++i)
        cuts.emplace_back(Count * i / ranges, Count * (i + 1) / ranges);
    QtConcurrent::blockingMap(cuts, [&Work](const std::pair<std::size_t, std::size_t> &Range) {
        Work(Range.first, Range.second);
    });
}
