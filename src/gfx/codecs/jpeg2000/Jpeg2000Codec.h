// Jpeg2000Codec: JPEG 2000 through OpenJPEG (libopenjp2), the JP2 container (".jp2") and
// the bare code stream (".j2k", ".jpc", ".j2c").
//
// Decode gives the full-resolution image: grey, grey with alpha, RGB (also YCC, converted)
// and RGB with alpha; samples of any precision are scaled to 8 bits and subsampled
// components are spread over the picture. The declared size is checked against our
// limits before OpenJPEG decodes anything. Encode writes a lossless 8-bit RGB image, with
// a fourth component marked as alpha when the picture has transparency.
#pragma once

#include "gfx/codecs/Codec.h"
#include "gfx/codecs/SampleImage.h"

namespace ix::gfx::codecs {

class Jpeg2000Codec final : public Codec {
public:
    explicit Jpeg2000Codec(bool container) : container_(container) {}

    Format Kind() const override { return container_ ? Format::Jp2 : Format::J2k; }
    std::string_view Name() const override { return container_ ? "JPEG 2000" : "JPEG 2000 code stream"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
    bool CanEncode() const override { return true; }
    Bytes Encode(const Picture& picture, const EncodeOptions& options) const override;

private:
    bool container_;
};

// The samples of a code stream (or JP2 file) as stored, for readers that apply their own
// grey levels (DICOM): up to four components of the image's full size, 1 to 16 bits
// (signed ones as two's complement bits). Other layouts and damaged streams throw
// GfxError.
SampleImage DecodeJpeg2000Samples(ByteView data, const DecodeLimits& limits);

} // namespace ix::gfx::codecs
