// EmfCodec: enhanced metafiles (".emf"); read only.
//
// The picture is the metafile played at its own size on white (EnhMetafile.h). Where the
// platform has no GDI only the bitmap records can be drawn, so a metafile with any other
// drawing there is refused (GfxError) rather than given as a white or partial picture;
// metafiles that hold only bitmaps, with the records that do not change how a bitmap
// lands, are read on every target.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

class EmfCodec final : public Codec {
public:
    Format Kind() const override { return Format::Emf; }
    std::string_view Name() const override { return "Enhanced Metafile"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
