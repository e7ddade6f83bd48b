#include "gfx/ops/EdgeMap.h"

#include <algorithm>
#include <cstring>

namespace ix::gfx {

namespace {

constexpr std::uint8_t kNone = 0, kWeak = 1, kStrong = 2, kEdge = 3;

// The index of the first kStrong byte of m[from, to), or to: eight bytes at a time.
std::size_t NextStrong(const std::uint8_t* m, std::size_t from, std::size_t to)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    while (from + 8 <= to) {
        std::uint64_t v;
        std::memcpy(&v, m + from, 8);
        const std::uint64_t x = v ^ (kOnes * kStrong); // zero bytes where strong
        if (((x - kOnes) & ~x & kHigh) != 0) break;
        from += 8;
    }
    while (from < to && m[from] != kStrong) ++from;
    return from;
}

} // namespace

EdgeMap::EdgeMap(std::vector<float>& plane, int w, int h, float high, float low)
    : w_(w), h_(h), stride_(static_cast<std::size_t>(w) + 2)
{
    const std::size_t bytes = stride_ * (static_cast<std::size_t>(h) + 2);
    // Row y of the map ends at byte (y + 2)(w + 2), before row y + 1 of floats begins at
    // byte 4(y + 1)w when w >= 2: each row is written over floats already read.
    if (w >= 2 && bytes <= plane.size() * sizeof(float)) {
        map_ = reinterpret_cast<std::uint8_t*>(plane.data());
    } else {
        own_.resize(bytes);
        map_ = own_.data();
    }
    std::vector<float> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::memcpy(row.data(), plane.data() + static_cast<std::size_t>(y) * w, row.size() * sizeof(float));
        const float* s = row.data();
        std::uint8_t* m = Row(y);
        m[-1] = m[w] = kNone;
        for (int x = 0; x < w; ++x) m[x] = s[x] >= high ? kStrong : s[x] >= low ? kWeak : kNone;
    }
    std::memset(map_, kNone, stride_);
    std::memset(map_ + (static_cast<std::size_t>(h) + 1) * stride_, kNone, stride_);
}

void EdgeMap::Grow()
{
    const auto s = static_cast<std::ptrdiff_t>(stride_);
    const std::ptrdiff_t around[8] = {-s - 1, -s, -s + 1, -1, 1, s - 1, s, s + 1};
    std::vector<std::size_t> stack(1024);
    std::uint8_t* m = map_;
    const std::size_t end = stride_ * (static_cast<std::size_t>(h_) + 1);
    for (std::size_t i = NextStrong(m, stride_, end); i < end; i = NextStrong(m, i + 1, end)) {
        m[i] = kEdge;
        stack[0] = i;
        std::size_t top = 1;
        while (top > 0) {
            // Up to four pixels at a time: their loads do not wait on one another.
            const std::size_t take = std::min<std::size_t>(top, 4);
            std::size_t at[4];
            for (std::size_t k = 0; k < take; ++k) at[k] = stack[top - 1 - k];
            top -= take;
            if (stack.size() < top + 32) stack.resize(stack.size() * 2);
            // Without branches: each neighbour is written to the stack and kept there when
            // it was weak or strong; it becomes an edge.
            for (std::size_t k = 0; k < take; ++k) {
                for (const std::ptrdiff_t d : around) {
                    const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at[k]) + d);
                    const std::uint8_t v = m[n];
                    const bool join = static_cast<std::uint8_t>(v - kWeak) < 2;
                    m[n] = static_cast<std::uint8_t>(v | (join ? kEdge : 0));
                    stack[top] = n;
                    top += join;
                }
            }
        }
    }
}

void EdgeMap::Paint(int y, std::uint8_t* out) const
{
    const std::uint8_t* m = Row(y);
    for (int x = 0; x < w_; ++x) {
        const std::uint8_t v = m[x] == kEdge ? 255 : 0;
        out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
    }
}

} // namespace ix::gfx
