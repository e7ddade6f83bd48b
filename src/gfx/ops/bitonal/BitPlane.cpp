/*
 * Moves a black-and-white picture's pixels into a BitPlane and back, and finds the next set or
 * clear pixel in a plane row. Both copies move whole bytes between picture rows and 64-bit words,
 * in bands of rows in parallel. SpanMask limits a word to a column range, which keeps padding bits
 * 0 and leaves pixels outside PackBits' area unchanged.
 */
#include "gfx/ops/bitonal/BitPlane.h"

#include "gfx/Parallel.h"

#include <algorithm>
#include <bit>

namespace ix::gfx {

std::uint64_t SpanMask(int k, int left, int right)
{
    // lo and hi are the range's ends within word k, clipped to 0..64. Example: k = 1, left = 70,
    // right = 100 gives lo = 6 and hi = 36, a mask of the word's bits 6 to 35 counted from the
    // top.
    const int lo = std::max(left - 64 * k, 0), hi = std::min(right - 64 * k, 64);
    if (hi <= lo) return 0;
    // A shift by 64 is undefined, hence the separate case of a range that reaches the word's end.
    const std::uint64_t upTo = hi == 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> hi);
    return upTo & (~std::uint64_t{0} >> lo);
}

BitPlane UnpackBits(Picture& picture, bool whiteIsForeground)
{
    picture.ConvertTo(PixelFormat::BlackWhite1);
    BitPlane plane{picture.Width(), picture.Height(), (picture.Width() + 63) / 64, {}};
    plane.bits.resize(static_cast<std::size_t>(plane.words) * static_cast<std::size_t>(plane.height));
    const int bytes = (plane.width + 7) / 8;
    // Each row is its own: bands of rows in parallel give the same bits. Each band clears
    // its own rows: a plane cleared whole beforehand would be work for one thread alone.
    ParallelRows(plane.height, std::int64_t{bytes} * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint8_t* row = picture.Row(y);
            std::uint64_t* out = plane.Row(y);
            std::fill_n(out, plane.words, std::uint64_t{0});
            // Byte i lands in word i / 8, the word's first byte in its top eight bits.
            for (int i = 0; i < bytes; ++i) out[i >> 3] |= static_cast<std::uint64_t>(row[i]) << (56 - 8 * (i & 7));
            for (int k = 0; k < plane.words; ++k) {
                if (!whiteIsForeground) out[k] = ~out[k];
                // Clears the bits past the width, which inversion would have set: width 70 keeps
                // only the top 6 bits of word 1.
                out[k] &= SpanMask(k, 0, plane.width);
            }
        }
    });
    return plane;
}

void PackBits(const BitPlane& plane, Picture& picture, bool whiteIsForeground, const Rect& area)
{
    const Rect r = area.Intersected(picture.Bounds());
    if (r.IsEmpty()) return;
    ParallelRows(r.Height(), std::int64_t{r.Width()}, [&](int first, int end) {
        for (int y = r.top + first; y < r.top + end; ++y) {
            std::uint8_t* row = picture.Row(y);
            const std::uint64_t* in = plane.Row(y);
            for (int i = r.left >> 3; i <= (r.right - 1) >> 3; ++i) {
                const int shift = 56 - 8 * (i & 7);
                auto v = static_cast<std::uint8_t>(in[i >> 3] >> shift);
                if (!whiteIsForeground) v = static_cast<std::uint8_t>(~v);
                // The word's span mask moved down to this byte: with r.left = 5, byte 0 gets
                // 0b00000111, so its first five pixels keep the picture's bits.
                const auto mask = static_cast<std::uint8_t>(SpanMask(i >> 3, r.left, r.right) >> shift);
                row[i] = static_cast<std::uint8_t>((row[i] & ~mask) | (v & mask));
            }
        }
    });
}

namespace {

template <bool Set>
int NextBit(const std::uint64_t* row, int x, int limit)
{
    while (x < limit) {
        const int k = x >> 6;
        std::uint64_t word = Set ? row[k] : ~row[k];
        word &= ~std::uint64_t{0} >> (x & 63); // from x on
        // The leftmost wanted bit is the count of leading zeros. Example: x = 70 with pixel 75 set
        // gives k = 1 and 11 leading zeros, so 75. A hit past limit in the same word is reported
        // as limit.
        if (word != 0) return std::min(limit, 64 * k + std::countl_zero(word));
        x = 64 * (k + 1);
    }
    return limit;
}

} // namespace

int NextSet(const std::uint64_t* row, int x, int limit) { return NextBit<true>(row, x, limit); }
int NextClear(const std::uint64_t* row, int x, int limit) { return NextBit<false>(row, x, limit); }

} // namespace ix::gfx
