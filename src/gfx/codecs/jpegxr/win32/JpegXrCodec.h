// JpegXrCodec (Windows): JPEG XR read by the Windows Imaging Component and written by
// jxrlib, linked in.
//
// Windows reads JPEG XR by itself, in the host's process, as it reads its other formats.
// Writing cannot rely on it: wine's WIC has no JPEG XR encoder. The files are written by
// the same jxrlib code as on Linux (JpegXrWriter).
#pragma once

#include "gfx/codecs/win32/WicCodec.h"

namespace ix::gfx::codecs {

class JpegXrCodec final : public Codec {
public:
    Format Kind() const override { return Format::JpegXr; }
    std::string_view Name() const override { return reader_.Name(); }
    std::span<const std::string_view> Extensions() const override { return reader_.Extensions(); }
    bool Matches(ByteView data) const override { return reader_.Matches(data); }
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override
    {
        return reader_.Decode(data, options);
    }
    bool CanEncode() const override { return true; }
    Bytes Encode(const Picture& picture, const EncodeOptions& options) const override;

private:
    WicCodec reader_{Format::JpegXr};
};

} // namespace ix::gfx::codecs
