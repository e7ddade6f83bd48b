// The formats Windows reads through WIC (PNG, JPEG, GIF, TIFF), given the damaged files
// the Linux decoders are tested with, and damaged copies of files WIC itself wrote: each
// is refused with GfxError or gives a picture within the limits, never a crash, hang or
// huge allocation.
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

std::string Malformed(const char* name) { return std::string(IX_TEST_DATA) + "/malformed/" + name; }

// A picture within the limits, or a GfxError; false for anything else.
bool RefusedOrSane(const Bytes& bytes, const char* what)
{
    try {
        const auto pictures = DecodePictures(bytes);
        if (!pictures) return true; // no codec took it
        if (pictures->empty()) return false;
        for (const Picture& p : *pictures)
            if (p.Width() <= 0 || p.Height() <= 0 ||
                std::uint64_t(p.Width()) * std::uint64_t(p.Height()) > DecodeLimits{}.maxPixels)
                return false;
        std::printf("%s: decoded\n", what);
        return true;
    } catch (const GfxError&) {
        return true;
    }
}

Picture Gradient()
{
    Picture p(Size{40, 30});
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) p.SetPixel({x, y}, Color::FromRgb(x * 6, y * 8, (x + y) * 3));
    return p;
}

} // namespace

IX_CASE(WicMalformedFilesAreRefusedOrSane)
{
    // Files whose declared sizes are absurd must be refused: decoding them would mean an
    // allocation past the limits.
    const char* mustRefuse[] = {"png_huge_ihdr.png", "jpeg_huge_frame.jpg", "tiff_huge.tif",
                                "png_bad_depth.png", "jpeg_no_frame.jpg",   "gif_no_image.gif"};
    for (const char* name : mustRefuse) {
        bool refused = false;
        try {
            const auto pictures = DecodePictures(ReadWholeFile(Malformed(name)));
            refused = !pictures.has_value();
        } catch (const GfxError&) {
            refused = true;
        }
        if (!refused) ixwin::ReportFailure(__FILE__, __LINE__, std::string("decoded: ") + name);
    }
    // Damage a decoder may work around (a bad CRC, a short scan): refused or sane.
    const char* mayDecode[] = {"png_bad_crc.png",         "png_truncated_idat.png",     "png_zlib_bomb_rows.png",
                               "png_huge_iTXt.png",       "png_huge_tEXt.png",          "png_huge_zTXt.png",
                               "png_huge_sPLT.png",       "png_huge_pCAL.png",          "png_huge_sCAL.png",
                               "jpeg_truncated_scan.jpg", "jpeg_bad_marker_length.jpg", "gif_bad_code_size.gif",
                               "gif_huge_screen.gif",     "gif_truncated_lzw.gif",      "tiff_bad_lzw.tif",
                               "tiff_ifd_past_end.tif",   "tiff_samples_line_bomb.tif", "tiff_strip_past_end.tif"};
    for (const char* name : mayDecode)
        if (!RefusedOrSane(ReadWholeFile(Malformed(name)), name))
            ixwin::ReportFailure(__FILE__, __LINE__, std::string("bad answer for ") + name);
}

IX_CASE(WicDamagedCopiesOfItsOwnFilesAreRefused)
{
    const Picture p = Gradient();
    for (const char* name : {"a.png", "a.jpg", "a.gif", "a.tif"}) {
        const auto bytes = EncodePicture(name, p);
        IX_CHECK(bytes.has_value());
        if (!bytes) continue;
        const auto damaged = ixtest::DecodeDamagedCopies(*bytes, 23);
        IX_CHECK(damaged.Harmless());
        std::printf("%s: %d damaged copies refused\n", name, damaged.refused);
        if (damaged.refused == 0)
            ixwin::ReportFailure(__FILE__, __LINE__, std::string("no damaged copy refused: ") + name);
    }
    // Nothing at all, and a signature with nothing after it.
    IX_CHECK(RefusedOrSane(Bytes{}, "empty"));
    IX_CHECK(RefusedOrSane(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "png signature"));
    IX_CHECK(RefusedOrSane(Bytes{0xFF, 0xD8, 0xFF}, "jpeg signature"));
    IX_CHECK(RefusedOrSane(Bytes{'G', 'I', 'F', '8', '9', 'a'}, "gif signature"));
    IX_CHECK(RefusedOrSane(Bytes{'I', 'I', 42, 0}, "tiff signature"));
}

IX_CASE(WicAnimatedGifGivesEveryFrameOnRequest)
{
    const Bytes gif = ReadWholeFile(std::string(IX_TEST_DATA) + "/interop/anim.gif");
    DecodeOptions all;
    all.allFrames = true;
    const auto frames = DecodePictures(gif, all);
    IX_CHECK(frames.has_value());
    const auto first = DecodePictures(gif);
    IX_CHECK(first.has_value());
    if (!frames || !first) return;
    IX_CHECK(frames->size() > 1);
    IX_CHECK_EQ(first->size(), std::size_t{1});
    // A frame limit below the file's count refuses rather than cutting silently or
    // allocating past it.
    DecodeOptions few = all;
    few.limits.maxFrames = 1;
    bool refusedOrOne = false;
    try {
        const auto limited = DecodePictures(gif, few);
        refusedOrOne = limited && limited->size() <= 1;
    } catch (const GfxError&) {
        refusedOrOne = true;
    }
    IX_CHECK(refusedOrOne);
}
