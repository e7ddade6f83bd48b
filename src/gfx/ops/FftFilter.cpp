#include "gfx/ops/FftFilter.h"

#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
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

// exp(-f² / 2σ²) for each of the n frequencies of one axis (negative ones past n / 2):
// the Gaussian of the distance from the zero frequency is the product of the two axes'.
std::vector<float> AxisGaussian(int n, double sigma)
{
    std::vector<float> g(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double f = (i <= n / 2 ? i : i - n) / static_cast<double>(n);
        g[static_cast<std::size_t>(i)] = static_cast<float>(std::exp(-(f * f) / (2 * sigma * sigma)));
    }
    return g;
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

// The transform of every column of a pw × ph plane. Each column is gathered into a
// contiguous line first: transforming it in place, ph values a whole row apart, would
// touch a new cache line at every step.
void ColumnFfts(std::vector<Complex>& plane, int pw, int ph, bool inverse)
{
    std::vector<Complex> line(static_cast<std::size_t>(ph));
    for (int x = 0; x < pw; ++x) {
        for (int y = 0; y < ph; ++y) line[static_cast<std::size_t>(y)] = plane[static_cast<std::size_t>(y) * pw + x];
        Fft(line.data(), ph, 1, inverse);
        for (int y = 0; y < ph; ++y) plane[static_cast<std::size_t>(y) * pw + x] = line[static_cast<std::size_t>(y)];
    }
}

} // namespace

void FftFilter(Picture& picture, FftPass pass, int cutoff, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    const int w = picture.Width(), h = picture.Height();
    const int pw = PowerOfTwo(w), ph = PowerOfTwo(h);
    // One channel's spectrum (8 bytes a padded pixel), the filtered copy with its alpha
    // and, for a black-and-white picture, its colour form: all counted before any is made.
    const bool colour = picture.Format() == PixelFormat::Bgr24;
    CheckWorkingMemory({BufferBytes(pw, ph, sizeof(Complex)), BufferBytes(w, h, picture.HasAlpha() ? 4 : 3),
                        colour ? 0 : BufferBytes(w, h, 3)},
                       "frequency filter");
    EnsureColourPicture(picture);
    const double sigma = std::clamp(cutoff, 1, 100) / 100.0 * 0.5; // in cycles per pixel
    const std::vector<float> gu = AxisGaussian(pw, sigma), gv = AxisGaussian(ph, sigma);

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
        ColumnFfts(plane, pw, ph, false);
        for (int v = 0; v < ph; ++v) {
            Complex* row = plane.data() + static_cast<std::ptrdiff_t>(v) * pw;
            for (int u = 0; u < pw; ++u) {
                const float low = gu[static_cast<std::size_t>(u)] * gv[static_cast<std::size_t>(v)];
                row[u] *= pass == FftPass::LowPass ? low : 1.0f - low;
            }
        }
        // A high pass loses the mean: the detail is shown around middle grey.
        if (pass == FftPass::HighPass) plane[0] = Complex(128.0f * static_cast<float>(plane.size()), 0.0f);
        ColumnFfts(plane, pw, ph, true);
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
