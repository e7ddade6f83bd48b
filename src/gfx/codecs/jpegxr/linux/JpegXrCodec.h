// JpegXrCodec: JPEG XR / HD Photo (".wdp", ".hdp", ".jxr") through jxrlib (libjxr).
//
// Encode writes lossless files (JpegXrWriter). Decode reads
// the header with our own code (JpegXrHeader) and runs jxrlib's decoder in a child
// process (IsolatedDecode): jxrlib asserts, reads invalid memory and may loop on damaged
// files, which a plug-in in the host's process must not risk. A damaged file then costs
// the child, and the load fails with GfxError.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class JpegXrCodec final : public Codec {
public:
    Format Kind() const override { return Format::JpegXr; }
    std::string_view Name() const override { return "JPEG XR"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
    bool CanEncode() const override { return true; }
    Bytes Encode(const Picture& picture, const EncodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
