#pragma once
// Work over many records spread across the cores.

#include <cstddef>
#include <functional>

// Runs Work over 0 .. Count-1 cut into ranges [From, To), on the program's thread pool
// and the calling thread, and returns when every range is done. Few items run on the
// calling thread alone: handing them out would cost more than doing them. Work must not
// touch anything another range touches.
void OVParallelChunks(std::size_t Count,
                      const std::function<void(std::size_t From, std::size_t To)> &Work);
