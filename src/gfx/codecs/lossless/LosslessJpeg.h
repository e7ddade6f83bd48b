// LosslessJpeg: our decoder of lossless JPEG (ITU T.81 process 14, the SOF3 frames that
// DICOM's lossless JPEG transfer syntaxes hold).
//
// Every predictor (selection values 1 to 7), the point transform, 2 to 16 bits a sample,
// restart intervals, and the components of a frame in one interleaved scan or in a scan
// each; components must not be subsampled. Huffman tables are checked as they are
// defined; a difference that no table entry codes, a stream that ends early or a size
// beyond `limits` throws GfxError. Data after the last needed sample is ignored.
#pragma once

#include "gfx/codecs/Codec.h"
#include "gfx/codecs/SampleImage.h"

namespace ix::gfx::codecs {

SampleImage DecodeLosslessJpeg(ByteView stream, const DecodeLimits& limits);

} // namespace ix::gfx::codecs
