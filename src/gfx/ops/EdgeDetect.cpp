#include "gfx/ops/EdgeDetect.h"

#include "gfx/ops/RunGroups.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ix::gfx {

namespace {

// The ISEF along one row: the causal and the anticausal recursions, combined.
void IsefRow(const float* in, float* out, int n, float b, std::vector<float>& causal)
{
    const float a = 1.0f - b;
    causal.resize(static_cast<std::size_t>(n));
    float c = in[0];
    for (int i = 0; i < n; ++i) causal[static_cast<std::size_t>(i)] = c = a * in[i] + b * c;
    c = in[n - 1];
    for (int i = n - 1; i >= 0; --i) {
        c = a * in[i] + b * c; // anticausal
        out[i] = (causal[static_cast<std::size_t>(i)] + c - a * in[i]) / (1.0f + b);
    }
}

// The ISEF down the columns of the plane, in place, a strip of columns at a time so that
// the recursions run along rows of the strip (contiguous) instead of down strided columns.
void IsefColumns(float* plane, int w, int h, float b)
{
    constexpr int kStrip = 64;
    const float a = 1.0f - b;
    std::vector<float> causal(static_cast<std::size_t>(h) * kStrip);
    float anti[kStrip];
    for (int x0 = 0; x0 < w; x0 += kStrip) {
        const int n = std::min(kStrip, w - x0);
        const auto row = [&](int y) { return plane + static_cast<std::size_t>(y) * w + x0; };
        float* prev = nullptr;
        for (int y = 0; y < h; ++y) {
            float* c = causal.data() + static_cast<std::size_t>(y) * kStrip;
            const float* in = row(y);
            for (int j = 0; j < n; ++j) c[j] = a * in[j] + b * (prev ? prev[j] : in[j]);
            prev = c;
        }
        std::copy_n(row(h - 1), n, anti);
        for (int y = h - 1; y >= 0; --y) {
            float* io = row(y);
            const float* c = causal.data() + static_cast<std::size_t>(y) * kStrip;
            for (int j = 0; j < n; ++j) {
                anti[j] = a * io[j] + b * anti[j];
                io[j] = (c[j] + anti[j] - a * io[j]) / (1.0f + b);
            }
        }
    }
}

// Sums over the window (clipped to the plane) of the luminance, of the luminance on the
// positive side and of the positive count, for the pixels of one row: horizontal sums of
// each row kept for the window's rows, added up down the window.
class WindowSums {
public:
    WindowSums(const std::vector<float>& grey, const std::vector<std::uint8_t>& positive, int w, int h, int half)
        : grey_(grey), positive_(positive), w_(w), h_(h), half_(half),
          rows_(static_cast<std::size_t>(2 * half + 1) * 3 * static_cast<std::size_t>(w))
    {
        all.resize(static_cast<std::size_t>(w));
        pos.resize(static_cast<std::size_t>(w));
        count.resize(static_cast<std::size_t>(w));
    }

    // Fills all, pos and count for row y (rows are asked for in order).
    void Row(int y)
    {
        const int top = std::max(0, y - half_), bottom = std::min(h_ - 1, y + half_);
        while (next_ <= bottom) Horizontal(next_++);
        std::fill(all.begin(), all.end(), 0.0f);
        std::fill(pos.begin(), pos.end(), 0.0f);
        std::fill(count.begin(), count.end(), 0.0f);
        for (int t = top; t <= bottom; ++t) {
            const float* s = Slot(t);
            for (int x = 0; x < w_; ++x) {
                all[static_cast<std::size_t>(x)] += s[x];
                pos[static_cast<std::size_t>(x)] += s[w_ + x];
                count[static_cast<std::size_t>(x)] += s[2 * w_ + x];
            }
        }
    }

    std::vector<float> all, pos, count;

private:
    float* Slot(int y)
    {
        return rows_.data() + static_cast<std::size_t>(y % (2 * half_ + 1)) * 3 * static_cast<std::size_t>(w_);
    }

    void Horizontal(int y)
    {
        float* s = Slot(y);
        const float* g = grey_.data() + static_cast<std::size_t>(y) * w_;
        const std::uint8_t* p = positive_.data() + static_cast<std::size_t>(y) * w_;
        // Running sums over [x − half, x + half] clipped to the row (in double: along a long
        // row the additions and removals must not drift).
        double sa = 0, sp = 0, sc = 0;
        for (int x = 0; x < std::min(half_, w_); ++x) {
            sa += g[x];
            sp += p[x] ? g[x] : 0.0f;
            sc += p[x];
        }
        for (int x = 0; x < w_; ++x) {
            const int add = x + half_, drop = x - half_ - 1;
            if (add < w_) {
                sa += g[add];
                sp += p[add] ? g[add] : 0.0f;
                sc += p[add];
            }
            if (drop >= 0) {
                sa -= g[drop];
                sp -= p[drop] ? g[drop] : 0.0f;
                sc -= p[drop];
            }
            s[x] = static_cast<float>(sa);
            s[w_ + x] = static_cast<float>(sp);
            s[2 * w_ + x] = static_cast<float>(sc);
        }
    }

    const std::vector<float>& grey_;
    const std::vector<std::uint8_t>& positive_;
    int w_, h_, half_;
    std::vector<float> rows_;
    int next_ = 0;
};

} // namespace

void EdgeDetect(Picture& picture, double smoothing, double ratio, int window, double /*thinning*/, bool hysteresis)
{
    picture.ConvertTo(PixelFormat::Bgr24);
    if (picture.IsEmpty()) return;
    const int w = picture.Width();
    const int h = picture.Height();
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const float b = static_cast<float>(std::clamp(smoothing, 0.0, 0.999));
    window = std::clamp(window, 3, 63) | 1;
    ratio = std::clamp(ratio, 0.0, 1.0);

    std::vector<float> grey(n);
    std::vector<float> smooth(n);
    std::vector<float> causal;
    for (int y = 0; y < h; ++y) {
        const Bgr* row = picture.BgrRow(y);
        float* g = grey.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) g[x] = LuminanceF(row[x]);
        IsefRow(g, smooth.data() + static_cast<std::size_t>(y) * w, w, b, causal);
    }
    IsefColumns(smooth.data(), w, h, b);

    // The band-limited Laplacian's sign; its zero crossings are the candidates.
    std::vector<std::uint8_t> positive(n);
    for (std::size_t i = 0; i < n; ++i) positive[i] = smooth[i] - grey[i] > 0.0f;

    // The smoothed plane is not needed any more: it holds each candidate's strength (the
    // difference of the mean luminance on the two sides inside the window), -1 elsewhere.
    std::vector<float>& strength = smooth;
    std::vector<float> candidates;
    const int half = window / 2;
    WindowSums sums(grey, positive, w, h, half);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = positive.data() + static_cast<std::size_t>(y) * w;
        float* out = strength.data() + static_cast<std::size_t>(y) * w;
        bool any = false;
        for (int x = 0; x < w && !any; ++x) any = p[x] != 0;
        std::fill_n(out, w, -1.0f);
        if (!any) continue;
        sums.Row(y);
        const int rows = std::min(h, y + half + 1) - std::max(0, y - half);
        for (int x = 0; x < w; ++x) {
            if (!p[x]) continue;
            const bool crossing =
                (x + 1 < w && !p[x + 1]) || (x > 0 && !p[x - 1]) || (y + 1 < h && !p[x + w]) || (y > 0 && !p[x - w]);
            if (!crossing) continue;
            const float cp = sums.count[static_cast<std::size_t>(x)];
            const float ca = static_cast<float>((std::min(w, x + half + 1) - std::max(0, x - half)) * rows);
            if (cp <= 0 || cp >= ca) continue;
            const float sp = sums.pos[static_cast<std::size_t>(x)];
            const float sn = sums.all[static_cast<std::size_t>(x)] - sp;
            const float g = std::abs(sp / cp - sn / (ca - cp));
            out[x] = g;
            candidates.push_back(g);
        }
    }
    // The edges: strong candidates and, with hysteresis, weaker ones joined to them.
    std::vector<std::uint8_t>& edge = positive;
    std::fill(edge.begin(), edge.end(), 0);
    if (!candidates.empty()) {
        const auto k = static_cast<std::size_t>(ratio * static_cast<double>(candidates.size() - 1));
        std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(k), candidates.end());
        const float high = std::max(candidates[k], 1.0f); // flat pictures have no edges
        const float low = hysteresis ? high / 2 : high;
        // The weak candidates' runs grouped 8-connected; a group is an edge when it holds
        // a strong candidate.
        RunGroups groups;
        for (int y = 0; y < h; ++y) {
            groups.NextRow();
            const float* s = strength.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                if (s[x] < low) continue;
                std::int64_t strong = 0;
                const int start = x;
                for (; x < w && s[x] >= low; ++x) strong += s[x] >= high;
                groups.Add(start, x, strong);
            }
        }
        for (int y = 0; y < h; ++y) {
            std::uint8_t* e = edge.data() + static_cast<std::size_t>(y) * w;
            const auto [first, last] = groups.RowRuns(y);
            for (std::size_t i = first; i < last; ++i) {
                const RunGroups::Run& run = groups.At(i);
                if (groups.GroupWeight(run) > 0) std::fill(e + run.x0, e + run.x1, std::uint8_t{1});
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        Bgr* row = picture.BgrRow(y);
        const std::uint8_t* e = edge.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = e[x] ? 255 : 0;
            row[x] = Bgr{v, v, v};
        }
    }
}

} // namespace ix::gfx
