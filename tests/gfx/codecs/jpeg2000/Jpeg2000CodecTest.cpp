// What the JPEG 2000 decoder says when it refuses a file: the cause, in one line.
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

#ifdef IX_HAVE_OPENJPEG

std::string InteropFile(const char* name) { return std::string(IX_TEST_DATA) + "/interop/" + name; }

// The refusal's text, or "" when the data decodes.
std::string RefusalOf(const Bytes& data)
{
    const Codec* codec = CodecForContent(data);
    if (codec == nullptr) return "not recognised";
    try {
        codec->Decode(data, DecodeOptions{});
    } catch (const GfxError& e) {
        return e.what();
    }
    return "";
}

// OpenJPEG's issue726.j2k: a bare code stream (no colour space named) of YCC samples,
// both chroma components subsampled across, the image's origin at x = 123, so the chroma
// samples start half a pair off the image's first column. It comes out as OpenJPEG's
// own decoder shows it, in colour and unshifted, within the rounding of the colour
// transform; except the first column, which lies before the first chroma sample: it
// takes that sample, where OpenJPEG puts zero chroma (a saturated green).
TEST(Jpeg2000Colours, SubsampledYccOffTheOriginAsOpenJpegShowsIt)
{
    const auto reference = DecodeWithPillow(InteropFile("ycc-subsampled-offset-opj.png"));
    ASSERT_TRUE(reference.has_value());
    const Bytes file = ReadWholeFile(InteropFile("ycc-subsampled-offset.j2k"));
    const Picture ours = CodecForContent(file)->Decode(file, DecodeOptions{}).front();
    ASSERT_EQ(ours.Dimensions(), reference->Dimensions());
    int worst = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 1; x < ours.Width(); ++x) {
            const Color p = ours.Pixel({x, y}), q = reference->Pixel({x, y});
            worst = std::max({worst, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
        }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(reference->Pixel({0, 0}), Color::FromRgb(0, 242, 0));
    EXPECT_NE(ours.Pixel({0, 0}), reference->Pixel({0, 0}));
}

// OpenJPEG's conformance file of 257 components: refused for our limit of 16, said so,
// not as a malformed count.
TEST(Jpeg2000Refusals, TooManyComponentsAreNamedAsSuch)
{
    const std::string text = RefusalOf(ReadWholeFile(InteropFile("components257.j2k")));
    EXPECT_NE(text.find("257 components"), std::string::npos) << text;
    EXPECT_EQ(text.find("bad component count"), std::string::npos) << text;
}

// Damaged copies of real files that OpenJPEG refuses give its first error, without the
// line break its messages end in.
TEST(Jpeg2000Refusals, OpenJpegErrorsComeWithoutTheirLineBreak)
{
    int refused = 0;
    for (const char* name : {"rgb.jp2", "rgba.j2k", "ycc-subsampled-offset.j2k"}) {
        ixtest::ForEachDamagedCopyAt(
            ReadWholeFile(InteropFile(name)), 5, 4, [&](const Bytes& damaged, std::size_t cut) {
                const std::string text = RefusalOf(damaged);
                if (text.empty()) return;
                EXPECT_TRUE(text.find('\n') == std::string::npos && text.find('\r') == std::string::npos)
                    << name << " cut at " << cut << ": " << text;
                if (text != "not recognised") ++refused;
            });
    }
    EXPECT_GT(refused, 0);
}

#endif

} // namespace
} // namespace ix::gfx::codecs
