// Blake2s: the BLAKE2s-256 hash of RFC 7693 (unkeyed, 32-byte digest), written from the
// RFC and checked against its test vectors. It turns a password of any length into a
// cipher key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ix::gfx {

std::array<std::uint8_t, 32> Blake2s256(std::string_view message);

} // namespace ix::gfx
