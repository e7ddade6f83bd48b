/*
 * Adds set amounts to the red, green and blue of selected pixels through one clamping 256-entry
 * table per channel. Brightness builds one table for all three.
 */
#include "gfx/ops/RgbAdjust.h"
#include "gfx/ClampByte.h"

#include <algorithm>

namespace ix::gfx {

namespace {

ChannelTable Offset(int amount)
{
    ChannelTable t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = ClampByte(c + amount);
    return t;
}

} // namespace

void RgbAdjust(Picture& picture, int red, int green, int blue, const SelectedArea& area)
{
    if (red == 0 && green == 0 && blue == 0) return;
    const ChannelTable r = Offset(std::clamp(red, -255, 255));
    const ChannelTable g = Offset(std::clamp(green, -255, 255));
    const ChannelTable b = Offset(std::clamp(blue, -255, 255));
    // Bgr is built blue, green, red, so each table goes to its own channel.
    MapSelected(picture, area, [&](Bgr p, int, int) { return Bgr{b[p.b], g[p.g], r[p.r]}; });
}

// The percent is scaled to the byte range with integer division: 50 gives 12750 / 100 = 127, and
// -100 gives -255.
ChannelTable BrightnessTable(int amount) { return Offset(std::clamp(amount, -100, 100) * 255 / 100); }

void Brightness(Picture& picture, int amount, const SelectedArea& area)
{
    if (amount == 0) return;
    ApplyChannelTable(picture, BrightnessTable(amount), area);
}

} // namespace ix::gfx
