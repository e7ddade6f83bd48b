// Photoshop files: the composite image, and the layers with their placement and modes.
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/psd/PsdWriter.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/PackBits.h"
#include "gfx/codecs/psd/PsdCodec.h"

#include <gtest/gtest.h>

namespace ix::gfx::codecs {
namespace {

using test::Psd;
using test::PsdLayer;

using namespace testing;

Picture LayerPicture(int w, int h, Color c, std::uint8_t alpha)
{
    Picture p(Size{w, h}, c);
    p.EnsureAlpha(alpha);
    // Pixel (0, 0) gets alpha 10 whatever `alpha` is, so every layer has a non-opaque pixel.
    p.SetAlpha({0, 0}, 10);
    return p;
}

TEST(Psd, CompositeWithMergedAlpha)
{
    const Picture composite = AlphaPicture();
    // One 2-by-2 layer; Psd stores the composite mixed with white by its alpha.
    const Bytes file =
        Psd(composite, {{Rect{0, 0, 2, 2}, "norm", 255, false, false, LayerPicture(2, 2, colors::Red, 255)}});
    EXPECT_EQ(CodecForContent(file)->Kind(), Format::Psd);
    const Picture back = *DecodePicture(file);
    ASSERT_EQ(back.Dimensions(), composite.Dimensions());
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) {
            const int a = composite.Alpha({x, y});
            ASSERT_EQ(back.Alpha({x, y}), a);
            // A fully transparent pixel is matted to plain white, so its colour cannot be
            // recovered.
            if (a == 0) continue;
            // The white matting is taken out again, to within its rounding.
            const Color want = composite.Pixel({x, y}), got = back.Pixel({x, y});
            // Taking the matting out magnifies its rounding by 255 / a: a = 255 allows 1, and a =
            // 10 allows 12 + 1 = 13.
            const int tolerance = 255 / (2 * a) + 1;
            ASSERT_LE(std::abs(got.R() - want.R()), tolerance) << x << "," << y;
            ASSERT_LE(std::abs(got.G() - want.G()), tolerance) << x << "," << y;
            ASSERT_LE(std::abs(got.B() - want.B()), tolerance) << x << "," << y;
        }
}

TEST(Psd, LayersKeepPlacementVisibilityOpacityAndMode)
{
    const Picture red = LayerPicture(4, 3, colors::Red, 255);
    const Picture blue = LayerPicture(3, 2, Color::FromRgb(0, 0, 255), 200);
    // Rects are left, top, right, bottom, as Psd writes them: {2, 1, 5, 3} is the 3-by-2 blue
    // layer at (2, 1), which is hidden and PackBits-packed.
    const Bytes file = Psd(ColourPicture(8, 6), {{Rect{0, 0, 4, 3}, "norm", 255, false, false, red},
                                                 {Rect{2, 1, 5, 3}, "mul ", 128, true, true, blue}});
    const auto layers = DecodePsdLayers(file, DecodeLimits{});
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_TRUE(SamePixels(layers[0].picture, red));
    EXPECT_EQ(layers[0].posX, 0);
    EXPECT_TRUE(layers[0].visible);
    EXPECT_EQ(layers[0].transparency, 255);
    EXPECT_EQ(layers[0].blend, BlendOp::Normal);
    EXPECT_TRUE(SamePixels(layers[1].picture, blue));
    EXPECT_EQ(layers[1].posX, 2);
    EXPECT_EQ(layers[1].posY, 1);
    EXPECT_FALSE(layers[1].visible);
    EXPECT_EQ(layers[1].transparency, 128);
    EXPECT_EQ(layers[1].blend, BlendOp::Mul);
}

TEST(Psd, FileWithoutLayersGivesItsCompositeAsOneLayer)
{
    const Picture composite = ColourPicture(5, 4);
    // With no layers the count written is 0, and the reader gives the composite as the one layer.
    const auto layers = DecodePsdLayers(Psd(composite, {}), DecodeLimits{});
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].picture.Dimensions(), composite.Dimensions());
}

TEST(Psd, BlendKeysMapToOurOperations)
{
    const struct {
        const char* key;
        BlendOp op;
    } cases[] = {{"norm", BlendOp::Normal},     {"scrn", BlendOp::Screen}, {"over", BlendOp::Overlay},
                 {"dark", BlendOp::Min},        {"lite", BlendOp::Max},    {"hue ", BlendOp::Hue},
                 {"lum ", BlendOp::Luminosity}, {"lddg", BlendOp::Add},    {"zzzz", BlendOp::Normal}};
    // Keys are four characters, padded with a space; an unknown key such as zzzz reads as Normal.
    for (const auto& c : cases) EXPECT_EQ(BlendOpForPsdKey(c.key), c.op) << c.key;
}

TEST(Psd, TruncatedLayerDataIsRefused)
{
    const Bytes file =
        Psd(ColourPicture(8, 6), {{Rect{0, 0, 4, 3}, "norm", 255, false, true, LayerPicture(4, 3, colors::Red, 255)}});
    // Cuts inside the header and layer records and data (before the global mask length,
    // the compression field and the composite planes).
    for (std::size_t n = 30; n < file.size() - 8 * 6 * 4 - 2 - 4; n += 7)
        EXPECT_THROW(DecodePsdLayers(ByteView(file.data(), n), DecodeLimits{}), GfxError) << n;
}

} // namespace
} // namespace ix::gfx::codecs
