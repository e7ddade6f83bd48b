#include "gfx/ops/Equalize.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ix::gfx {

namespace {

using Histogram = std::array<std::uint64_t, 256>;

// The cumulative distribution mapped onto 0..255; the identity for a single tone.
ChannelTable Equalizing(const Histogram& h)
{
    ChannelTable t{};
    std::uint64_t total = 0, first = 0;
    for (const std::uint64_t n : h) total += n;
    for (const std::uint64_t n : h)
        if (n != 0) {
            first = n;
            break;
        }
    std::uint64_t sum = 0;
    for (int c = 0; c < 256; ++c) {
        sum += h[static_cast<std::size_t>(c)];
        t[static_cast<std::size_t>(c)] =
            total == first
                ? static_cast<std::uint8_t>(c)
                : static_cast<std::uint8_t>(std::lround(255.0 * static_cast<double>(sum > first ? sum - first : 0) /
                                                        static_cast<double>(total - first)));
    }
    return t;
}

} // namespace

void Equalize(Picture& picture, EqualizeMode mode, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    std::array<Histogram, 4> h{}; // blue, green, red, luminance
    const Rect box = area.Box(picture.Dimensions());
    for (int y = box.top; y < box.bottom; ++y) {
        const Bgr* row = picture.BgrRow(y);
        for (int x = box.left; x < box.right; ++x) {
            if (area.At(x, y) == 0) continue;
            ++h[0][row[x].b];
            ++h[1][row[x].g];
            ++h[2][row[x].r];
            ++h[3][static_cast<std::size_t>(Luminance(row[x]))];
        }
    }
    if (mode == EqualizeMode::EachChannel) {
        const ChannelTable b = Equalizing(h[0]), g = Equalizing(h[1]), r = Equalizing(h[2]);
        MapSelected(picture, area, [&](Bgr p, int, int) { return Bgr{b[p.b], g[p.g], r[p.r]}; });
        return;
    }
    const ChannelTable l = Equalizing(h[3]);
    MapSelected(picture, area, [&](Bgr p, int, int) {
        const int from = Luminance(p);
        const int to = l[static_cast<std::size_t>(from)];
        // Scale toward the new luminance, keeping the hue: add the difference to each channel.
        const auto move = [&](std::uint8_t c) { return static_cast<std::uint8_t>(std::clamp(c + to - from, 0, 255)); };
        return Bgr{move(p.b), move(p.g), move(p.r)};
    });
}

} // namespace ix::gfx
