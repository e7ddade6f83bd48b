// DicomPalette: the colours of a PALETTE COLOR picture's stored values.
//
// Each of the red, green and blue tables maps the stored values from its first mapped
// value on; values below it take the first entry, values past the end the last. Entries
// of 16 bits are brought to 8 by their high byte. Tables of 8-bit entries come packed two
// a 16-bit word or one a word (then the value is the word's, or its high byte when any
// word exceeds 255). Segmented tables are not read. A missing or short table throws
// GfxError.
#pragma once

#include "gfx/Color.h"
#include "gfx/codecs/dicom/DicomDataSet.h"

#include <vector>

namespace ix::gfx::codecs {

// The colour of every stored value 0 .. 2^bits - 1 (two's complement when the set's
// samples are signed).
std::vector<Bgr> PaletteColours(const DicomDataSet& set, int bits);

} // namespace ix::gfx::codecs
