// TiffCodec's writer: files of every kind of picture read back exactly, whether LZW
// shrinks the samples or grows them past the room reserved for them, and a small file
// keeps no more memory than its own size.
#include "gfx/codecs/Codecs.h"

#include "CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ix::gfx::codecs {
namespace {

using testing::ColourPicture;

// Bytes that LZW cannot shrink: the file comes out larger than the samples.
Picture NoisePicture(int width, int height, bool alpha)
{
    Picture p(Size{width, height});
    if (alpha) p.EnsureAlpha(255);
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    };
    for (int y = 0; y < height; ++y) {
        Bgr* row = p.BgrRow(y);
        for (int x = 0; x < width; ++x) row[x] = Bgr{next(), next(), next()};
        if (alpha)
            for (int x = 0; x < width; ++x) p.AlphaRow(y)[x] = next();
    }
    return p;
}

Picture WithAlpha(Picture p)
{
    p.EnsureAlpha(255);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) p.AlphaRow(y)[x] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
    return p;
}

Picture BlackWhite(int width, int height)
{
    Picture p(Size{width, height}, colors::White, PixelFormat::BlackWhite1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x * x + y) % 3 == 0) p.SetPixel({x, y}, colors::Black);
    return p;
}

TEST(TiffWriter, EveryKindOfPictureReadsBackExactly)
{
    struct Case {
        const char* what;
        Picture picture;
    };
    const Case cases[] = {
        {"colour", ColourPicture()},
        {"one pixel", ColourPicture(1, 1)},
        {"colour with alpha", WithAlpha(ColourPicture(31, 9))},
        {"black and white", BlackWhite(37, 21)},
        {"noise, larger than its samples", NoisePicture(700, 300, false)},
        {"noise with alpha", NoisePicture(300, 200, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = EncodePicture("a.tif", c.picture);
        ASSERT_TRUE(bytes);
        const auto back = DecodePicture(*bytes);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->Width(), c.picture.Width());
        ASSERT_EQ(back->Height(), c.picture.Height());
        ASSERT_EQ(back->HasAlpha(), c.picture.HasAlpha());
        for (int y = 0; y < c.picture.Height(); ++y)
            for (int x = 0; x < c.picture.Width(); ++x) {
                ASSERT_EQ(back->Pixel({x, y}).Value(), c.picture.Pixel({x, y}).Value()) << x << "," << y;
                if (c.picture.HasAlpha()) {
                    ASSERT_EQ(back->AlphaRow(y)[x], c.picture.AlphaRow(y)[x]) << x << "," << y;
                }
            }
    }
}

TEST(TiffWriter, ASmallFileHoldsNoMoreMemoryThanItsSize)
{
    // 12 MB of samples that LZW shrinks to a few kilobytes: the room reserved for the
    // samples must not stay with the file (the host has 2 GB of address space).
    const Picture flat(Size{2000, 2000}, colors::White);
    const auto bytes = EncodePicture("a.tif", flat);
    ASSERT_TRUE(bytes);
    EXPECT_LT(bytes->size(), std::size_t{1} << 20);
    EXPECT_LE(bytes->capacity(), bytes->size() + bytes->size() / 2);
}

} // namespace
} // namespace ix::gfx::codecs
