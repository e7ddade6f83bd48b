/*
 * Builds a colour for every stored sample value of a palette picture from the data set's red,
 * green and blue tables. Levels turns one table's raw bytes into one 8-bit level per entry, using
 * the file's byte order and the entry width. PaletteColours then looks each value up in the three
 * tables, clamped to their ends.
 */
#include "gfx/codecs/dicom/DicomPalette.h"

#include "gfx/GfxError.h"

#include <algorithm>

namespace ix::gfx::codecs {

namespace {

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string("DICOM: ") + what); }

// One table's entries as 8-bit levels.
std::vector<std::uint8_t> Levels(const DicomLut& lut, bool big)
{
    if (lut.bits != 8 && lut.bits != 16) Fail("palette entries neither 8 nor 16 bits");
    const std::size_t n = lut.entries;
    const auto word = [&](std::size_t i) {
        const std::uint8_t a = lut.data[2 * i], b = lut.data[2 * i + 1];
        return static_cast<std::uint16_t>(big ? a << 8 | b : a | b << 8);
    };
    std::vector<std::uint8_t> levels(n);
    // Entries are read one per 16-bit word when declared 16-bit or when the data holds two bytes
    // per entry; otherwise 8-bit entries are packed two a word.
    if (lut.bits == 16 || lut.data.size() >= 2 * n) {
        if (lut.data.size() < 2 * n) Fail("palette table shorter than its entries");
        bool wide = lut.bits == 16;
        // If any word of an 8-bit table exceeds 255, every entry takes its high byte (0x1234 gives
        // 0x12); otherwise the word's value is kept.
        for (std::size_t i = 0; i < n && !wide; ++i) wide = word(i) > 255;
        for (std::size_t i = 0; i < n; ++i) levels[i] = static_cast<std::uint8_t>(wide ? word(i) >> 8 : word(i));
        return levels;
    }
    // Packed in words: in a big endian file each word's bytes are swapped.
    if (lut.data.size() < n + (big ? n % 2 : 0)) Fail("palette table shorter than its entries");
    // i ^ 1 swaps within each pair: entry 0 reads byte 1 and entry 1 reads byte 0.
    for (std::size_t i = 0; i < n; ++i) levels[i] = lut.data[big ? i ^ 1 : i];
    return levels;
}

} // namespace

std::vector<Bgr> PaletteColours(const DicomDataSet& set, int bits)
{
    std::array<std::vector<std::uint8_t>, 3> tables;
    std::array<int, 3> first{};
    for (int c = 0; c < 3; ++c) {
        const std::optional<DicomLut>& lut = set.palette[c];
        if (!lut || lut->entries == 0 || lut->data.empty()) Fail("palette table missing");
        tables[c] = Levels(*lut, set.bigEndian);
        first[c] = lut->first;
    }
    const std::size_t count = std::size_t{1} << bits;
    std::vector<Bgr> colours(count);
    for (std::size_t v = 0; v < count; ++v) {
        // With bits 8 and signed samples, count is 256 and v 200 becomes -56.
        const long long value =
            set.signedSamples && v >= count / 2 ? static_cast<long long>(v) - static_cast<long long>(count) : v;
        std::array<std::uint8_t, 3> rgb{};
        for (int c = 0; c < 3; ++c) {
            const long long last = static_cast<long long>(tables[c].size()) - 1;
            // With first 10, value 5 gives index -5, clamped to entry 0; values past the table
            // take its last entry.
            rgb[c] = tables[c][static_cast<std::size_t>(std::clamp(value - first[c], 0LL, last))];
        }
        // The tables are red, green, blue; Bgr takes them in reverse.
        colours[v] = Bgr{rgb[2], rgb[1], rgb[0]};
    }
    return colours;
}

} // namespace ix::gfx::codecs
