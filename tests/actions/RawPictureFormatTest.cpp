// The raw clipboard format keeps pixels and the alpha plane exactly.
#include "actions/ClipboardPictures.h"
#include "gfx/codecs/RawPictureCodec.h"

#include <gtest/gtest.h>

using namespace ix;

// Round-trips a 3 × 2 picture twice. Without alpha, the decoded picture has no alpha plane. Once
// an alpha of 17 is set, that value and the untouched colours come back exactly.
TEST(RawPictureFormat, KeepsPixelsAndAlpha)
{
    gfx::Picture p({3, 2}, gfx::Color::FromRgb(1, 2, 3));
    p.SetPixel({2, 1}, gfx::colors::Red);
    const gfx::Picture opaque = gfx::codecs::DecodeRawPicture(gfx::codecs::EncodeRawPicture(p));
    EXPECT_EQ(opaque.Pixel({2, 1}), gfx::colors::Red);
    EXPECT_FALSE(opaque.HasAlpha());
    p.SetAlpha({0, 1}, 17);
    const gfx::Picture withAlpha = gfx::codecs::DecodeRawPicture(gfx::codecs::EncodeRawPicture(p));
    EXPECT_EQ(withAlpha.Alpha({0, 1}), 17);
    EXPECT_EQ(withAlpha.Pixel({0, 0}), gfx::Color::FromRgb(1, 2, 3));
}
