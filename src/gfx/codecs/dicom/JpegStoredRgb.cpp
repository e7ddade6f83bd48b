#include "gfx/codecs/dicom/JpegStoredRgb.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ix::gfx::codecs {

namespace {

constexpr std::uint8_t kApp0 = 0xE0, kApp14 = 0xEE, kStartOfScan = 0xDA;

// APP14 "Adobe": version 100, no flags, transform 0 (components stored as they are).
constexpr std::array<std::uint8_t, 16> kAdobeNoTransform{0xFF, 0xEE, 0x00, 0x0E, 'A',  'd',  'o',  'b',
                                                         'e',  0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00};

bool Tagged(ByteView payload, const char* tag)
{
    const std::size_t n = std::strlen(tag);
    return payload.size() >= n && std::memcmp(payload.data(), tag, n) == 0;
}

} // namespace

Bytes MarkedAsStoredRgb(ByteView jpeg)
{
    const Bytes unchanged(jpeg.begin(), jpeg.end());
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return unchanged;
    Bytes out{0xFF, 0xD8};
    out.insert(out.end(), kAdobeNoTransform.begin(), kAdobeNoTransform.end());
    std::size_t at = 2;
    // The segments up to the scan: each is FF, a marker and a big-endian length that
    // counts itself. Fill bytes (FF) may come before a marker.
    while (true) {
        while (at < jpeg.size() && jpeg[at] == 0xFF && at + 1 < jpeg.size() && jpeg[at + 1] == 0xFF) ++at;
        if (at + 4 > jpeg.size() || jpeg[at] != 0xFF) return unchanged;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == kStartOfScan) break;
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || length > jpeg.size() - at - 2) return unchanged;
        const ByteView payload = jpeg.subspan(at + 4, length - 2);
        const bool dropped =
            (marker == kApp0 && Tagged(payload, "JFIF")) || (marker == kApp14 && Tagged(payload, "Adobe"));
        if (!dropped)
            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                       jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        at += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    return out;
}

} // namespace ix::gfx::codecs
