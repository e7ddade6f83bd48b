#include "gfx/ops/FftFilter.h"

#include "gfx/GfxError.h"
#include "gfx/ops/ThroughSelection.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

using Complex = std::complex<float>;

int PowerOfTwo(int n)
{
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

// In-place radix-2 transform of `n` values `stride` apart; inverse without the 1/n.
void Fft(Complex* data, int n, std::ptrdiff_t stride, bool inverse)
{
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i * stride], data[j * stride]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        const double angle = 2 * std::numbers::pi / len * (inverse ? 1 : -1);
        const Complex step(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        for (int i = 0; i < n; i += len) {
            Complex w(1.0f, 0.0f);
            for (int k = 0; k < len / 2; ++k) {
                Complex& a = data[(i + k) * stride];
                Complex& b = data[(i + k + len / 2) * stride];
                const Complex t = b * w;
                b = a - t;
                a += t;
                w *= step;
            }
        }
    }
}

} // namespace

void FftFilter(Picture& picture, FftPass pass, int cutoff, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    const int w = picture.Width(), h = picture.Height();
    const int pw = PowerOfTwo(w), ph = PowerOfTwo(h);
    if (static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) > kFftMaxElements)
        throw GfxError("frequency filter: picture too large");
    EnsureColourPicture(picture);
    const double sigma = std::clamp(cutoff, 1, 100) / 100.0 * 0.5; // in cycles per pixel
    std::vector<float> weight(static_cast<std::size_t>(pw) * ph);
    for (int v = 0; v < ph; ++v)
        for (int u = 0; u < pw; ++u) {
            const double fu = (u <= pw / 2 ? u : u - pw) / static_cast<double>(pw);
            const double fv = (v <= ph / 2 ? v : v - ph) / static_cast<double>(ph);
            const double low = std::exp(-(fu * fu + fv * fv) / (2 * sigma * sigma));
            weight[static_cast<std::size_t>(v) * pw + u] = static_cast<float>(pass == FftPass::LowPass ? low : 1 - low);
        }

    Picture out = picture;
    std::vector<Complex> plane(static_cast<std::size_t>(pw) * ph);
    for (int channel = 0; channel < 3; ++channel) {
        for (int y = 0; y < ph; ++y) {
            const Bgr* row = picture.BgrRow(std::min(y, h - 1));
            for (int x = 0; x < pw; ++x) {
                const Bgr p = row[std::min(x, w - 1)];
                const std::uint8_t c = channel == 0 ? p.b : channel == 1 ? p.g : p.r;
                plane[static_cast<std::size_t>(y) * pw + x] = Complex(c, 0.0f);
            }
        }
        for (int y = 0; y < ph; ++y) Fft(plane.data() + static_cast<std::ptrdiff_t>(y) * pw, pw, 1, false);
        for (int x = 0; x < pw; ++x) Fft(plane.data() + x, ph, pw, false);
        for (std::size_t i = 0; i < plane.size(); ++i) plane[i] *= weight[i];
        // A high pass loses the mean: the detail is shown around middle grey.
        if (pass == FftPass::HighPass) plane[0] = Complex(128.0f * static_cast<float>(plane.size()), 0.0f);
        for (int x = 0; x < pw; ++x) Fft(plane.data() + x, ph, pw, true);
        for (int y = 0; y < ph; ++y) Fft(plane.data() + static_cast<std::ptrdiff_t>(y) * pw, pw, 1, true);
        const float scale = 1.0f / static_cast<float>(plane.size());
        for (int y = 0; y < h; ++y) {
            Bgr* row = out.BgrRow(y);
            for (int x = 0; x < w; ++x) {
                const float v = plane[static_cast<std::size_t>(y) * pw + x].real() * scale;
                const auto c = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
                (channel == 0 ? row[x].b : channel == 1 ? row[x].g : row[x].r) = c;
            }
        }
    }
    MergeThroughSelection(picture, out, {0, 0}, area);
}

} // namespace ix::gfx
