/*
 * Filters one PNG row with a given filter, and scores all five filters to choose one. FilterPngRow
 * and ChoosePngFilter share one shape: the first bpp bytes go through FilteredByte with zero left
 * neighbours, then (where SSE2 is compiled in) a vector loop handles 16 bytes while 16 whole bytes
 * remain, then a byte-by-byte tail finishes the row. The vector helpers compute the same
 * predictions as Predict, so both paths give the same bytes and the same sums.
 */
#include "gfx/codecs/png/PngFilter.h"

#include "gfx/Intrinsics.h"

#include <array>
#include <cstdlib>

namespace ix::gfx::codecs {

namespace {

// The count of filter types, None through Paeth; ChoosePngFilter indexes its sums by each type's
// value.
constexpr int kTypes = 5;

// Ties go to a, then to b: a=10, b=20, c=15 gives pa=5, pb=5, pc=0, so c is returned.
int PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

int Predict(PngFilterType type, int a, int b, int c)
{
    switch (type) {
    case PngFilterType::None: return 0;
    case PngFilterType::Sub: return a;
    case PngFilterType::Up: return b;
    // Rounds down: a=3, b=4 predicts 3.
    case PngFilterType::Average: return (a + b) >> 1;
    case PngFilterType::Paeth: return PaethPredictor(a, b, c);
    }
    // Reached only by a value outside the five types.
    return 0;
}

// Byte i of the row filtered; the neighbours left of the row's start are zero.
std::uint8_t FilteredByte(PngFilterType type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t i,
                          std::size_t bpp)
{
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int c = i >= bpp ? prior[i - bpp] : 0;
    // The cast wraps modulo 256: a byte of 5 with a prediction of 10 gives 251.
    return static_cast<std::uint8_t>(row[i] - Predict(type, a, prior[i], c));
}

// How far from zero a filtered byte is when read as signed: the measure libpng sums.
unsigned SignedMagnitude(std::uint8_t v) { return v < 128 ? v : 256u - v; }

#if defined(__SSE2__)
// Byte differences stay within ±510, so negating a 16-bit lane never overflows.
__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The Paeth prediction of eight pixels' bytes held as 16-bit lanes.
__m128i Paeth8(__m128i a, __m128i b, __m128i c)
{
    const __m128i bc = _mm_sub_epi16(b, c);
    const __m128i ac = _mm_sub_epi16(a, c);
    const __m128i pa = Abs16(bc), pb = Abs16(ac), pc = Abs16(_mm_add_epi16(bc, ac));
    // All ones in the lanes where the scalar predictor would not return a; the and/andnot pairs
    // below select per lane without branching.
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i notB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
    return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}

__m128i Paeth16(__m128i a, __m128i b, __m128i c)
{
    const __m128i z = _mm_setzero_si128();
    // Widened to 16 bits, since a+b-2c can reach ±510; each result is a byte again, so the
    // saturating pack leaves it unchanged.
    const __m128i lo = Paeth8(_mm_unpacklo_epi8(a, z), _mm_unpacklo_epi8(b, z), _mm_unpacklo_epi8(c, z));
    const __m128i hi = Paeth8(_mm_unpackhi_epi8(a, z), _mm_unpackhi_epi8(b, z), _mm_unpackhi_epi8(c, z));
    return _mm_packus_epi16(lo, hi);
}

// The rounded-down mean: pavgb rounds up, so the odd sums lose their carried one.
__m128i Average16(__m128i a, __m128i b)
{
    // With a=3, b=4, pavgb gives 4; the xor's low bit is 1, so 3 results, as in Predict.
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

// The filter is chosen at compile time, so each FilterBody loop has no per-block branch.
template <PngFilterType type>
__m128i Filter16(__m128i x, __m128i a, __m128i b, __m128i c)
{
    if constexpr (type == PngFilterType::None) return x;
    if constexpr (type == PngFilterType::Sub) return _mm_sub_epi8(x, a);
    if constexpr (type == PngFilterType::Up) return _mm_sub_epi8(x, b);
    if constexpr (type == PngFilterType::Average) return _mm_sub_epi8(x, Average16(a, b));
    if constexpr (type == PngFilterType::Paeth) return _mm_sub_epi8(x, Paeth16(a, b, c));
}

__m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Sixteen signed magnitudes summed into the two 64-bit halves.
__m128i AddMagnitudes(__m128i sum, __m128i v)
{
    const __m128i z = _mm_setzero_si128();
    // min(v, -v) as unsigned bytes equals SignedMagnitude: 200 gives 56, 128 stays 128; psadbw
    // adds eight bytes into each 64-bit half.
    return _mm_add_epi64(sum, _mm_sad_epu8(_mm_min_epu8(v, _mm_sub_epi8(z, v)), z));
}

std::uint64_t Total(__m128i sum)
{
    // Each half stays below 2^32: a row has fewer than 2^24 bytes of at most 128 each.
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum)) +
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sum, 8))));
}

template <PngFilterType type>
std::size_t FilterBody(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp,
                       std::uint8_t* out)
{
    // Starting at bpp keeps row + i - bpp and prior + i - bpp inside the rows; with n=40 and bpp=3
    // blocks start at 3 and 19, and 35 is returned for the tail.
    std::size_t i = bpp;
    for (; i + 16 <= n; i += 16) {
        const __m128i f = Filter16<type>(Load(row + i), Load(row + i - bpp), Load(prior + i), Load(prior + i - bpp));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), f);
    }
    return i;
}
#endif

} // namespace

void FilterPngRow(PngFilterType type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, int bpp,
                  std::uint8_t* out)
{
    const auto step = static_cast<std::size_t>(bpp);
    std::size_t i = 0;
    // Also covers rows shorter than one pixel.
    for (; i < step && i < n; ++i) out[i] = FilteredByte(type, row, prior, i, step);
#if defined(__SSE2__)
    // A row no longer than one pixel was finished by the loop above.
    if (n > step) {
        switch (type) {
        case PngFilterType::None: i = FilterBody<PngFilterType::None>(row, prior, n, step, out); break;
        case PngFilterType::Sub: i = FilterBody<PngFilterType::Sub>(row, prior, n, step, out); break;
        case PngFilterType::Up: i = FilterBody<PngFilterType::Up>(row, prior, n, step, out); break;
        case PngFilterType::Average: i = FilterBody<PngFilterType::Average>(row, prior, n, step, out); break;
        case PngFilterType::Paeth: i = FilterBody<PngFilterType::Paeth>(row, prior, n, step, out); break;
        }
    }
#endif
    // The bytes after the last whole 16-byte block.
    for (; i < n; ++i) out[i] = FilteredByte(type, row, prior, i, step);
}

PngFilterType ChoosePngFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, int bpp)
{
    const auto step = static_cast<std::size_t>(bpp);
    std::array<std::uint64_t, kTypes> sums{};
    const auto addByte = [&](std::size_t i) {
        for (int t = 0; t < kTypes; ++t)
            sums[static_cast<std::size_t>(t)] +=
                SignedMagnitude(FilteredByte(static_cast<PngFilterType>(t), row, prior, i, step));
    };
    std::size_t i = 0;
    for (; i < step && i < n; ++i) addByte(i);
#if defined(__SSE2__)
    if (n > step) {
        // One accumulator per filter; None's is fed the raw bytes, which that filter leaves
        // unchanged.
        __m128i none = _mm_setzero_si128(), sub = none, up = none, average = none, paeth = none;
        for (; i + 16 <= n; i += 16) {
            const __m128i x = Load(row + i), a = Load(row + i - step), b = Load(prior + i), c = Load(prior + i - step);
            none = AddMagnitudes(none, x);
            sub = AddMagnitudes(sub, Filter16<PngFilterType::Sub>(x, a, b, c));
            up = AddMagnitudes(up, Filter16<PngFilterType::Up>(x, a, b, c));
            average = AddMagnitudes(average, Filter16<PngFilterType::Average>(x, a, b, c));
            paeth = AddMagnitudes(paeth, Filter16<PngFilterType::Paeth>(x, a, b, c));
        }
        sums[0] += Total(none);
        sums[1] += Total(sub);
        sums[2] += Total(up);
        sums[3] += Total(average);
        sums[4] += Total(paeth);
    }
#endif
    for (; i < n; ++i) addByte(i);
    std::size_t best = 0;
    // The strict comparison keeps the lower type on a tie.
    for (std::size_t t = 1; t < sums.size(); ++t)
        if (sums[t] < sums[best]) best = t;
    return static_cast<PngFilterType>(best);
}

} // namespace ix::gfx::codecs
