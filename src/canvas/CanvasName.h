// SameCanvasName: how the registry compares the names of host rectangles.
//
// Two names are equal when they have the same length and the same bytes after folding
// the ASCII letters a to z to upper case. Nothing else is folded: Windows-1251 letters
// such as Cyrillic ones match only in identical case.
#pragma once

#include "base/AsciiCase.h"

#include <string_view>

namespace ix::canvas {

constexpr bool SameCanvasName(std::string_view a, std::string_view b) { return base::EqualsIgnoringAsciiCase(a, b); }

} // namespace ix::canvas
