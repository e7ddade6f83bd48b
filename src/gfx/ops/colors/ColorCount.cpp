#include "gfx/ops/colors/ColorCount.h"

#include "gfx/BandTotals.h"
#include "gfx/WorkingMemory.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ix::gfx {

namespace {

using Seen = std::vector<std::uint64_t>;
constexpr std::size_t kSeenWords = (std::size_t{1} << 24) / 64;
// A pixel's mark, in the parallel pool's pixel operations.
constexpr std::int64_t kMarkPixelCost = 2;

// The colours of rows [first, end) of `r`, one bit each. Every colour's bit is set without
// looking first: no branch per pixel and no chain of dependent updates.
void Mark(const Picture& picture, const Rect& r, int first, int end, Seen& seen)
{
    seen.assign(kSeenWords, 0);
    std::uint64_t* bits = seen.data();
    const auto mark = [bits](std::uint32_t v) { bits[v >> 6] |= std::uint64_t{1} << (v & 63); };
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
    // Bands of rows mark sets of their own, joined at the end: no more sets than threads
    // whose 2 MiB fit under the working-memory ceiling.
    const int sets = ThreadsWithinMemory(BufferBytes(picture.Width(), picture.Height(), 3), kSeenWords * 8);
    const Seen seen = TotalOverBands<Seen>(
        r.Height(), std::int64_t{r.Width()} * kMarkPixelCost,
        [&](int first, int end, Seen& part) { Mark(picture, r, r.top + first, r.top + end, part); },
        [](Seen& total, const Seen& part) {
            for (std::size_t i = 0; i < part.size(); ++i) total[i] |= part[i];
        },
        sets);
    std::int64_t count = 0;
    for (const std::uint64_t word : seen) count += std::popcount(word);
    return static_cast<int>(count);
}

} // namespace ix::gfx
