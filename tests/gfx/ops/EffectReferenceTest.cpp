// The row-wise user filter and morphology against plain per-pixel rules: every tap
// clamped to the picture, 64-bit sums divided as integers, the window's extreme taken
// over the clamped square.
#include "gfx/ops/Morphology.h"
#include "gfx/ops/Relief.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace ix::gfx {
namespace {

Picture Noise(Size size, std::uint32_t seed)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < 3 * size.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            p.Row(y)[x] = static_cast<std::uint8_t>(seed >> 16);
        }
    return p;
}

std::uint8_t Tap(const Picture& p, int x, int y, int c)
{
    return p.Row(std::clamp(y, 0, p.Height() - 1))[3 * std::clamp(x, 0, p.Width() - 1) + c];
}

Picture PlainFilter(const Picture& src, const std::array<int, 9>& kernel, int divisor, int bias)
{
    Picture out = src;
    const std::int64_t d = divisor == 0 ? 1 : divisor;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                std::int64_t v = 0;
                for (int k = 0; k < 9; ++k) v += std::int64_t{kernel[k]} * Tap(src, x + k % 3 - 1, y + k / 3 - 1, c);
                out.Row(y)[3 * x + c] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v / d + bias, 0, 255));
            }
    return out;
}

Picture PlainExtreme(const Picture& src, int r, bool maximum)
{
    Picture out = src;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                std::uint8_t v = Tap(src, x, y, c);
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const std::uint8_t q = Tap(src, x + dx, y + dy, c);
                        v = maximum ? std::max(v, q) : std::min(v, q);
                    }
                out.Row(y)[3 * x + c] = v;
            }
    return out;
}

const Size kSizes[] = {{1, 1}, {2, 5}, {7, 1}, {33, 17}};

TEST(EffectReference, UserFilterMatchesIntegerDivisionForEveryDivisorAndBias)
{
    // Divisors where a float quotient would round across an integer if the sums were
    // large: negative, one, odd and the dialog's largest; kernels up to its range (the
    // two of total weight 128 the most the 16-bit lanes take), and one far beyond it
    // (the 64-bit path).
    const std::array<int, 9> kernels[] = {{0, -1, 0, -1, 5, -1, 0, -1, 0}, {32, 32, 32, 0, 32, 0, 0, 0, 0},
                                          {-60, 3, 0, 0, 65, 0, 0, 0, 0},  {-99, 99, -7, 3, 0, -5, 99, 99, -99},
                                          {1, 1, 1, 1, 1, 1, 1, 1, 1},     {40000000, -3, 0, 0, 1, 0, 0, 0, -40000000}};
    for (const Size size : kSizes)
        for (const auto& kernel : kernels)
            for (const int divisor : {1, 0, -7, 9, 999})
                for (const int bias : {0, -30, 255, 2000000000}) {
                    Picture p = Noise(size, 11);
                    const Picture expected = PlainFilter(p, kernel, divisor, bias);
                    UserFilter(p, kernel, divisor, bias);
                    ASSERT_EQ(p, expected) << size.width << "x" << size.height << " divisor " << divisor << " bias "
                                           << bias << " kernel[0] " << kernel[0];
                }
}

TEST(EffectReference, MorphologyMatchesTheClampedSquare)
{
    for (const Size size : kSizes)
        for (const int r : {1, 2, 9}) {
            const Picture src = Noise(size, 5);
            Picture d = src, e = src, o = src, c = src;
            Morphology(d, MorphOp::Dilate, r);
            Morphology(e, MorphOp::Erode, r);
            Morphology(o, MorphOp::Open, r);
            Morphology(c, MorphOp::Close, r);
            EXPECT_EQ(d, PlainExtreme(src, r, true)) << size.width << "x" << size.height << " r " << r;
            EXPECT_EQ(e, PlainExtreme(src, r, false)) << size.width << "x" << size.height << " r " << r;
            EXPECT_EQ(o, PlainExtreme(PlainExtreme(src, r, false), r, true)) << "open r " << r;
            EXPECT_EQ(c, PlainExtreme(PlainExtreme(src, r, true), r, false)) << "close r " << r;
        }
}

} // namespace
} // namespace ix::gfx
