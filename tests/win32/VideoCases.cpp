// Videos on Windows: the first frame through Media Foundation, with our own reader for
// uncompressed AVI files where Media Foundation cannot read them (wine has no decoders
// without GStreamer's). Files by FFmpeg (tests/data/interop/generate.sh), whose first
// frame is video-frame.png.
#include "codecs/CodecTestSupport.h"
#include "win32/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <cstdio>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

std::string Interop(const char* name) { return std::string(IX_TEST_DATA) + "/interop/" + name; }

} // namespace

IX_CASE(UncompressedAviGivesItsFirstFrameExactly)
{
    const auto reference = LoadPictureFile(Interop("video-frame.png"));
    const auto frame = LoadPictureFile(Interop("raw.avi"));
    IX_CHECK(reference.has_value() && frame.has_value());
    if (!reference || !frame) return;
    IX_CHECK(CodecForContent(ReadWholeFile(Interop("raw.avi")))->Kind() == Format::Video);
    IX_CHECK(frame->Dimensions() == reference->Dimensions());
    IX_CHECK_EQ(testing::MaxChannelDifference(*frame, *reference), 0);
}

// Compressed videos need Media Foundation's decoders: where they are present the first
// frame comes back close to the picture it was made from; where not, the load fails
// with GfxError (the action's False), never anything worse.
IX_CASE(CompressedVideosGiveTheirFirstFrameOrFailCleanly)
{
    const auto reference = LoadPictureFile(Interop("video-frame.png"));
    IX_CHECK(reference.has_value());
    if (!reference) return;
    for (const char* file : {"mjpeg.avi", "video.mpg", "video.wmv"}) {
        IX_CHECK(CodecForContent(ReadWholeFile(Interop(file)))->Kind() == Format::Video);
        try {
            const auto frame = LoadPictureFile(Interop(file));
            IX_CHECK(frame.has_value());
            if (!frame) continue;
            IX_CHECK(frame->Dimensions() == reference->Dimensions());
            IX_CHECK(testing::MaxChannelDifference(*frame, *reference) <= 24);
            std::printf("%s: decoded by Media Foundation\n", file);
        } catch (const GfxError& e) {
            std::printf("%s: not decoded here (%s)\n", file, e.what());
        }
    }
}

IX_CASE(DamagedVideosAreRefused)
{
    for (const char* file : {"raw.avi", "video.wmv"})
        IX_CHECK(ixwin::RefusedDamagedCopies(ReadWholeFile(Interop(file)), 13) > 0);
}
