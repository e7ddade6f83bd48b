// JpegLs.Decode: a 1024 × 1024 12-bit CT-like slice and a 1024 × 768 8-bit RGB picture
// (line-interleaved), compressed lossless by CharLS, decoded by our decoder beside
// CharLS's own (the reference implementation of JPEG-LS, as DCMTK and GDCM use it):
// both decode the same stream from memory into a buffer of their own, CharLS into
// 16-bit (8-bit for RGB) samples at its default settings. Before timing, ours is checked
// to give CharLS's samples exactly.
#include "gfx/codecs/lossless/JpegLs.h"

#include <benchmark/benchmark.h>

#ifdef IX_HAVE_CHARLS
#include <charls/charls.h>
#endif

#include <cmath>
#include <cstring>
#include <vector>

using namespace ix::gfx::codecs;

namespace {

struct Source {
    int width, height, components, bits;
    std::vector<std::uint16_t> samples;
    Bytes stream;
};

// Soft tissue with texture in a round body on air, as a CT slice looks; or a photograph's
// gradients for RGB.
Source Make(int width, int height, int components, int bits)
{
    Source s{width, height, components, bits, {}, {}};
    std::uint32_t noise = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                noise = noise * 1664525u + 1013904223u;
                const int n = static_cast<int>(noise >> 28);
                int v;
                if (components == 1) {
                    const double r = std::hypot(x - width / 2.0, y - height / 2.0) / (width / 2.0);
                    v = r > 0.9 ? 24 : 1000 + static_cast<int>(300 * std::sin(x / 37.0) * std::cos(y / 53.0)) + n;
                } else {
                    v = ((x / 4 + y / 7 * (c + 1)) & 0xFF) ^ (n & 3);
                }
                s.samples.push_back(static_cast<std::uint16_t>(v & ((1 << bits) - 1)));
            }
        }
    }
#ifdef IX_HAVE_CHARLS
    charls::jpegls_encoder encoder;
    encoder.frame_info({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), bits, components});
    encoder.interleave_mode(components > 1 ? charls::interleave_mode::line : charls::interleave_mode::none);
    std::vector<std::uint8_t> raw;
    if (bits > 8) {
        raw.resize(s.samples.size() * 2);
        std::memcpy(raw.data(), s.samples.data(), raw.size());
    } else {
        raw.assign(s.samples.begin(), s.samples.end());
    }
    s.stream.resize(encoder.estimated_destination_size());
    encoder.destination(s.stream);
    s.stream.resize(encoder.encode(raw));
#endif
    return s;
}

const Source& Ct()
{
    static const Source s = Make(1024, 1024, 1, 12);
    return s;
}
const Source& Rgb()
{
    static const Source s = Make(1024, 768, 3, 8);
    return s;
}

void Ours(benchmark::State& state, const Source& (*source)())
{
    const Source& s = source();
    if (s.stream.empty()) {
        state.SkipWithError("no CharLS to compress the stream");
        return;
    }
    if (DecodeJpegLs(s.stream, {}).samples != s.samples) {
        state.SkipWithError("our decoder differs from CharLS's encoder input");
        return;
    }
    for (auto _ : state) {
        SampleImage image = DecodeJpegLs(s.stream, {});
        benchmark::DoNotOptimize(image.samples.data());
    }
    state.SetItemsProcessed(state.iterations() * s.width * s.height);
}

#ifdef IX_HAVE_CHARLS
void Charls(benchmark::State& state, const Source& (*source)())
{
    const Source& s = source();
    for (auto _ : state) {
        charls::jpegls_decoder decoder(s.stream, true);
        std::vector<std::uint8_t> out(decoder.destination_size());
        decoder.decode(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * s.width * s.height);
}
#endif

} // namespace

BENCHMARK_CAPTURE(Ours, JpegLs.Decode.Ct12 / ours, Ct)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, JpegLs.Decode.Rgb8 / ours, Rgb)->Unit(benchmark::kMillisecond);
#ifdef IX_HAVE_CHARLS
BENCHMARK_CAPTURE(Charls, JpegLs.Decode.Ct12 / charls, Ct)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Charls, JpegLs.Decode.Rgb8 / charls, Rgb)->Unit(benchmark::kMillisecond);
#endif
