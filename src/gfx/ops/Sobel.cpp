#include "gfx/ops/Sobel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

// round(sqrt(n)) limited to 255, exactly: a float square root, corrected to the integer
// square root k (k² <= n < (k + 1)²), then rounded up when n lies past (k + ½)², that is
// when n > k² + k (n is an integer).
inline std::uint8_t RoundedRoot(int n)
{
    if (n > 65280) return 255; // 255.5² = 65280.25
    int k = static_cast<int>(std::sqrt(static_cast<float>(n)));
    k -= k * k > n ? 1 : 0;
    k += (k + 1) * (k + 1) <= n ? 1 : 0;
    return static_cast<std::uint8_t>(k + (n > k * k + k ? 1 : 0));
}

// One output row from the three source rows, channels interleaved; bytes `from` to `to`
// (multiples of 3) have both horizontal neighbours inside the row.
void SobelRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int from,
              int to)
{
    for (int j = from; j < to; ++j) {
        const int gx = (up[j + 3] + 2 * mid[j + 3] + down[j + 3]) - (up[j - 3] + 2 * mid[j - 3] + down[j - 3]);
        const int gy = (down[j - 3] + 2 * down[j] + down[j + 3]) - (up[j - 3] + 2 * up[j] + up[j + 3]);
        out[j] = RoundedRoot(gx * gx + gy * gy);
    }
}

// One pixel at the row's ends, its missing neighbour repeated.
void SobelEdgePixel(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, std::uint8_t* out, int x,
                    int w)
{
    const int l = std::max(x - 1, 0) * 3, c = x * 3, r = std::min(x + 1, w - 1) * 3;
    for (int ch = 0; ch < 3; ++ch) {
        const int gx = (up[r + ch] + 2 * mid[r + ch] + down[r + ch]) - (up[l + ch] + 2 * mid[l + ch] + down[l + ch]);
        const int gy = (down[l + ch] + 2 * down[c + ch] + down[r + ch]) - (up[l + ch] + 2 * up[c + ch] + up[r + ch]);
        out[c + ch] = RoundedRoot(gx * gx + gy * gy);
    }
}

} // namespace

void Sobel(Picture& picture)
{
    picture.ConvertTo(PixelFormat::Bgr24);
    if (picture.IsEmpty()) return;
    const int w = picture.Width();
    const int h = picture.Height();
    const std::size_t bytes = 3 * static_cast<std::size_t>(w);
    // Works in place: the original of the row above and of the current row are kept.
    std::vector<std::uint8_t> above(bytes), current(bytes);
    std::memcpy(above.data(), picture.Row(0), bytes);
    for (int y = 0; y < h; ++y) {
        std::memcpy(current.data(), picture.Row(y), bytes);
        const std::uint8_t* down = y + 1 < h ? picture.Row(y + 1) : current.data();
        std::uint8_t* out = picture.Row(y);
        SobelRow(above.data(), current.data(), down, out, 3, 3 * (w - 1));
        SobelEdgePixel(above.data(), current.data(), down, out, 0, w);
        if (w > 1) SobelEdgePixel(above.data(), current.data(), down, out, w - 1, w);
        std::swap(above, current);
    }
}

} // namespace ix::gfx
