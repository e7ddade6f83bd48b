// Turned pictures pinned to the byte: the digests of rotations, crops and turned layers
// of noisy pictures, recorded from the straightforward implementation (a full coverage
// plane, the background laid under it in a second pass). A faster way to the same result
// must give the same bytes, on the AVX2 and on the SSE2 loops.
#include "gfx/Turn.h"
#include "gfx/ops/Rotate.h"
#include "support/HashMix.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ix::gfx {
namespace {

using test::HashMix;

Picture Noisy(Size size, std::uint32_t seed, bool alpha)
{
    Picture p(size);
    if (alpha) p.EnsureAlpha(255);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t h = HashMix(static_cast<std::uint32_t>(x * 7919 + y * 104729) ^ seed);
            p.BgrRow(y)[x] = {static_cast<std::uint8_t>(x * 9 + (h & 31)),
                              static_cast<std::uint8_t>(y * 5 + (h >> 8 & 63)), static_cast<std::uint8_t>(h >> 16)};
            // Some transparent and half-transparent pixels, so that the weighting by
            // opacity shows.
            if (alpha) p.AlphaRow(y)[x] = (h >> 24) < 40 ? 0 : (h >> 24) < 90 ? 128 : 255;
        }
    return p;
}

// FNV-1a over the size, the pixel bytes (not the row padding) and the alpha plane.
std::uint64_t Digest(const Picture& p)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](std::uint64_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(p.Width()));
    mix(static_cast<std::uint64_t>(p.Height()));
    mix(p.HasAlpha() ? 1 : 0);
    for (int y = 0; y < p.Height(); ++y) {
        for (int i = 0; i < 3 * p.Width(); ++i) mix(p.Row(y)[i]);
        if (p.HasAlpha())
            for (int x = 0; x < p.Width(); ++x) mix(p.AlphaRow(y)[x]);
    }
    return h;
}

struct Case {
    Size size;
    double degrees;
    bool antialias;
    bool alpha;
    std::uint64_t rotated; // Rotated onto a coloured background
    std::uint64_t cropped; // RotateAndCrop
    std::uint64_t turned;  // TurnInto a part of a shifted, stretched box (a layer)
};

// Wide enough pictures for the eight-pixel steps, small and degenerate ones, quarter and
// half turns, both directions, both filters, with and without alpha, and results wide and
// steep enough to be made in several tiles.
const Case kCases[] = {
    {{130, 70}, 3.7, true, false, 0x87b4e3d2fa2cfc4bull, 0x0cb0798b3abd719cull, 0x7bebaff139db8ebcull},
    {{130, 70}, 30, true, false, 0xc4af4e0b54dad4feull, 0x0d4c034c1a60a4a4ull, 0x8fe1490062846f32ull},
    {{130, 70}, -45, true, false, 0x6cb301f7f6f3158full, 0x53fbc29eaf87f985ull, 0xdb1cbee482dba154ull},
    {{130, 70}, 90, true, false, 0xfe74eb6791a17e73ull, 0xfe74eb6791a17e73ull, 0x09fb19a4c9252429ull},
    {{130, 70}, 179, true, false, 0x5c87b3a672d46714ull, 0x58f6ff059439b4e6ull, 0x79d55552134b01b6ull},
    {{130, 70}, -12.5, false, false, 0x74618355583406edull, 0x33ed2f2def31d145ull, 0xdf40e565d98e6d2dull},
    {{130, 70}, 0.3, true, false, 0xbcc66e1c795e8ab2ull, 0x621ec24030f0acfcull, 0xc6a8d44b79e50a7cull},
    {{37, 23}, 30, true, true, 0xf6d2268926a50e61ull, 0xb9394b4c2872c46eull, 0x2b54c93ae1494c9bull},
    {{37, 23}, -100, false, true, 0x41761d619d6237d6ull, 0xd907f89fddc81da6ull, 0x461257b577cd914eull},
    {{301, 97}, 7, true, false, 0x914d1a571c823fc5ull, 0x5d0094935bd876eaull, 0xbe4f37980bbb971eull},
    {{301, 97}, 7, true, true, 0xdef2b7ed5bb569e2ull, 0x3516a98a49870de8ull, 0x9f2e9ee51776fce9ull},
    {{1, 1}, 45, true, false, 0x2dbb58d793253f15ull, 0x56f4584fcbd93692ull, 0x8644fbd9af872203ull},
    {{2, 3}, 30, true, false, 0x4d85f00265432356ull, 0x06d7275304a8fdddull, 0xc18bb86f9bc95211ull},
    {{1200, 30}, 30, true, false, 0x0409d9d31ec4e338ull, 0xe0064d4cc36d1fd8ull, 0x6470dec205e3dce1ull},
    {{900, 200}, 45, true, false, 0xbe9ef4c36685d8b7ull, 0x7b6c16005c80b239ull, 0xae025c9b18136561ull},
    {{900, 200}, -120, true, true, 0xcb177697c77eb51eull, 0x53d3224f306b2822ull, 0x07c6a99340b70dbeull},
    {{9, 200}, -63, true, false, 0x01b7671b6559476bull, 0x615a7ac107c6750aull, 0x80a0ab2b4ee61001ull},
};

TEST(TurnedPixels, RotationsCropsAndLayersKeepTheirBytes)
{
    std::uint32_t seed = 1;
    for (const Case& c : kCases) {
        const Picture p = Noisy(c.size, seed++, c.alpha);
        const Picture rotated = Rotated(p, c.degrees, c.antialias, Color::FromRgb(200, 30, 90));
        Picture cropped = p;
        RotateAndCrop(cropped, c.degrees, c.antialias);
        const Rect shown{-7, 5, -7 + 2 * c.size.width + 3, 5 + c.size.height + 11};
        Rect part = TurnedBox(shown, c.degrees);
        part.left += 3;
        part.bottom -= 2;
        Picture turned;
        TurnInto(p, shown, c.degrees, part, c.antialias ? TurnFilter::Smooth : TurnFilter::Nearest, turned);
        EXPECT_EQ(Digest(rotated), c.rotated) << c.size.width << "x" << c.size.height << " " << c.degrees;
        EXPECT_EQ(Digest(cropped), c.cropped) << c.size.width << "x" << c.size.height << " " << c.degrees;
        EXPECT_EQ(Digest(turned), c.turned) << c.size.width << "x" << c.size.height << " " << c.degrees;
    }
}

} // namespace
} // namespace ix::gfx
