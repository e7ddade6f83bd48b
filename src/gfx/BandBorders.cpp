/*
 * Copies, before any band writes, every row within halo of each border between bands into one flat
 * buffer, in the slot order that Row reads them back.
 */
#include "gfx/BandBorders.h"

#include <algorithm>

namespace ix::gfx {

BandBorders::BandBorders(int rows, int bandRows, int halo, std::size_t bytes,
                         const std::function<const std::uint8_t*(int y)>& row)
    : bandRows_(std::max(bandRows, 1)), halo_(std::max(halo, 0)), bytes_(bytes)
{
    // Ceiling division: rows 10 with bandRows 4 give 3 bands and borders at 4 and 8.
    const int bands = rows <= 0 ? 0 : (rows + bandRows_ - 1) / bandRows_;
    if (bands <= 1 || halo_ == 0) return;
    kept_.resize(static_cast<std::size_t>(bands - 1) * 2 * static_cast<std::size_t>(halo_) * bytes_);
    for (int b = 1; b < bands; ++b) {
        const int border = b * bandRows_;
        // Clipped to [0, rows), so a border near an edge leaves its outer slots zero.
        for (int y = std::max(0, border - halo_); y < std::min(rows, border + halo_); ++y) {
            const std::size_t slot = static_cast<std::size_t>(b - 1) * 2 * static_cast<std::size_t>(halo_) +
                                     static_cast<std::size_t>(y - (border - halo_));
            std::copy_n(row(y), bytes_, kept_.data() + slot * bytes_);
        }
    }
}

} // namespace ix::gfx
