// SampleImage: a decoded image as samples of up to 16 bits, before any conversion to a
// picture: what the lossless decoders give the DICOM reader, which applies the file's
// own rescale, window or palette to them.
#pragma once

#include <cstdint>
#include <vector>

namespace ix::gfx::codecs {

struct SampleImage {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;                  // bits a sample, 2 to 16
    std::vector<std::uint16_t> samples; // the components of each pixel together, rows top down
};

} // namespace ix::gfx::codecs
