#include "gfx/ops/Isef.h"

#include <array>
#include <cstring>

#include <xmmintrin.h>

namespace ix::gfx::isef {

namespace {

constexpr int kGroups = kRows / 4; // SSE registers per interleaved column

// Four signs as the bytes 0 and 1, from a comparison's mask, in memory order.
constexpr auto kSignBytes = [] {
    std::array<std::uint32_t, 16> t{};
    for (std::uint32_t m = 0; m < 16; ++m)
        for (std::uint32_t i = 0; i < 4; ++i) t[m] |= (m >> i & 1u) << (8 * i);
    return t;
}();

} // namespace

void Interleave(const float* const* rows, int w, float* out)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        for (int g = 0; g < kGroups; ++g) {
            __m128 v0 = _mm_loadu_ps(rows[4 * g] + x);
            __m128 v1 = _mm_loadu_ps(rows[4 * g + 1] + x);
            __m128 v2 = _mm_loadu_ps(rows[4 * g + 2] + x);
            __m128 v3 = _mm_loadu_ps(rows[4 * g + 3] + x);
            _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
            _mm_storeu_ps(out + kRows * x + 4 * g, v0);
            _mm_storeu_ps(out + kRows * (x + 1) + 4 * g, v1);
            _mm_storeu_ps(out + kRows * (x + 2) + 4 * g, v2);
            _mm_storeu_ps(out + kRows * (x + 3) + 4 * g, v3);
        }
    }
    for (; x < w; ++x)
        for (int r = 0; r < kRows; ++r) out[kRows * x + r] = rows[r][x];
}

namespace {

// The row filter along sixteen interleaved rows, its finished values handed on four
// columns at a time, as rows: columns(x, in) with in[r] holding row r's values at x … x + 3,
// for x = w & ~3 − 4 down to 0. The backward recursion yields column x of the sixteen rows
// in four registers; four such columns, transposed, are the rows' four values, so the
// column recursions take them from registers instead of from a stored band. The last
// w % 4 columns are finished in place, interleaved, for the caller's plain loop.
template <typename Columns>
[[gnu::always_inline]] inline void SmoothRowsThen(float* rows, int w, float b, float* scratch, Columns&& columns)
{
    const __m128 va = _mm_set1_ps(1.0f - b), vb = _mm_set1_ps(b), norm = _mm_set1_ps(1.0f + b);
    __m128 c[kGroups];
    for (int g = 0; g < kGroups; ++g) c[g] = _mm_loadu_ps(rows + 4 * g);
    for (int x = 0; x < w; ++x) {
        for (int g = 0; g < kGroups; ++g) {
            const __m128 in = _mm_loadu_ps(rows + kRows * x + 4 * g);
            c[g] = _mm_add_ps(_mm_mul_ps(va, in), _mm_mul_ps(vb, c[g]));
            _mm_storeu_ps(scratch + kRows * x + 4 * g, c[g]);
        }
    }
    const auto step = [&](int x, int g) {
        const __m128 in = _mm_mul_ps(va, _mm_loadu_ps(rows + kRows * x + 4 * g));
        c[g] = _mm_add_ps(in, _mm_mul_ps(vb, c[g]));
        const __m128 sum = _mm_sub_ps(_mm_add_ps(_mm_loadu_ps(scratch + kRows * x + 4 * g), c[g]), in);
        return _mm_div_ps(sum, norm);
    };
    for (int g = 0; g < kGroups; ++g) c[g] = _mm_loadu_ps(rows + kRows * (w - 1) + 4 * g);
    const int w4 = w & ~3;
    for (int x = w - 1; x >= w4; --x)
        for (int g = 0; g < kGroups; ++g) _mm_storeu_ps(rows + kRows * x + 4 * g, step(x, g));
    __m128 v[4][kGroups];
    __m128 in[kRows];
    for (int x = w4 - 4; x >= 0; x -= 4) {
        for (int j = 3; j >= 0; --j)
            for (int g = 0; g < kGroups; ++g) v[j][g] = step(x + j, g);
        for (int g = 0; g < kGroups; ++g) {
            _MM_TRANSPOSE4_PS(v[0][g], v[1][g], v[2][g], v[3][g]);
            for (int i = 0; i < 4; ++i) in[4 * g + i] = v[i][g];
        }
        columns(x, in);
    }
}

} // namespace

void CausalColumns(float* rows, int count, int w, float b, float* scratch, bool first, float* state, float* const* out)
{
    const float a = 1.0f - b;
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b);
    SmoothRowsThen(rows, w, b, scratch, [&](int x, const __m128* in) {
        __m128 s = first ? in[0] : _mm_loadu_ps(state + x);
        for (int r = 0; r < count; ++r) {
            s = _mm_add_ps(_mm_mul_ps(va, in[r]), _mm_mul_ps(vb, s));
            _mm_storeu_ps(out[r] + x, s);
        }
        _mm_storeu_ps(state + x, s);
    });
    for (int x = w & ~3; x < w; ++x) {
        float s = first ? rows[kRows * x] : state[x];
        for (int r = 0; r < count; ++r) out[r][x] = s = a * rows[kRows * x + r] + b * s;
        state[x] = s;
    }
}

void AnticausalSigns(float* rows, int count, int w, float b, float* scratch, bool last, float* state,
                     const float* const* causal, const float* const* grey, std::uint8_t* const* positive)
{
    const float a = 1.0f - b;
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), norm = _mm_set1_ps(1.0f + b), zero = _mm_setzero_ps();
    SmoothRowsThen(rows, w, b, scratch, [&](int x, const __m128* in) {
        __m128 s = last ? in[count - 1] : _mm_loadu_ps(state + x);
        for (int r = count - 1; r >= 0; --r) {
            const __m128 ain = _mm_mul_ps(va, in[r]);
            s = _mm_add_ps(ain, _mm_mul_ps(vb, s));
            const __m128 sum = _mm_sub_ps(_mm_add_ps(_mm_loadu_ps(causal[r] + x), s), ain);
            const __m128 laplacian = _mm_sub_ps(_mm_div_ps(sum, norm), _mm_loadu_ps(grey[r] + x));
            const std::uint32_t bytes = kSignBytes[_mm_movemask_ps(_mm_cmpgt_ps(laplacian, zero))];
            std::memcpy(positive[r] + x, &bytes, sizeof bytes);
        }
        _mm_storeu_ps(state + x, s);
    });
    for (int x = w & ~3; x < w; ++x) {
        float s = last ? rows[kRows * x + count - 1] : state[x];
        for (int r = count - 1; r >= 0; --r) {
            const float in = rows[kRows * x + r];
            s = a * in + b * s;
            positive[r][x] = (causal[r][x] + s - a * in) / (1.0f + b) - grey[r][x] > 0.0f;
        }
        state[x] = s;
    }
}

} // namespace ix::gfx::isef
