// JpegXrDecode: jxrlib's decoder, run where a crash of it costs nothing (the child of
// IsolatedDecode).
//
// The output holds a byte that says whether the picture has an alpha plane, then, from
// kJpegXrInfoBytes on, the picture's rows JpegXrRowBytes apart: 8-bit BGRA with alpha,
// 8-bit BGR without (rows of 4 bytes a pixel, so that jxrlib decodes the common formats
// straight into them), then padding rows up to jxrlib's 16-line macroblock rows. jxrlib's pixel format converter brings
// every format it can reach in one step (8-bit colour with or without alpha, grey, black and white, 16-bit, fixed point
// and float formats) to BGR, RGB or grey; CMYK and other formats it cannot reach are refused.
#pragma once

#include "gfx/codecs/Codec.h"
#include "gfx/codecs/jpegxr/JpegXrHeader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ix::gfx::codecs {

constexpr std::size_t kJpegXrInfoBytes = 16; // keeps the rows 16-byte aligned

// The distance of the output's rows.
std::size_t JpegXrRowBytes(const JpegXrHeader& header);
// The bytes the output of a decode of `header` takes.
std::size_t JpegXrOutputBytes(const JpegXrHeader& header);
// What the child's decode may allocate besides the output.
std::uint64_t JpegXrWorkBytes(const JpegXrHeader& header);
// How long the child's decode may take: the timeout is there for a decoder that loops,
// so it grows with the picture and never ends a slow decode of a large one (jxrlib
// decodes about 5 megapixels a second on a busy machine; this allows 2, after 10 s).
std::chrono::milliseconds JpegXrTimeAllowed(const JpegXrHeader& header);

// Decodes `data` into `output` (JpegXrOutputBytes long); false when jxrlib refuses the
// file or decodes a picture of another size than `header` declares. Allocates without
// freeing: it runs in a child process that exits right after.
bool DecodeJpegXrInto(ByteView data, const JpegXrHeader& header, std::span<std::uint8_t> output);

} // namespace ix::gfx::codecs
