// PngWriter: PNG files written by our own code on both targets, for speed.
//
// The rows are filtered as libpng filters them by default (PngFilter: every filter tried
// on 24- and 32-bit rows, none on 1-bit ones) and the filtered picture is compressed in
// one piece by libdeflate, several times faster than zlib at the same level and no
// larger. The whole filtered picture and its compressed form are held at once (about
// twice the pixel data at the peak), the price of compressing in one call.
//
// Written: 1-bit grey for BlackWhite1, 8-bit RGB, or RGBA when the alpha plane has a
// pixel below 255; the resolution as pHYs; one IDAT chunk.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

// `level` is the zlib compression level 0..9 (clamped): 0 stores, 9 compresses most.
// libdeflate's level of the same number is taken: on photographs and on drawings alike its
// files are then smaller than zlib's at that level (a lower one is not, on drawings).
// Throws GfxError for an empty picture or when memory runs out.
Bytes WritePng(const Picture& picture, int level);

} // namespace ix::gfx::codecs
