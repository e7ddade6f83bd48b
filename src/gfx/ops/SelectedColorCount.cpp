/*
 * Counts the distinct colours of pixels with a nonzero mask value through CountColors. With a mask
 * on a colour picture, those pixels are copied into a compact picture of their own, so that only
 * they are counted.
 */
#include "gfx/ops/SelectedColorCount.h"

#include "gfx/ops/colors/ColorCount.h"

#include <algorithm>
#include <vector>

namespace ix::gfx {

int CountSelectedColors(const Picture& picture, const SelectedArea& area)
{
    const Rect box = area.Box(picture.Dimensions());
    // Without a mask, or on a picture that is not 24-bit colour, the box is counted as it stands
    // once any of its pixels has a nonzero mask value; otherwise 0 is returned.
    if (area.IsWhole() || picture.Format() != PixelFormat::Bgr24) {
        bool any = area.IsWhole();
        for (int y = box.top; y < box.bottom && !any; ++y)
            for (int x = box.left; x < box.right && !any; ++x) any = area.At(x, y) != 0;
        return any ? CountColors(picture, box) : 0;
    }
    // The selected pixels gathered into rows of a picture of their own, counted there.
    std::vector<Bgr> selected;
    for (int y = box.top; y < box.bottom; ++y) {
        const Bgr* row = picture.BgrRow(y);
        for (int x = box.left; x < box.right; ++x)
            if (area.At(x, y) != 0) selected.push_back(row[x]);
    }
    if (selected.empty()) return 0;
    constexpr std::size_t kWidth = 4096;
    const int width = static_cast<int>(std::min(selected.size(), kWidth));
    // For 10000 pixels this gives width 4096 and height 3, leaving 2288 places to pad.
    const int height = static_cast<int>((selected.size() + kWidth - 1) / kWidth);
    // The last row is padded with a colour already counted.
    selected.resize(static_cast<std::size_t>(width) * height, selected.front());
    Picture gathered(Size{width, height});
    for (int y = 0; y < height; ++y)
        std::copy_n(selected.begin() + static_cast<std::ptrdiff_t>(y) * width, width, gathered.BgrRow(y));
    return CountColors(gathered, gathered.Bounds());
}

} // namespace ix::gfx
