// The JPEG XR writer (Linux, jxrlib): files that jxrlib's own command-line decoder
// (JxrDecApp, Debian's libjxr-tools) turns into bitmaps holding our pixels exactly, read
// by Pillow.
#ifdef IX_HAVE_JXR
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace ix::gfx::codecs {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class JpegXrWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("ixjxr_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Our file decoded by JxrDecApp into `leaf` (".bmp" or ".tif"), then read by Pillow.
    std::optional<Picture> ThroughJxrlib(const Picture& picture, const char* leaf)
    {
        const fs::path wdp = dir_ / "a.wdp", out = dir_ / leaf;
        WriteWholeFile(wdp.string(), *EncodePicture(wdp.string(), picture));
        const std::string command = "JxrDecApp -i '" + wdp.string() + "' -o '" + out.string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        return DecodeWithPillow(out);
    }
    fs::path dir_;
};

TEST_F(JpegXrWriter, JxrlibsDecoderGivesTheColoursBackExactly)
{
    const Picture original = ColourPicture();
    const auto back = ThroughJxrlib(original, "a.bmp");
    ASSERT_TRUE(back.has_value()) << "JxrDecApp or Pillow could not read the file";
    ASSERT_EQ(back->Dimensions(), original.Dimensions());
    EXPECT_EQ(MaxChannelDifference(*back, original), 0);
}

TEST_F(JpegXrWriter, AlphaIsStoredAsAPlaneOfItsOwn)
{
    const Picture original = AlphaPicture();
    const auto back = ThroughJxrlib(original, "a.tif");
    ASSERT_TRUE(back.has_value()) << "JxrDecApp or Pillow could not read the file";
    ASSERT_EQ(back->Dimensions(), original.Dimensions());
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x)
            ASSERT_EQ(back->Alpha({x, y}), original.Alpha({x, y})) << x << "," << y;
}

} // namespace
} // namespace ix::gfx::codecs
#endif
