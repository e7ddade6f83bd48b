// RawPictureCodec: our own picture format for the clipboard ("ixCanvas Picture"), which
// keeps what a device-independent bitmap loses: the resolution and the alpha plane,
// exactly.
//
// Layout, little-endian: "IXRP", width, height, horizontal and vertical resolution (four
// 32-bit values), one byte 1 when an alpha plane follows (0 otherwise), then the rows of
// blue-green-red triples top-down without padding, then the alpha rows. A 1-bit picture
// is written as 24-bit colour.
//
// Clipboard contents are foreign input: the decoder checks the header's dimensions
// against DecodeLimits and the block's exact length before it allocates anything, and
// throws GfxError for a block that is not one of ours.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

Bytes EncodeRawPicture(const Picture& picture);
Picture DecodeRawPicture(ByteView data, const DecodeLimits& limits = {});

} // namespace ix::gfx::codecs
