/*
 * Decodes one RLE Lossless frame into little-endian samples, one plane per sample. The header's
 * segment count must equal samples times bytes per sample. Each segment's offsets are checked, the
 * segment is PackBits-unpacked into one byte plane, and that plane is spread into its byte of its
 * sample's plane.
 */
#include "gfx/codecs/dicom/DicomRle.h"

#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/PackBits.h"

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "DICOM";
constexpr std::size_t kHeaderSize = 64;
constexpr std::uint32_t kMaxSegments = 15;

} // namespace

Bytes DecodeDicomRleFrame(ByteView frame, int rows, int columns, int samplesPerPixel, int bytesPerSample)
{
    ByteReader in(frame, kName);
    const std::uint32_t segments = in.U32LE();
    const auto planes = static_cast<std::uint32_t>(samplesPerPixel * bytesPerSample);
    if (segments != planes || segments > kMaxSegments) in.Fail("RLE segments do not fit the picture");
    std::uint32_t offsets[kMaxSegments + 1] = {};
    for (std::uint32_t i = 0; i < kMaxSegments; ++i) offsets[i] = in.U32LE();
    // The frame's end follows the last used offset, so segment s always ends where s + 1 begins.
    offsets[segments] = static_cast<std::uint32_t>(frame.size());
    const std::size_t pixels =
        CheckedProduct(static_cast<std::uint64_t>(rows), static_cast<std::uint64_t>(columns), kName);
    Bytes native(CheckedProduct(pixels, planes, kName));
    std::vector<std::uint8_t> plane(pixels);
    for (std::uint32_t s = 0; s < segments; ++s) {
        // Offsets must lie past the 64-byte header and never decrease.
        if (offsets[s] < kHeaderSize || offsets[s] > offsets[s + 1] || offsets[s + 1] > frame.size())
            in.Fail("bad RLE segment offset");
        UnpackBits(frame.subspan(offsets[s], offsets[s + 1] - offsets[s]), plane, kName);
        // Segment s holds byte (s % bytes) of sample s / bytes, most significant first.
        const std::size_t sample = s / static_cast<std::uint32_t>(bytesPerSample);
        // With 2 bytes per sample, segment 0 fills byte 1 (high) of sample 0, segment 1 byte 0,
        // and segment 2 byte 1 of sample 1.
        const std::size_t byte =
            static_cast<std::size_t>(bytesPerSample) - 1 - s % static_cast<std::uint32_t>(bytesPerSample);
        // Each sample's plane is pixels × bytesPerSample long; writes step by bytesPerSample.
        std::uint8_t* out = native.data() + sample * pixels * static_cast<std::size_t>(bytesPerSample) + byte;
        for (std::size_t p = 0; p < pixels; ++p) out[p * static_cast<std::size_t>(bytesPerSample)] = plane[p];
    }
    return native;
}

} // namespace ix::gfx::codecs
