// Photoshop documents written by another program (tests/data/psd: ImageMagick, with the
// section layouts of Photoshop's own files made by restructure.py there) decode as
// ImageMagick decodes them.
#include "CodecTestSupport.h"
#include "PillowOracle.h"
#include "PsdReference.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/psd/PsdCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

// Sixteen-bit layers, in the layer info (ImageMagick's layout) and in the "Lr16" block
// (Photoshop's), come out as ImageMagick reads each layer, at their places.
TEST(PsdInterop, SixteenBitLayersInEitherLayout)
{
    const Point places[] = {{0, 0}, {4, 3}, {1, 1}};
    for (const char* file : {"layers16.psd", "layers16-lr16.psd"}) {
        SCOPED_TRACE(file);
        const std::vector<Layer> layers = DecodePsdLayers(ReadWholeFile(PsdFile(file)), DecodeLimits{});
        ASSERT_EQ(layers.size(), 3u);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            SCOPED_TRACE(i);
            const auto reference = DecodeWithPillow(PsdFile("layers16-" + std::to_string(i + 1) + "-magick.png"));
            ASSERT_TRUE(reference.has_value());
            EXPECT_EQ(layers[i].posX, places[i].x);
            EXPECT_EQ(layers[i].posY, places[i].y);
            EXPECT_TRUE(layers[i].visible);
            Picture ours = layers[i].picture;
            ours.EnsureAlpha(255);
            // ImageMagick cuts 16-bit samples to 8 bits where we round them.
            ExpectSamePicture(ours, *reference, 1);
        }
    }
}

// The composite of the "Lr16" document keeps its transparency: the flag that says the
// composite has an alpha channel lives in that block.
TEST(PsdInterop, CompositeOfTheLr16DocumentMatchesTheOtherLayout)
{
    const PsdCodec psd;
    const Picture a = psd.Decode(ReadWholeFile(PsdFile("layers16.psd")), DecodeOptions{}).front();
    const Picture b = psd.Decode(ReadWholeFile(PsdFile("layers16-lr16.psd")), DecodeOptions{}).front();
    EXPECT_TRUE(a.HasAlpha());
    EXPECT_TRUE(b.HasAlpha());
    EXPECT_TRUE(SamePixels(a, b));
}

// A document saved without a real composite (blank, with the version info saying so)
// gives its layers composed, as ImageMagick flattens them.
TEST(PsdInterop, DocumentWithoutRealCompositeGivesItsLayersComposed)
{
    const auto reference = DecodeWithPillow(PsdFile("flat-magick.png"));
    ASSERT_TRUE(reference.has_value());
    const Bytes file = ReadWholeFile(PsdFile("no-composite.psd"));
    ASSERT_EQ(CodecForContent(file)->Kind(), Format::Psd);
    Picture ours = PsdCodec().Decode(file, DecodeOptions{}).front();
    EXPECT_GT(MaxChannelDifference(ours, Picture(ours.Dimensions(), colors::White)), 100) << "blank composite";
    ours.EnsureAlpha(255);
    // Both blend in 8 bits, rounding a little differently.
    ExpectSamePicture(ours, *reference, 1);
}

TEST(PsdInterop, DamagedCopiesAreRefusedOrDecodeHarmlessly)
{
    for (const char* name : {"layers16.psd", "layers16-lr16.psd", "no-composite.psd"}) {
        const Bytes whole = ReadWholeFile(PsdFile(name));
        int refused = 0;
        ForEachDamagedCopy(whole, 7, 6, [&](const Bytes& damaged, std::size_t cut) {
            try {
                EXPECT_EQ(PsdCodec().Decode(damaged, DecodeOptions{}).size(), 1u) << cut;
                EXPECT_FALSE(DecodePsdLayers(damaged, DecodeLimits{}).empty()) << cut;
            } catch (const GfxError&) {
                ++refused;
            }
        });
        EXPECT_GT(refused, 0) << name;
    }
}

} // namespace
} // namespace ix::gfx::codecs
