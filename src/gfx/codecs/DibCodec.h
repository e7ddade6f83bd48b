// DibCodec: device-independent bitmaps saved without the "BM" file header (".dib"
// files cut from the clipboard): the bitmap header, palette and pixels alone.
//
// With no signature, a file is taken for one only when its header is a Windows bitmap
// header with sound fields and the file's size is what the header, palette and pixels
// need (or, run-length coded, what the header's image size says), give or take the few
// bytes of padding some writers add. Read only; the bitmap codec writes ".dib" files
// with the file header, which every program reads.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class DibCodec final : public Codec {
public:
    Format Kind() const override { return Format::Bmp; }
    std::string_view Name() const override { return "DIB"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
