/*
 * Unpacks a 1-bit picture into one entry per pixel, so that operations can address pixels
 * directly, and packs such a plane back into the picture's bits.
 */
#include "gfx/ops/BitPlane.h"

namespace ix::gfx {

BitPlane UnpackBits(Picture& picture)
{
    // The caller's picture is converted in place and stays 1-bit after the call.
    picture.ConvertTo(PixelFormat::BlackWhite1);
    BitPlane plane{picture.Width(), picture.Height(), {}};
    plane.white.resize(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height));
    for (int y = 0; y < plane.height; ++y) {
        const std::uint8_t* row = picture.Row(y);
        for (int x = 0; x < plane.width; ++x) plane.At(x, y) = GetBit(row, x);
    }
    return plane;
}

// The picture must already be 1-bit and at least the plane's size, as UnpackBits leaves it. No
// conversion or size check is made here.
void PackBits(const BitPlane& plane, Picture& picture)
{
    for (int y = 0; y < plane.height; ++y) {
        std::uint8_t* row = picture.Row(y);
        for (int x = 0; x < plane.width; ++x) SetBit(row, x, plane.At(x, y));
    }
}

} // namespace ix::gfx
