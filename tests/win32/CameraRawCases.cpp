// Camera raw in the Windows build (LibRaw linked into the plug-in), with the fixtures of
// the Linux tests: the DNG of tests/data/raw decodes as dcraw, an independent raw decoder,
// decodes it (its PNG read by WIC); raw files are told from plain TIFF files; sizes beyond
// the limits and damaged copies are refused.
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

std::string RawFixture(const char* name) { return std::string(IX_TEST_DATA) + "/raw/" + name; }

} // namespace

IX_CASE(CameraRawDngDecodesAsDcrawDoes)
{
    const auto ours = LoadPictureFile(RawFixture("tiny.dng"));
    const auto dcraw = LoadPictureFile(RawFixture("tiny-dcraw.png"));
    IX_CHECK(ours.has_value() && dcraw.has_value());
    if (!ours || !dcraw) return;
    IX_CHECK(ours->Dimensions() == dcraw->Dimensions());
    IX_CHECK(!ours->HasAlpha());
    int worst = 0;
    for (int y = 0; y < ours->Height(); ++y)
        for (int x = 0; x < ours->Width(); ++x) {
            const Color p = ours->Pixel({x, y}), q = dcraw->Pixel({x, y});
            worst = std::max({worst, std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
        }
    IX_CHECK(worst <= 2);
    // The four quadrants keep their colours: red, green, blue, grey.
    const Color red = ours->Pixel({16, 12}), green = ours->Pixel({48, 12}), blue = ours->Pixel({16, 36}),
                grey = ours->Pixel({48, 36});
    IX_CHECK(red.R() > 200 && red.G() < 120);
    IX_CHECK(green.G() > 200 && green.R() < 120);
    IX_CHECK(blue.B() > 200 && blue.R() < 120);
    IX_CHECK(std::abs(grey.R() - grey.B()) <= 3);
}

IX_CASE(CameraRawFilesAreToldFromPlainTiff)
{
    IX_CHECK(CodecForContent(ReadWholeFile(RawFixture("tiny.dng")))->Kind() == Format::CameraRaw);
    const std::string plain = std::string(IX_TEST_DATA) + "/interop/orientation6.tif";
    IX_CHECK(CodecForContent(ReadWholeFile(plain))->Kind() == Format::Tiff);
    const std::string crw = std::string("II\x1a\0\0\0HEAPCCDR", 14);
    IX_CHECK(CodecForContent(Bytes(crw.begin(), crw.end()))->Kind() == Format::CameraRaw);
    IX_CHECK(CodecForFileName("a.dng") == nullptr); // read only
}

IX_CASE(CameraRawBeyondTheLimitsOrDamagedIsRefused)
{
    const Bytes file = ReadWholeFile(RawFixture("tiny.dng"));
    DecodeOptions small;
    small.limits.maxSide = 40;
    bool refused = false;
    try {
        DecodePicture(file, small);
    } catch (const GfxError&) {
        refused = true;
    }
    IX_CHECK(refused);
    const auto damaged = ixtest::DecodeDamagedCopies(file, 41);
    IX_CHECK(damaged.Harmless() && damaged.refused > 0);
}
