// The JPEG XR reader (Linux, jxrlib in a child process): files written by jxrlib's own
// encoder (JxrEncApp, tests/data/jxr/make-fixtures.sh) give the pixels jxrlib's own
// decoder (JxrDecApp) gives, as Pillow reads its output; our own files read back
// exactly; damaged files, and files that declare sizes beyond the limits or sizes that
// disagree, are refused without harm to this process.
#ifdef IX_HAVE_JXR
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"
#include "support/DamagedFiles.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/jpegxr/JpegXrHeader.h"
#include "gfx/codecs/jpegxr/linux/JpegXrDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace ix::gfx::codecs {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The fixtures' files are read in place; only decoder output from JxrDecApp goes to the per-test
// directory.
const fs::path kFixtures = fs::path(IX_TEST_DATA) / "jxr";

// `alpha` is what our decoder's HasAlpha must report for that file.
struct Fixture {
    const char* name;
    bool alpha;
};
const Fixture kFixtureFiles[] = {
    {"colour-lossless.jxr", false}, {"colour-lossy-420.jxr", false}, {"colour-tiled-spatial.jxr", false},
    {"alpha-planar.jxr", true},     {"alpha-interleaved.jxr", true}, {"grey.jxr", false},
    {"rgb48.jxr", false},
};

// Each test gets a scratch directory, created in SetUp and removed with its contents in TearDown.
class JpegXrReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test runs going at the same time from writing the same
        // reference.tif.
        dir_ = fs::temp_directory_path() / ("ixjxrread_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The file decoded by JxrDecApp into a TIFF file, read by Pillow.
    std::optional<Picture> ThroughJxrDecApp(const fs::path& file)
    {
        const fs::path out = dir_ / "reference.tif";
        // Paths are single-quoted for the shell and the tool's output is discarded. Any nonzero
        // exit status, including a missing JxrDecApp, yields nullopt.
        const std::string command = "JxrDecApp -i '" + file.string() + "' -o '" + out.string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        return DecodeWithPillow(out);
    }
    fs::path dir_;
};

TEST_F(JpegXrReader, JxrlibsFilesGiveThePixelsJxrlibsDecoderGives)
{
    for (const Fixture& f : kFixtureFiles) {
        SCOPED_TRACE(f.name);
        // The reference is made first, so a missing or failing tool is reported as such rather
        // than as a mismatch in our reader.
        const auto reference = ThroughJxrDecApp(kFixtures / f.name);
        ASSERT_TRUE(reference.has_value()) << "JxrDecApp or Pillow could not read the file";
        const auto pictures = DecodePictures(ReadWholeFile((kFixtures / f.name).string()));
        ASSERT_TRUE(pictures.has_value());
        // Each fixture holds exactly one picture, so front() is the whole result.
        ASSERT_EQ(pictures->size(), 1u);
        const Picture& ours = pictures->front();
        ASSERT_EQ(ours.Dimensions(), reference->Dimensions());
        EXPECT_EQ(ours.HasAlpha(), f.alpha);
        EXPECT_EQ(MaxChannelDifference(ours, *reference), 0);
        // Alpha is compared pixel by pixel. ASSERT stops at the first differing pixel, so a bad
        // file reports one position instead of thousands.
        for (int y = 0; y < ours.Height(); ++y)
            for (int x = 0; x < ours.Width(); ++x)
                ASSERT_EQ(ours.Alpha({x, y}), reference->Alpha({x, y})) << x << "," << y;
    }
}

TEST_F(JpegXrReader, OurOwnFilesReadBackExactly)
{
    for (const Picture& original : {ColourPicture(), AlphaPicture(), ColourPicture(1, 1), ColourPicture(130, 3)}) {
        SCOPED_TRACE(original.Width());
        // The ".wdp" name only chooses the writer. The encoded bytes go straight back to the
        // decoder without touching the disk.
        const auto back = DecodePictures(*EncodePicture("a.wdp", original));
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->front().Dimensions(), original.Dimensions());
        EXPECT_EQ(MaxChannelDifference(back->front(), original), 0);
        EXPECT_EQ(back->front().HasAlpha(), original.HasAlpha());
        // Pictures without alpha have nothing further to compare.
        if (!original.HasAlpha()) continue;
        for (int y = 0; y < original.Height(); ++y)
            for (int x = 0; x < original.Width(); ++x)
                ASSERT_EQ(back->front().Alpha({x, y}), original.Alpha({x, y})) << x << "," << y;
    }
}

TEST_F(JpegXrReader, DamagedCopiesAreRefusedOrReadHarmlessly)
{
    for (const Fixture& f : kFixtureFiles) {
        SCOPED_TRACE(f.name);
        const Bytes whole = ReadWholeFile((kFixtures / f.name).string());
        // The result lists the damaged copies that decoded to no picture. It must be empty: each
        // copy either throws or yields a picture.
        EXPECT_EQ(ixtest::DecodeDamagedCopies(whole, 24).decodedToNothing, std::vector<std::size_t>{});
        // Single bytes with bits flipped all through the file, the coded data included:
        // the damage that sends jxrlib's decoder outside its buffers.
        for (std::size_t at = 8; at < whole.size(); at += std::max<std::size_t>(1, whole.size() / 40)) {
            // Flips start at byte 8, past the header whose bytes 4 to 7 hold the directory offset.
            // The step gives about 40 flips per file: a 2000-byte file is flipped at 8, 58, 108,
            // and so on. A file under 40 bytes steps by 1.
            Bytes flipped = whole;
            flipped[at] ^= 0x5A;
            try {
                const auto pictures = DecodePictures(flipped);
                // A GfxError or nullopt is an acceptable refusal. What fails is a decode that
                // claims success yet holds no picture.
                EXPECT_TRUE(!pictures || !pictures->empty()) << at;
            } catch (const GfxError&) {
            }
        }
    }
}

// Offsets of the fields a test rewrites, found in the file the way a reader finds them.
struct Layout {
    // A field stays 0 when its tag is absent. The test asserts it is nonzero before using it.
    std::size_t widthValue = 0;  // the container's width entry's value
    std::size_t heightValue = 0; // its height entry's value
    std::size_t codeStream = 0;  // "WMPHOTO"
};

// The layout is read little-endian: a 32-bit offset of the first directory at bytes 4 to 7, a
// 16-bit entry count, then 12-byte entries of tag, type, count and value. The value sits at entry
// + 8. With the directory at 32 and three entries, the entries start at 34, 46 and 58.
Layout LayoutOf(const Bytes& file)
{
    Layout layout;
    // The top byte is widened before its shift of 24, so a byte of 0x80 or more cannot shift into
    // an int's sign bit.
    const std::size_t directory = file[4] | file[5] << 8 | file[6] << 16 | static_cast<std::size_t>(file[7]) << 24;
    const std::size_t entries = file[directory] | file[directory + 1] << 8;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        const unsigned tag = file[entry] | file[entry + 1] << 8;
        if (tag == 0xBC80) layout.widthValue = entry + 8;
        if (tag == 0xBC81) layout.heightValue = entry + 8;
        // For the code stream tag, the value itself is taken as the code stream's file offset, not
        // the offset where it is stored.
        if (tag == 0xBCC0)
            layout.codeStream = file[entry + 8] | file[entry + 9] << 8 | file[entry + 10] << 16 |
                                static_cast<std::size_t>(file[entry + 11]) << 24;
    }
    return layout;
}

void PutU32(Bytes& file, std::size_t at, std::uint32_t value)
{
    // The value is written least significant byte first: 60000, which is 0x0000EA60, becomes 60 EA
    // 00 00.
    for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(JpegXrReader, DeclaredSizesBeyondTheLimitsOrDisagreeingAreRefused)
{
    const Bytes good = ReadWholeFile((kFixtures / "colour-lossless.jxr").string());
    const Layout at = LayoutOf(good);
    ASSERT_NE(at.widthValue, 0u);
    ASSERT_NE(at.heightValue, 0u);
    ASSERT_NE(at.codeStream, 0u);
    ASSERT_EQ(std::string(good.begin() + static_cast<std::ptrdiff_t>(at.codeStream),
                          good.begin() + static_cast<std::ptrdiff_t>(at.codeStream) + 7),
              "WMPHOTO");
    // The code stream's size follows its 12 fixed bytes, as 16-bit values (short header)
    // or 32-bit ones.
    const bool shortHeader = (good[at.codeStream + 10] & 0x80) != 0;
    // The offset of the first size field, directly after the fixed bytes.
    const std::size_t coded = at.codeStream + 12;
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*damage)(Bytes&, const Layout&, std::size_t coded, bool shortHeader);
    };
    const Case cases[] = {
        {"container width of 4 billion",
         [](Bytes& f, const Layout& l, std::size_t, bool) { PutU32(f, l.widthValue, 0xFFFFFFF0); }},
        {"container 60000 x 60000",
         [](Bytes& f, const Layout& l, std::size_t, bool) {
             PutU32(f, l.widthValue, 60000);
             PutU32(f, l.heightValue, 60000);
         }},
        {"container width 0", [](Bytes& f, const Layout& l, std::size_t, bool) { PutU32(f, l.widthValue, 0); }},
        {"container smaller than the code stream",
         [](Bytes& f, const Layout& l, std::size_t, bool) { PutU32(f, l.widthValue, 5); }},
        {"code stream 65536 x 65536",
         [](Bytes& f, const Layout&, std::size_t c, bool s) {
             // Setting every byte of both size fields to 0xFF declares 65536 × 65536 pixels, one
             // more than each field's value, in either header form.
             for (std::size_t i = 0; i < (s ? 4u : 8u); ++i) f[c + i] = 0xFF;
         }},
        {"code stream larger than the container, within the limits",
         [](Bytes& f, const Layout&, std::size_t c, bool s) {
             f[c] = 0x01; // width - 1 grows by 256 (short) or 16M (long, then beyond the limits)
             (void)s;
         }},
        {"code stream offset past the end",
         [](Bytes& f, const Layout& l, std::size_t, bool) {
             (void)l;
             // The directory walk is repeated here because Layout keeps the code stream's offset,
             // not the offset of the entry holding it.
             const std::size_t directory = f[4] | f[5] << 8;
             const std::size_t entries = f[directory] | f[directory + 1] << 8;
             for (std::size_t i = 0; i < entries; ++i) {
                 const std::size_t e = directory + 2 + i * 12;
                 // The new offset lies far past the end of any fixture.
                 if ((f[e] | f[e + 1] << 8) == 0xBCC0) PutU32(f, e + 8, 0x7FFFFFFF);
             }
         }},
        {"directory of 65535 entries",
         [](Bytes& f, const Layout&, std::size_t, bool) {
             const std::size_t directory = f[4] | f[5] << 8;
             // A count of 65535 entries asks for 786420 bytes of directory, far beyond the file.
             f[directory] = f[directory + 1] = 0xFF;
         }},
        {"no code stream signature", [](Bytes& f, const Layout& l, std::size_t, bool) { f[l.codeStream] = 'X'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so the damage from one case never carries into the next.
        Bytes damaged = good;
        c.damage(damaged, at, coded, shortHeader);
        // Detection must still see JPEG XR, so the throw comes from the JPEG XR decoder rather
        // than from an unrecognised format.
        EXPECT_EQ(CodecForContent(damaged)->Kind(), Format::JpegXr);
        // A refusal must be a GfxError; a quiet nullopt fails this expectation.
        EXPECT_THROW(DecodePictures(damaged), GfxError);
    }
}

TEST_F(JpegXrReader, TheHeaderIsHeldToTheCallersLimits)
{
    const Bytes good = ReadWholeFile((kFixtures / "colour-lossy-420.jxr").string());
    // Default limits are used here; the container's size and the code stream's size agree at 96 ×
    // 64.
    const JpegXrHeader header = ReadJpegXrHeader(good, {});
    EXPECT_EQ(header.width, 96u);
    EXPECT_EQ(header.height, 64u);
    EXPECT_EQ(header.codedWidth, 96u);
    EXPECT_EQ(header.codedHeight, 64u);
    DecodeOptions small;
    // The picture has 6144 pixels. A limit one below that is refused, while a limit of exactly
    // 6144 decodes, so the limit is inclusive.
    small.limits.maxPixels = 96 * 64 - 1;
    EXPECT_THROW(DecodePictures(good, small), GfxError);
    small.limits.maxPixels = 96 * 64;
    EXPECT_TRUE(DecodePictures(good, small).has_value());
}

// The child's time grows with the coded picture, so a large file is never cut off for
// being slow; only a decoder that loops runs out of it.
TEST(JpegXrTimeAllowed, TenSecondsAndASecondForEveryTwoMegapixels)
{
    struct Case {
        std::uint32_t width, height;
        long long milliseconds;
    };
    // The allowance is 10000 ms plus one millisecond for every whole 2000 pixels. For 96 × 64 =
    // 6144 pixels that gives 3 ms. For 16384 × 8192 = 134217728 pixels it gives 67108 ms, so 77108
    // in all.
    const Case cases[] = {{1, 1, 10000}, {96, 64, 10003}, {2000, 1000, 11000}, {16384, 8192, 77108}};
    for (const Case& c : cases) {
        JpegXrHeader header;
        // The container's size and the code stream's size are set alike, so the result does not
        // depend on which of the two the function reads.
        header.width = header.codedWidth = c.width;
        header.height = header.codedHeight = c.height;
        EXPECT_EQ(JpegXrTimeAllowed(header).count(), c.milliseconds) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace ix::gfx::codecs
#endif
