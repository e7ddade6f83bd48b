// ClampByte: an integer result brought into the level range 0..255, the one clamp of
// every pixel loop.
//
// It keeps the argument's type, so that a loop over 16- or 32-bit lanes stays in them
// and still vectorises.
#pragma once

#include <cstdint>

namespace ix::gfx {

template <typename Int>
constexpr std::uint8_t ClampByte(Int v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace ix::gfx
