#include "gfx/ops/Flip.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

void ReverseBits(std::uint8_t* row, int width)
{
    for (int i = 0, j = width - 1; i < j; ++i, --j) {
        const bool a = Bit(row, i);
        const bool b = Bit(row, j);
        SetBit(row, i, b);
        SetBit(row, j, a);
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
