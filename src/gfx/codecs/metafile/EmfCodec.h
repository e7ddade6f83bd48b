// EmfCodec: enhanced metafiles (".emf"); read only.
//
// The picture is the metafile played at its own size on white (EnhMetafile.h): by GDI on
// Windows, by our own player (EmfPlayer.h) elsewhere.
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
