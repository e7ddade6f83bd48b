/*
 * Handles the marker structure shared by the lossless JPEG and JPEG-LS decoders. WalkSegments
 * checks the start of image, then hands each length-prefixed segment to a visitor, which says
 * where scanning resumes. ReadLosslessFrame reads the frame header and allocates the zeroed
 * samples; ComponentIndex maps a scan's component id to its position in the frame.
 */
#include "gfx/codecs/lossless/LosslessStream.h"

#include "gfx/codecs/DecodeSupport.h"

#include <algorithm>

namespace ix::gfx::codecs {

void ReadLosslessFrame(ByteReader& s, LosslessFrame& frame, const DecodeLimits& limits, const char* name)
{
    // A second frame header in the same stream is refused.
    if (!frame.ids.empty()) s.Fail("second frame");
    SampleImage& image = frame.image;
    // Header order: precision, height, width, component count.
    image.precision = s.U8();
    image.height = s.U16BE();
    image.width = s.U16BE();
    image.components = s.U8();
    if (image.precision < 2 || image.precision > 16) s.Fail("bad precision");
    if (image.components < 1 || image.components > 4) s.Fail("bad component count");
    CheckDimensions(image.width, image.height, limits, name);
    for (int i = 0; i < image.components; ++i) {
        frame.ids.push_back(s.U8());
        // 0x11 means horizontal and vertical sampling factors of 1.
        if (s.U8() != 0x11) s.Fail("subsampled components");
        // Skips the quantization table selector.
        s.Skip(1);
    }
    // Samples are interleaved per pixel: 512×512 with 3 components gives 786432 samples.
    const std::size_t pixels =
        CheckedProduct(static_cast<std::uint64_t>(image.width), static_cast<std::uint64_t>(image.height), name);
    image.samples.assign(CheckedProduct(pixels, static_cast<std::uint64_t>(image.components), name), 0);
}

int ComponentIndex(const LosslessFrame& frame, int id, const char* name)
{
    // With duplicate ids, the first match wins.
    const auto found = std::find(frame.ids.begin(), frame.ids.end(), id);
    if (found == frame.ids.end()) throw GfxError(std::string(name) + ": scan component unknown");
    return static_cast<int>(found - frame.ids.begin());
}

void WalkSegments(ByteView stream, std::uint8_t frameMarker, const char* name, const SegmentVisitor& segment)
{
    ByteReader r(stream, name);
    if (r.U16BE() != 0xFFD8) r.Fail("no start of image");
    while (!r.AtEnd()) {
        if (r.U8() != 0xFF) r.Fail("marker expected");
        std::uint8_t marker = r.U8();
        while (marker == 0xFF) marker = r.U8(); // fill bytes
        if (marker == 0xD9) return;             // end of image
        // RST markers have no length field and are skipped alone.
        if (marker >= 0xD0 && marker <= 0xD7) continue;
        // The frame types of other processes (baseline, progressive, arithmetic coding).
        const bool otherFrame =
            ((marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
             marker == 0xF7) &&
            marker != frameMarker;
        if (otherFrame) r.Fail("frame of an unsupported kind");
        const std::uint16_t length = r.U16BE();
        if (length < 2) r.Fail("bad segment length");
        // The length includes its own two bytes.
        ByteReader body(r.Bytes(length - 2u), name);
        const std::optional<std::size_t> next = segment(marker, body, r.Position());
        if (!next) return;
        r.Seek(*next);
    }
}

} // namespace ix::gfx::codecs
