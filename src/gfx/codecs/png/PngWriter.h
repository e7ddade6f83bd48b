// PngWriter: PNG files written by our own code on both targets, for speed.
//
// The rows are filtered as libpng filters them by default (PngFilter: every filter tried
// on 24- and 32-bit rows, none on 1-bit ones) and compressed by libdeflate, several times
// faster than zlib at the same level and no larger. libdeflate compresses a whole buffer
// in one call, so the picture goes in strips of about `stripBytes` filtered bytes, each
// strip a piece of the one deflate stream (joined as zlib's sync flush joins pieces):
// memory stays near one strip and the file rather than twice the picture.
//
// Written: 1-bit grey for BlackWhite1, 8-bit RGB, or RGBA when the alpha plane has a
// pixel below 255; the resolution as pHYs; one IDAT chunk.
#pragma once

#include "gfx/codecs/Codec.h"

#include <cstddef>

namespace ix::gfx::codecs {

// `level` is the zlib compression level 0..9 (clamped): 0 stores, 9 compresses most.
// libdeflate's level of the same number is taken: on photographs and on drawings alike its
// files are then smaller than zlib's at that level (a lower one is not, on drawings).
// Throws GfxError for an empty picture or when memory runs out.
Bytes WritePng(const Picture& picture, int level, std::size_t stripBytes = std::size_t{2} << 20);

} // namespace ix::gfx::codecs
