// DamagedCopies: the damaged versions of a good file that every reader must survive.
//
// At places through the file, the file cut short there, and the file with a stretch of
// bytes from there overwritten with 0xFF. The caller decodes each copy and checks that it
// is refused or decodes harmlessly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ixtest {

// At every `step`-th byte, with `stretch` bytes overwritten; visit(copy, cut).
template <class Visit>
void ForEachDamagedCopyAt(const std::vector<std::uint8_t>& whole, std::size_t step, std::size_t stretch, Visit visit)
{
    for (std::size_t cut = 0; cut < whole.size(); cut += std::max<std::size_t>(1, step)) {
        for (bool overwrite : {false, true}) {
            std::vector<std::uint8_t> damaged = whole;
            if (overwrite)
                std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(cut),
                          damaged.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), cut + stretch)), 0xFF);
            else
                damaged.resize(cut);
            visit(damaged, cut);
        }
    }
}

// At about `steps` places spread evenly through the file, with 16 bytes overwritten.
template <class Visit>
void ForEachDamagedCopy(const std::vector<std::uint8_t>& whole, std::size_t steps, Visit visit)
{
    ForEachDamagedCopyAt(whole, whole.size() / steps, 16, visit);
}

} // namespace ixtest
