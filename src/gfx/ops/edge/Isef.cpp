#include "gfx/ops/edge/Isef.h"

#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"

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

// The loops below, four columns (or rows) at a time from x on, then one at a time; the
// AVX2 variants do eight at a time and leave the rest to these.

void InterleaveSse(const float* const* rows, int x, int w, float* out)
{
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

void SmoothRowsSse(float* rows, int w, float b, float* scratch)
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

void CausalColumnsSse(const float* rows, int count, int x, int w, float b, bool first, float* state, float* const* out)
{
    const float a = 1.0f - b;
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b);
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

void AnticausalColumnsSse(const float* rows, int count, int x, int w, float b, bool last, float* state,
                          float* const* io)
{
    const float a = 1.0f - b;
    const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), norm = _mm_set1_ps(1.0f + b);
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

// With AVX2 the same arithmetic runs on eight lanes. Most of the time of these loops is
// the divisions, which take the same time for eight lanes as for four. No fused
// multiply-add is enabled, so every value is the same as the SSE loops'.

// Eight rows of eight floats transposed: v[j] holds eight values of column j; after,
// v[i] holds value i of each column.
[[gnu::target("avx2")]] inline void Transpose8(__m256 (&v)[8])
{
    const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
    const __m256 t4 = _mm256_unpacklo_ps(v[4], v[5]), t5 = _mm256_unpackhi_ps(v[4], v[5]);
    const __m256 t6 = _mm256_unpacklo_ps(v[6], v[7]), t7 = _mm256_unpackhi_ps(v[6], v[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    v[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    v[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    v[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    v[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    v[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    v[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    v[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    v[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// Rows h·8 … h·8 + 7 of columns x … x + 7 of the interleaved rows: out[i] holds row
// h·8 + i's eight values.
[[gnu::target("avx2")]] inline void Untangle8(const float* rows, int x, int h, __m256 (&out)[8])
{
    for (int j = 0; j < 8; ++j) out[j] = _mm256_loadu_ps(rows + kRows * (x + j) + 8 * h);
    Transpose8(out);
}

[[gnu::target("avx2")]] void InterleaveAvx2(const float* const* rows, int w, float* out)
{
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        for (int h = 0; h < kRows / 8; ++h) {
            __m256 v[8];
            for (int i = 0; i < 8; ++i) v[i] = _mm256_loadu_ps(rows[8 * h + i] + x);
            Transpose8(v);
            for (int j = 0; j < 8; ++j) _mm256_storeu_ps(out + kRows * (x + j) + 8 * h, v[j]);
        }
    }
    _mm256_zeroupper();
    InterleaveSse(rows, x, w, out);
}

[[gnu::target("avx2")]] void SmoothRowsAvx2(float* rows, int w, float b, float* scratch)
{
    static_assert(kRows == 16, "two registers an interleaved column");
    const __m256 va = _mm256_set1_ps(1.0f - b), vb = _mm256_set1_ps(b), norm = _mm256_set1_ps(1.0f + b);
    __m256 c0 = _mm256_loadu_ps(rows), c1 = _mm256_loadu_ps(rows + 8);
    for (int x = 0; x < w; ++x) {
        const float* at = rows + kRows * x;
        c0 = _mm256_add_ps(_mm256_mul_ps(va, _mm256_loadu_ps(at)), _mm256_mul_ps(vb, c0));
        c1 = _mm256_add_ps(_mm256_mul_ps(va, _mm256_loadu_ps(at + 8)), _mm256_mul_ps(vb, c1));
        _mm256_storeu_ps(scratch + kRows * x, c0);
        _mm256_storeu_ps(scratch + kRows * x + 8, c1);
    }
    c0 = _mm256_loadu_ps(rows + kRows * (w - 1));
    c1 = _mm256_loadu_ps(rows + kRows * (w - 1) + 8);
    for (int x = w - 1; x >= 0; --x) {
        float* at = rows + kRows * x;
        const float* before = scratch + kRows * x;
        const __m256 in0 = _mm256_mul_ps(va, _mm256_loadu_ps(at)), in1 = _mm256_mul_ps(va, _mm256_loadu_ps(at + 8));
        c0 = _mm256_add_ps(in0, _mm256_mul_ps(vb, c0));
        c1 = _mm256_add_ps(in1, _mm256_mul_ps(vb, c1));
        _mm256_storeu_ps(at, _mm256_div_ps(_mm256_sub_ps(_mm256_add_ps(_mm256_loadu_ps(before), c0), in0), norm));
        _mm256_storeu_ps(at + 8,
                         _mm256_div_ps(_mm256_sub_ps(_mm256_add_ps(_mm256_loadu_ps(before + 8), c1), in1), norm));
    }
    _mm256_zeroupper();
}

[[gnu::target("avx2")]] void CausalColumnsAvx2(const float* rows, int count, int w, float b, bool first, float* state,
                                               float* const* out)
{
    const __m256 va = _mm256_set1_ps(1.0f - b), vb = _mm256_set1_ps(b);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        __m256 in[8];
        Untangle8(rows, x, 0, in);
        __m256 s = first ? in[0] : _mm256_loadu_ps(state + x);
        for (int r = 0; r < count; ++r) {
            if (r == 8) Untangle8(rows, x, 1, in);
            s = _mm256_add_ps(_mm256_mul_ps(va, in[r % 8]), _mm256_mul_ps(vb, s));
            _mm256_storeu_ps(out[r] + x, s);
        }
        _mm256_storeu_ps(state + x, s);
    }
    _mm256_zeroupper();
    CausalColumnsSse(rows, count, x, w, b, first, state, out);
}

[[gnu::target("avx2")]] void AnticausalColumnsAvx2(const float* rows, int count, int w, float b, bool last,
                                                   float* state, float* const* io)
{
    const __m256 va = _mm256_set1_ps(1.0f - b), vb = _mm256_set1_ps(b), norm = _mm256_set1_ps(1.0f + b);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        __m256 in[8];
        int loaded = (count - 1) / 8;
        Untangle8(rows, x, loaded, in);
        __m256 s = last ? in[(count - 1) % 8] : _mm256_loadu_ps(state + x);
        for (int r = count - 1; r >= 0; --r) {
            if (r / 8 != loaded) Untangle8(rows, x, loaded = r / 8, in);
            const __m256 ain = _mm256_mul_ps(va, in[r % 8]);
            s = _mm256_add_ps(ain, _mm256_mul_ps(vb, s));
            const __m256 sum = _mm256_sub_ps(_mm256_add_ps(_mm256_loadu_ps(io[r] + x), s), ain);
            _mm256_storeu_ps(io[r] + x, _mm256_div_ps(sum, norm));
        }
        _mm256_storeu_ps(state + x, s);
    }
    _mm256_zeroupper();
    AnticausalColumnsSse(rows, count, x, w, b, last, state, io);
}

} // namespace

void Interleave(const float* const* rows, int w, float* out) { Kernels().isefInterleave(rows, w, out); }

void SmoothRows(float* rows, int w, float b, float* scratch) { Kernels().isefSmoothRows(rows, w, b, scratch); }

void CausalColumns(const float* rows, int count, int w, float b, bool first, float* state, float* const* out)
{
    Kernels().isefCausal(rows, count, w, b, first, state, out);
}

void AnticausalColumns(const float* rows, int count, int w, float b, bool last, float* state, float* const* io)
{
    Kernels().isefAnticausal(rows, count, w, b, last, state, io);
}

} // namespace ix::gfx::isef

namespace ix::gfx {

void sse2::IsefInterleave(const float* const* rows, int w, float* out) { isef::InterleaveSse(rows, 0, w, out); }
void sse2::IsefSmoothRows(float* rows, int w, float b, float* scratch) { isef::SmoothRowsSse(rows, w, b, scratch); }
void sse2::IsefCausal(const float* rows, int count, int w, float b, bool first, float* state, float* const* out)
{
    isef::CausalColumnsSse(rows, count, 0, w, b, first, state, out);
}
void sse2::IsefAnticausal(const float* rows, int count, int w, float b, bool last, float* state, float* const* io)
{
    isef::AnticausalColumnsSse(rows, count, 0, w, b, last, state, io);
}

[[gnu::target("avx2")]] void avx2::IsefInterleave(const float* const* rows, int w, float* out)
{
    isef::InterleaveAvx2(rows, w, out);
}
[[gnu::target("avx2")]] void avx2::IsefSmoothRows(float* rows, int w, float b, float* scratch)
{
    isef::SmoothRowsAvx2(rows, w, b, scratch);
}
[[gnu::target("avx2")]] void avx2::IsefCausal(const float* rows, int count, int w, float b, bool first, float* state,
                                              float* const* out)
{
    isef::CausalColumnsAvx2(rows, count, w, b, first, state, out);
}
[[gnu::target("avx2")]] void avx2::IsefAnticausal(const float* rows, int count, int w, float b, bool last, float* state,
                                                  float* const* io)
{
    isef::AnticausalColumnsAvx2(rows, count, w, b, last, state, io);
}

} // namespace ix::gfx
