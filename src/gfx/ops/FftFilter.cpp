#include "gfx/ops/FftFilter.h"

#include "gfx/GfxError.h"
#include "gfx/Parallel.h"
#include "gfx/UnfilledAllocator.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/ThroughSelection.h"
#include "gfx/ops/fft/FftPlan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace ix::gfx {

namespace {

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

// One channel of a picture, extended by its edge to pw × ph, transformed in two dimensions,
// weighted and transformed back. The channel is real, so its spectrum is symmetric and
// only the half with u = 0 .. pw / 2 is kept: two rows at a time are transformed as the
// real and imaginary parts of one complex row and told apart by that symmetry, and the
// columns of the half spectrum are transformed in tiles, each gathered into contiguous
// lines, weighted and transformed back before it is put back.
//
// Each pair of rows and each tile of columns is transformed on its own, so pairs and tiles
// run in parallel bands, every band with lines of its own: the same arithmetic on the
// same values whatever the thread count.
class ChannelFilter {
public:
    static constexpr int kTile = 16; // columns per tile: 64 bytes of each row of a part

    ChannelFilter(int pw, int ph, std::vector<float> weightU, std::vector<float> weightV, FftPass pass, int threads)
        : pw_(pw), ph_(ph), hw_(pw / 2 + 1), rows_(pw), columns_(ph), gu_(std::move(weightU)), gv_(std::move(weightV)),
          pass_(pass), threads_(threads), re_(Size(hw_) * Size(ph)), im_(re_.size())
    {
    }

    // The scratch of one band: a complex row and a tile of complex columns.
    static std::uint64_t BandBytes(int pw, int ph)
    {
        return BufferBytes(pw, 2, sizeof(float)) + BufferBytes(kTile, ph, 2 * sizeof(float));
    }

    // Channel `c` (0 blue, 1 green, 2 red) of `in` filtered into the same channel of `out`.
    void Run(const Picture& in, int c, Picture& out)
    {
        const int pairs = (ph_ + 1) / 2;
        InBands(pairs, LineCost(pw_), [&](int first, int end) {
            Line line(pw_);
            for (int i = first; i < end; ++i) ForwardRows(in, c, 2 * i, line);
        });
        InBands((hw_ + kTile - 1) / kTile, kTile * LineCost(ph_), [&](int first, int end) {
            Line tile(kTile * ph_);
            for (int i = first; i < end; ++i) Columns(i * kTile, std::min(kTile, hw_ - i * kTile), tile);
        });
        InBands(pairs, LineCost(pw_), [&](int first, int end) {
            Line line(pw_);
            for (int i = first; i < end; ++i) BackwardRows(out, c, 2 * i, line);
        });
    }

private:
    static std::size_t Size(int n) { return static_cast<std::size_t>(n); }
    float* Re(int y) { return re_.data() + Size(y) * Size(hw_); }
    float* Im(int y) { return im_.data() + Size(y) * Size(hw_); }

    // Complex values as separate real and imaginary parts.
    struct Line {
        explicit Line(int n) : re(Size(n)), im(Size(n)) {}
        std::vector<float> re, im;
    };

    // The work of transforming a line of n values, in the pool's pixel operations.
    static std::int64_t LineCost(int n) { return std::int64_t{n} * std::bit_width(static_cast<unsigned>(n)) * 4; }

    // items bands of work, on at most the threads whose scratch fits in memory.
    template <typename Band>
    void InBands(int items, std::int64_t itemCost, Band&& band) const
    {
        ParallelBands(items, BandRows(items, itemCost), band, threads_);
    }

    void ForwardRows(const Picture& in, int c, int y, Line& line)
    {
        const int w = in.Width(), h = in.Height();
        const auto load = [&](int row, float* to) {
            const std::uint8_t* from = in.Row(std::min(row, h - 1)) + c;
            for (int x = 0; x < w; ++x) to[x] = from[3 * x];
            std::fill(to + w, to + pw_, to[w - 1]);
        };
        float* re = line.re.data();
        float* im = line.im.data();
        load(y, re);
        if (y + 1 < ph_)
            load(y + 1, im);
        else
            std::fill(im, im + pw_, 0.0f);
        rows_.Transform(re, im);
        // Z = A + iB with A, B the spectra of the two rows: A(k) = (Z(k) + conj Z(-k)) / 2,
        // B(k) = (Z(k) - conj Z(-k)) / 2i.
        float *ar = Re(y), *ai = Im(y);
        float *br = y + 1 < ph_ ? Re(y + 1) : nullptr, *bi = y + 1 < ph_ ? Im(y + 1) : nullptr;
        for (int k = 0; k < hw_; ++k) {
            const int m = (pw_ - k) & (pw_ - 1);
            ar[k] = 0.5f * (re[k] + re[m]);
            ai[k] = 0.5f * (im[k] - im[m]);
            if (br == nullptr) continue;
            br[k] = 0.5f * (im[k] + im[m]);
            bi[k] = 0.5f * (re[m] - re[k]);
        }
    }

    void Columns(int u0, int count, Line& tile)
    {
        std::vector<float>& tileRe = tile.re;
        std::vector<float>& tileIm = tile.im;
        for (int v = 0; v < ph_; ++v) {
            const float* fr = Re(v) + u0;
            const float* fi = Im(v) + u0;
            for (int t = 0; t < count; ++t) {
                tileRe[Size(t) * Size(ph_) + Size(v)] = fr[t];
                tileIm[Size(t) * Size(ph_) + Size(v)] = fi[t];
            }
        }
        for (int t = 0; t < count; ++t) {
            float* re = tileRe.data() + Size(t) * Size(ph_);
            float* im = tileIm.data() + Size(t) * Size(ph_);
            columns_.Transform(re, im);
            const float gu = gu_[Size(u0 + t)];
            for (int v = 0; v < ph_; ++v) {
                const float low = gu * gv_[Size(v)];
                const float f = pass_ == FftPass::LowPass ? low : 1.0f - low;
                re[v] *= f;
                im[v] *= f;
            }
            // A high pass loses the mean: the detail is shown around middle grey.
            if (pass_ == FftPass::HighPass && u0 + t == 0) {
                re[0] = 128.0f * static_cast<float>(pw_) * static_cast<float>(ph_);
                im[0] = 0.0f;
            }
            columns_.Inverse(re, im);
        }
        for (int v = 0; v < ph_; ++v) {
            float* fr = Re(v) + u0;
            float* fi = Im(v) + u0;
            for (int t = 0; t < count; ++t) {
                fr[t] = tileRe[Size(t) * Size(ph_) + Size(v)];
                fi[t] = tileIm[Size(t) * Size(ph_) + Size(v)];
            }
        }
    }

    void BackwardRows(Picture& out, int c, int y, Line& line)
    {
        const int w = out.Width(), h = out.Height();
        if (y >= h) return;
        float* re = line.re.data();
        float* im = line.im.data();
        const float *ar = Re(y), *ai = Im(y);
        const float *br = y + 1 < ph_ ? Re(y + 1) : nullptr, *bi = y + 1 < ph_ ? Im(y + 1) : nullptr;
        // Z = A + iB over the whole row, the missing half from the symmetry A(-k) = conj A(k).
        for (int k = 0; k < pw_; ++k) {
            const bool mirrored = k >= hw_;
            const int at = mirrored ? pw_ - k : k;
            const float sign = mirrored ? -1.0f : 1.0f;
            const float rr = ar[at], ri = sign * ai[at];
            const float qr = br != nullptr ? br[at] : 0.0f, qi = br != nullptr ? sign * bi[at] : 0.0f;
            re[k] = rr - qi;
            im[k] = ri + qr;
        }
        rows_.Inverse(re, im);
        const float scale = 1.0f / (static_cast<float>(pw_) * static_cast<float>(ph_));
        const auto store = [&](int row, const float* from) {
            std::uint8_t* to = out.Row(row) + c;
            for (int x = 0; x < w; ++x)
                to[3 * x] = static_cast<std::uint8_t>(std::clamp(from[x] * scale + 0.5f, 0.0f, 255.0f));
        };
        store(y, re);
        if (y + 1 < h) store(y + 1, im);
    }

    int pw_, ph_, hw_;
    FftPlan rows_, columns_;
    std::vector<float> gu_, gv_;
    FftPass pass_;
    int threads_;
    // The half spectrum, hw_ × ph_: left unfilled, as the rows' forward pass writes every
    // value in bands before any is read.
    std::vector<float, UnfilledAllocator<float>> re_, im_;
};

} // namespace

void FftFilter(Picture& picture, FftPass pass, int cutoff, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    const int w = picture.Width(), h = picture.Height();
    const int pw = PowerOfTwo(w), ph = PowerOfTwo(h);
    // One channel's spectrum (at most 8 bytes a padded pixel), the filtered copy with its alpha
    // and, for a black-and-white picture, its colour form: all counted before any is made.
    const bool colour = picture.Format() == PixelFormat::Bgr24;
    // Each thread's lines come on top, as many threads as fit beside them (one at least).
    const std::uint64_t held = BufferBytes(pw, ph, 2 * sizeof(float)) + BufferBytes(w, h, picture.HasAlpha() ? 4 : 3) +
                               (colour ? 0 : BufferBytes(w, h, 3));
    CheckWorkingMemory({held, ChannelFilter::BandBytes(pw, ph)}, "frequency filter");
    EnsureColourPicture(picture);
    const double sigma = std::clamp(cutoff, 1, 100) / 100.0 * 0.5; // in cycles per pixel

    // The three channels of every row are written by the backward pass: the filtered copy
    // needs none of the picture's colour bytes, only its alpha. A copy of the whole picture
    // would be a pass through memory on the calling thread alone.
    Picture out = Picture::ForOverwrite(picture.Dimensions(), picture.HasAlpha());
    out.SetDpi(picture.DpiX(), picture.DpiY());
    if (picture.HasAlpha())
        ParallelRows(h, w, [&](int first, int end) {
            for (int y = first; y < end; ++y) std::copy_n(picture.AlphaRow(y), w, out.AlphaRow(y));
        });
    ChannelFilter filter(pw, ph, AxisGaussian(pw, sigma), AxisGaussian(ph, sigma), pass,
                         ThreadsWithinMemory(held, ChannelFilter::BandBytes(pw, ph)));
    for (int channel = 0; channel < 3; ++channel) filter.Run(picture, channel, out);
    // The filtered copy is the whole result when everything is selected: no copy back.
    if (area.IsWhole()) {
        picture = std::move(out);
        return;
    }
    MergeThroughSelection(picture, out, {0, 0}, area);
}

} // namespace ix::gfx
