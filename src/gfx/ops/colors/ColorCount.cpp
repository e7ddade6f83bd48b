#include "gfx/ops/colors/ColorCount.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ix::gfx {

int CountColors(const Picture& picture, const Rect& area)
{
    if (picture.Format() == PixelFormat::BlackWhite1) return 2;
    const Rect r = area.Intersected(picture.Bounds());
    if (r.IsEmpty()) return 0;
    // Every colour's bit is set without looking first, then the bits are counted: no
    // branch per pixel and no chain of dependent updates. The words are the machine's
    // own: 64-bit words cost the 32-bit plug-in a pair of shifts and a register pair per
    // pixel, a third more time.
    using Word = std::size_t;
    constexpr unsigned kWordBits = 8 * sizeof(Word);
    constexpr unsigned kWordShift = std::countr_zero(kWordBits);
    std::vector<Word> seen((std::size_t{1} << 24) / kWordBits);
    Word* bits = seen.data();
    const auto mark = [bits](std::uint32_t v) { bits[v >> kWordShift] |= Word{1} << (v & (kWordBits - 1)); };
    for (int y = r.top; y < r.bottom; ++y) {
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
    std::int64_t count = 0;
    for (const Word word : seen) count += std::popcount(word);
    return static_cast<int>(count);
}

} // namespace ix::gfx
