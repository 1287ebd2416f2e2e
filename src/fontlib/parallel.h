#pragma once
// Work over many records spread across the cores.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Runs Work(0) .. Work(Count - 1) on the program's thread pool and the calling thread and
// returns when all are done. The first exception raised is raised again here once every
// item has ended. Work must not touch anything another item touches.
void OVParallelEach(std::size_t Count, const std::function<void(std::size_t Item)> &Work);

// The ranges a Count of small items is cut into, so that each is worth a thread: 1 when
// they are too few to share out.
std::size_t OVParallelRanges(std::size_t Count);

// Work over 0 .. Count-1 cut into OVParallelRanges(Count) ranges [From, To), as
// OVParallelEach runs them.
void OVParallelChunks(std::size_t Count,
                      const std::function<void(std::size_t From, std::size_t To)> &Work);

// OVParallelChunks for work that waits on files, on threads made for the call and joined
// before it returns, never the program's pool: a file system that stops answering would
// hold pool threads for good, and the program's exit waits for those.
void OVParallelFileChunks(std::size_t Count,
                          const std::function<void(std::size_t From, std::size_t To)> &Work);

// Frees Items on the program's thread pool when they are many, else here. Items must not
// touch anything the caller goes on using when they are destroyed.
template <typename T> void OVFreeLater(std::vector<T> &&Items) {
    if (OVParallelRanges(Items.size()) < 2) {
        Items.clear();
        return;
    }
    OVRunLater([doomed = std::make_shared<std::vector<T>>(std::move(Items))]() mutable {
        doomed.reset();
    });
}
// Runs Work on the program's thread pool, not waited for.
void OVRunLater(std::function<void()> Work);

// std::sort of Items by Before, its ranges sorted on every core and then merged.
template <typename T, typename Less> void OVParallelSort(std::vector<T> &Items, Less Before) {
    const std::size_t n = Items.size();
    std::size_t runs = OVParallelRanges(n);
    if (runs < 2) {
        std::sort(Items.begin(), Items.end(), Before);
        return;
    }
    std::vector<std::size_t> cuts(runs + 1);
    for (std::size_t i = 0; i <= runs; ++i)
        cuts[i] = n * i / runs;
    OVParallelEach(runs, [&](std::size_t Run) {
        std::sort(Items.begin() + cuts[Run], Items.begin() + cuts[Run + 1], Before);
    });
    // Neighbouring runs merged in pairs, each round on every core, until one is left.
    std::vector<T> merged(n);
    while (runs > 1) {
        const std::size_t pairs = (runs + 1) / 2;
        OVParallelEach(pairs, [&](std::size_t Pair) {
            const std::size_t a = cuts[2 * Pair], b = cuts[std::min(2 * Pair + 1, runs)],
                              e = cuts[std::min(2 * Pair + 2, runs)];
            std::merge(Items.begin() + a, Items.begin() + b, Items.begin() + b, Items.begin() + e,
                       merged.begin() + a, Before);
        });
        Items.swap(merged);
        for (std::size_t i = 0; i <= pairs; ++i)
            cuts[i] = cuts[std::min(2 * i, runs)];
        runs = pairs;
    }
}
