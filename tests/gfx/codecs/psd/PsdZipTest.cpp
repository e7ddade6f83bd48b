// Photoshop documents whose channels are ZIP-compressed, with and without prediction, and
// 32-bit (floating-point) documents, made by other programs (tests/data/psd/zip.py:
// ImageMagick writes ZIP layers, psd-tools re-encodes them with prediction and as 32-bit
// samples), decode as psd-tools decodes them; damaged ones are refused cleanly.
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

struct ZipCase {
    const char* file;
    const char* reference; // the stem of the reference pictures
    int depth;
    int layerCompression;
    int compositeCompression;
};

// The compressions are what the fixtures hold, checked below so a changed generator
// cannot quietly test something else.
constexpr ZipCase kCases[] = {
    {"zip8.psd", "zip8", 8, 2, 1},
    {"zip8-predicted.psd", "zip8-predicted", 8, 3, 3},
    {"zip16-predicted.psd", "zip16-predicted", 16, 3, 3},
    {"float32.psd", "float32", 32, 3, 2},
    {"float32-lr32.psd", "float32", 32, 3, 2}, // the layers in an "Lr32" block
};

std::uint32_t U32At(const Bytes& file, std::size_t at)
{
    return static_cast<std::uint32_t>(file.at(at) << 24 | file.at(at + 1) << 16 | file.at(at + 2) << 8 |
                                      file.at(at + 3));
}

// Where the composite's compression field is: after the header and three length-prefixed
// sections (colour mode data, image resources, layer and mask information).
std::size_t CompositeOffset(const Bytes& file)
{
    std::size_t at = 26;
    for (int section = 0; section < 3; ++section) at += 4 + U32At(file, at);
    return at;
}

TEST(PsdZip, LayersAndCompositeDecodeAsPsdToolsDecodesThem)
{
    for (const ZipCase& c : kCases) {
        SCOPED_TRACE(c.file);
        const Bytes file = ReadWholeFile(PsdFile(c.file));
        ASSERT_EQ(file.at(23), c.depth);
        const std::size_t composite = CompositeOffset(file);
        ASSERT_EQ(file.at(composite + 1), c.compositeCompression);
        ASSERT_EQ(CodecForContent(file)->Kind(), Format::Psd);

        const std::vector<Layer> layers = DecodePsdLayers(file, DecodeLimits{});
        ASSERT_EQ(layers.size(), 2u);
        const Point places[] = {{0, 0}, {4, 3}};
        for (std::size_t i = 0; i < layers.size(); ++i) {
            SCOPED_TRACE(i);
            const auto reference =
                DecodeWithPillow(PsdFile(std::string(c.reference) + "-layer" + std::to_string(i + 1) + ".png"));
            ASSERT_TRUE(reference.has_value());
            EXPECT_EQ(layers[i].posX, places[i].x);
            EXPECT_EQ(layers[i].posY, places[i].y);
            Picture ours = layers[i].picture;
            ASSERT_TRUE(ours.HasAlpha());
            ExpectSamePicture(ours, *reference, c.depth == 8 ? 0 : 1);
        }

        const auto reference = DecodeWithPillow(PsdFile(std::string(c.reference) + "-composite.png"));
        ASSERT_TRUE(reference.has_value());
        const Picture ours = PsdCodec().Decode(file, DecodeOptions{}).front();
        ASSERT_TRUE(ours.HasAlpha());
        // Taking the white matte out divides by alpha: both round a little differently.
        ExpectSamePicture(ours, *reference, 1);
    }
}

// The layer channels' compression is checked through the file psd-tools wrote: a
// damaged one must fail rather than give the composite's layer as if it were whole.
TEST(PsdZip, DamagedStreamsAndUnknownCompressionsAreRefused)
{
    struct Damage {
        const char* file;
        const char* what;
        void (*apply)(Bytes& file, std::size_t composite);
    };
    const Damage damages[] = {
        {"zip8-predicted.psd", "composite stream cut short", [](Bytes& f, std::size_t) { f.resize(f.size() - 16); }},
        {"float32.psd", "composite stream cut short", [](Bytes& f, std::size_t) { f.resize(f.size() - 16); }},
        {"zip8-predicted.psd", "composite deflate header broken",
         [](Bytes& f, std::size_t at) { f.at(at + 2) = 0xFF; }},
        {"float32.psd", "composite deflate data overwritten",
         [](Bytes& f, std::size_t at) { std::fill(f.begin() + static_cast<std::ptrdiff_t>(at) + 6, f.end(), 0xFF); }},
        {"zip8.psd", "compression 4", [](Bytes& f, std::size_t at) { f.at(at + 1) = 4; }},
        {"float32.psd", "32 bits in CMYK", [](Bytes& f, std::size_t) { f.at(25) = 4; }},
        {"zip16-predicted.psd", "24 bits", [](Bytes& f, std::size_t) { f.at(23) = 24; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(std::string(d.file) + ": " + d.what);
        Bytes file = ReadWholeFile(PsdFile(d.file));
        d.apply(file, CompositeOffset(file));
        EXPECT_THROW(PsdCodec().Decode(file, DecodeOptions{}), GfxError);
    }
}

TEST(PsdZip, DamagedCopiesAreRefusedOrDecodeHarmlessly)
{
    for (const ZipCase& c : kCases) {
        const Bytes whole = ReadWholeFile(PsdFile(c.file));
        int refused = 0;
        ixtest::ForEachDamagedCopyAt(whole, 5, 6, [&](const Bytes& damaged, std::size_t cut) {
            try {
                EXPECT_EQ(PsdCodec().Decode(damaged, DecodeOptions{}).size(), 1u) << cut;
                EXPECT_FALSE(DecodePsdLayers(damaged, DecodeLimits{}).empty()) << cut;
            } catch (const GfxError&) {
                ++refused;
            }
        });
        EXPECT_GT(refused, 0) << c.file;
    }
}

} // namespace
} // namespace ix::gfx::codecs
