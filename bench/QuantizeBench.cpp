// Reducing a 4000 × 3000 photo-like picture to 256 colours without dithering: ours beside
// libimagequant at its fastest (speed 10) and default (speed 4) settings. Each reports
// "psnr", the peak signal-to-noise ratio of the result against the original in dB, so
// that time and quality are read side by side.
#include "BenchPictures.h"

#include "gfx/ops/ColorReduce.h"

#include <benchmark/benchmark.h>

#include <cmath>

#ifdef IX_HAVE_IMAGEQUANT
#include <libimagequant.h>
#endif

using namespace ix;

namespace {

// Both pictures must have the same size. Squared differences are summed per row as integers and
// then added as doubles; the mean is taken over 3 · W · H channel values.
double Psnr(const gfx::Picture& a, const gfx::Picture& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        const std::uint8_t* p = a.Row(y);
        const std::uint8_t* q = b.Row(y);
        std::int64_t row = 0;
        for (int x = 0; x < 3 * a.Width(); ++x) row += (p[x] - q[x]) * (p[x] - q[x]);
        sum += static_cast<double>(row);
    }
    const double mse = sum / (3.0 * a.Width() * a.Height());
    // Identical pictures give 99 dB instead of an infinite value. For example, an MSE of 6.5 gives
    // 10 · log10(65025 / 6.5) ≈ 40.0 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

void ReduceOurs(benchmark::State& state)
{
    // The picture that OnFreshCopies returns is reduced, then measured against the untouched
    // photo.
    gfx::Picture p = bench::OnFreshCopies(state, bench::Photo(), [&](gfx::Picture& q) { gfx::ReduceColors(q, 256); });
    state.counters["psnr"] = Psnr(bench::Photo(), p);
}
BENCHMARK(ReduceOurs)->Name("Reduce256/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef IX_HAVE_IMAGEQUANT
void ReduceImagequant(benchmark::State& state, int speed)
{
    const gfx::Picture& src = bench::Photo();
    const int w = src.Width(), h = src.Height();
    // libimagequant takes RGBA, so the BGR photo is converted once, outside the timed loop, with
    // every pixel fully opaque.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const gfx::Bgr c = src.BgrRow(y)[x];
            std::uint8_t* o = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = 255;
        }
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
    gfx::Picture out(src.Dimensions());
    for (auto _ : state) {
        // The attribute, image and result are created and destroyed on every iteration, so the
        // library's setup is timed, just as ours starts from scratch each call.
        liq_attr* attr = liq_attr_create();
        liq_set_max_colors(attr, 256);
        liq_set_speed(attr, speed);
        liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
        liq_result* result = nullptr;
        if (liq_image_quantize(image, attr, &result) != LIQ_OK) {
            state.SkipWithError("liq_image_quantize failed");
            break;
        }
        // Dithering is off for the remap, matching ours, which reduces without dithering.
        liq_set_dithering_level(result, 0);
        liq_write_remapped_image(result, image, indices.data(), indices.size());
        const liq_palette* palette = liq_get_palette(result);
        // Indices are mapped back through the palette into a BGR picture inside the loop. Both
        // rows thus end with a full picture, and psnr reads the last one.
        for (int y = 0; y < h; ++y) {
            gfx::Bgr* row = out.BgrRow(y);
            const std::uint8_t* in = indices.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const liq_color c = palette->entries[in[x]];
                row[x] = {c.b, c.g, c.r};
            }
        }
        benchmark::DoNotOptimize(out.Row(0));
        liq_result_destroy(result);
        liq_image_destroy(image);
        liq_attr_destroy(attr);
    }
    state.counters["psnr"] = Psnr(src, out);
}
BENCHMARK_CAPTURE(ReduceImagequant, fastest, 10)
    ->Name("Reduce256/liq-speed10")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ReduceImagequant, standard, 4)
    ->Name("Reduce256/liq-speed4")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace
