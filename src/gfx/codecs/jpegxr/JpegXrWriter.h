// JpegXrWriter: JPEG XR files written by jxrlib, the same on both targets (Windows' own
// encoder is missing where WIC has none, as under wine).
//
// The file is lossless: 24-bit BGR, or 32-bit BGRA with the alpha as a plane of its own
// when some pixel is not opaque; the picture's resolution is kept.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

// The file's bytes; throws GfxError for an empty picture or when jxrlib fails.
Bytes EncodeJpegXr(const Picture& picture);

} // namespace ix::gfx::codecs
