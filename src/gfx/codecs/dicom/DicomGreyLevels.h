// DicomGreyLevels: how the stored values of a monochrome DICOM picture become grey
// levels on screen.
//
// A stored value goes through the modality rescale (slope · value + intercept) and then
// the file's window: values below it black, above it white, linear inside (the DICOM
// linear window function), cut to whole levels. Without a usable window, 8-bit unsigned
// samples without a rescale are shown as stored and every other picture is stretched
// from its lowest to its highest value. MONOCHROME1 pictures show low values white.
#pragma once

#include "gfx/codecs/dicom/DicomDataSet.h"

#include <cstdint>
#include <vector>

namespace ix::gfx::codecs {

// The grey level of every stored value 0 .. 2^bits - 1 (two's complement when
// `signedSamples`); `present` marks the values the picture holds, for the stretch.
std::vector<std::uint8_t> GreyLevels(const DicomDataSet& set, int bits, bool signedSamples,
                                     const std::vector<bool>& present);

} // namespace ix::gfx::codecs
