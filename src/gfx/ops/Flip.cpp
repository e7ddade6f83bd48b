#include "gfx/ops/Flip.h"

#include <algorithm>
#include <vector>

namespace ix::gfx {

namespace {

void ReverseBits(std::uint8_t* row, int width)
{
    for (int i = 0, j = width - 1; i < j; ++i, --j) {
        const bool a = GetBit(row, i);
        const bool b = GetBit(row, j);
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
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(picture.Row(top), picture.Row(top) + picture.Stride(), picture.Row(bottom));
        if (picture.HasAlpha()) std::swap_ranges(picture.AlphaRow(top), picture.AlphaRow(top) + w, picture.AlphaRow(bottom));
    }
}

} // namespace ix::gfx
