#include "gfx/ops/colors/ColorCount.h"

#include "gfx/BandTotals.h"
#include "gfx/WorkingMemory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

// The bits set in n words. std::popcount without the POPCNT instruction (neither build
// may assume it) is a library call per word; the same sum written as shifts and masks on
// four independent words is vectorised with SSE2 and takes an eighth of the time.
template <typename Word>
std::int64_t CountBits(const Word* w, std::size_t n)
{
    constexpr Word kAll = ~Word{0}, kPairs = kAll / 3, kNibbles = kAll / 15 * 3, kBytes = kAll / 255 * 15;
    constexpr Word kByteSum = kAll / 255;
    constexpr int kTop = 8 * sizeof(Word) - 8;
    std::int64_t total = 0;
    std::size_t i = 0;
    while (i + 4 <= n) {
        // Each lane's sum stays far below its word's range for a block of 4096 words.
        const std::size_t end = std::min(n, i + 4096) & ~std::size_t{3};
        Word lanes[4] = {};
        for (; i < end; i += 4)
            for (int k = 0; k < 4; ++k) {
                Word v = w[i + k];
                v -= (v >> 1) & kPairs;
                v = (v & kNibbles) + ((v >> 2) & kNibbles);
                v = (v + (v >> 4)) & kBytes;
                lanes[k] += (v * kByteSum) >> kTop;
            }
        total += static_cast<std::int64_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
    }
    for (; i < n; ++i) total += std::popcount(w[i]);
    return total;
}

// The words are the machine's own: 64-bit words cost the 32-bit plug-in a pair of shifts
// and a register pair per pixel, a third more time.
using Word = std::size_t;
using Seen = std::vector<Word>;
constexpr unsigned kWordBits = 8 * sizeof(Word);
constexpr unsigned kWordShift = std::countr_zero(kWordBits);
constexpr std::size_t kSeenWords = (std::size_t{1} << 24) / kWordBits;
// A pixel's mark, in the parallel pool's pixel operations.
constexpr std::int64_t kMarkPixelCost = 2;

// The colours of rows [first, end) of `r` added to `seen` (empty: none yet), one bit each.
// Every colour's bit is set without looking first: no branch per pixel and no chain of
// dependent updates.
void Mark(const Picture& picture, const Rect& r, int first, int end, Seen& seen)
{
    if (seen.empty()) seen.assign(kSeenWords, 0);
    Word* bits = seen.data();
    const auto mark = [bits](std::uint32_t v) { bits[v >> kWordShift] |= Word{1} << (v & (kWordBits - 1)); };
    for (int y = first; y < end; ++y) {
        const std::uint8_t* p = picture.Row(y) + 3 * static_cast<std::size_t>(r.left);
        int n = r.Width();
        // Four pixels from three 32-bit loads.
        for (; n >= 4; n -= 4, p += 12) {
            std::uint32_t a, b, c;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + 4, 4);
            std::memcpy(&c, p + 8, 4);
            mark(a & 0xFFFFFFu);
            mark((a >> 24 | b << 8) & 0xFFFFFFu);
            mark((b >> 16 | c << 16) & 0xFFFFFFu);
            mark(c >> 8);
        }
        for (; n > 0; --n, p += 3) mark(static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16);
    }
}

} // namespace

int CountColors(const Picture& picture, const Rect& area)
{
    if (picture.Format() == PixelFormat::BlackWhite1) return 2;
    const Rect r = area.Intersected(picture.Bounds());
    if (r.IsEmpty()) return 0;
    // Bands of rows mark sets of their own, a set for each thread that runs bands at once
    // (no more than fit under the working-memory ceiling at 2 MiB each); the sets are then
    // joined and their bits counted in ranges of words at the same time.
    const int sets = ThreadsWithinMemory(BufferBytes(picture.Width(), picture.Height(), 3), kSeenWords * sizeof(Word));
    std::vector<Seen> parts = PooledPartsOverBands<Seen>(
        r.Height(), std::int64_t{r.Width()} * kMarkPixelCost, sets,
        [&](int first, int end, Seen& part) { Mark(picture, r, r.top + first, r.top + end, part); });
    std::erase_if(parts, [](const Seen& part) { return part.empty(); });
    // Ranges of kJoinWords words, so that a range's joined words fit in the first cache.
    constexpr int kJoinWords = 512;
    const std::int64_t total = TotalOverBands<std::int64_t>(
        static_cast<int>(kSeenWords / kJoinWords), kJoinWords * static_cast<std::int64_t>(parts.size()),
        [&](int first, int end, std::int64_t& count) {
            std::array<Word, kJoinWords> joined;
            for (std::size_t at = static_cast<std::size_t>(first) * kJoinWords;
                 at < static_cast<std::size_t>(end) * kJoinWords; at += kJoinWords) {
                joined.fill(0);
                for (const Seen& part : parts)
                    for (std::size_t i = 0; i < kJoinWords; ++i) joined[i] |= part[at + i];
                count += CountBits(joined.data(), joined.size());
            }
        },
        [](std::int64_t& sum, std::int64_t part) { sum += part; });
    return static_cast<int>(total);
}

} // namespace ix::gfx
