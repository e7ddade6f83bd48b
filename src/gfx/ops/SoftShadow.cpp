#include "gfx/ops/SoftShadow.h"

#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ix::gfx {

namespace {

// One box pass of half-width r along a line of n values at `stride`, edges count as 0.
// The window slides over the line only (a radius beyond the line adds nothing to visit),
// adding and dropping values in the same order as a window sliding in from -r would.
void BoxLine(float* data, int n, std::size_t stride, int r, std::vector<float>& tmp)
{
    tmp.assign(static_cast<std::size_t>(n), 0.0f);
    double sum = 0;
    const int window = 2 * r + 1;
    for (int k = 0; k <= std::min(r, n - 1); ++k) sum += data[static_cast<std::size_t>(k) * stride];
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<std::size_t>(i)] = static_cast<float>(sum / window);
        const int add = i + r + 1;
        if (add < n) sum += data[static_cast<std::size_t>(add) * stride];
        const int sub = i - r;
        if (sub >= 0) sum -= data[static_cast<std::size_t>(sub) * stride];
    }
    for (int i = 0; i < n; ++i) data[static_cast<std::size_t>(i) * stride] = tmp[static_cast<std::size_t>(i)];
}

} // namespace

void AddSoftShadow(Picture& picture, double radius, int dx, int dy, Color colour, int intensity)
{
    if (!(radius >= 0.0 && radius <= kMaxShadowRadius)) throw GfxError("soft shadow: radius out of range");
    intensity = std::clamp(intensity, 0, 100);
    const std::int64_t offset = std::max(std::llabs(static_cast<long long>(dx)), std::llabs(static_cast<long long>(dy)));
    const std::int64_t grow = std::max<std::int64_t>(1, 2 * offset + std::llround(5.0 * radius));
    const std::int64_t w64 = picture.Width() + grow;
    const std::int64_t h64 = picture.Height() + grow;
    if (w64 > Picture::kMaxSide || h64 > Picture::kMaxSide) throw GfxError("soft shadow: picture too large");
    const int w = static_cast<int>(w64);
    const int h = static_cast<int>(h64);
    const int margin = static_cast<int>(grow / 2);
    const int r = static_cast<int>(std::lround(radius / 1.73)); // three passes: sigma ≈ radius
    // Where the picture lands in the result, and where its shadow can fall: the shadow
    // source (the picture moved by the offset) widened by the three box passes. Only that
    // region is blurred; everywhere else the shadow is 0, exactly as a whole-picture blur
    // with zero edges gives.
    const Rect placed = Rect::FromSize({margin, margin}, picture.GetSize());
    const Rect source = Rect::FromSize({margin + dx, margin + dy}, picture.GetSize()).Intersected(Rect::FromSize({w, h}));
    const Rect region = source.IsEmpty() ? Rect{}
                                         : Rect{source.left - 3 * r, source.top - 3 * r, source.right + 3 * r,
                                                source.bottom + 3 * r}
                                               .Intersected(Rect::FromSize({w, h}));
    CheckWorkingMemory({BufferBytes(w, h, 4), BufferBytes(picture.Width(), picture.Height(), 4),
                        BufferBytes(region.Width(), region.Height(), sizeof(float))},
                       "soft shadow");

    Picture src = picture;
    src.ConvertTo(PixelFormat::Bgr24);
    Picture out(Size{w, h}, colour, PixelFormat::Bgr24);
    out.SetDpi(src.DpiX(), src.DpiY());
    // Shadow opacity over the region, 0..1.
    const int rw = region.Width(), rh = region.Height();
    std::vector<float> shadow(static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh), 0.0f);
    const auto shadowAt = [&](int x, int y) -> float& {
        return shadow[static_cast<std::size_t>(y - region.top) * static_cast<std::size_t>(rw) + static_cast<std::size_t>(x - region.left)];
    };
    for (int y = source.top; y < source.bottom; ++y)
        for (int x = source.left; x < source.right; ++x) shadowAt(x, y) = src.GetAlpha({x - margin - dx, y - margin - dy}) / 255.0f;
    if (r > 0 && !region.IsEmpty()) {
        std::vector<float> tmp;
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < rh; ++y) BoxLine(shadow.data() + static_cast<std::size_t>(y) * rw, rw, 1, r, tmp);
            for (int x = 0; x < rw; ++x) BoxLine(shadow.data() + x, rh, static_cast<std::size_t>(rw), r, tmp);
        }
    }
    // Outside the picture and the shadow region the result is transparent in the shadow
    // colour, as made; only the pixels of the two rectangles are worked out.
    out.EnsureAlpha(0);
    const Bgr c = colour.ToBgr();
    const auto mixPixel = [&](int x, int y) {
        const float s = region.Contains({x, y}) ? shadowAt(x, y) * static_cast<float>(intensity) / 100.0f : 0.0f;
        const int sx = x - margin, sy = y - margin;
        float a = 0.0f;
        Bgr p{};
        if (sy >= 0 && sy < src.Height() && sx >= 0 && sx < src.Width()) {
            a = src.GetAlpha({sx, sy}) / 255.0f;
            p = src.BgrRow(sy)[sx];
        }
        const float outA = a + s * (1.0f - a);
        if (outA <= 0.0f) return;
        auto mix = [&](std::uint8_t fg, std::uint8_t bg) {
            return static_cast<std::uint8_t>(std::lround((fg * a + bg * s * (1.0f - a)) / outA));
        };
        out.BgrRow(y)[x] = Bgr{mix(p.b, c.b), mix(p.g, c.g), mix(p.r, c.r)};
        out.AlphaRow(y)[x] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
    };
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) mixPixel(x, y);
    for (int y = placed.top; y < placed.bottom; ++y)
        for (int x = placed.left; x < placed.right; ++x)
            if (!region.Contains({x, y})) mixPixel(x, y);
    picture = std::move(out);
}

} // namespace ix::gfx
