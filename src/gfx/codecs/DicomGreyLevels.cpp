/*
 * Builds a lookup table that maps each stored sample value (2^bits entries) to an 8-bit grey
 * level. Each value first gets the data set's rescale slope and intercept. A window from the set
 * then maps values linearly. Without a window, 8-bit unsigned data with an identity rescale passes
 * through unchanged, and any other data is stretched between the lowest and highest rescaled
 * values among those marked present. MONOCHROME1 levels are inverted last.
 */
#include "gfx/codecs/DicomGreyLevels.h"

#include <algorithm>
#include <limits>

namespace ix::gfx::codecs {

namespace {

// The nearest level; NaN (from absurd rescale values) gives black.
std::uint8_t Level(double v)
{
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<std::uint8_t>(v + 0.5);
}

} // namespace

std::vector<std::uint8_t> GreyLevels(const DicomDataSet& set, int bits, bool signedSamples,
                                     const std::vector<bool>& present)
{
    const std::size_t count = std::size_t{1} << bits;
    const auto modality = [&](std::size_t stored) {
        double v = static_cast<double>(stored);
        // Two's complement: with 12 bits, a stored 4095 becomes 4095 − 4096 = −1.
        if (signedSamples && stored >> (bits - 1) & 1) v -= static_cast<double>(count);
        return v * set.rescaleSlope + set.rescaleIntercept;
    };
    std::vector<std::uint8_t> levels(count);
    const bool identity = set.rescaleSlope == 1 && set.rescaleIntercept == 0;
    if (set.window && set.window->width >= 1) {
        // Below c - 0.5 - (w - 1) / 2 black, above c - 0.5 + (w - 1) / 2 white.
        const double c = set.window->center - 0.5, w = set.window->width - 1;
        for (std::size_t i = 0; i < count; ++i) {
            const double x = modality(i);
            levels[i] = x <= c - w / 2 ? 0 : x > c + w / 2 ? 255 : Level(((x - c) / w + 0.5) * 255);
        }
    } else if (bits == 8 && !signedSamples && identity) {
        for (std::size_t i = 0; i < count; ++i) levels[i] = static_cast<std::uint8_t>(i);
    } else {
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        // Only values that occur set the range, so unused codes do not flatten the contrast;
        // present must hold count entries.
        for (std::size_t i = 0; i < count; ++i)
            if (present[i]) {
                low = std::min(low, modality(i));
                high = std::max(high, modality(i));
            }
        const double range = high - low;
        // With no present value, or a single one, the range is not positive and every level is
        // black.
        for (std::size_t i = 0; i < count; ++i) levels[i] = range > 0 ? Level((modality(i) - low) / range * 255) : 0;
    }
    if (set.photometric == "MONOCHROME1")
        for (auto& level : levels) level = static_cast<std::uint8_t>(255 - level);
    return levels;
}

} // namespace ix::gfx::codecs
