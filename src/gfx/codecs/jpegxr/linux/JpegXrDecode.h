// JpegXrDecode: jxrlib's decoder, run where a crash of it costs nothing (the child of
// IsolatedDecode).
//
// It sends a byte that says whether the picture has an alpha plane (1) or not (0), then
// the picture's rows: 8-bit BGRA with alpha, 8-bit BGR without, width · 4 or width · 3
// bytes each. jxrlib decodes into rows of 4 bytes a pixel of the child's own memory
// (JpegXrRowBytes apart, with padding rows up to its 16-line macroblock rows), so that
// it decodes the common formats straight into them. jxrlib's pixel format converter brings
// every format it can reach in one step (8-bit colour with or without alpha, grey, black and white, 16-bit, fixed point
// and float formats) to BGR, RGB or grey; CMYK and other formats it cannot reach are refused.
#pragma once

#include "gfx/codecs/Codec.h"
#include "gfx/codecs/jpegxr/JpegXrHeader.h"
#include "gfx/codecs/linux/IsolatedDecode.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ix::gfx::codecs {

// The distance of the decoded rows in the child.
std::size_t JpegXrRowBytes(const JpegXrHeader& header);
// The bytes the decoded rows of `header` take in the child.
std::size_t JpegXrOutputBytes(const JpegXrHeader& header);
// What the child's decode may allocate besides the output.
std::uint64_t JpegXrWorkBytes(const JpegXrHeader& header);
// How long the child's decode may take: the timeout is there for a decoder that loops,
// so it grows with the picture and never ends a slow decode of a large one (jxrlib
// decodes about 5 megapixels a second on a busy machine; this allows 2, after 10 s).
std::chrono::milliseconds JpegXrTimeAllowed(const JpegXrHeader& header);

// Decodes `data` and sends the result to `out` as above; false when jxrlib refuses the
// file or decodes a picture of another size than `header` declares. Allocates without
// freeing: it runs in a child process that exits right after.
bool SendJpegXr(ByteView data, const JpegXrHeader& header, IsolatedDecode::Sender& out);

} // namespace ix::gfx::codecs
