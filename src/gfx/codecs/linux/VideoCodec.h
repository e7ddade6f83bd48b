// VideoCodec: the first frame of a video (AVI, MPEG program and elementary streams, MPEG
// transport streams, Windows Media / ASF) through FFmpeg's libavformat, libavcodec and
// libswscale. Reads only: AviCodec writes our one-frame videos.
//
// The file is read from memory; the stream's declared size is checked against our limits
// before a decoder is opened, at most a bounded number of packets is read looking for
// the first picture, and everything runs on the calling thread.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class VideoCodec final : public Codec {
public:
    VideoCodec();

    Format Kind() const override { return Format::Video; }
    std::string_view Name() const override { return "Video"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
