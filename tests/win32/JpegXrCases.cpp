// JPEG XR on Windows: written by jxrlib inside the plug-in's image layer, whether or not
// WIC has an encoder (wine's has none). With IX_JXR_OUT set, the files and the pictures
// they were made from (as "W H\n" and RGBA rows) are left in that folder, where
// jxr_read_back.py has jxrlib's own decoder read them on the machine that runs wine.
#include "gfx/codecs/CodecTestSupport.h"
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

Bytes Rgba(const Picture& picture)
{
    const std::string head = std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n";
    Bytes out(head.begin(), head.end());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Color c = picture.Pixel({x, y});
            out.insert(out.end(), {c.R(), c.G(), c.B(), picture.Alpha({x, y})});
        }
    return out;
}

} // namespace

IX_CASE(JpegXrIsWrittenByJxrlib)
{
    const char* out = std::getenv("IX_JXR_OUT");
    struct Case {
        const char* name;
        Picture picture;
    };
    const Case cases[] = {{"colour", testing::ColourPicture()}, {"alpha", testing::AlphaPicture()}};
    for (const Case& c : cases) {
        const auto file = EncodePicture("picture.wdp", c.picture);
        IX_CHECK(file.has_value());
        if (!file) continue;
        IX_CHECK(CodecForContent(*file) && CodecForContent(*file)->Kind() == Format::JpegXr);
        if (out) {
            WriteWholeFile(std::string(out) + "/" + c.name + ".wdp", *file);
            WriteWholeFile(std::string(out) + "/" + c.name + ".rgba", Rgba(c.picture));
        }
        // WIC reads it back where it has a JPEG XR decoder (Windows; not every wine).
        try {
            const auto back = DecodePictures(*file);
            IX_CHECK(back.has_value());
            if (!back) continue;
            IX_CHECK(back->front().Dimensions() == c.picture.Dimensions());
            IX_CHECK_EQ(testing::MaxChannelDifference(back->front(), c.picture), 0);
        } catch (const GfxError& e) {
            std::printf("%s: WIC does not read JPEG XR here (%s)\n", c.name, e.what());
        }
    }
}

// Reading stays with WIC, in the host's process: damaged copies of files made by jxrlib's
// own encoder are refused or read, never a crash.
IX_CASE(DamagedJpegXrFilesAreRefusedByWic)
{
    for (const char* name : {"colour-lossless.jxr", "colour-tiled-spatial.jxr", "alpha-planar.jxr"}) {
        const Bytes whole = ReadWholeFile(std::string(IX_TEST_DATA) + "/jxr/" + name);
        const auto damaged = ixtest::DecodeDamagedCopies(whole, 24);
        IX_CHECK(damaged.Harmless() && damaged.refused > 0);
    }
}
