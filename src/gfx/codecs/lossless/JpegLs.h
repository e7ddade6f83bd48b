// JpegLs: our decoder of JPEG-LS (ITU T.87), lossless and near-lossless, as DICOM's
// JPEG-LS transfer syntaxes hold it.
//
// One to four components of 2 to 16 bits, not subsampled, in any interleave mode (none,
// line, sample), with the default or preset coding parameters (LSE marker type 1) and
// restart intervals. Mapping tables and other LSE types are refused. A stream that ends
// early, codes beyond the limits of T.87 or declares a size beyond `limits` throws
// GfxError.
#pragma once

#include "gfx/codecs/Codec.h"
#include "gfx/codecs/SampleImage.h"

namespace ix::gfx::codecs {

SampleImage DecodeJpegLs(ByteView stream, const DecodeLimits& limits);

} // namespace ix::gfx::codecs
