// Jpeg2000Header: what a JPEG 2000 file declares in the SIZ marker of its code stream,
// read before OpenJPEG sees the file.
//
// OpenJPEG allocates for the declared tiling while it reads the main header (a record
// per tile and component: a 356-byte file declaring 43695 tiles took 248 MB) and for
// the declared components while it decodes (32-bit samples for the whole image, and for
// the tile being decoded when there are several), none of which a picture-size check after the header bounds. The
// declaration is therefore read here and refused when the work it asks for is beyond
// what one decode may take.
#pragma once

#include "gfx/codecs/Codec.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ix::gfx::codecs {

struct Jpeg2000Size {
    std::uint64_t width = 0;  // the image area, Xsiz - XOsiz
    std::uint64_t height = 0; // Ysiz - YOsiz
    std::uint64_t tileWidth = 0;
    std::uint64_t tileHeight = 0;
    std::uint64_t tiles = 0;
    std::uint32_t components = 0;
    // Each component's samples (its plane after subsampling); read only while there are
    // few enough components to decode.
    std::vector<std::uint64_t> componentSamples;
};

// The declaration of a bare code stream, or of the first code stream box of a JP2 file
// (`container`); nothing when there is none or it is cut short (OpenJPEG then refuses
// the file by itself).
std::optional<Jpeg2000Size> ReadJpeg2000Size(ByteView data, bool container);

// Throws GfxError when the declared picture is beyond `limits`, or the tiles and
// components or the decoded planes are more than one decode may hold.
void CheckJpeg2000Work(const Jpeg2000Size& size, const DecodeLimits& limits);

} // namespace ix::gfx::codecs
