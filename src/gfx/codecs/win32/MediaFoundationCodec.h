// MediaFoundationCodec: the first frame of a video (AVI, MPEG, Windows Media) through
// Windows' Media Foundation source reader, converted by it to 32-bit RGB; read only.
//
// Media Foundation is not on every Windows (the "N" editions, servers without the
// desktop experience) and the plug-in must load everywhere: its DLLs are loaded when a
// video is decoded, not imported, and where they or a decoder are missing the decode
// fails (GfxError), except for AVI files of uncompressed frames, which our own reader
// (AviCodec) then takes. The frame size Media Foundation reports is checked against our
// limits before a sample is read.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class MediaFoundationCodec final : public Codec {
public:
    Format Kind() const override { return Format::Video; }
    std::string_view Name() const override { return "Video"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
