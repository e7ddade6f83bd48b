#include "gfx/ops/Sharpen.h"

#include "gfx/BoxBlur.h"
#include "gfx/ClampByte.h"
#include "gfx/Lanes.h"
#include "gfx/SimdKernels.h"
#include "gfx/ops/Blur.h"

#include <algorithm>

namespace ix::gfx {

namespace {

// c + (c − blurred) · amount / 10 (the quotient truncated toward 0), clamped.
inline std::uint8_t MovedAway(std::uint8_t c, std::uint8_t blurred, int amount)
{
    return ClampByte(c + (c - blurred) * amount / 10);
}

// The same for a run of bytes, a register at a time: |c − blurred| · amount fits 16 bits,
// and its tenth rounded down is exactly (x · 52429) >> 19 for such x.
template <class L>
void SharpenRunLoop(std::uint8_t* out, const std::uint8_t* soft, int n, int amount)
{
    typename L::Ints zero, a, tenth;
    L::Zero(zero);
    L::Splat16(a, amount);
    L::Splat16(tenth, 52429);
    int j = 0;
    for (; j + L::kBytes <= n; j += L::kBytes) {
        typename L::Ints c, b, moved[2];
        L::Load(c, out + j);
        L::Load(b, soft + j);
        for (int h = 0; h < 2; ++h) {
            // In each half: the low (then high) bytes widened to words.
            typename L::Ints cw, bw, q;
            if (h == 0) {
                L::UnpackLow8(cw, c, zero);
                L::UnpackLow8(bw, b, zero);
            } else {
                L::UnpackHigh8(cw, c, zero);
                L::UnpackHigh8(bw, b, zero);
            }
            typename L::Ints d = cw;
            L::Sub16(d, bw);
            L::Abs16(q, d);
            L::MulLow16(q, a);
            L::MulHighUnsigned16(q, tenth);
            L::ShiftRight16(q, 3);
            L::Sign16(q, d); // the tenth takes d's sign (0 stays 0)
            L::Add16(cw, q);
            moved[h] = cw;
        }
        typename L::Ints packed;
        L::PackUnsigned16(packed, moved[0], moved[1]); // clamps to 0..255; the halves' order comes back
        L::Store(out + j, packed);
    }
    for (; j < n; ++j) out[j] = MovedAway(out[j], soft[j], amount);
}

} // namespace

[[gnu::flatten]] void sse2::SharpenRun(std::uint8_t* out, const std::uint8_t* soft, int n, int amount)
{
    SharpenRunLoop<Sse2Lanes>(out, soft, n, amount);
}

[[gnu::target("ssse3"), gnu::flatten]] void ssse3::SharpenRun(std::uint8_t* out, const std::uint8_t* soft, int n,
                                                              int amount)
{
    SharpenRunLoop<Ssse3Lanes>(out, soft, n, amount);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::SharpenRun(std::uint8_t* out, const std::uint8_t* soft, int n,
                                                            int amount)
{
    const int j = n / Avx2Lanes::kBytes * Avx2Lanes::kBytes;
    SharpenRunLoop<Avx2Lanes>(out, soft, j, amount);
    SharpenRunLoop<Ssse3Lanes>(out + j, soft + j, n - j, amount);
}

void Sharpen(Picture& picture, int amount, const SelectedArea& area)
{
    const int a = std::clamp(amount, 0, 100);
    if (picture.IsEmpty() || a == 0) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    // The blur of radius 1 streams down the rows the box's pixels depend on (three passes
    // reach 3r); each pixel moves away from its blurred value as the blurred row comes,
    // while the picture's own row is still the original.
    const int r = BlurBoxRadius(1.0);
    const Rect region =
        Rect{box.left - 3 * r, box.top - 3 * r, box.right + 3 * r, box.bottom + 3 * r}.Intersected(picture.Bounds());
    const BoxBlurPlane plane{picture.Row(region.top) + static_cast<std::ptrdiff_t>(region.left) * 3,
                             static_cast<std::ptrdiff_t>(picture.Stride()), region.Width(), region.Height(), 3};
    SharpenRunFn* const awayRun = Kernels().sharpenRun;
    BoxBlurRows(plane, r, 3, BlurEdge::Repeat, [&](int i, const std::uint8_t* row) {
        const int y = region.top + i;
        if (y < box.top || y >= box.bottom) return;
        std::uint8_t* out = picture.Row(y);
        const std::uint8_t* soft = row - 3 * static_cast<std::ptrdiff_t>(region.left);
        ForEachSelected(
            area, {box.left, y, box.right, y + 1},
            [&](int, int x0, int x1) { awayRun(out + 3 * x0, soft + 3 * x0, 3 * (x1 - x0), a); },
            [&](int, int x, std::uint8_t m) {
                Bgr& p = reinterpret_cast<Bgr*>(out)[x];
                const Bgr s = reinterpret_cast<const Bgr*>(soft)[x];
                p = MixBgr(p, Bgr{MovedAway(p.b, s.b, a), MovedAway(p.g, s.g, a), MovedAway(p.r, s.r, a)}, m);
            });
    });
}

} // namespace ix::gfx
