#include "gfx/ops/Flip.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

void ReverseBits(std::uint8_t* row, int width)
{
    for (int i = 0, j = width - 1; i < j; ++i, --j) {
        const bool a = (row[i >> 3] >> (7 - (i & 7))) & 1;
        const bool b = (row[j >> 3] >> (7 - (j & 7))) & 1;
        const auto maskI = static_cast<std::uint8_t>(0x80u >> (i & 7));
        const auto maskJ = static_cast<std::uint8_t>(0x80u >> (j & 7));
        row[i >> 3] = static_cast<std::uint8_t>(b ? row[i >> 3] | maskI : row[i >> 3] & ~maskI);
        row[j >> 3] = static_cast<std::uint8_t>(a ? row[j >> 3] | maskJ : row[j >> 3] & ~maskJ);
    }
}

} // namespace

void Flip(Picture& picture, FlipDirection direction)
{
    if (picture.IsEmpty()) return;
    const int w = picture.Width();
    const int h = picture.Height();
    if (direction == FlipDirection::Horizontal) {
        for (int y = 0; y < h; ++y) {
            if (picture.Format() == PixelFormat::Bgr24) {
                std::reverse(picture.BgrRow(y), picture.BgrRow(y) + w);
            } else {
                ReverseBits(picture.Row(y), w);
            }
            if (picture.HasAlpha()) std::reverse(picture.AlphaRow(y), picture.AlphaRow(y) + w);
        }
        return;
    }
    // Rows are exchanged through one row of scratch by block copies.
    std::vector<std::uint8_t> row(picture.Stride());
    const auto exchange = [&row](std::uint8_t* a, std::uint8_t* b, std::size_t n) {
        std::memcpy(row.data(), a, n);
        std::memcpy(a, b, n);
        std::memcpy(b, row.data(), n);
    };
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        exchange(picture.Row(top), picture.Row(bottom), picture.Stride());
        if (picture.HasAlpha()) exchange(picture.AlphaRow(top), picture.AlphaRow(bottom), static_cast<std::size_t>(w));
    }
}

} // namespace ix::gfx
