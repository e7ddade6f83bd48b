#include "gfx/ops/Isef.h"

#include <xmmintrin.h>

namespace ix::gfx::isef {

namespace {

constexpr int kGroups = kRows / 4; // SSE registers per interleaved column

// Columns x … x + 3 of the interleaved rows, as rows: out[r] holds row r's four values.
void Untangle(const float* rows, int x, __m128* out)
{
    for (int g = 0; g < kGroups; ++g) {
        __m128 v0 = _mm_loadu_ps(rows + kRows * x + 4 * g);
        __m128 v1 = _mm_loadu_ps(rows + kRows * (x + 1) + 4 * g);
        __m128 v2 = _mm_loadu_ps(rows + kRows * (x + 2) + 4 * g);
        __m128 v3 = _mm_loadu_ps(rows + kRows * (x + 3) + 4 * g);
        _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
        out[4 * g] = v0;
        out[4 * g + 1] = v1;
        out[4 * g + 2] = v2;
        out[4 * g + 3] = v3;
    }
}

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

void SmoothRows(float* rows, int w, float b, float* scratch)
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
    for (int g = 0; g < kGroups; ++g) c[g] = _mm_loadu_ps(rows + kRows * (w - 1) + 4 * g);
    for (int x = w - 1; x >= 0; --x) {
        for (int g = 0; g < kGroups; ++g) {
            float* at = rows + kRows * x + 4 * g;
            const __m128 in = _mm_mul_ps(va, _mm_loadu_ps(at));
            c[g] = _mm_add_ps(in, _mm_mul_ps(vb, c[g]));
            const __m128 sum = _mm_sub_ps(_mm_add_ps(_mm_loadu_ps(scratch + kRows * x + 4 * g), c[g]), in);
            _mm_storeu_ps(at, _mm_div_ps(sum, norm));
        }
    }
}

void CausalColumns(const float* rows, int count, int w, float b, bool first, float* state, float* const* out)
{
    const float a = 1.0f - b;
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b);
    int x = 0;
    __m128 in[kRows];
    for (; x + 4 <= w; x += 4) {
        Untangle(rows, x, in);
        __m128 s = first ? in[0] : _mm_loadu_ps(state + x);
        for (int r = 0; r < count; ++r) {
            s = _mm_add_ps(_mm_mul_ps(va, in[r]), _mm_mul_ps(vb, s));
            _mm_storeu_ps(out[r] + x, s);
        }
        _mm_storeu_ps(state + x, s);
    }
    for (; x < w; ++x) {
        float s = first ? rows[kRows * x] : state[x];
        for (int r = 0; r < count; ++r) out[r][x] = s = a * rows[kRows * x + r] + b * s;
        state[x] = s;
    }
}

void AnticausalColumns(const float* rows, int count, int w, float b, bool last, float* state, float* const* io)
{
    const float a = 1.0f - b;
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), norm = _mm_set1_ps(1.0f + b);
    int x = 0;
    __m128 in[kRows];
    for (; x + 4 <= w; x += 4) {
        Untangle(rows, x, in);
        __m128 s = last ? in[count - 1] : _mm_loadu_ps(state + x);
        for (int r = count - 1; r >= 0; --r) {
            const __m128 ain = _mm_mul_ps(va, in[r]);
            s = _mm_add_ps(ain, _mm_mul_ps(vb, s));
            const __m128 sum = _mm_sub_ps(_mm_add_ps(_mm_loadu_ps(io[r] + x), s), ain);
            _mm_storeu_ps(io[r] + x, _mm_div_ps(sum, norm));
        }
        _mm_storeu_ps(state + x, s);
    }
    for (; x < w; ++x) {
        float s = last ? rows[kRows * x + count - 1] : state[x];
        for (int r = count - 1; r >= 0; --r) {
            const float in = rows[kRows * x + r];
            s = a * in + b * s;
            io[r][x] = (io[r][x] + s - a * in) / (1.0f + b);
        }
        state[x] = s;
    }
}

} // namespace ix::gfx::isef
