/*
 * Reads and writes a Color as "R,G,B" text: a reading takes the first three items of the split
 * text, and writing prints the components in decimal.
 */
#include "gfx/ColorText.h"

#include "base/Readings.h"

namespace ix::gfx {

std::optional<Color> TryReadColor(std::string_view text)
{
    const auto items = base::SplitDelimited(text);
    if (items.size() < 3) return std::nullopt;
    int component[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto value = base::TryReadInteger(items[static_cast<std::size_t>(i)]);
        if (!value) return std::nullopt;
        // Only the low 8 bits are kept, so 256 reads as 0 and −1 as 255.
        component[i] = *value & 0xFF;
    }
    return Color::FromRgb(component[0], component[1], component[2]);
}

Color ReadColor(std::string_view text)
{
    if (const auto color = TryReadColor(text)) return *color;
    throw base::ReadingError("not a colour", text);
}

std::string ColorText(Color color)
{
    return std::to_string(color.R()) + ',' + std::to_string(color.G()) + ',' + std::to_string(color.B());
}

} // namespace ix::gfx
