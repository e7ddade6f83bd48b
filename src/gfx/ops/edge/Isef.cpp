#include "gfx/ops/edge/Isef.h"

#include "gfx/Lanes.h"
#include "gfx/SimdKernels.h"

namespace ix::gfx::isef {

namespace {

// The loops below run kFloats columns (or rows) at a time from x on, and return where
// they stopped; the scalar ones finish the rest. The arithmetic is the same on every
// width and no fused multiply-add is enabled, so every value is the same; most of the time
// of these loops is the divisions, which take as long for eight lanes as for four.

// Rows h·kFloats … of columns x … x + kFloats − 1 of the interleaved rows: out[i] holds
// row h·kFloats + i's values.
template <class L>
void Untangle(const float* rows, int x, int h, typename L::Floats (&out)[L::kFloats])
{
    for (int j = 0; j < L::kFloats; ++j) L::Load(out[j], rows + kRows * (x + j) + L::kFloats * h);
    L::Transpose(out);
}

// Rows 4·q … 4·q + 3 of columns x … x + kFloats − 1 of the interleaved rows: out[i]
// holds row 4·q + i's values. Four registers where Untangle fills kFloats.
template <class L>
void UntangleQuad(const float* rows, int x, int q, typename L::Floats (&out)[4])
{
    // The upper half's columns follow the lower's four, where a register has two halves.
    constexpr int upper = L::kFloats > 4 ? 4 : 0;
    for (int j = 0; j < 4; ++j)
        L::LoadHalves(out[j], rows + kRows * (x + j) + 4 * q, rows + kRows * (x + j + upper) + 4 * q);
    L::TransposeHalves(out);
}

template <class L>
int InterleaveLoop(const float* const* rows, int x, int w, float* out)
{
    for (; x + L::kFloats <= w; x += L::kFloats)
        for (int h = 0; h < kRows / L::kFloats; ++h) {
            typename L::Floats v[L::kFloats];
            for (int i = 0; i < L::kFloats; ++i) L::Load(v[i], rows[L::kFloats * h + i] + x);
            L::Transpose(v);
            for (int j = 0; j < L::kFloats; ++j) L::Store(out + kRows * (x + j) + L::kFloats * h, v[j]);
        }
    return x;
}

void InterleaveRest(const float* const* rows, int x, int w, float* out)
{
    for (; x < w; ++x)
        for (int r = 0; r < kRows; ++r) out[kRows * x + r] = rows[r][x];
}

// One step of a recursion: s = a·in + b·s, and a·in for the anticausal combination.
template <class L>
void Step(typename L::Floats& s, typename L::Floats& ain, const typename L::Floats& in, const typename L::Floats& va,
          const typename L::Floats& vb)
{
    ain = in;
    L::Mul(ain, va);
    L::Mul(s, vb);
    L::Add(s, ain);
}

// The same with `in` read at p.
template <class L>
void StepAt(typename L::Floats& s, typename L::Floats& ain, const float* p, const typename L::Floats& va,
            const typename L::Floats& vb)
{
    typename L::Floats in;
    L::Load(in, p);
    Step<L>(s, ain, in, va, vb);
}

// Both recursions at once, the causal one from the left end and the anticausal one from
// the right: each is a chain of dependent steps, and two chains keep the processor twice
// as busy as one. Until they meet each keeps its values in `scratch` (the causal ones in
// the left half, the anticausal ones in the right); past that each combines its values
// with the other's kept ones, in place. The same arithmetic as one recursion after the
// other (the sum of the two values is the same in either order), so the same values.
template <class L>
void SmoothRowsLoop(float* rows, int w, float b, float* scratch, const float* from, const float* to)
{
    using V = typename L::Floats;
    constexpr int groups = kRows / L::kFloats; // registers per interleaved column
    V va, vb, norm, c[groups], s[groups];
    L::Splat(va, 1.0f - b);
    L::Splat(vb, b);
    L::Splat(norm, 1.0f + b);
    for (int g = 0; g < groups; ++g) {
        L::Load(c[g], (from != nullptr ? from : rows) + L::kFloats * g);
        L::Load(s[g], (to != nullptr ? to : rows + kRows * (w - 1)) + L::kFloats * g);
    }
    const auto keep = [&](V(&state)[groups], int x) {
        for (int g = 0; g < groups; ++g) {
            V ain;
            StepAt<L>(state[g], ain, rows + kRows * x + L::kFloats * g, va, vb);
            L::Store(scratch + kRows * x + L::kFloats * g, state[g]);
        }
    };
    const auto combine = [&](V(&state)[groups], int x) {
        for (int g = 0; g < groups; ++g) {
            float* at = rows + kRows * x + L::kFloats * g;
            V ain, sum;
            StepAt<L>(state[g], ain, at, va, vb);
            L::Load(sum, scratch + kRows * x + L::kFloats * g);
            L::Add(sum, state[g]);
            L::Sub(sum, ain);
            L::Div(sum, norm);
            L::Store(at, sum);
        }
    };
    const int half = w / 2;
    for (int x = 0; x < half; ++x) {
        keep(c, x);
        keep(s, w - 1 - x);
    }
    int x = half;
    if (w % 2 != 0) {
        // The middle column, which both reach at the same step.
        for (int g = 0; g < groups; ++g) {
            float* at = rows + kRows * x + L::kFloats * g;
            V ain, sum;
            StepAt<L>(c[g], ain, at, va, vb);
            StepAt<L>(s[g], ain, at, va, vb);
            sum = c[g];
            L::Add(sum, s[g]);
            L::Sub(sum, ain);
            L::Div(sum, norm);
            L::Store(at, sum);
        }
        ++x;
    }
    for (; x < w; ++x) {
        combine(c, x);
        combine(s, w - 1 - x);
    }
}

// The two recursions of SmoothRowsLoop alone, the causal one up to the last cut and the
// anticausal one down to the first, keeping their values at the cuts.
template <class L>
void RowStatesLoop(const float* rows, int w, float b, const int* cuts, int n, float* from, float* to)
{
    using V = typename L::Floats;
    constexpr int groups = kRows / L::kFloats;
    if (n <= 0) return;
    V va, vb, c[groups];
    L::Splat(va, 1.0f - b);
    L::Splat(vb, b);
    const auto step = [&](int x) {
        for (int g = 0; g < groups; ++g) {
            V ain;
            StepAt<L>(c[g], ain, rows + kRows * x + L::kFloats * g, va, vb);
        }
    };
    const auto keep = [&](float* out) {
        for (int g = 0; g < groups; ++g) L::Store(out + L::kFloats * g, c[g]);
    };
    if (from != nullptr) {
        for (int g = 0; g < groups; ++g) L::Load(c[g], rows + L::kFloats * g);
        for (int x = 0, i = 0; i < n; ++x) {
            step(x);
            if (x + 1 == cuts[i]) keep(from + kRows * i++);
        }
    }
    if (to != nullptr) {
        for (int g = 0; g < groups; ++g) L::Load(c[g], rows + kRows * (w - 1) + L::kFloats * g);
        for (int x = w - 1, i = n - 1; i >= 0; --x) {
            step(x);
            if (x == cuts[i]) keep(to + kRows * i--);
        }
    }
}

// Two registers of columns side by side, x … x + 2·kFloats − 1: rows 4·q … 4·q + 3 of
// each into in[k].
template <class L>
void UntanglePair(const float* rows, int x, int q, typename L::Floats (&in)[2][4])
{
    for (int k = 0; k < 2; ++k) UntangleQuad<L>(rows, x + k * L::kFloats, q, in[k]);
}

// The causal recursion down two registers of columns from x: the state from `state` (or
// the first row's values), each row's values stored to out[r] (out null: not), the state
// at the last row back to `state`. `in` and `quad` are left holding the last rows read.
template <class L>
void CausalPair(const float* rows, int count, int x, const typename L::Floats& va, const typename L::Floats& vb,
                bool first, float* state, float* const* out, typename L::Floats (&in)[2][4], int& quad)
{
    using V = typename L::Floats;
    constexpr int n = L::kFloats;
    V s[2];
    UntanglePair<L>(rows, x, quad = 0, in);
    for (int k = 0; k < 2; ++k)
        if (first)
            s[k] = in[k][0];
        else
            L::Load(s[k], state + x + k * n);
    for (int r = 0; r < count; ++r) {
        if (r / 4 != quad) UntanglePair<L>(rows, x, quad = r / 4, in);
        for (int k = 0; k < 2; ++k) {
            V ain;
            Step<L>(s[k], ain, in[k][r % 4], va, vb);
            if (out != nullptr) L::Store(out[r] + x + k * n, s[k]);
        }
    }
    for (int k = 0; k < 2; ++k) L::Store(state + x + k * n, s[k]);
}

// CausalLoop two registers of columns at a time, for the two chains of steps; where the
// target has sixteen vector registers (BothPairsLoop says why).
template <class L>
int CausalPairsLoop(const float* rows, int count, int x, int w, float b, bool first, float* state, float* const* out)
{
    typename L::Floats va, vb, in[2][4];
    L::Splat(va, 1.0f - b);
    L::Splat(vb, b);
    for (; x + 2 * L::kFloats <= w; x += 2 * L::kFloats) {
        int quad = 0;
        CausalPair<L>(rows, count, x, va, vb, first, state, out, in, quad);
    }
    return x;
}

template <class L>
int CausalLoop(const float* rows, int count, int x, int w, float b, bool first, float* state, float* const* out)
{
    using V = typename L::Floats;
    V va, vb;
    L::Splat(va, 1.0f - b);
    L::Splat(vb, b);
    for (; x + L::kFloats <= w; x += L::kFloats) {
        // Four rows' values at a time: the values, the state and the factors stay in
        // registers even on the 32-bit target's eight.
        V in[4], s;
        int quad = 0;
        UntangleQuad<L>(rows, x, quad, in);
        if (first)
            s = in[0];
        else
            L::Load(s, state + x);
        for (int r = 0; r < count; ++r) {
            if (r / 4 != quad) UntangleQuad<L>(rows, x, quad = r / 4, in);
            V ain;
            Step<L>(s, ain, in[r % 4], va, vb);
            if (out != nullptr) L::Store(out[r] + x, s);
        }
        L::Store(state + x, s);
    }
    return x;
}

void CausalRest(const float* rows, int count, int x, int w, float b, bool first, float* state, float* const* out)
{
    const float a = 1.0f - b;
    for (; x < w; ++x) {
        float s = first ? rows[kRows * x] : state[x];
        for (int r = 0; r < count; ++r) {
            s = a * rows[kRows * x + r] + b * s;
            if (out != nullptr) out[r][x] = s;
        }
        state[x] = s;
    }
}

// Both recursions down and up the columns through one group of interleaved rows, two
// registers of columns side by side: each recursion is a chain of dependent steps, and
// two chains keep the processor busier than one. Four rows' values at a time, read again
// on the way up, and the causal values kept in `out` (still in the first-level cache)
// for the anticausal recursion to combine with. The same arithmetic as BothLoop. Only
// where the target has sixteen vector registers: on eight, BothLoop alone is faster.
template <class L>
int BothPairsLoop(const float* rows, int count, int x, int w, float b, bool first, bool last, float* causal,
                  float* anticausal, float* const* out)
{
    using V = typename L::Floats;
    constexpr int n = L::kFloats;
    V va, vb, norm;
    L::Splat(va, 1.0f - b);
    L::Splat(vb, b);
    L::Splat(norm, 1.0f + b);
    for (; x + 2 * n <= w; x += 2 * n) {
        V in[2][4], s[2];
        int quad = 0;
        CausalPair<L>(rows, count, x, va, vb, first, causal, out, in, quad);
        for (int k = 0; k < 2; ++k)
            if (last)
                s[k] = in[k][(count - 1) % 4];
            else
                L::Load(s[k], anticausal + x + k * n);
        for (int r = count - 1; r >= 0; --r) {
            if (r / 4 != quad) UntanglePair<L>(rows, x, quad = r / 4, in);
            for (int k = 0; k < 2; ++k) {
                V ain, sum;
                Step<L>(s[k], ain, in[k][r % 4], va, vb);
                L::Load(sum, out[r] + x + k * n);
                L::Add(sum, s[k]);
                L::Sub(sum, ain);
                L::Div(sum, norm);
                L::Store(out[r] + x + k * n, sum);
            }
        }
        for (int k = 0; k < 2; ++k) L::Store(anticausal + x + k * n, s[k]);
    }
    return x;
}

// Both recursions down and up the columns through one group of interleaved rows, each
// column's sixteen values read once: the causal values are kept in registers (or on the
// stack) for the anticausal pass to combine with.
template <class L>
int BothLoop(const float* rows, int count, int x, int w, float b, bool first, bool last, float* causal,
             float* anticausal, float* const* out)
{
    using V = typename L::Floats;
    constexpr int halves = kRows / L::kFloats;
    V va, vb, norm;
    L::Splat(va, 1.0f - b);
    L::Splat(vb, b);
    L::Splat(norm, 1.0f + b);
    for (; x + L::kFloats <= w; x += L::kFloats) {
        V in[halves][L::kFloats], c[kRows], s;
        for (int h = 0; h < halves; ++h) Untangle<L>(rows, x, h, in[h]);
        const auto at = [&](int r) -> const V& { return in[r / L::kFloats][r % L::kFloats]; };
        if (first)
            s = at(0);
        else
            L::Load(s, causal + x);
        for (int r = 0; r < count; ++r) {
            V ain;
            Step<L>(s, ain, at(r), va, vb);
            c[r] = s;
        }
        L::Store(causal + x, s);
        if (last)
            s = at(count - 1);
        else
            L::Load(s, anticausal + x);
        for (int r = count - 1; r >= 0; --r) {
            V ain, sum = c[r];
            Step<L>(s, ain, at(r), va, vb);
            L::Add(sum, s);
            L::Sub(sum, ain);
            L::Div(sum, norm);
            L::Store(out[r] + x, sum);
        }
        L::Store(anticausal + x, s);
    }
    return x;
}

void BothRest(const float* rows, int count, int x, int w, float b, bool first, bool last, float* causal,
              float* anticausal, float* const* out)
{
    const float a = 1.0f - b;
    for (; x < w; ++x) {
        float c[kRows];
        float s = first ? rows[kRows * x] : causal[x];
        for (int r = 0; r < count; ++r) c[r] = s = a * rows[kRows * x + r] + b * s;
        causal[x] = s;
        s = last ? rows[kRows * x + count - 1] : anticausal[x];
        for (int r = count - 1; r >= 0; --r) {
            const float in = rows[kRows * x + r];
            s = a * in + b * s;
            out[r][x] = (c[r] + s - a * in) / (1.0f + b);
        }
        anticausal[x] = s;
    }
}

} // namespace

void Interleave(const float* const* rows, int w, float* out) { Kernels().isefInterleave(rows, w, out); }

void SmoothRows(float* rows, int w, float b, float* scratch, const float* from, const float* to)
{
    Kernels().isefSmoothRows(rows, w, b, scratch, from, to);
}

void RowStates(const float* rows, int w, float b, const int* cuts, int n, float* from, float* to)
{
    Kernels().isefRowStates(rows, w, b, cuts, n, from, to);
}

void CausalColumns(const float* rows, int count, int w, float b, bool first, float* state, float* const* out)
{
    Kernels().isefCausal(rows, count, w, b, first, state, out);
}

void BothColumns(const float* rows, int count, int w, float b, bool first, bool last, float* causal, float* anticausal,
                 float* const* out)
{
    Kernels().isefBoth(rows, count, w, b, first, last, causal, anticausal, out);
}

} // namespace ix::gfx::isef

namespace ix::gfx {

[[gnu::flatten]] void sse2::IsefInterleave(const float* const* rows, int w, float* out)
{
    isef::InterleaveRest(rows, isef::InterleaveLoop<Sse2Lanes>(rows, 0, w, out), w, out);
}
[[gnu::flatten]] void sse2::IsefSmoothRows(float* rows, int w, float b, float* scratch, const float* from,
                                           const float* to)
{
    isef::SmoothRowsLoop<Sse2Lanes>(rows, w, b, scratch, from, to);
}
[[gnu::flatten]] void sse2::IsefRowStates(const float* rows, int w, float b, const int* cuts, int n, float* from,
                                          float* to)
{
    isef::RowStatesLoop<Sse2Lanes>(rows, w, b, cuts, n, from, to);
}
[[gnu::flatten]] void sse2::IsefCausal(const float* rows, int count, int w, float b, bool first, float* state,
                                       float* const* out)
{
    int x = 0;
    if constexpr (kVectorRegisters >= 16) x = isef::CausalPairsLoop<Sse2Lanes>(rows, count, x, w, b, first, state, out);
    x = isef::CausalLoop<Sse2Lanes>(rows, count, x, w, b, first, state, out);
    isef::CausalRest(rows, count, x, w, b, first, state, out);
}
[[gnu::flatten]] void sse2::IsefBoth(const float* rows, int count, int w, float b, bool first, bool last, float* causal,
                                     float* anticausal, float* const* out)
{
    int x = 0;
    if constexpr (kVectorRegisters >= 16)
        x = isef::BothPairsLoop<Sse2Lanes>(rows, count, x, w, b, first, last, causal, anticausal, out);
    x = isef::BothLoop<Sse2Lanes>(rows, count, x, w, b, first, last, causal, anticausal, out);
    isef::BothRest(rows, count, x, w, b, first, last, causal, anticausal, out);
}

[[gnu::target("avx2"), gnu::flatten]] void avx2::IsefInterleave(const float* const* rows, int w, float* out)
{
    const int x = isef::InterleaveLoop<Avx2Lanes>(rows, 0, w, out);
    isef::InterleaveRest(rows, isef::InterleaveLoop<Sse2Lanes>(rows, x, w, out), w, out);
}
[[gnu::target("avx2"), gnu::flatten]] void avx2::IsefSmoothRows(float* rows, int w, float b, float* scratch,
                                                                const float* from, const float* to)
{
    isef::SmoothRowsLoop<Avx2Lanes>(rows, w, b, scratch, from, to);
}
[[gnu::target("avx2"), gnu::flatten]] void avx2::IsefRowStates(const float* rows, int w, float b, const int* cuts,
                                                               int n, float* from, float* to)
{
    isef::RowStatesLoop<Avx2Lanes>(rows, w, b, cuts, n, from, to);
}
[[gnu::target("avx2"), gnu::flatten]] void avx2::IsefCausal(const float* rows, int count, int w, float b, bool first,
                                                            float* state, float* const* out)
{
    int x = 0;
    if constexpr (kVectorRegisters >= 16) x = isef::CausalPairsLoop<Avx2Lanes>(rows, count, x, w, b, first, state, out);
    x = isef::CausalLoop<Avx2Lanes>(rows, count, x, w, b, first, state, out);
    x = isef::CausalLoop<Sse2Lanes>(rows, count, x, w, b, first, state, out);
    isef::CausalRest(rows, count, x, w, b, first, state, out);
}
[[gnu::target("avx2"), gnu::flatten]] void avx2::IsefBoth(const float* rows, int count, int w, float b, bool first,
                                                          bool last, float* causal, float* anticausal,
                                                          float* const* out)
{
    int x = 0;
    if constexpr (kVectorRegisters >= 16)
        x = isef::BothPairsLoop<Avx2Lanes>(rows, count, x, w, b, first, last, causal, anticausal, out);
    x = isef::BothLoop<Avx2Lanes>(rows, count, x, w, b, first, last, causal, anticausal, out);
    x = isef::BothLoop<Sse2Lanes>(rows, count, x, w, b, first, last, causal, anticausal, out);
    isef::BothRest(rows, count, x, w, b, first, last, causal, anticausal, out);
}

} // namespace ix::gfx
