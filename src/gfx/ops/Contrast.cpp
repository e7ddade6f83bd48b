#include "gfx/ops/Contrast.h"

#include "gfx/ops/RgbAdjust.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

ChannelTable ContrastTable(int amount)
{
    const int a = std::clamp(amount, -100, 100);
    const double factor = a > 0 ? std::min(255.0, (100.0 + a) / std::max(1, 100 - a)) : (100.0 + a) / 100.0;
    ChannelTable table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + (c - 128) * factor), 0L, 255L));
    return table;
}

void Contrast(Picture& picture, int amount, const SelectedArea& area)
{
    if (amount == 0) return;
    ApplyChannelTable(picture, ContrastTable(amount), area);
}

void ContrastAndBrightness(Picture& picture, int amount, int brightness, const SelectedArea& area)
{
    // Each call alone leaves the picture as it is (and in its format) for an amount of 0.
    if (amount == 0 && brightness == 0) return;
    const ChannelTable first = ContrastTable(amount), second = BrightnessTable(brightness);
    // A fully selected pixel takes each curve exactly: the two make one table.
    ChannelTable both{};
    for (std::size_t c = 0; c < 256; ++c) both[c] = second[first[c]];
    const auto curve = [](const ChannelTable& t, Bgr p) { return Bgr{t[p.b], t[p.g], t[p.r]}; };
    MapSelectedRuns(
        picture, area, [&both](Bgr* pixels, int n) { ChannelTableRun(pixels, n, both); },
        [&](Bgr p, std::uint8_t m) {
            // A partly selected pixel is mixed after each curve, as the two calls do.
            const Bgr once = MixBgr(p, curve(first, p), m);
            return MixBgr(once, curve(second, once), m);
        });
}

} // namespace ix::gfx
