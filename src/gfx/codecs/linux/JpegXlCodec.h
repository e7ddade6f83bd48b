// JpegXlCodec: JPEG XL through Debian's libjxl.
//
// Reads the first frame of a bare code stream or of the container, with its alpha and
// its orientation (libjxl turns the picture upright), samples of any depth brought to 8,
// colours other than sRGB converted by their profile (ColourProfile.h).
// The sizes of the basic information are checked against DecodeLimits and the memory
// ceiling before an output buffer is given, and every allocation of the decoder goes
// through a counting allocator held to the memory ceiling. Not written.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class JpegXlCodec final : public Codec {
public:
    Format Kind() const override { return Format::JpegXl; }
    std::string_view Name() const override { return "JPEG XL"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
