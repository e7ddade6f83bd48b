#include "gfx/ops/fft/FftPlan.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace ix::gfx {

namespace {

// One stage's butterflies on a block: a ± b·w for the block's halves a and b.
void Butterflies(float* __restrict ar, float* __restrict ai, float* __restrict br, float* __restrict bi,
                 const float* __restrict wr, const float* __restrict wi, int half)
{
    for (int k = 0; k < half; ++k) {
        const float tr = br[k] * wr[k] - bi[k] * wi[k];
        const float ti = br[k] * wi[k] + bi[k] * wr[k];
        br[k] = ar[k] - tr;
        bi[k] = ai[k] - ti;
        ar[k] += tr;
        ai[k] += ti;
    }
}

// Two stages at once on a block of four quarters a, b, c, d of `quarter` values: the
// stage of half-length `quarter` (a with b, c with d, twiddles w) and the next (a with c,
// b with d, twiddles v and u, the first and second half of that stage's). The same
// arithmetic as two calls of Butterflies, in one pass over the block.
struct Quarters {
    float* __restrict ar;
    float* __restrict ai;
    float* __restrict br;
    float* __restrict bi;
    float* __restrict cr;
    float* __restrict ci;
    float* __restrict dr;
    float* __restrict di;
};
struct StageTwiddles {
    const float* __restrict wr;
    const float* __restrict wi;
    const float* __restrict vr;
    const float* __restrict vi;
    const float* __restrict ur;
    const float* __restrict ui;
};
void Butterflies4(const Quarters q, const StageTwiddles t, int quarter)
{
    for (int k = 0; k < quarter; ++k) {
        const float br = q.br[k] * t.wr[k] - q.bi[k] * t.wi[k], bi = q.br[k] * t.wi[k] + q.bi[k] * t.wr[k];
        const float dr = q.dr[k] * t.wr[k] - q.di[k] * t.wi[k], di = q.dr[k] * t.wi[k] + q.di[k] * t.wr[k];
        const float a1r = q.ar[k] + br, a1i = q.ai[k] + bi, b1r = q.ar[k] - br, b1i = q.ai[k] - bi;
        const float c1r = q.cr[k] + dr, c1i = q.ci[k] + di, d1r = q.cr[k] - dr, d1i = q.ci[k] - di;
        const float tr = c1r * t.vr[k] - c1i * t.vi[k], ti = c1r * t.vi[k] + c1i * t.vr[k];
        const float ur = d1r * t.ur[k] - d1i * t.ui[k], ui = d1r * t.ui[k] + d1i * t.ur[k];
        q.ar[k] = a1r + tr, q.ai[k] = a1i + ti, q.cr[k] = a1r - tr, q.ci[k] = a1i - ti;
        q.br[k] = b1r + ur, q.bi[k] = b1i + ui, q.dr[k] = b1r - ur, q.di[k] = b1i - ui;
    }
}

} // namespace

FftPlan::FftPlan(int n) : n_(n < 1 ? 1 : n)
{
    int bits = 0;
    while ((1 << bits) < n_) ++bits;
    for (int i = 0; i < n_; ++i) {
        int j = 0;
        for (int b = 0; b < bits; ++b) j |= ((i >> b) & 1) << (bits - 1 - b);
        if (i < j) {
            reversed_.push_back(static_cast<std::uint32_t>(i));
            reversed_.push_back(static_cast<std::uint32_t>(j));
        }
    }
    // Twiddles in double, rounded once to float: no error builds up along a stage.
    cos_.assign(static_cast<std::size_t>(n_), 0.0f);
    sin_.assign(static_cast<std::size_t>(n_), 0.0f);
    for (int half = 1; half < n_; half <<= 1)
        for (int k = 0; k < half; ++k) {
            const double angle = -std::numbers::pi * k / half;
            cos_[static_cast<std::size_t>(half + k)] = static_cast<float>(std::cos(angle));
            sin_[static_cast<std::size_t>(half + k)] = static_cast<float>(std::sin(angle));
        }
}

void FftPlan::Transform(float* re, float* im) const
{
    for (std::size_t p = 0; p < reversed_.size(); p += 2) {
        std::swap(re[reversed_[p]], re[reversed_[p + 1]]);
        std::swap(im[reversed_[p]], im[reversed_[p + 1]]);
    }
    const int n = n_;
    int half = 1;
    // The first two stages together, as butterflies of four without multiplications.
    if (n >= 4) {
        for (int i = 0; i < n; i += 4) {
            const float ar = re[i] + re[i + 1], ai = im[i] + im[i + 1];
            const float br = re[i] - re[i + 1], bi = im[i] - im[i + 1];
            const float cr = re[i + 2] + re[i + 3], ci = im[i + 2] + im[i + 3];
            const float dr = re[i + 2] - re[i + 3], di = im[i + 2] - im[i + 3];
            re[i] = ar + cr, im[i] = ai + ci;
            re[i + 2] = ar - cr, im[i + 2] = ai - ci;
            // d turned by -90 degrees: (dr, di) * -i = (di, -dr).
            re[i + 1] = br + di, im[i + 1] = bi - dr;
            re[i + 3] = br - di, im[i + 3] = bi + dr;
        }
        half = 4;
    } else if (n == 2) {
        const float ar = re[0], ai = im[0];
        re[0] = ar + re[1], im[0] = ai + im[1];
        re[1] = ar - re[1], im[1] = ai - im[1];
        return;
    }
    // An odd number of stages left: one on its own, the rest two at a time.
    int stages = 0;
    for (int h = half; h < n; h <<= 1) ++stages;
    if (stages % 2 != 0) {
        for (int i = 0; i < n; i += 2 * half)
            Butterflies(re + i, im + i, re + i + half, im + i + half, cos_.data() + half, sin_.data() + half, half);
        half <<= 1;
    }
    for (; half < n; half <<= 2) {
        const float* c = cos_.data();
        const float* s = sin_.data();
        const StageTwiddles t{c + half, s + half, c + 2 * half, s + 2 * half, c + 3 * half, s + 3 * half};
        for (int i = 0; i < n; i += 4 * half) {
            float* r = re + i;
            float* m = im + i;
            Butterflies4({r, m, r + half, m + half, r + 2 * half, m + 2 * half, r + 3 * half, m + 3 * half}, t, half);
        }
    }
}

} // namespace ix::gfx
