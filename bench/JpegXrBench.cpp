// Codec.JpegXr.Load: a 2000 × 1500 24-bit lossless JPEG XR file decoded from memory, ours
// (our header check, jxrlib in a child process, the pixels sent back through a pipe into
// the picture's rows) beside jxrlib in this process as its own decoder uses it (decoder, format
// converter to 24-bit BGR, one copy of the whole picture). The difference is what keeping
// jxrlib out of the host's process costs.
#ifdef IX_HAVE_JXR
#include "gfx/codecs/Codecs.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <JXRGlue.h>
}

#include <algorithm>
#include <vector>

#include <sys/resource.h>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

const Bytes& File()
{
    static const Bytes bytes = [] {
        Picture p(Size{2000, 1500});
        std::uint32_t noise = 1;
        for (int y = 0; y < p.Height(); ++y) {
            Bgr* row = p.BgrRow(y);
            for (int x = 0; x < p.Width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = static_cast<int>(noise >> 29);
                row[x] = Bgr{static_cast<std::uint8_t>((x / 16 + n) & 0xFF),
                             static_cast<std::uint8_t>((y / 12 + x / 40) & 0xFF),
                             static_cast<std::uint8_t>(((x + y) / 28 + n) & 0xFF)};
            }
        }
        return *EncodePicture("a.wdp", p);
    }();
    return bytes;
}

// The processor time of this process's ended children, in ms.
double ChildrenCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void LoadOurs(benchmark::State& state)
{
    const Bytes& bytes = File();
    const double childrenBefore = ChildrenCpuMs();
    for (auto _ : state) {
        auto picture = DecodePicture(bytes);
        benchmark::DoNotOptimize(picture->Row(0));
    }
    // The decode runs in a child, whose time the CPU column leaves out: this counter is
    // the child's processor time per load, user and system, to set beside jxrlib's CPU.
    state.counters["child_cpu_ms"] = (ChildrenCpuMs() - childrenBefore) /
                                     static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void LoadJxrlib(benchmark::State& state)
{
    const Bytes& bytes = File();
    for (auto _ : state) {
        WMPStream* stream = nullptr;
        PKImageDecode* decoder = nullptr;
        PKFormatConverter* converter = nullptr;
        CreateWS_Memory(&stream, const_cast<std::uint8_t*>(bytes.data()), bytes.size());
        PKImageDecode_Create_WMP(&decoder);
        decoder->Initialize(decoder, stream);
        PKCodecFactory_CreateFormatConverter(&converter);
        converter->Initialize(converter, decoder, nullptr, GUID_PKPixelFormat24bppBGR);
        I32 width = 0, height = 0;
        decoder->GetSize(decoder, &width, &height);
        const U32 stride = static_cast<U32>(width) * 3;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        const PKRect whole{0, 0, width, height};
        converter->Copy(converter, &whole, pixels.data(), stride);
        benchmark::DoNotOptimize(pixels.data());
        converter->Release(&converter);
        decoder->Release(&decoder);
        stream->Close(&stream); // the stream is the caller's when the decoder was not made from a file
    }
}

} // namespace

BENCHMARK(LoadOurs)->Name("Codec.JpegXr.Load/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJxrlib)->Name("Codec.JpegXr.Load/jxrlib")->Unit(benchmark::kMillisecond);
#endif
