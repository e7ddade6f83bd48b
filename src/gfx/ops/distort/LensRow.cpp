/*
 * Renders one row of a lens distortion. A pixel whose scaled squared distance d2 from the centre
 * (ox, oy) lies strictly between 0 and 1 takes a bilinear reading from a copy of the picture, at
 * d2^half times its offset from the centre; any other pixel keeps its own value from the copy.
 * LensPixels does one pixel at a time, while the AVX2 path does eight at a time in float with its
 * own log2, exp2 and gathered reads and hands the row's last few pixels to LensPixels.
 */
#include "gfx/ops/distort/LensRow.h"

#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"

#include <algorithm>
#include <cmath>

namespace ix::gfx {

namespace {

// Pixels x0 … x1 − 1 one at a time.
void LensPixels(const LensSource& lens, Bgr* out, int y, int x0, int x1)
{
    // Pixel centres sit at +0.5, and dy is shared by the whole row.
    const double dy = y + 0.5 - lens.oy;
    // The picture's edges in the copy's coordinates, the copy starting at picture column left and
    // row top.
    const float right = static_cast<float>(lens.pictureWidth - 1 - lens.left);
    const float bottom = static_cast<float>(lens.pictureHeight - 1 - lens.top);
    const float left = static_cast<float>(-lens.left), top = static_cast<float>(-lens.top);
    const auto sw = static_cast<float>(lens.width - 1), sh = static_cast<float>(lens.height - 1);
    for (int x = x0; x < x1; ++x) {
        const double dx = x + 0.5 - lens.ox, d2 = (dx * dx + dy * dy) * lens.inverse;
        // Outside the lens, or at its exact centre where d2 is 0, the pixel keeps its own colour,
        // so pow never sees 0.
        if (d2 >= 1.0 || d2 <= 0.0) {
            const std::uint8_t* own =
                lens.pixels + static_cast<std::size_t>(y - lens.top) * lens.stride + 3 * (x - lens.left);
            out[x - x0] = Bgr{own[0], own[1], own[2]};
            continue;
        }
        // Example: with half = 0.5 and d2 = 0.25, scale is 0.5, and the pixel reads from halfway
        // between the centre and itself.
        const float scale = std::pow(static_cast<float>(d2), lens.half);
        // The position in the copy, clamped to the picture's edges as the picture reads.
        const float fx = std::clamp(static_cast<float>(lens.ox - lens.left + dx * scale - 0.5), left, right);
        const float fy = std::clamp(static_cast<float>(lens.oy - lens.top + dy * scale - 0.5), top, bottom);
        // The reading is then held inside the copy itself, whose last column and row are sw and
        // sh.
        const float cxf = std::clamp(fx, 0.0f, sw), cyf = std::clamp(fy, 0.0f, sh);
        const int x0i = static_cast<int>(cxf), y0i = static_cast<int>(cyf);
        // At the copy's last column or row the neighbour step is 0, so reads stay in the copy. The
        // weight there is 0 anyway, because the clamped position then equals that column or row.
        const int xs = x0i < lens.width - 1 ? 1 : 0, ys = y0i < lens.height - 1 ? 1 : 0;
        const float wx = cxf - static_cast<float>(x0i), wy = cyf - static_cast<float>(y0i);
        const std::uint8_t* a = lens.pixels + static_cast<std::size_t>(y0i) * lens.stride + 3 * x0i;
        const std::uint8_t* c = ys != 0 ? a + lens.stride : a;
        std::uint8_t v[3];
        for (int k = 0; k < 3; ++k) {
            const float t = a[k] + (a[k + 3 * xs] - a[k]) * wx, b = c[k] + (c[k + 3 * xs] - c[k]) * wx;
            // Bilinear blend of the four neighbours, rounded by adding 0.5 before truncation; the
            // result stays within 0..255.
            v[k] = static_cast<std::uint8_t>(t + (b - t) * wy + 0.5f);
        }
        out[x - x0] = Bgr{v[0], v[1], v[2]};
    }
}

// log2 of eight positive normal floats: the exponent, and the logarithm of the mantissa
// (brought to [√½, √2)) from the series of atanh: ln m = 2·(s + s³/3 + s⁵/5 + …),
// s = (m − 1) / (m + 1), |s| < 0.172, so five terms leave an error below 1e-9.
[[gnu::target("avx2")]] inline __m256 Log2(__m256 x)
{
    const __m256i bits = _mm256_castps_si256(x);
    // The float's exponent field less its bias of 127.
    __m256 e = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127)));
    // The mantissa bits under a zero exponent, a value in [1, 2).
    __m256 m = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
    // Mantissas above √2 are halved and the exponent raised by 1, which keeps |s| small.
    const __m256 big = _mm256_cmp_ps(m, _mm256_set1_ps(1.41421356f), _CMP_GT_OQ);
    m = _mm256_blendv_ps(m, _mm256_mul_ps(m, _mm256_set1_ps(0.5f)), big);
    e = _mm256_add_ps(e, _mm256_and_ps(big, _mm256_set1_ps(1.0f)));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 s = _mm256_div_ps(_mm256_sub_ps(m, one), _mm256_add_ps(m, one)), s2 = _mm256_mul_ps(s, s);
    // Horner's rule in s² over the series' coefficients 2/(2j + 1), from j = 4 down to 0.
    __m256 p = _mm256_set1_ps(2.0f / 9.0f);
    p = _mm256_add_ps(_mm256_mul_ps(p, s2), _mm256_set1_ps(2.0f / 7.0f));
    p = _mm256_add_ps(_mm256_mul_ps(p, s2), _mm256_set1_ps(2.0f / 5.0f));
    p = _mm256_add_ps(_mm256_mul_ps(p, s2), _mm256_set1_ps(2.0f / 3.0f));
    p = _mm256_add_ps(_mm256_mul_ps(p, s2), _mm256_set1_ps(2.0f));
    // ln m times 1/ln 2 gives log2 m.
    return _mm256_add_ps(e, _mm256_mul_ps(_mm256_mul_ps(p, s), _mm256_set1_ps(1.44269504f)));
}

// 2^t for |t| < 100: 2^round(t) put into the exponent, times e^(f·ln 2) for the rest f,
// |f| ≤ ½, by its series to the eighth term (error below 1e-8).
[[gnu::target("avx2")]] inline __m256 Exp2(__m256 t)
{
    // n is t rounded to nearest and u is the rest times ln 2, so 2^t = 2^n · e^u.
    const __m256 n = _mm256_round_ps(t, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 u = _mm256_mul_ps(_mm256_sub_ps(t, n), _mm256_set1_ps(0.693147181f));
    __m256 p = _mm256_set1_ps(1.0f / 5040.0f);
    // Horner's rule over the series of e^u, from 1/7! down to the constant 1.
    for (const float c : {1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f, 1.0f / 6.0f, 0.5f, 1.0f, 1.0f})
        p = _mm256_add_ps(_mm256_mul_ps(p, u), _mm256_set1_ps(c));
    // 2^n as a float, with n + 127 put in the exponent field; for |t| < 100 this stays among the
    // normal exponents.
    const __m256i power = _mm256_slli_epi32(_mm256_add_epi32(_mm256_cvtps_epi32(n), _mm256_set1_epi32(127)), 23);
    return _mm256_mul_ps(p, _mm256_castsi256_ps(power));
}

// One channel of four gathered pixels (32-bit words, blue in the low byte) as floats.
[[gnu::target("avx2")]] inline __m256 Channel(__m256i words, int k)
{
    // Shifting by 8·k brings channel k to the low byte, and the mask drops the rest of the word.
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(words, 8 * k), _mm256_set1_epi32(0xFF)));
}

// Eight pixels at a time: the same steps as LensPixels in single precision (the
// distance and the position too, which moves a reading by less than 1/1000 of a pixel),
// the four neighbours of each reading gathered as 32-bit words.
[[gnu::target("avx2")]] void EightPixelsAtATime(const LensSource& lens, Bgr* out, int y, int x0, int x1)
{
    const auto* base = reinterpret_cast<const int*>(lens.pixels);
    // Row constants are set up once; cx and cy fold the copy's origin and the half-pixel shift
    // into one addition per lane, as in LensPixels.
    const float dyf = static_cast<float>(y + 0.5 - lens.oy);
    const __m256 dy = _mm256_set1_ps(dyf), dy2 = _mm256_set1_ps(dyf * dyf);
    const __m256 inverse = _mm256_set1_ps(static_cast<float>(lens.inverse)), half = _mm256_set1_ps(lens.half);
    const __m256 toDx = _mm256_set1_ps(static_cast<float>(0.5 - lens.ox));
    const __m256 cx = _mm256_set1_ps(static_cast<float>(lens.ox - lens.left - 0.5));
    const __m256 cy = _mm256_set1_ps(static_cast<float>(lens.oy - lens.top - 0.5));
    const __m256 left = _mm256_set1_ps(static_cast<float>(-lens.left)),
                 top = _mm256_set1_ps(static_cast<float>(-lens.top));
    const __m256 right = _mm256_set1_ps(static_cast<float>(lens.pictureWidth - 1 - lens.left));
    const __m256 bottom = _mm256_set1_ps(static_cast<float>(lens.pictureHeight - 1 - lens.top));
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 sw = _mm256_set1_ps(static_cast<float>(lens.width - 1));
    const __m256 sh = _mm256_set1_ps(static_cast<float>(lens.height - 1));
    const __m256i lastX = _mm256_set1_epi32(lens.width - 1), lastY = _mm256_set1_epi32(lens.height - 1);
    const __m256i stride = _mm256_set1_epi32(static_cast<int>(lens.stride)), three = _mm256_set1_epi32(3);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int ownRow = (y - lens.top) * static_cast<int>(lens.stride);
    // Eight pixels' three bytes each, from their 32-bit words, to the low 24 bytes.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                          9, 10, 12, 13, 14, -1, -1, -1, -1);
    // Takes the first three 32-bit words of each 128-bit half, 24 bytes in all, to the front.
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256i xi = _mm256_add_epi32(_mm256_set1_epi32(x), lanes);
        const __m256 dx = _mm256_add_ps(_mm256_cvtepi32_ps(xi), toDx);
        const __m256 d2 = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2), inverse);
        // inside holds all ones in lanes with 0 < d2 < 1, the same test as in LensPixels.
        const __m256 inside = _mm256_and_ps(_mm256_cmp_ps(d2, one, _CMP_LT_OQ), _mm256_cmp_ps(d2, zero, _CMP_GT_OQ));
        // Lanes outside the lens get d2 = 1, so Log2 only sees positive normal numbers and their
        // scale is 1. Their result is replaced by their own pixel below.
        const __m256 scale = Exp2(_mm256_mul_ps(half, Log2(_mm256_blendv_ps(one, d2, inside))));
        const __m256 fx = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(cx, _mm256_mul_ps(dx, scale)), left), right);
        const __m256 fy = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(cy, _mm256_mul_ps(dy, scale)), top), bottom);
        const __m256 cxf = _mm256_min_ps(_mm256_max_ps(fx, zero), sw), cyf = _mm256_min_ps(_mm256_max_ps(fy, zero), sh);
        const __m256i x0i = _mm256_cvttps_epi32(cxf), y0i = _mm256_cvttps_epi32(cyf);
        const __m256 wx = _mm256_sub_ps(cxf, _mm256_cvtepi32_ps(x0i)), wy = _mm256_sub_ps(cyf, _mm256_cvtepi32_ps(y0i));
        // Compare masks of all ones become steps of 3 bytes (next column) or stride bytes (next
        // row), and 0 at the copy's last column or row.
        const __m256i xs = _mm256_and_si256(_mm256_cmpgt_epi32(lastX, x0i), three);
        const __m256i ys = _mm256_and_si256(_mm256_cmpgt_epi32(lastY, y0i), stride);
        const __m256i a = _mm256_add_epi32(_mm256_mullo_epi32(y0i, stride), _mm256_mullo_epi32(x0i, three));
        const __m256i c = _mm256_add_epi32(a, ys);
        // Each gather reads 4 bytes at a pixel's byte offset with scale 1; Channel uses only the
        // low three.
        const __m256i pa = _mm256_i32gather_epi32(base, a, 1),
                      pb = _mm256_i32gather_epi32(base, _mm256_add_epi32(a, xs), 1);
        const __m256i pc = _mm256_i32gather_epi32(base, c, 1),
                      pd = _mm256_i32gather_epi32(base, _mm256_add_epi32(c, xs), 1);
        const __m256i own = _mm256_i32gather_epi32(
            base,
            _mm256_add_epi32(_mm256_set1_epi32(ownRow),
                             _mm256_mullo_epi32(_mm256_sub_epi32(xi, _mm256_set1_epi32(lens.left)), three)),
            1);
        // The three blended channels go back into one word per lane, blue lowest and the top byte
        // 0.
        __m256i moved = _mm256_setzero_si256();
        for (int k = 0; k < 3; ++k) {
            const __m256 va = Channel(pa, k), vc = Channel(pc, k);
            const __m256 t = _mm256_add_ps(va, _mm256_mul_ps(_mm256_sub_ps(Channel(pb, k), va), wx));
            const __m256 b = _mm256_add_ps(vc, _mm256_mul_ps(_mm256_sub_ps(Channel(pd, k), vc), wx));
            const __m256 v =
                _mm256_add_ps(_mm256_add_ps(t, _mm256_mul_ps(_mm256_sub_ps(b, t), wy)), _mm256_set1_ps(0.5f));
            moved = _mm256_or_si256(moved, _mm256_slli_epi32(_mm256_cvttps_epi32(v), 8 * k));
        }
        const __m256i pixels =
            _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(own), _mm256_castsi256_ps(moved), inside));
        // The shuffle drops each word's top byte within each 128-bit half, and the permute closes
        // the gap between the halves, leaving the eight pixels' 24 bytes lowest.
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, pack), join);
        auto* to = reinterpret_cast<std::uint8_t*>(out + (x - x0));
        // 16 bytes, then 8, so nothing past the eight pixels is written.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_extracti128_si256(bytes, 1));
    }
    // Clears the upper halves of the vector registers before the scalar code, avoiding the cost of
    // switching from AVX to SSE instructions.
    _mm256_zeroupper();
    // The fewer than eight pixels left go one at a time.
    LensPixels(lens, out + (x - x0), y, x, x1);
}

} // namespace

void sse2::LensRow(const LensSource& lens, Bgr* out, int y, int x0, int x1) { LensPixels(lens, out, y, x0, x1); }

[[gnu::target("avx2")]] void avx2::LensRow(const LensSource& lens, Bgr* out, int y, int x0, int x1)
{
    // The eight-pixel loop addresses the copy with 32-bit offsets.
    if (lens.stride * static_cast<std::size_t>(lens.height) < std::size_t{1} << 31)
        return EightPixelsAtATime(lens, out, y, x0, x1);
    // Copies of 2 GiB or more take the one-pixel path.
    LensPixels(lens, out, y, x0, x1);
}

// Calls the lensRow entry of the table that Kernels() returns.
void LensRow(const LensSource& lens, Bgr* out, int y, int x0, int x1) { Kernels().lensRow(lens, out, y, x0, x1); }

} // namespace ix::gfx
