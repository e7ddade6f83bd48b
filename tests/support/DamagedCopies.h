// DamagedCopies: the damaged versions of a good file that every reader must survive.
//
// At about `steps` places through the file, the file cut short there, and the file with
// 16 bytes from there overwritten with 0xFF. The caller decodes each copy and checks that
// it is refused or decodes harmlessly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ixtest {

template <class Visit>
void ForEachDamagedCopy(const std::vector<std::uint8_t>& whole, std::size_t steps, Visit visit)
{
    for (std::size_t cut = 0; cut < whole.size(); cut += std::max<std::size_t>(1, whole.size() / steps)) {
        for (bool overwrite : {false, true}) {
            std::vector<std::uint8_t> damaged = whole;
            if (overwrite)
                std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(cut),
                          damaged.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), cut + 16)), 0xFF);
            else
                damaged.resize(cut);
            visit(damaged, cut);
        }
    }
}

} // namespace ixtest
