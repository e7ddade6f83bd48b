// ColorText: a Color as scripts write it, "R,G,B" in decimal.
//
// The reading splits the text by the delimited-text rules of the form framework's string
// lists (base/Readings.h) and reads each of the first three items strictly; each
// component keeps its low 8 bits (300 becomes 44).
#pragma once

#include "gfx/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace ix::gfx {

// Nothing when there are fewer than three items or one of the first three is not an
// integer.
std::optional<Color> TryReadColor(std::string_view text);
// Throws base::ReadingError when the reading fails, so that it ends an action in its guard.
Color ReadColor(std::string_view text);
// "R,G,B", decimal, no blanks.
std::string ColorText(Color color);

} // namespace ix::gfx
