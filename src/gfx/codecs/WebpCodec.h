// WebpCodec: WebP through libwebp (Debian's on Linux; cross-built and linked in on
// Windows), on every target.
//
// Reads lossy and lossless files, with their alpha, and animations: the first frame, or
// every frame composed on the canvas as a viewer shows it (up to DecodeLimits::maxFrames).
// The canvas size is checked against DecodeLimits and the operation's memory ceiling
// before libwebp allocates anything; an EXIF chunk's orientation turns the picture
// upright and an ICCP chunk's profile brings its colours to sRGB (ColourProfile.h). Writes lossless WebP, colours kept
// exactly also under transparent pixels.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class WebpCodec final : public Codec {
public:
    Format Kind() const override { return Format::Webp; }
    std::string_view Name() const override { return "WebP"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
    bool CanEncode() const override { return true; }
    Bytes Encode(const Picture& picture, const EncodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
