/*
 * Blends rows of 24-bit blue-green-red pixels with one BlendOp operation, then mixes the result
 * into the destination by a transparency and an optional alpha byte per source pixel. Each
 * operation is a small struct: separable ones map a source and a destination byte to one byte, the
 * others whole pixels. Templates turn each into a chunk function, and kChunks holds one per
 * operation in BlendOp order. BlendRow works in chunks of 256 pixels so its scratch buffers stay
 * on the stack, and BlendColor and BlendPixel run the same code for one pixel.
 */
#include "gfx/Blend.h"

#include "base/RowTable.h"
#include "gfx/ClampByte.h"
#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ix::gfx {

namespace {

// One operation a line, so that the operations read as a table.
// clang-format off
// Separable operations: one formula per channel, s = source, d = destination, 0..255.
struct OpNormal { static int Ch(int s, int) { return s; } };
// Saturates at 255; s + d is at most 510, so nothing overflows.
struct OpAdd { static int Ch(int s, int d) { return std::min(s + d, 255); } };
struct OpSub { static int Ch(int s, int d) { return std::max(d - s, 0); } };
// Divides the destination by the source: s = 128, d = 64 gives 64·255/128 = 127. A zero source
// gives 0 for a zero destination and 255 otherwise, instead of dividing.
struct OpDiv { static int Ch(int s, int d) { return s == 0 ? (d == 0 ? 0 : 255) : std::min(d * 255 / s, 255); } };
struct OpMul { static int Ch(int s, int d) { return Div255(s * d); } };
struct OpOr { static int Ch(int s, int d) { return s | d; } };
struct OpAnd { static int Ch(int s, int d) { return s & d; } };
struct OpXor { static int Ch(int s, int d) { return s ^ d; } };
struct OpMax { static int Ch(int s, int d) { return std::max(s, d); } };
struct OpMin { static int Ch(int s, int d) { return std::min(s, d); } };
struct OpAverage { static int Ch(int s, int d) { return (s + d) >> 1; } };
struct OpScreen { static int Ch(int s, int d) { return 255 - Div255((255 - s) * (255 - d)); } };
struct OpNegation {
    static int Ch(int s, int d)
    {
        // 255 minus |255 − s − d|: s = d = 200 gives v = −145 and a result of 110.
        const int v = 255 - s - d;
        return 255 - (v < 0 ? -v : v);
    }
};
struct OpExclusion { static int Ch(int s, int d) { return s + d - 2 * Div255(s * d); } };
// Overlay and HardLight share one formula; Overlay picks the branch by the destination, HardLight
// by the source.
struct OpOverlay {
    static int Ch(int s, int d) { return d < 128 ? Div255(2 * s * d) : 255 - Div255(2 * (255 - s) * (255 - d)); }
};
struct OpHardLight {
    static int Ch(int s, int d) { return s < 128 ? Div255(2 * s * d) : 255 - Div255(2 * (255 - s) * (255 - d)); }
};
struct OpSoftLight {
    static int Ch(int s, int d)
    {
        // Mixes multiply and screen weighted by the destination: d = 0 gives 0 and d = 255 gives
        // 255.
        const int m = Div255(s * d);
        const int screen = 255 - Div255((255 - s) * (255 - d));
        return Div255((255 - d) * m + d * screen);
    }
};
struct OpXFader { static int Ch(int s, int d) { return Div255(s * s + d * (255 - s)); } };
// A dodge; the guard at s = 255 keeps 255 − s from being zero. s = 128, d = 64 gives 16320/127 =
// 128.
struct OpColorEdge { static int Ch(int s, int d) { return s == 255 ? 255 : std::min(d * 255 / (255 - s), 255); } };
struct OpColorBurn { static int Ch(int s, int d) { return s == 0 ? 0 : std::max(255 - (255 - d) * 255 / s, 0); } };
// The inverse variants swap the roles of s and d in ColorEdge and ColorBurn, so their guards test
// d.
struct OpInverseColorDodge {
    static int Ch(int s, int d) { return d == 255 ? 255 : std::min(s * 255 / (255 - d), 255); }
};
struct OpInverseColorBurn {
    static int Ch(int s, int d) { return d == 0 ? 0 : std::max(255 - (255 - s) * 255 / d, 0); }
};
struct OpSoftDodge {
    static int Ch(int s, int d)
    {
        if (s + d < 256) return s == 255 ? 255 : std::min(d * 128 / (255 - s), 255);
        // Reached only when s + d >= 256, so with s <= 255 the value d is at least 1 and the
        // division is defined. SoftBurn below is the same with s and d swapped.
        return std::max(255 - (255 - s) * 128 / d, 0);
    }
};
struct OpSoftBurn {
    static int Ch(int s, int d)
    {
        if (s + d < 256) return d == 255 ? 255 : std::min(s * 128 / (255 - d), 255);
        return std::max(255 - (255 - d) * 128 / s, 0);
    }
};
// Reflect and Glow divide the square of one input by the other's complement, capped at 255. Freeze
// and Eat are the burn-style counterparts with zero guards.
struct OpReflect { static int Ch(int s, int d) { return s == 255 ? 255 : std::min(d * d / (255 - s), 255); } };
struct OpGlow { static int Ch(int s, int d) { return d == 255 ? 255 : std::min(s * s / (255 - d), 255); } };
struct OpFreeze { static int Ch(int s, int d) { return s == 0 ? 0 : std::max(255 - (255 - d) * (255 - d) / s, 0); } };
struct OpEat { static int Ch(int s, int d) { return d == 0 ? 0 : std::max(255 - (255 - s) * (255 - s) / d, 0); } };
// Gives s + d − 255 floored at 0, so a white source leaves d unchanged.
struct OpSubtractive { static int Ch(int s, int d) { return std::max(s + d - 255, 0); } };

// 64 − 64·cos(π·v/255), rounded: the half-cosine ramp of the interpolation operation.
const std::array<std::uint8_t, 256>& CosineRamp()
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(std::lround(64.0 - 64.0 * std::cos(std::numbers::pi * v / 255.0)));
        return t;
    }();
    return table;
}
struct OpInterpolation {
    static int Ch(int s, int d)
    {
        const auto& ramp = CosineRamp();
        // Each ramp value lies in 0..128 (0 at v = 0, 128 at v = 255), so two of them can reach
        // 256: s = d = 255 is clamped to 255.
        return std::min(ramp[static_cast<std::size_t>(s)] + ramp[static_cast<std::size_t>(d)], 255);
    }
};
// A source of 128 leaves d unchanged; each step of s moves the result by 2, clamped to 0..255.
struct OpStamp { static int Ch(int s, int d) { return ClampByte(d + 2 * s - 256); } };

// Non-separable operations work on whole pixels.
struct OpRed { static Bgr Px(Bgr s, Bgr d) { return {d.b, d.g, s.r}; } };
// Each takes one channel from the source and the other two from the destination. The braces list
// blue, green, red.
struct OpGreen { static Bgr Px(Bgr s, Bgr d) { return {d.b, s.g, d.r}; } };
struct OpBlue { static Bgr Px(Bgr s, Bgr d) { return {s.b, d.g, d.r}; } };

// Hue, saturation, colour and luminosity in the usual luminance model
// (Lum = 0.30 R + 0.59 G + 0.11 B; SetLum clips into gamut towards the luminance).
struct Rgbf {
    float r, g, b;
};
float Lum(Rgbf c) { return 0.30f * c.r + 0.59f * c.g + 0.11f * c.b; }
Rgbf ClipColor(Rgbf c)
{
    const float l = Lum(c);
    const float n = std::min({c.r, c.g, c.b});
    const float x = std::max({c.r, c.g, c.b});
    // Below zero: scales the distances from the luminance so that the smallest channel becomes
    // exactly 0 while the luminance stays. The 1e-6 bound avoids dividing by a near-zero l − n.
    if (n < 0.0f && l - n > 1e-6f) {
        c = {l + (c.r - l) * l / (l - n), l + (c.g - l) * l / (l - n), l + (c.b - l) * l / (l - n)};
    }
    // Above 255: scales towards the luminance until the largest channel is 255.
    if (x > 255.0f && x - l > 1e-6f) {
        const float k = (255.0f - l) / (x - l);
        c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
    }
    return c;
}
Rgbf SetLum(Rgbf c, float l)
{
    // One shift for all channels moves the luminance to l exactly, since the weights sum to 1;
    // clipping follows.
    const float d = l - Lum(c);
    return ClipColor({c.r + d, c.g + d, c.b + d});
}
float Sat(Rgbf c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
Rgbf SetSat(Rgbf c, float s)
{
    float* ch[3] = {&c.r, &c.g, &c.b};
    // Sorting pointers rather than values records which channel is smallest, middle and largest,
    // so the channels keep their order.
    std::sort(ch, ch + 3, [](const float* a, const float* b) { return *a < *b; });
    float& mn = *ch[0];
    float& mid = *ch[1];
    float& mx = *ch[2];
    if (mx > mn) {
        // mid keeps its relative place between min and max. mn is zeroed last because this line
        // still reads it. A grey input, all channels equal, becomes all zeros.
        mid = (mid - mn) * s / (mx - mn);
        mx = s;
    } else {
        mid = 0.0f;
        mx = 0.0f;
    }
    mn = 0.0f;
    return c;
}
Rgbf ToF(Bgr p) { return {float(p.r), float(p.g), float(p.b)}; }
Bgr ToBgr(Rgbf c)
{
    // Rounds to nearest, then clamps to 0..255.
    auto q = [](float v) { return ClampByte(static_cast<int>(std::lround(v))); };
    return {q(c.b), q(c.g), q(c.r)};
}
// Hue takes the source's hue with the destination's saturation and luminosity. Saturation below
// keeps the destination's hue and luminosity and takes the source's saturation.
struct OpHue { static Bgr Px(Bgr s, Bgr d) { return ToBgr(SetLum(SetSat(ToF(s), Sat(ToF(d))), Lum(ToF(d)))); } };
struct OpSaturation { static Bgr Px(Bgr s, Bgr d) { return ToBgr(SetLum(SetSat(ToF(d), Sat(ToF(s))), Lum(ToF(d)))); } };
// Color takes the source's hue and saturation with the destination's luminosity; Luminosity is the
// reverse.
struct OpColor { static Bgr Px(Bgr s, Bgr d) { return ToBgr(SetLum(ToF(s), Lum(ToF(d)))); } };
struct OpLuminosity { static Bgr Px(Bgr s, Bgr d) { return ToBgr(SetLum(ToF(d), Lum(ToF(s)))); } };

// clang-format on
// out may equal d (in-place); s, d, out are `pixels` pixels long.
using ChunkFn = void (*)(const std::uint8_t* s, const std::uint8_t* d, std::uint8_t* out, int pixels);

template <class Op>
void SeparableChunk(const std::uint8_t* s, const std::uint8_t* d, std::uint8_t* out, int pixels)
{
    // Channels are treated alike, so the run is walked as 3·pixels bytes. Each byte is read before
    // its own index is written, which lets out equal d.
    const int n = pixels * 3;
    for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(Op::Ch(s[i], d[i]));
}

template <class Op>
void PixelChunk(const std::uint8_t* s, const std::uint8_t* d, std::uint8_t* out, int pixels)
{
    // Both pixels are copied into sp and dp before out is written, so in-place use works here too.
    for (int i = 0; i < pixels; ++i) {
        const Bgr sp{s[3 * i], s[3 * i + 1], s[3 * i + 2]};
        const Bgr dp{d[3 * i], d[3 * i + 1], d[3 * i + 2]};
        const Bgr r = Op::Px(sp, dp);
        out[3 * i] = r.b;
        out[3 * i + 1] = r.g;
        out[3 * i + 2] = r.r;
    }
}

struct ChunkRow {
    BlendOp op;
    ChunkFn chunk;
};

// Indexed by the numeric value of BlendOp; the static_assert below checks that each row stands at
// its operation's value.
constexpr std::array<ChunkRow, kBlendOpCount> kChunks = {{
    {BlendOp::Normal, SeparableChunk<OpNormal>},
    {BlendOp::Add, SeparableChunk<OpAdd>},
    {BlendOp::Sub, SeparableChunk<OpSub>},
    {BlendOp::Div, SeparableChunk<OpDiv>},
    {BlendOp::Mul, SeparableChunk<OpMul>},
    {BlendOp::Or, SeparableChunk<OpOr>},
    {BlendOp::And, SeparableChunk<OpAnd>},
    {BlendOp::Xor, SeparableChunk<OpXor>},
    {BlendOp::Max, SeparableChunk<OpMax>},
    {BlendOp::Min, SeparableChunk<OpMin>},
    {BlendOp::Average, SeparableChunk<OpAverage>},
    {BlendOp::Screen, SeparableChunk<OpScreen>},
    {BlendOp::Negation, SeparableChunk<OpNegation>},
    {BlendOp::Exclusion, SeparableChunk<OpExclusion>},
    {BlendOp::Overlay, SeparableChunk<OpOverlay>},
    {BlendOp::HardLight, SeparableChunk<OpHardLight>},
    {BlendOp::SoftLight, SeparableChunk<OpSoftLight>},
    {BlendOp::XFader, SeparableChunk<OpXFader>},
    {BlendOp::ColorEdge, SeparableChunk<OpColorEdge>},
    {BlendOp::ColorBurn, SeparableChunk<OpColorBurn>},
    {BlendOp::InverseColorDodge, SeparableChunk<OpInverseColorDodge>},
    {BlendOp::InverseColorBurn, SeparableChunk<OpInverseColorBurn>},
    {BlendOp::SoftDodge, SeparableChunk<OpSoftDodge>},
    {BlendOp::SoftBurn, SeparableChunk<OpSoftBurn>},
    {BlendOp::Reflect, SeparableChunk<OpReflect>},
    {BlendOp::Glow, SeparableChunk<OpGlow>},
    {BlendOp::Freeze, SeparableChunk<OpFreeze>},
    {BlendOp::Eat, SeparableChunk<OpEat>},
    {BlendOp::Subtractive, SeparableChunk<OpSubtractive>},
    {BlendOp::Interpolation, SeparableChunk<OpInterpolation>},
    {BlendOp::Stamp, SeparableChunk<OpStamp>},
    {BlendOp::Red, PixelChunk<OpRed>},
    {BlendOp::Green, PixelChunk<OpGreen>},
    {BlendOp::Blue, PixelChunk<OpBlue>},
    {BlendOp::Hue, PixelChunk<OpHue>},
    {BlendOp::Saturation, PixelChunk<OpSaturation>},
    {BlendOp::Color, PixelChunk<OpColor>},
    {BlendOp::Luminosity, PixelChunk<OpLuminosity>},
}};
static_assert(base::InValueOrder(kChunks, &ChunkRow::op), "kChunks lists the operations in the order of BlendOp");

// A pixel row as its bytes (blue, green, red, blue, ...).
const std::uint8_t* Bytes(const Bgr* p) { return reinterpret_cast<const std::uint8_t*>(p); }
std::uint8_t* Bytes(Bgr* p) { return reinterpret_cast<std::uint8_t*>(p); }

ChunkFn ChunkOf(BlendOp op)
{
    const int n = static_cast<int>(op);
    // A value outside the table falls back to row 0, Normal.
    return kChunks[static_cast<std::size_t>(n >= 0 && n < kBlendOpCount ? n : 0)].chunk;
}

// dst[i] := round((f[i]·a + dst[i]·(255 − a)) / 255) with one coverage for all bytes.
void MixUniform(const std::uint8_t* f, std::uint8_t* dst, int bytes, int a)
{
    const int na = 255 - a;
    // a = 255 keeps f alone and a = 0 keeps dst, since the other weight is then 0.
    for (int i = 0; i < bytes; ++i) dst[i] = static_cast<std::uint8_t>(Div255(f[i] * a + dst[i] * na));
}

// The same with a coverage byte per destination byte.
void MixCoverage(const std::uint8_t* f, const std::uint8_t* cov, std::uint8_t* dst, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        const int a = cov[i];
        dst[i] = static_cast<std::uint8_t>(Div255(f[i] * a + dst[i] * (255 - a)));
    }
}

} // namespace

// cov[3i..3i+2] := a[i]: one coverage byte per colour byte.
void sse2::ExpandCoverage(const std::uint8_t* a, std::uint8_t* cov, int n)
{
    // The plain loop, also used for the SSSE3 variant's tail of fewer than 16 pixels.
    for (int i = 0; i < n; ++i) cov[3 * i] = cov[3 * i + 1] = cov[3 * i + 2] = a[i];
}

// The same sixteen pixels at a time with byte shuffles, where the processor has them.
[[gnu::target("ssse3")]] void ssse3::ExpandCoverage(const std::uint8_t* a, std::uint8_t* cov, int n)
{
    // Masks for the three 16-byte stores. Input bytes 5 and 10 straddle a store boundary, so each
    // appears in two masks.
    const __m128i m0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m128i m1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m128i m2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        std::uint8_t* out = cov + 3 * i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, m0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_shuffle_epi8(v, m1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_shuffle_epi8(v, m2));
    }
    sse2::ExpandCoverage(a + i, cov + 3 * i, n - i);
}

Bgr BlendColor(BlendOp op, Bgr src, Bgr dst)
{
    Bgr out;
    // Runs the operation on one pixel with no alpha or transparency; the chunk writes all three
    // bytes of out.
    ChunkOf(op)(Bytes(&src), Bytes(&dst), Bytes(&out), 1);
    return out;
}

Bgr BlendPixel(BlendOp op, Bgr src, std::uint8_t srcAlpha, Bgr dst, int transparency)
{
    // Goes through BlendRow with count 1 and a non-null alpha, so the coverage path always runs;
    // dst is a parameter copy and is returned.
    BlendRow(op, &src, &srcAlpha, &dst, 1, transparency);
    return dst;
}

void BlendRow(BlendOp op, const Bgr* src, const std::uint8_t* srcAlpha, Bgr* dst, int count, int transparency)
{
    const int t = ClampTransparency(transparency);
    // An empty row or a transparency of 0 leaves the destination as it is.
    if (count <= 0 || t == 0) return;
    const ChunkFn fn = ChunkOf(op);
    // Only Normal's entry matches, or an out-of-range operation that ChunkOf maps to it. Normal
    // needs no operation step.
    const bool normal = fn == kChunks[0].chunk;
    ExpandCoverageFn* const expand = Kernels().expandCoverage;
    // Chunks bound the stack buffers f and cov at 768 bytes each, and scaled at 256.
    constexpr int kChunkPixels = 256;
    std::uint8_t f[kChunkPixels * 3];
    std::uint8_t cov[kChunkPixels * 3];
    for (int start = 0; start < count; start += kChunkPixels) {
        const int n = std::min(kChunkPixels, count - start);
        const std::uint8_t* s = Bytes(src + start);
        std::uint8_t* d = Bytes(dst + start);
        // Full strength with no alpha: the result replaces dst, so the operation writes in place.
        // memmove for Normal tolerates overlapping src and dst.
        if (!srcAlpha && t == 255) {
            if (normal)
                std::memmove(d, s, static_cast<std::size_t>(n) * 3);
            else
                fn(s, d, d, n);
            continue;
        }
        const std::uint8_t* values = s;
        // Other operations write into f so that d still holds the destination the mix needs.
        if (!normal) {
            fn(s, d, f, n);
            values = f;
        }
        if (!srcAlpha) {
            MixUniform(values, d, n * 3, t);
            continue;
        }
        const std::uint8_t* a = srcAlpha + start;
        // At full transparency the alpha bytes are the coverage. Otherwise each alpha byte is
        // multiplied by t and passed through Div255.
        if (t == 255) {
            expand(a, cov, n);
        } else {
            std::uint8_t scaled[kChunkPixels];
            for (int i = 0; i < n; ++i) scaled[i] = static_cast<std::uint8_t>(Div255(a[i] * t));
            expand(scaled, cov, n);
        }
        MixCoverage(values, cov, d, n * 3);
    }
}

} // namespace ix::gfx
