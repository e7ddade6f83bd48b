// BandBorders: the rows beside the borders between bands of an operation that writes its
// rows in place, kept as they were before any band starts.
//
// A band of rows [first, end) that reads `halo` rows above and below itself would see
// rows its neighbours have already written. Made before the bands run (ParallelBands with
// bands of `bandRows`), this keeps rows [e − halo, e + halo) of every border e; Row then
// gives a band the original of any row it reads outside its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ix::gfx {

class BandBorders {
public:
    // row(y): the bytes of row y (`bytes` of them) as they are now, 0 <= y < rows.
    BandBorders(int rows, int bandRows, int halo, std::size_t bytes,
                const std::function<const std::uint8_t*(int y)>& row);

    // Row y (0 <= y < rows, within `halo` of the band [first, end)) as the band must read
    // it: its own rows from `row`, the others from the kept copies.
    const std::uint8_t* Row(int y, int first, int end, const std::uint8_t* current) const
    {
        if (y >= first && y < end) return current;
        const int border = y < first ? first : end;
        const std::size_t slot =
            static_cast<std::size_t>(border / bandRows_ - 1) * 2 * static_cast<std::size_t>(halo_) +
            static_cast<std::size_t>(y - (border - halo_));
        return kept_.data() + slot * bytes_;
    }

private:
    int bandRows_;
    int halo_;
    std::size_t bytes_;
    std::vector<std::uint8_t> kept_;
};

} // namespace ix::gfx
