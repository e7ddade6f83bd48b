// PngFilter: the five row filters of PNG and the per-row choice among them.
//
// A filter replaces each byte of a row by its difference from a prediction made of the
// byte `bpp` to the left (a), the byte above (b) and the byte above-left (c), so that
// smooth pictures give small numbers that compress well. The choice is the one libpng
// makes by default: the filter whose output has the smallest sum of bytes read as signed
// values, the lower filter type on a tie. Both run 16 bytes at a time with SSE2 (the
// plug-in's baseline), with a byte-by-byte tail.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ix::gfx::codecs {

enum class PngFilterType : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Writes `n` filtered bytes of `row` to `out`. `prior` is the previous row unfiltered
// (all zeros for the first row); `bpp` is the bytes of one pixel, at least 1 (1 also for
// pictures of fewer than 8 bits a pixel).
void FilterPngRow(PngFilterType type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, int bpp,
                  std::uint8_t* out);

// The filter libpng's default choice takes for the row.
PngFilterType ChoosePngFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, int bpp);

} // namespace ix::gfx::codecs
