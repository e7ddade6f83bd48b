// DicomRle: the frames of DICOM's RLE Lossless transfer syntax.
//
// A frame is a 64-byte header (the number of segments, 1 to 15, and each segment's
// offset) and the segments, each one byte plane of the picture coded with PackBits:
// for every sample (red, green, blue, or the one grey sample) its most significant
// bytes first. Decoding gives the frame as uncompressed samples would store it, little
// endian, one plane per sample (planar configuration 1).
#pragma once

#include "gfx/codecs/dicom/DicomDataSet.h"

namespace ix::gfx::codecs {

// Throws GfxError when the header or a segment does not fit the picture.
Bytes DecodeDicomRleFrame(ByteView frame, int rows, int columns, int samplesPerPixel, int bytesPerSample);

} // namespace ix::gfx::codecs
