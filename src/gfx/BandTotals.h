// BandTotals: a count over rows (a histogram, sums of whole numbers) gathered in bands at
// the same time, each band into a part of its own, and the parts added up in band order.
//
// The number of bands follows the thread count, so the total is the same whatever the
// thread count only where adding the parts is exact: whole numbers, never floating-point
// sums, whose rounding depends on how they were grouped.
#pragma once

#include "gfx/Parallel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace ix::gfx {

// gather(first, end, part) counts rows [first, end) into `part` (value-initialised);
// add(total, part) adds a part to the total. Returns the total of rows [0, rows). A part
// that is large in itself (a table of every colour) is made at most `maxParts` times.
template <typename Part, typename Gather, typename Add>
Part TotalOverBands(int rows, std::int64_t rowCost, Gather&& gather, Add&& add, int maxParts = kMaxThreads * 4)
{
    if (rows <= 0) return Part{};
    const int fewest = std::max(maxParts, 1);
    const int bandRows = std::max(BandRows(rows, rowCost), (rows + fewest - 1) / fewest);
    std::vector<Part> parts(static_cast<std::size_t>((rows + bandRows - 1) / bandRows));
    ParallelBands(rows, bandRows,
                  [&](int first, int end) { gather(first, end, parts[static_cast<std::size_t>(first / bandRows)]); });
    for (std::size_t i = 1; i < parts.size(); ++i) add(parts[0], parts[i]);
    return std::move(parts[0]);
}

// The same for counts whose parts are each large (a table of every colour) and whose adding
// is exact and does not care about order (whole-number sums, bits set): bands of the usual
// height, each counted into whichever of at most `maxParts` parts is free while it runs, so
// that a part holds the counts of any bands, and a thread that got less processor time
// takes fewer of them instead of holding the others up with one large band of its own.
// gather(first, end, part) adds rows [first, end) to `part`, which comes empty
// (value-initialised) the first time and holds other bands' counts after that. Returns the
// parts, those no band took still empty; the caller adds them up.
template <typename Part, typename Gather>
std::vector<Part> PooledPartsOverBands(int rows, std::int64_t rowCost, int maxParts, Gather&& gather)
{
    std::vector<Part> parts(static_cast<std::size_t>(std::clamp(maxParts, 1, std::max(ParallelThreads(), 1))));
    if (rows <= 0) return parts;
    std::mutex mutex;
    std::vector<Part*> free;
    for (Part& part : parts) free.push_back(&part);
    // No more bands run at once than there are parts, so a band always finds one free.
    ParallelBands(
        rows, BandRows(rows, rowCost),
        [&](int first, int end) {
            Part* part = nullptr;
            {
                const std::lock_guard lock(mutex);
                part = free.back();
                free.pop_back();
            }
            struct GiveBack {
                std::mutex& mutex;
                std::vector<Part*>& free;
                Part* part;
                ~GiveBack()
                {
                    const std::lock_guard lock(mutex);
                    free.push_back(part);
                }
            } giveBack{mutex, free, part};
            gather(first, end, *part);
        },
        static_cast<int>(parts.size()));
    return parts;
}

} // namespace ix::gfx
