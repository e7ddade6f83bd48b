// The Photoshop writer: files that Pillow (an independent reader) opens with the same
// pixels, that our reader gives back as the picture and as one layer, and the refusals.
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/psd/PsdCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace ix::gfx::codecs {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Photoshop's composite colour of a pixel: the colour mixed with white by its alpha.
int Matted(int colour, int alpha) { return (colour * alpha + 255 * (255 - alpha) + 127) / 255; }

// Each process writes into its own directory, named by its process id, which TearDown removes with
// everything in it.
class PsdWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("ixpsd_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Encodes with EncodePsd and writes the file for Pillow to read; the path is returned.
    fs::path Write(const Picture& picture, const char* leaf)
    {
        const fs::path path = dir_ / leaf;
        WriteWholeFile(path.string(), EncodePsd(picture));
        return path;
    }
    fs::path dir_;
};

TEST_F(PsdWriter, PillowReadsTheOpaqueCompositeExactly)
{
    const Picture original = ColourPicture();
    const auto pillow = DecodeWithPillow(Write(original, "opaque.psd"));
    ASSERT_TRUE(pillow.has_value()) << "Pillow could not read the file";
    ASSERT_EQ(pillow->Dimensions(), original.Dimensions());
    // An opaque picture needs no matting, so every channel must match exactly, and Pillow must see
    // full alpha everywhere.
    EXPECT_EQ(MaxChannelDifference(*pillow, original), 0);
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) ASSERT_EQ(pillow->Alpha({x, y}), 255);
}

TEST_F(PsdWriter, PillowReadsAlphaAndTheWhiteMattedComposite)
{
    const Picture original = AlphaPicture();
    const auto pillow = DecodeWithPillow(Write(original, "alpha.psd"));
    ASSERT_TRUE(pillow.has_value()) << "Pillow could not read the file";
    ASSERT_EQ(pillow->Dimensions(), original.Dimensions());
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) {
            const int a = original.Alpha({x, y});
            // Alpha is stored unmixed, so Pillow must read it exactly.
            ASSERT_EQ(pillow->Alpha({x, y}), a) << x << "," << y;
            const Color want = original.Pixel({x, y}), got = pillow->Pixel({x, y});
            // Pillow gives the stored composite, so our writer must round the matting exactly as
            // Matted does.
            ASSERT_EQ(got.R(), Matted(want.R(), a)) << x << "," << y;
            ASSERT_EQ(got.G(), Matted(want.G(), a)) << x << "," << y;
            ASSERT_EQ(got.B(), Matted(want.B(), a)) << x << "," << y;
        }
}

TEST_F(PsdWriter, OurReaderGivesThePictureAndOneLayerBack)
{
    const Picture original = AlphaPicture();
    const Bytes file = EncodePsd(original);
    const auto composite = DecodePicture(file);
    ASSERT_TRUE(composite.has_value());
    ASSERT_TRUE(composite->HasAlpha());
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) {
            const int a = original.Alpha({x, y});
            // Alpha comes back exactly; only the colours carry matting error.
            ASSERT_EQ(composite->Alpha({x, y}), a);
            if (a == 0) continue;
            // Matting rounds to whole values; removing it loses up to half a step per 1/alpha.
            const int tolerance = 255 / (2 * a) + 1;
            const Color want = original.Pixel({x, y}), got = composite->Pixel({x, y});
            ASSERT_LE(std::abs(got.R() - want.R()), tolerance) << x << "," << y << " alpha " << a;
            ASSERT_LE(std::abs(got.G() - want.G()), tolerance) << x << "," << y << " alpha " << a;
            ASSERT_LE(std::abs(got.B() - want.B()), tolerance) << x << "," << y << " alpha " << a;
        }
    // The writer stores the picture as one layer as well as the composite.
    const std::vector<Layer> layers = DecodePsdLayers(file, DecodeLimits{});
    ASSERT_EQ(layers.size(), 1u);
    // The layer holds the picture itself, so it matches exactly, unlike the composite.
    EXPECT_TRUE(SamePixels(layers[0].picture, original)) << "the layer keeps the colours unmatted";
    EXPECT_EQ(layers[0].posX, 0);
    EXPECT_TRUE(layers[0].visible);
}

TEST_F(PsdWriter, BlackAndWhitePicturesAreWrittenAsColour)
{
    const Picture original = BlackWhitePicture();
    const auto back = DecodePicture(EncodePsd(original));
    ASSERT_TRUE(back.has_value());
    // A 1-bit picture comes back as 24-bit colour with no pixel changed.
    EXPECT_EQ(back->Format(), PixelFormat::Bgr24);
    EXPECT_EQ(MaxChannelDifference(*back, original), 0);
}

TEST_F(PsdWriter, EmptyAndOversizedPicturesAreRefused)
{
    EXPECT_THROW(EncodePsd(Picture()), GfxError);
    // 30000 is the widest picture accepted; one more pixel is refused.
    EXPECT_THROW(EncodePsd(Picture(Size{30001, 1})), GfxError);
    EXPECT_NO_THROW(EncodePsd(Picture(Size{30000, 1})));
}

} // namespace
} // namespace ix::gfx::codecs
