// ThreadCounts: an operation run with 1, 2 and 7 threads, every size of work worth a band
// of its own, for tests that the result is the same bytes whatever the thread count.
#pragma once

#include "gfx/Parallel.h"
#include "gfx/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace ixtest {

// A picture of random pixels (and, with `alpha`, random coverage).
inline ix::gfx::Picture RandomPicture(ix::gfx::Size size, std::uint32_t seed, bool alpha)
{
    std::mt19937 rng(seed);
    ix::gfx::Picture p(size);
    if (alpha) p.EnsureAlpha();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            p.BgrRow(y)[x] = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
            if (alpha) p.AlphaRow(y)[x] = std::uint8_t(rng());
        }
    return p;
}

// Expects make() to give the same picture with 2 and 7 threads as with one.
template <typename Make>
void ExpectSameForEveryThreadCount(Make&& make)
{
    ix::gfx::Picture single;
    {
        ix::gfx::ScopedParallelSettings settings(1, 0);
        single = make();
    }
    for (const int threads : {2, 7}) {
        ix::gfx::ScopedParallelSettings settings(threads, 0);
        const ix::gfx::Picture result = make();
        EXPECT_TRUE(result == single) << "differs with " << threads << " threads";
    }
}

// The same for an operation that changes a copy of `src` in place.
template <typename Op>
void ExpectSameInPlaceForEveryThreadCount(const ix::gfx::Picture& src, Op&& op)
{
    ExpectSameForEveryThreadCount([&] {
        ix::gfx::Picture p = src;
        op(p);
        return p;
    });
}

} // namespace ixtest
