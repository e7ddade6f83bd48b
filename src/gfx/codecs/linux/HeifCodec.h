// HeifCodec: HEIC and AVIF (the HEIF container with HEVC or AV1 pictures) through
// Debian's libheif, with its libde265 and dav1d/libaom decoders.
//
// Reads the primary image: its alpha, its rotation and mirroring (the container's own
// irot and imir properties, which libheif applies; HEIF files' EXIF orientation only
// repeats them and is not applied again), samples of 8 to 12 bits brought to 8, an ICC
// profile's colours brought to sRGB (ColourProfile.h). The
// container is read here, its sizes checked against DecodeLimits and the memory ceiling;
// the pictures themselves are decoded in a child process (IsolatedDecode), as the HEVC
// and AV1 decoders have a history of crashes on damaged files. Not written.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class HeifCodec final : public Codec {
public:
    // Format::Heic or Format::Avif: the brands of the file's type box decide which
    // recognises a file; both decode either.
    explicit HeifCodec(Format format = Format::Heic) : format_(format) {}

    Format Kind() const override { return format_; }
    std::string_view Name() const override { return format_ == Format::Avif ? "AVIF" : "HEIC"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;

private:
    Format format_;
};

} // namespace ix::gfx::codecs
