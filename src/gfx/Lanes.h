// Lanes: the vector operations the pixel loops are written with once for every width.
// A loop is a template over a lanes type (Sse2Lanes: 128-bit registers; Ssse3Lanes: the
// same with SSSE3's absolute value and sign; Avx2Lanes: 256-bit registers) and each
// instruction set's function in SimdKernels instantiates it under its own target
// attribute and `gnu::flatten`, which inlines the loop and every operation into that one
// function: the operations take their vectors by reference, so no vector crosses a call
// of another instruction set.
//
// Operations named "in each half" work within 128-bit halves, as the instructions do:
// a loop that unpacks and packs again with them gets its order back at either width.
// The others keep the bytes' order in memory.
#pragma once

#include "gfx/Intrinsics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ix::gfx {

// The vector registers of the target: 16 on x86-64, 8 on 32-bit x86. A loop that holds
// twice the values to keep the processor busier gains on the first and spills on the
// second.
inline constexpr int kVectorRegisters = sizeof(void*) == 8 ? 16 : 8;

struct Sse2Lanes {
    using Ints = __m128i;
    using Floats = __m128;
    static constexpr int kBytes = 16; // bytes a register holds
    static constexpr int kWords = 8;  // 16-bit values a register holds
    static constexpr int kFloats = 4;
    static constexpr int kInts = 4; // 32-bit values a register holds

    static void Zero(Ints& v) { v = _mm_setzero_si128(); }
    static void Splat16(Ints& v, int x) { v = _mm_set1_epi16(static_cast<short>(x)); }
    static void Splat32(Ints& v, int x) { v = _mm_set1_epi32(x); }
    static void Splat(Floats& v, float x) { v = _mm_set1_ps(x); }
    static void Load(Ints& v, const void* p) { v = _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void Store(void* p, const Ints& v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

    // kWords bytes from p, zero-extended to 16 bits; kWords 16-bit values (saturated to
    // 0..255) stored to p as bytes.
    static void WidenBytes(Ints& words, const std::uint8_t* p)
    {
        words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static void NarrowToBytes(std::uint8_t* p, const Ints& words)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
    }
    // The 16-bit values, sign-extended, as two registers of 32-bit values in order; and back,
    // saturated.
    static void WidenWords(Ints& low, Ints& high, const Ints& words)
    {
        low = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
        high = _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16);
    }
    static void NarrowInts(Ints& words, const Ints& low, const Ints& high) { words = _mm_packs_epi32(low, high); }
    // Two registers of 16-bit values as one of bytes (saturated to 0..255), in order.
    static void NarrowWords(Ints& bytes, const Ints& low, const Ints& high) { bytes = _mm_packus_epi16(low, high); }

    // In each half.
    static void UnpackLow8(Ints& v, const Ints& a, const Ints& b) { v = _mm_unpacklo_epi8(a, b); }
    static void UnpackHigh8(Ints& v, const Ints& a, const Ints& b) { v = _mm_unpackhi_epi8(a, b); }
    static void UnpackLow16(Ints& v, const Ints& a, const Ints& b) { v = _mm_unpacklo_epi16(a, b); }
    static void UnpackHigh16(Ints& v, const Ints& a, const Ints& b) { v = _mm_unpackhi_epi16(a, b); }
    static void PackSigned32(Ints& v, const Ints& a, const Ints& b) { v = _mm_packs_epi32(a, b); }
    static void PackUnsigned16(Ints& v, const Ints& a, const Ints& b) { v = _mm_packus_epi16(a, b); }
    // Each half's bytes moved down by n, zeros shifted in.
    template <int n>
    static void ShiftHalvesRight(Ints& v, const Ints& a)
    {
        v = _mm_srli_si128(a, n);
    }
    // 8 bytes from p0 into the low 8 of the (lower) half, the rest zero; from p1 into the
    // upper half's, where there is one.
    static void LoadHalves8(Ints& v, const void* p0, const void*)
    {
        v = _mm_loadl_epi64(static_cast<const __m128i*>(p0));
    }
    // 16 bytes from p0 into the (lower) half, from p1 into the upper half where there is one.
    static void LoadHalves16(Ints& v, const void* p0, const void*) { Load(v, p0); }
    // The same 16 bytes from p into each half.
    static void LoadIntoHalves(Ints& v, const void* p) { Load(v, p); }
    // The first 3 bytes of each half stored one after another.
    static void StoreHalves3(std::uint8_t* p, const Ints& v)
    {
        const std::int32_t low = _mm_cvtsi128_si32(v);
        std::memcpy(p, &low, 3);
    }

    static void Add16(Ints& a, const Ints& b) { a = _mm_add_epi16(a, b); }
    static void Sub16(Ints& a, const Ints& b) { a = _mm_sub_epi16(a, b); }
    static void MulLow16(Ints& a, const Ints& b) { a = _mm_mullo_epi16(a, b); }
    static void MulHighUnsigned16(Ints& a, const Ints& b) { a = _mm_mulhi_epu16(a, b); }
    static void ShiftRight16(Ints& a, int n) { a = _mm_srli_epi16(a, n); }
    // |a|, and q with the sign of d (0 where d is 0, as long as q is 0 there too).
    static void Abs16(Ints& v, const Ints& a) { v = _mm_max_epi16(a, _mm_sub_epi16(_mm_setzero_si128(), a)); }
    static void Sign16(Ints& q, const Ints& d)
    {
        const __m128i negative = _mm_cmplt_epi16(d, _mm_setzero_si128());
        q = _mm_sub_epi16(_mm_xor_si128(q, negative), negative);
    }
    static void Add32(Ints& a, const Ints& b) { a = _mm_add_epi32(a, b); }
    static void Sub32(Ints& a, const Ints& b) { a = _mm_sub_epi32(a, b); }
    static void ShiftLeft32(Ints& a, int n) { a = _mm_slli_epi32(a, n); }
    static void ShiftRightSigned32(Ints& a, int n) { a = _mm_srai_epi32(a, n); }
    static void MulAddPairs16(Ints& v, const Ints& a, const Ints& b) { v = _mm_madd_epi16(a, b); }
    static void And(Ints& a, const Ints& b) { a = _mm_and_si128(a, b); }
    static void Splat8(Ints& v, int x) { v = _mm_set1_epi8(static_cast<char>(x)); }

    // Comparisons give all ones (true) or zeros per lane; four registers of 32-bit masks
    // narrow to one of byte masks in order; a mask's sign bits as an integer, bit i lane i.
    static void Greater32(Ints& v, const Ints& a, const Ints& b) { v = _mm_cmpgt_epi32(a, b); }
    static void MasksToBytes(Ints& bytes, const Ints (&m)[4])
    {
        bytes = _mm_packs_epi16(_mm_packs_epi32(m[0], m[1]), _mm_packs_epi32(m[2], m[3]));
    }
    static std::uint32_t ByteSignBits(const Ints& v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
    static std::uint32_t LaneSignBits32(const Ints& v)
    {
        return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(v)));
    }
    // Sums of bytes into 64-bit lanes; the lanes of 64-bit and of 32-bit values added up.
    static void AddByteSums(Ints& sums, const Ints& bytes)
    {
        sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, _mm_setzero_si128()));
    }
    static std::int64_t Total64(const Ints& v)
    {
        alignas(16) std::int64_t lanes[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return lanes[0] + lanes[1];
    }
    static std::int64_t Total32(const Ints& v)
    {
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return std::int64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
    }
    // Lane i becomes the sum of lanes 0 … i (modulo 2^32); every lane the last lane.
    static void PrefixSums32(Ints& v)
    {
        v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
        v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    }
    static void LastLane32(Ints& v, const Ints& a) { v = _mm_shuffle_epi32(a, 0xFF); }

    static void ToFloats(Floats& f, const Ints& v) { f = _mm_cvtepi32_ps(v); }
    static void Truncated(Ints& v, const Floats& f) { v = _mm_cvttps_epi32(f); }
    static void Load(Floats& v, const float* p) { v = _mm_loadu_ps(p); }
    static void Store(float* p, const Floats& v) { _mm_storeu_ps(p, v); }
    static void Add(Floats& a, const Floats& b) { a = _mm_add_ps(a, b); }
    static void Sub(Floats& a, const Floats& b) { a = _mm_sub_ps(a, b); }
    static void Mul(Floats& a, const Floats& b) { a = _mm_mul_ps(a, b); }
    static void Div(Floats& a, const Floats& b) { a = _mm_div_ps(a, b); }
    static void Min(Floats& a, const Floats& b) { a = _mm_min_ps(a, b); }
    static void Sqrt(Floats& a) { a = _mm_sqrt_ps(a); }
    // kFloats registers of kFloats values as a square, transposed: v[j][i] becomes v[i][j].
    static void Transpose(Floats (&v)[kFloats]) { _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]); }
    // Four floats from p0 into the (lower) half, from p1 into the upper half where there is one.
    static void LoadHalves(Floats& v, const float* p0, const float*) { Load(v, p0); }
    // In each half: four registers' four values as a square, transposed.
    static void TransposeHalves(Floats (&v)[4]) { _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]); }
};

struct Ssse3Lanes : Sse2Lanes {
    [[gnu::target("ssse3")]] static void Abs16(Ints& v, const Ints& a) { v = _mm_abs_epi16(a); }
    [[gnu::target("ssse3")]] static void Sign16(Ints& q, const Ints& d) { q = _mm_sign_epi16(q, d); }
    // In each half: byte i of v is a's byte at index i of `order`'s half (0 where that
    // index is negative).
    [[gnu::target("ssse3")]] static void Shuffle8(Ints& v, const Ints& a, const Ints& order)
    {
        v = _mm_shuffle_epi8(a, order);
    }
};

struct Avx2Lanes {
    using Ints = __m256i;
    using Floats = __m256;
    static constexpr int kBytes = 32;
    static constexpr int kWords = 16;
    static constexpr int kFloats = 8;
    static constexpr int kInts = 8;

    [[gnu::target("avx2")]] static void Zero(Ints& v) { v = _mm256_setzero_si256(); }
    [[gnu::target("avx2")]] static void Splat16(Ints& v, int x) { v = _mm256_set1_epi16(static_cast<short>(x)); }
    [[gnu::target("avx2")]] static void Splat32(Ints& v, int x) { v = _mm256_set1_epi32(x); }
    [[gnu::target("avx2")]] static void Splat(Floats& v, float x) { v = _mm256_set1_ps(x); }
    [[gnu::target("avx2")]] static void Load(Ints& v, const void* p)
    {
        v = _mm256_loadu_si256(static_cast<const __m256i*>(p));
    }
    [[gnu::target("avx2")]] static void Store(void* p, const Ints& v)
    {
        _mm256_storeu_si256(static_cast<__m256i*>(p), v);
    }

    [[gnu::target("avx2")]] static void WidenBytes(Ints& words, const std::uint8_t* p)
    {
        words = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    [[gnu::target("avx2")]] static void NarrowToBytes(std::uint8_t* p, const Ints& words)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
    }
    [[gnu::target("avx2")]] static void WidenWords(Ints& low, Ints& high, const Ints& words)
    {
        low = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(words));
        high = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(words, 1));
    }
    // The pack works in each half: the quarters put back in order.
    [[gnu::target("avx2")]] static void NarrowInts(Ints& words, const Ints& low, const Ints& high)
    {
        words = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    }
    [[gnu::target("avx2")]] static void NarrowWords(Ints& bytes, const Ints& low, const Ints& high)
    {
        bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    }

    [[gnu::target("avx2")]] static void UnpackLow8(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_unpacklo_epi8(a, b);
    }
    [[gnu::target("avx2")]] static void UnpackHigh8(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_unpackhi_epi8(a, b);
    }
    [[gnu::target("avx2")]] static void UnpackLow16(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_unpacklo_epi16(a, b);
    }
    [[gnu::target("avx2")]] static void UnpackHigh16(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_unpackhi_epi16(a, b);
    }
    [[gnu::target("avx2")]] static void PackSigned32(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_packs_epi32(a, b);
    }
    [[gnu::target("avx2")]] static void PackUnsigned16(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_packus_epi16(a, b);
    }
    [[gnu::target("avx2")]] static void LoadHalves16(Ints& v, const void* p0, const void* p1)
    {
        v = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(p0))),
                                    _mm_loadu_si128(static_cast<const __m128i*>(p1)), 1);
    }
    [[gnu::target("avx2")]] static void LoadIntoHalves(Ints& v, const void* p)
    {
        v = _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(p)));
    }
    [[gnu::target("avx2")]] static void Shuffle8(Ints& v, const Ints& a, const Ints& order)
    {
        v = _mm256_shuffle_epi8(a, order);
    }
    [[gnu::target("avx2")]] static void StoreHalves3(std::uint8_t* p, const Ints& v)
    {
        const std::int32_t low = _mm256_extract_epi32(v, 0), high = _mm256_extract_epi32(v, 4);
        std::memcpy(p, &low, 3);
        std::memcpy(p + 3, &high, 3);
    }

    [[gnu::target("avx2")]] static void Add16(Ints& a, const Ints& b) { a = _mm256_add_epi16(a, b); }
    [[gnu::target("avx2")]] static void Sub16(Ints& a, const Ints& b) { a = _mm256_sub_epi16(a, b); }
    [[gnu::target("avx2")]] static void MulLow16(Ints& a, const Ints& b) { a = _mm256_mullo_epi16(a, b); }
    [[gnu::target("avx2")]] static void MulHighUnsigned16(Ints& a, const Ints& b) { a = _mm256_mulhi_epu16(a, b); }
    [[gnu::target("avx2")]] static void ShiftRight16(Ints& a, int n) { a = _mm256_srli_epi16(a, n); }
    [[gnu::target("avx2")]] static void Abs16(Ints& v, const Ints& a) { v = _mm256_abs_epi16(a); }
    [[gnu::target("avx2")]] static void Sign16(Ints& q, const Ints& d) { q = _mm256_sign_epi16(q, d); }
    [[gnu::target("avx2")]] static void Add32(Ints& a, const Ints& b) { a = _mm256_add_epi32(a, b); }
    [[gnu::target("avx2")]] static void Sub32(Ints& a, const Ints& b) { a = _mm256_sub_epi32(a, b); }
    [[gnu::target("avx2")]] static void ShiftLeft32(Ints& a, int n) { a = _mm256_slli_epi32(a, n); }
    [[gnu::target("avx2")]] static void ShiftRightSigned32(Ints& a, int n) { a = _mm256_srai_epi32(a, n); }
    [[gnu::target("avx2")]] static void MulAddPairs16(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_madd_epi16(a, b);
    }
    [[gnu::target("avx2")]] static void And(Ints& a, const Ints& b) { a = _mm256_and_si256(a, b); }
    [[gnu::target("avx2")]] static void Splat8(Ints& v, int x) { v = _mm256_set1_epi8(static_cast<char>(x)); }

    [[gnu::target("avx2")]] static void Greater32(Ints& v, const Ints& a, const Ints& b)
    {
        v = _mm256_cmpgt_epi32(a, b);
    }
    // The packs work in each half: a permutation puts the bytes back in order.
    [[gnu::target("avx2")]] static void MasksToBytes(Ints& bytes, const Ints (&m)[4])
    {
        bytes = _mm256_permutevar8x32_epi32(
            _mm256_packs_epi16(_mm256_packs_epi32(m[0], m[1]), _mm256_packs_epi32(m[2], m[3])),
            _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
    [[gnu::target("avx2")]] static std::uint32_t ByteSignBits(const Ints& v)
    {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    [[gnu::target("avx2")]] static std::uint32_t LaneSignBits32(const Ints& v)
    {
        return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(v)));
    }
    [[gnu::target("avx2")]] static void AddByteSums(Ints& sums, const Ints& bytes)
    {
        sums = _mm256_add_epi64(sums, _mm256_sad_epu8(bytes, _mm256_setzero_si256()));
    }
    [[gnu::target("avx2")]] static std::int64_t Total64(const Ints& v)
    {
        alignas(32) std::int64_t lanes[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
        return lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
    [[gnu::target("avx2")]] static std::int64_t Total32(const Ints& v)
    {
        alignas(32) std::int32_t lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
        std::int64_t total = 0;
        for (const std::int32_t lane : lanes) total += lane;
        return total;
    }
    // Each half's sums as SSE2's, then the lower half's total added to the upper half.
    [[gnu::target("avx2")]] static void PrefixSums32(Ints& v)
    {
        v = _mm256_add_epi32(v, _mm256_slli_si256(v, 4));
        v = _mm256_add_epi32(v, _mm256_slli_si256(v, 8));
        const __m256i lower = _mm256_shuffle_epi32(v, 0xFF); // each half's total, in each of its lanes
        v = _mm256_add_epi32(v, _mm256_permute2x128_si256(lower, lower, 0x08));
    }
    [[gnu::target("avx2")]] static void LastLane32(Ints& v, const Ints& a)
    {
        v = _mm256_permutevar8x32_epi32(a, _mm256_set1_epi32(7));
    }

    [[gnu::target("avx2")]] static void ToFloats(Floats& f, const Ints& v) { f = _mm256_cvtepi32_ps(v); }
    [[gnu::target("avx2")]] static void Truncated(Ints& v, const Floats& f) { v = _mm256_cvttps_epi32(f); }
    [[gnu::target("avx2")]] static void Load(Floats& v, const float* p) { v = _mm256_loadu_ps(p); }
    [[gnu::target("avx2")]] static void Store(float* p, const Floats& v) { _mm256_storeu_ps(p, v); }
    [[gnu::target("avx2")]] static void Add(Floats& a, const Floats& b) { a = _mm256_add_ps(a, b); }
    [[gnu::target("avx2")]] static void Sub(Floats& a, const Floats& b) { a = _mm256_sub_ps(a, b); }
    [[gnu::target("avx2")]] static void Mul(Floats& a, const Floats& b) { a = _mm256_mul_ps(a, b); }
    [[gnu::target("avx2")]] static void Div(Floats& a, const Floats& b) { a = _mm256_div_ps(a, b); }
    [[gnu::target("avx2")]] static void Min(Floats& a, const Floats& b) { a = _mm256_min_ps(a, b); }
    [[gnu::target("avx2")]] static void Sqrt(Floats& a) { a = _mm256_sqrt_ps(a); }
    [[gnu::target("avx2")]] static void LoadHalves(Floats& v, const float* p0, const float* p1)
    {
        v = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p0)), _mm_loadu_ps(p1), 1);
    }
    [[gnu::target("avx2")]] static void TransposeHalves(Floats (&v)[4])
    {
        const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpackhi_ps(v[0], v[1]);
        const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
        v[0] = _mm256_shuffle_ps(t0, t2, 0x44);
        v[1] = _mm256_shuffle_ps(t0, t2, 0xEE);
        v[2] = _mm256_shuffle_ps(t1, t3, 0x44);
        v[3] = _mm256_shuffle_ps(t1, t3, 0xEE);
    }
    [[gnu::target("avx2")]] static void Transpose(Floats (&v)[kFloats])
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
};

} // namespace ix::gfx
