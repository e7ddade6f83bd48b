// PsdChannelData: the samples of a Photoshop channel, whatever its compression, and the
// mapping of deep samples to our 8 bits.
//
// A plane is `rows` rows of `rowBytes` bytes. Compression 0 stores it raw, 1 as PackBits
// rows (a byte-count table first), 2 as one deflate (zlib) stream, 3 as a deflate stream
// of row-wise differences: each 8-bit sample minus its left neighbour, each 16-bit one
// likewise (big-endian), and for 32-bit samples the bytes of a row regrouped first (all
// first bytes, then all second bytes, ...) and then differenced byte by byte.
//
// Deep samples become 8 bits the way pictures show them: 16-bit ones rounded; 32-bit ones
// are floating-point light intensities (linear, 1.0 is white), brought into [0, 1] and
// given sRGB's tone curve, as an 8-bit display of the document shows them; alpha stays
// linear.
#pragma once

#include "gfx/codecs/ByteReader.h"

#include <cstdint>
#include <vector>

namespace ix::gfx::codecs {

enum PsdCompression { kPsdRaw = 0, kPsdPackBits = 1, kPsdZip = 2, kPsdZipPredicted = 3 };

// The plane's bytes. For PackBits `in` is at the row byte counts, which `counts` holds
// (read by the caller, the composite's table covering every channel; two bytes a row in a
// PSD, four in a PSB); for ZIP `in` holds
// exactly the compressed stream, which may go on past this plane (the composite keeps all
// channels in one stream). Throws GfxError on damaged or short data and on an unknown
// compression.
std::vector<std::uint8_t> ReadPsdPlane(ByteReader& in, int compression, std::size_t rowBytes, int rows, int depth,
                                       const std::uint32_t* counts);

// The plane's samples as 8 bits each (`depth` 8, 16 or 32; 8 is returned as it is).
// `linear` keeps 32-bit samples linear (alpha) instead of applying sRGB's curve.
std::vector<std::uint8_t> PsdPlaneToEightBits(std::vector<std::uint8_t> plane, int depth, bool linear);

// Takes Photoshop's white matting out of a composite's 32-bit colour planes (in linear
// light, where it was mixed in) by its alpha plane; all planes hold big-endian floats.
void RemovePsdFloatMatte(std::vector<std::vector<std::uint8_t>*> colour, const std::vector<std::uint8_t>& alpha);

} // namespace ix::gfx::codecs
