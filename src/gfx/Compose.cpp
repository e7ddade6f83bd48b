/*
 * Draws pictures and layers onto pictures. DrawPicture first brings both pictures to 24-bit
 * colour. A scaled source is then either resampled once and drawn at its own size, or each
 * destination pixel takes its nearest source pixel. Rows are mixed with BlendRow onto an opaque
 * destination, or with OverRow onto one with an alpha plane. DrawLayer draws an unturned layer
 * straight from its picture and a turned one through a copy made by TurnLayer. ComposeLayers fills
 * a new picture with the background and draws the visible layers onto it in the stack's order.
 */
#include "gfx/Compose.h"

#include "gfx/Blend.h"
#include "gfx/GfxError.h"
#include "gfx/LayerStack.h"
#include "gfx/LayerTurn.h"
#include "gfx/Parallel.h"
#include "gfx/Resample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

// Source over a destination that has its own alpha (see the header for the formula).
// `scratch` holds at least `count` pixels.
void OverRow(BlendOp op, const Bgr* src, const std::uint8_t* srcAlpha, Bgr* dst, std::uint8_t* dstAlpha, int count,
             int t, Bgr* scratch)
{
    // The blend works in place, so it runs on a copy of the destination, and dst keeps its old
    // levels for the three-way mix below.
    std::copy_n(dst, count, scratch);
    BlendRow(op, src, nullptr, scratch, count, 255); // scratch := f(src, dst)
    for (int i = 0; i < count; ++i) {
        // The source pixel's own coverage scaled by the overall transparency, or the transparency
        // alone when there is no alpha plane.
        const int a = srcAlpha ? Div255(srcAlpha[i] * t) : t;
        // A transparent source leaves the pixel as it is. It also keeps den above zero, since a =
        // 0 over da = 0 would give outA = 0.
        if (a == 0) continue;
        const int da = dstAlpha[i];
        const int outA = a + da - Div255(a * da);
        const int den = outA * 255;
        // Example: a = 128 over da = 255 gives outA = 128 + 255 − 128 = 255 and c' = (f·128 +
        // d·127) / 255, the blend mixed into the old level. Over da = 0 the result is s exactly.
        auto mix = [&](int f, int s, int d) {
            const int num = f * a * da + s * a * (255 - da) + d * da * (255 - a);
            return static_cast<std::uint8_t>(std::min(255, (num + den / 2) / den));
        };
        const Bgr f = scratch[i];
        dst[i] = Bgr{mix(f.b, src[i].b, dst[i].b), mix(f.g, src[i].g, dst[i].g), mix(f.r, src[i].r, dst[i].r)};
        dstAlpha[i] = static_cast<std::uint8_t>(outA);
    }
}

// Index of the source pixel under the centre of destination pixel i (of n over m source pixels).
int NearestIndex(long long i, int n, int m)
{
    // The centre of pixel i lies at (2i + 1) / 2n of the span. For n = 2 over m = 5 this gives
    // 1·5/4 = 1 and 3·5/4 = 3. The min holds the result to m − 1 at most.
    return static_cast<int>(std::min<long long>((2 * i + 1) * m / (2LL * n), m - 1));
}

} // namespace

void DrawPicture(Picture& dst, const Rect& destRect, const Picture& src, const DrawOptions& options)
{
    const int t = ClampTransparency(options.transparency);
    // At transparency 0 nothing would show, so nothing is converted or drawn.
    if (src.IsEmpty() || destRect.IsEmpty() || t == 0) return;
    const Rect rect = destRect.Intersected(dst.Bounds());
    if (rect.IsEmpty()) return;
    // Colours drawn onto black and white would be lost to two levels: the destination
    // becomes colour first, whoever composes onto it (merges, masks, brushes).
    if (dst.Format() != PixelFormat::Bgr24) dst.ConvertTo(PixelFormat::Bgr24);
    // When src is dst, the conversion above has already made it colour, so this copy is made only
    // for a separate black-and-white source.
    if (src.Format() != PixelFormat::Bgr24) {
        Picture colour = src;
        colour.ConvertTo(PixelFormat::Bgr24);
        DrawPicture(dst, destRect, colour, options);
        return;
    }
    const bool scaled = destRect.Dimensions() != src.Dimensions();
    // The resampled copy has destRect's size, so the second call takes the unscaled path, and
    // rfNone keeps it from resampling again.
    if (scaled && options.filter != ResampleFilter::rfNone) {
        const Picture resampled = Resampled(src, destRect.Dimensions(), options.filter);
        DrawPicture(dst, destRect, resampled, {ResampleFilter::rfNone, t, options.blend});
        return;
    }

    const int n = rect.Width();
    std::vector<int> xmap;
    // The horizontal source indices are the same for every row, so they are computed once. They
    // count from destRect's left edge, because clipping may cut off its first columns.
    if (scaled) {
        xmap.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            xmap[static_cast<std::size_t>(i)] =
                NearestIndex(static_cast<long long>(rect.left) - destRect.left + i, destRect.Width(), src.Width());
    }
    // Each destination row is mixed from its own source row: bands of rows run at the same
    // time, unless the source is the destination itself (rows read after others were written).
    const RowBand band = [&](int first, int end) {
        std::vector<Bgr> scratch;
        std::vector<Bgr> gathered;
        std::vector<std::uint8_t> gatheredAlpha;
        // Each band has its own buffers, so bands running at once share no scratch memory. Scratch
        // is used only by OverRow.
        if (dst.HasAlpha()) scratch.resize(static_cast<std::size_t>(n));
        if (scaled) {
            gathered.resize(static_cast<std::size_t>(n));
            if (src.HasAlpha()) gatheredAlpha.resize(static_cast<std::size_t>(n));
        }
        for (int y = rect.top + first; y < rect.top + end; ++y) {
            const Bgr* s;
            const std::uint8_t* a = nullptr;
            if (!scaled) {
                // Unscaled, the clipped rectangle lies inside destRect, whose pixels match the
                // source's one to one.
                const int sy = y - destRect.top;
                const int sx = rect.left - destRect.left;
                s = src.BgrRow(sy) + sx;
                if (src.HasAlpha()) a = src.AlphaRow(sy) + sx;
            } else {
                const int sy = NearestIndex(static_cast<long long>(y) - destRect.top, destRect.Height(), src.Height());
                const Bgr* row = src.BgrRow(sy);
                for (int i = 0; i < n; ++i)
                    gathered[static_cast<std::size_t>(i)] = row[xmap[static_cast<std::size_t>(i)]];
                if (src.HasAlpha()) {
                    const std::uint8_t* arow = src.AlphaRow(sy);
                    for (int i = 0; i < n; ++i)
                        gatheredAlpha[static_cast<std::size_t>(i)] = arow[xmap[static_cast<std::size_t>(i)]];
                    a = gatheredAlpha.data();
                }
                s = gathered.data();
            }
            Bgr* d = dst.BgrRow(y) + rect.left;
            if (dst.HasAlpha())
                OverRow(options.blend, s, a, d, dst.AlphaRow(y) + rect.left, n, t, scratch.data());
            else
                BlendRow(options.blend, s, a, d, n, t);
        }
    };
    if (&src == &dst)
        band(0, rect.Height());
    else
        ParallelRows(rect.Height(), static_cast<std::int64_t>(n) * (dst.HasAlpha() ? 8 : 2), band);
}

void DrawLayer(Picture& dst, const Layer& layer, Point origin, ResampleFilter filter)
{
    // The shown rectangle, in layer-0 pixels, is moved by −origin into dst's pixels, and
    // DrawPicture scales the picture to it.
    if (layer.rotation == 0.0) {
        DrawPicture(dst, layer.ShownRect().Translated(Point{} - origin), layer.picture,
                    {filter, layer.transparency, layer.blend});
        return;
    }
    // A turned layer: its pixels over the part of the destination it reaches, then drawn
    // there at their own size.
    const Rect part = TurnedRegion(layer).Intersected(dst.Bounds().Translated(origin));
    if (part.IsEmpty()) return;
    Picture turned;
    TurnLayer(layer, part, turned);
    // The turned copy already has part's size, so nothing is scaled here.
    DrawPicture(dst, part.Translated(Point{} - origin), turned,
                {ResampleFilter::rfNone, layer.transparency, layer.blend});
}

void MergeAlphaRect(Picture& dst, Point at, const Picture& brush)
{
    if (!dst.HasAlpha()) return;
    const Rect rect = Rect::FromSize(at, brush.Dimensions()).Intersected(dst.Bounds());
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::uint8_t* d = dst.AlphaRow(y) + rect.left;
        const int n = rect.Width();
        // A brush without alpha covers fully, and the max with 255 is always 255.
        if (!brush.HasAlpha()) {
            std::fill_n(d, n, std::uint8_t{255});
            continue;
        }
        // The brush pixel under this destination pixel, found by subtracting `at`.
        const std::uint8_t* b = brush.AlphaRow(y - at.y) + (rect.left - at.x);
        for (int i = 0; i < n; ++i) d[i] = std::max(d[i], b[i]);
    }
}

Rect LayersExtent(const LayerStack& stack)
{
    Rect extent;
    for (const Layer& layer : stack.Layers()) extent = extent.United(TurnedRegion(layer));
    return extent;
}

Picture ComposeLayers(const LayerStack& stack, const Rect& area, Color background, ResampleFilter filter)
{
    // An empty area gives an empty picture, which still takes its resolution from layer 0 before
    // it is returned.
    Picture out(area.IsEmpty() ? Size{} : area.Dimensions(), background);
    out.SetDpi(stack.At(0).picture.DpiX(), stack.At(0).picture.DpiY());
    if (out.IsEmpty()) return out;
    for (const Layer& layer : stack.Layers())
        if (layer.visible) DrawLayer(out, layer, area.TopLeft(), filter);
    return out;
}

Picture ComposeAll(const LayerStack& stack, Color background, ResampleFilter filter)
{
    return ComposeLayers(stack, LayersExtent(stack), background, filter);
}

} // namespace ix::gfx
