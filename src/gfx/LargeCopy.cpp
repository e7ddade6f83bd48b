#include "gfx/LargeCopy.h"

#include "gfx/Lanes.h"
#include "gfx/SimdKernels.h"

#include <algorithm>
#include <cstring>

namespace ix::gfx {

namespace {

constexpr std::size_t kLine = 64; // bytes of a cache line

// Up to the destination's first line boundary and after its last whole line by memcpy,
// the whole lines between with non-temporal stores (which need aligned addresses). An
// empty run may come with null pointers, which memcpy must not be given.
template <class L>
[[gnu::always_inline]] inline void StreamBody(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    if (n == 0) return;
    const std::size_t head = std::min(n, (kLine - reinterpret_cast<std::uintptr_t>(to) % kLine) % kLine);
    std::memcpy(to, from, head);
    std::size_t i = head;
    for (; i + kLine <= n; i += kLine)
        for (std::size_t k = 0; k < kLine; k += L::kBytes) {
            typename L::Ints v;
            L::Load(v, from + i + k);
            L::StoreStreaming(to + i + k, v);
        }
    L::StreamingDone(); // the stores are seen before any later one, as memcpy's would be
    std::memcpy(to + i, from + i, n - i);
}

} // namespace

[[gnu::flatten]] void sse2::StreamBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    StreamBody<Sse2Lanes>(to, from, n);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::StreamBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    StreamBody<Avx2Lanes>(to, from, n);
}

void CopyLarge(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    if (n == 0) return;
    if (n < kStreamFrom)
        std::memcpy(to, from, n);
    else
        Kernels().streamBytes(to, from, n);
}

} // namespace ix::gfx
