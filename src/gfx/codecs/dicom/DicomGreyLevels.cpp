/*
 * Builds a table of one grey level per possible stored value, which a caller can index with each
 * sample. Each value is sign-extended, rescaled, then windowed, passed through, or stretched over
 * the present values' range.
 */
#include "gfx/codecs/dicom/DicomGreyLevels.h"

#include <algorithm>
#include <limits>

namespace ix::gfx::codecs {

namespace {

// The level of a brightness 0..1, cut to whole levels as DICOM viewers (DCMTK among them)
// do; NaN (from absurd rescale values) gives black.
std::uint8_t Level(double brightness)
{
    // Written as !(x > 0) so NaN and negatives both give 0.
    if (!(brightness > 0)) return 0;
    // Truncates rather than rounds: 0.999 gives 254.
    return brightness >= 1 ? 255 : static_cast<std::uint8_t>(brightness * 255);
}

} // namespace

std::vector<std::uint8_t> GreyLevels(const DicomDataSet& set, int bits, bool signedSamples,
                                     const std::vector<bool>& present)
{
    const std::size_t count = std::size_t{1} << bits;
    const auto modality = [&](std::size_t stored) {
        double v = static_cast<double>(stored);
        // Sign extension, e.g. bits 12, stored 4095 gives 4095 - 4096 = -1.
        if (signedSamples && stored >> (bits - 1) & 1) v -= static_cast<double>(count);
        return v * set.rescaleSlope + set.rescaleIntercept;
    };
    const bool inverted = set.photometric == "MONOCHROME1";
    const auto shown = [&](double brightness) { return Level(inverted ? 1 - brightness : brightness); };
    std::vector<std::uint8_t> levels(count);
    const bool identity = set.rescaleSlope == 1 && set.rescaleIntercept == 0;
    // A width below 1 falls through to the other branches.
    if (set.window && set.window->width >= 1) {
        // Below c - 0.5 - (w - 1) / 2 black, above c - 0.5 + (w - 1) / 2 white.
        const double c = set.window->center - 0.5, w = set.window->width - 1;
        for (std::size_t i = 0; i < count; ++i) {
            const double x = modality(i);
            // Center 40, width 400: c 39.5, w 399, so x 39.5 gives 0.5, level 127.
            levels[i] = shown(x <= c - w / 2 ? 0 : x > c + w / 2 ? 1 : (x - c) / w + 0.5);
        }
    } else if (bits == 8 && !signedSamples && identity) {
        for (std::size_t i = 0; i < count; ++i) levels[i] = static_cast<std::uint8_t>(inverted ? 255 - i : i);
    } else {
        // If nothing is present, range stays negative and every level is 0.
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        for (std::size_t i = 0; i < count; ++i)
            if (present[i]) {
                low = std::min(low, modality(i));
                high = std::max(high, modality(i));
            }
        const double range = high - low;
        for (std::size_t i = 0; i < count; ++i) levels[i] = range > 0 ? shown((modality(i) - low) / range) : 0;
    }
    return levels;
}

} // namespace ix::gfx::codecs
