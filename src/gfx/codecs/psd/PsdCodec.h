// PsdCodec: Photoshop documents, also large ones (PSB, version 2: the same structure with
// wider lengths), which are read only.
//
// Decode gives the composite image stored at the end of the file: bitmap (BlackWhite1),
// grey, indexed, RGB and CMYK, 8 or 16 bits, grey and RGB also 32 bits (floating point);
// raw, PackBits, ZIP or ZIP with prediction (PsdChannelData.h); alpha from the merged
// transparency channel, with the white matting Photoshop mixes into the composite's
// colours taken out again. A file saved without a real composite (its version info says
// so, the stored one is blank) gives its visible layers composed instead.
// DecodePsdLayers gives the layers (raster layers only; groups and empty layers are
// skipped) with position, visibility, opacity and the blend mode mapped to the nearest of
// our operations, also from the "Lr16" and "Lr32" blocks where Photoshop keeps the layers
// of 16- and 32-bit documents. Deep samples become 8 bits as PsdChannelData.h says.
// Encode writes an 8-bit RGB document of one layer and its composite (PsdWriter.cpp).
#pragma once

#include "gfx/Layer.h"
#include "gfx/codecs/Codec.h"

#include <optional>
#include <string_view>

namespace ix::gfx::codecs {

class PsdCodec final : public Codec {
public:
    Format Kind() const override { return Format::Psd; }
    std::string_view Name() const override { return "PSD"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
    bool CanEncode() const override { return true; }
    Bytes Encode(const Picture& picture, const EncodeOptions& options) const override;
};

// The file bytes of `picture` as a one-layer document. Throws GfxError for an empty
// picture or one larger than the format's 30000 pixels a side.
Bytes EncodePsd(const Picture& picture);

// The layers bottom first; a file without layers gives its composite as one layer.
// Throws GfxError.
std::vector<Layer> DecodePsdLayers(ByteView data, const DecodeLimits& limits);

// Our operation for a Photoshop blend-mode key ("norm", "mul ", ...); Normal for keys
// with no counterpart.
BlendOp BlendOpForPsdKey(std::string_view key);

} // namespace ix::gfx::codecs
