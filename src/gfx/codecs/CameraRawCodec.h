// CameraRawCodec: camera raw files (".crw", ".cr2", ".nef", ".dng" and the other formats
// LibRaw knows) through LibRaw; read only.
//
// The first image of the file, demosaiced with the camera's white balance into 8-bit
// sRGB, brightened as dcraw does by default. Recognising a raw file: most are TIFF files,
// which the TIFF codec would otherwise take (and give their thumbnail or their raw mosaic
// as the picture), so Matches looks for what marks a raw one (a DNG version tag, the CR2
// marker, or a camera maker's name on a first directory that is a reduced image); the
// others have signatures of their own (CRW, RAF, ORF, RW2, MRW, X3F).
//
// The raw size LibRaw reads from the header is checked against our limits before it
// unpacks anything, and LibRaw's own allocation ceiling is lowered to match.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class CameraRawCodec final : public Codec {
public:
    Format Kind() const override { return Format::CameraRaw; }
    std::string_view Name() const override { return "Camera raw"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
