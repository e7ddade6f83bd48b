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

} // namespace ix::gfx
