// Photoshop documents written by another program (tests/data/psd: ImageMagick, with the
// section layouts of Photoshop's own files made by restructure.py there) decode as
// ImageMagick decodes them.
#include "PsdReference.h"
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"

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

// A 16-bit document whose composite's transparency is flagged only by an "Mt16" block
// (its layers in "Lr16", the layer info empty), written by Affinity Photo: transparent
// where KDE's reader shows it transparent, not white.
TEST(PsdInterop, MergedTransparencyOfADeepDocumentIsRead)
{
    const auto reference = DecodeWithPillow(PsdFile("merged-alpha16-affinity-kde.png"));
    ASSERT_TRUE(reference.has_value());
    const Picture ours =
        PsdCodec().Decode(ReadWholeFile(PsdFile("merged-alpha16-affinity.psd")), DecodeOptions{}).front();
    ASSERT_TRUE(ours.HasAlpha());
    ExpectSameUnmatted(ours, *reference, 2, false);
}

// Large documents (PSB: eight-byte section, layer info and channel lengths, four-byte
// PackBits row counts) as ImageMagick writes them, 8 and 16 bits: the composite and each
// layer as ImageMagick reads them.
TEST(PsdInterop, LargeDocumentsReadAsTheirWriterReadsThem)
{
    const Point places[] = {{0, 0}, {4, 3}};
    for (const char* name : {"psb-layers8", "psb-layers16"}) {
        SCOPED_TRACE(name);
        const Bytes file = ReadWholeFile(PsdFile(std::string(name) + ".psb"));
        const Codec* codec = CodecForContent(file);
        ASSERT_NE(codec, nullptr);
        ASSERT_EQ(codec->Kind(), Format::Psd);
        const auto reference = [&](int i) {
            auto picture = DecodeWithPillow(PsdFile(std::string(name) + "-" + std::to_string(i) + "-magick.png"));
            EXPECT_TRUE(picture.has_value());
            return picture.value_or(Picture{});
        };
        // ImageMagick stores its composite without Photoshop's white matte (and reads it
        // so), which we take out: the colours agree where nothing was mixed in.
        Picture composite = PsdCodec().Decode(file, DecodeOptions{}).front();
        composite.EnsureAlpha(255);
        ExpectSameUnmatted(composite, reference(0), 1, true);
        const std::vector<Layer> layers = DecodePsdLayers(file, DecodeLimits{});
        ASSERT_EQ(layers.size(), 2u);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(layers[i].posX, places[i].x);
            EXPECT_EQ(layers[i].posY, places[i].y);
            Picture ours = layers[i].picture;
            ours.EnsureAlpha(255);
            ExpectSamePicture(ours, reference(static_cast<int>(i) + 1), 1);
        }
    }
}

TEST(PsdInterop, DamagedCopiesAreRefusedOrDecodeHarmlessly)
{
    for (const char* name :
         {"layers16.psd", "layers16-lr16.psd", "no-composite.psd", "psb-layers16.psb", "merged-alpha16-affinity.psd"}) {
        const Bytes whole = ReadWholeFile(PsdFile(name));
        int refused = 0;
        ixtest::ForEachDamagedCopyAt(whole, 7, 6, [&](const Bytes& damaged, std::size_t cut) {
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
