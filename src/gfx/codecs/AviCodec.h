// AviCodec: Video for Windows files (".avi") of uncompressed frames, our own code on
// every target.
//
// Encode writes the picture as a one-frame video: one stream of uncompressed
// bottom-up 24-bit frames (32-bit with the alpha bytes when the picture has
// transparency), with an index, as the AVI format describes and every player reads.
// Decode gives the first frame of the first video stream (every frame, up to the frame
// limit, with allFrames) when its frames are uncompressed device-independent bitmaps (any
// depth and compression the BMP reader knows). Compressed videos are left to the platform's video codec, which the
// registry tries first (libavformat on Linux); without one they are refused.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class AviCodec final : public Codec {
public:
    Format Kind() const override { return Format::Avi; }
    std::string_view Name() const override { return "AVI"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
    bool CanEncode() const override { return true; }
    Bytes Encode(const Picture& picture, const EncodeOptions& options) const override;
};

// Whether the data starts like a RIFF AVI file.
bool IsAviFile(ByteView data);

} // namespace ix::gfx::codecs
