// JpegXrHeader: what a JPEG XR file declares about its picture, read by our own code
// before jxrlib sees the file.
//
// A JPEG XR file is a small TIFF-like container ("II", 0xBC, version) whose first
// directory names the picture's size and where its code stream lies; the code stream
// ("WMPHOTO") repeats the size, which is the one jxrlib decodes at. jxrlib trusts both. Reading them here lets the
// reader size its output exactly and refuse a picture beyond the decode limits before any decoder allocates for it.
#pragma once

#include "gfx/codecs/Codec.h"

#include <cstdint>

namespace ix::gfx::codecs {

struct JpegXrHeader {
    std::uint32_t width = 0; // the picture as shown
    std::uint32_t height = 0;
    std::uint32_t codedWidth = 0; // the code stream's own size
    std::uint32_t codedHeight = 0;
    bool alphaPlane = false; // the code stream says an alpha plane follows
    std::uint64_t imageOffset = 0;
    std::uint64_t imageBytes = 0;
};

// The file's declaration; throws GfxError("JPEG XR: ...") when it is cut short, names
// no size or code stream, or is inconsistent, and when the picture or its coded size is
// beyond `limits`.
JpegXrHeader ReadJpegXrHeader(ByteView data, const DecodeLimits& limits);

} // namespace ix::gfx::codecs
