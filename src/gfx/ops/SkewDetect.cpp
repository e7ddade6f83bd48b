#include "gfx/ops/SkewDetect.h"

#include "gfx/ops/rows/LumaRow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace ix::gfx {

namespace {

std::vector<std::uint8_t> LumaPlane(const Picture& picture)
{
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(picture.Width()) * picture.Height());
    std::uint8_t* out = plane.data();
    for (int y = 0; y < picture.Height(); ++y) {
        if (picture.Format() == PixelFormat::BlackWhite1) {
            const std::uint8_t* row = picture.Row(y);
            for (int x = 0; x < picture.Width(); ++x) *out++ = Bit(row, x) ? 255 : 0;
        } else {
            LumaRow(picture.BgrRow(y), picture.Width(), out);
            out += picture.Width();
        }
    }
    return plane;
}

// Otsu's threshold: the level that best separates the histogram into two classes.
int OtsuThreshold(const std::array<std::size_t, 256>& hist, std::size_t total)
{
    double sumAll = 0;
    for (int i = 0; i < 256; ++i) sumAll += static_cast<double>(i) * static_cast<double>(hist[i]);
    double sumBelow = 0, bestBetween = -1;
    std::size_t below = 0;
    int best = 128;
    for (int t = 0; t < 256; ++t) {
        below += hist[t];
        sumBelow += static_cast<double>(t) * static_cast<double>(hist[t]);
        if (below == 0 || below == total) continue;
        const double wb = static_cast<double>(below), wf = static_cast<double>(total - below);
        const double mb = sumBelow / wb, mf = (sumAll - sumBelow) / wf;
        const double between = wb * wf * (mb - mf) * (mb - mf);
        if (between > bestBetween) {
            bestBetween = between;
            best = t;
        }
    }
    return best;
}

// The fewest ink points the coarse search counts when it thins them out.
constexpr std::size_t kSparseAtLeast = 5000;

struct InkPoint {
    float x, y;
};

std::vector<InkPoint> InkPoints(const Picture& picture)
{
    const std::vector<std::uint8_t> luma = LumaPlane(picture);
    std::array<std::size_t, 256> hist{};
    for (const std::uint8_t v : luma) ++hist[v];
    const int t = OtsuThreshold(hist, luma.size());
    std::size_t dark = 0;
    for (int i = 0; i <= t; ++i) dark += hist[i];
    if (dark == 0 || dark == luma.size()) return {};
    const bool inkIsDark = dark * 2 <= luma.size();
    const std::size_t ink = inkIsDark ? dark : luma.size() - dark;
    const std::size_t step = (ink + kSkewSamples - 1) / kSkewSamples;

    std::vector<InkPoint> points;
    points.reserve(ink / step + 1);
    // Every step-th ink pixel in reading order: `skip` counts down to the next one kept.
    std::size_t skip = 0;
    const int w = picture.Width();
    const std::uint8_t* row = luma.data();
    for (int y = 0; y < picture.Height(); ++y, row += w)
        for (int x = 0; x < w; ++x) {
            if ((row[x] <= t) != inkIsDark) continue;
            if (skip != 0) {
                --skip;
                continue;
            }
            skip = step - 1;
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    return points;
}

// How sharply the ink's rows line up when the page is read along rows turned `degrees`
// counter-clockwise from the horizontal, counting every `every`-th ink point.
double ProfileSharpness(const std::vector<InkPoint>& points, std::size_t every, double degrees, double diagonal,
                        std::vector<std::uint32_t>& bins)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    bins.assign(static_cast<std::size_t>(2 * diagonal) + 3, 0);
    for (std::size_t i = 0; i < points.size(); i += every) {
        // The distance across the rows; a row of text rising to the right at this angle
        // keeps one value along its length.
        const double v = points[i].y * c + points[i].x * s + diagonal + 1;
        ++bins[static_cast<std::size_t>(v)];
    }
    double sum = 0;
    for (const std::uint32_t n : bins) sum += static_cast<double>(n) * n;
    return sum;
}

} // namespace

double SkewAngle(const Picture& picture, double range, double precision)
{
    if (picture.IsEmpty() || !(range > 0) || !(precision > 0) || !std::isfinite(range)) return 0.0;
    range = std::min(range, 45.0);
    precision = std::clamp(precision, 0.01, 1.0);
    const std::vector<InkPoint> points = InkPoints(picture);
    if (points.empty()) return 0.0;
    const double diagonal = std::hypot(picture.Width(), picture.Height());
    std::vector<std::uint32_t> bins;

    // The coarse search looks only for the neighbourhood of the best angle: every eighth
    // ink point (tens of thousands on a page) shows the rows as clearly, at an eighth of
    // the work; the fine search counts them all.
    const std::size_t sparse = points.size() >= 8 * kSparseAtLeast ? 8 : 1;
    const auto search = [&](double from, double to, double step, std::size_t every) {
        double best = 0, bestScore = -1;
        const int steps = static_cast<int>(std::lround((to - from) / step));
        for (int i = 0; i <= steps; ++i) {
            const double angle = from + i * step;
            const double score = ProfileSharpness(points, every, angle, diagonal, bins);
            // Ties go to the angle nearer to level.
            if (score > bestScore || (score == bestScore && std::abs(angle) < std::abs(best))) {
                bestScore = score;
                best = angle;
            }
        }
        return best;
    };
    const double coarse = std::max(precision, std::min(1.0, precision * 5));
    double tilt = search(-range, range, coarse, sparse);
    tilt = search(std::max(-range, tilt - coarse), std::min(range, tilt + coarse), precision, 1);
    tilt = std::round(tilt / precision) * precision;
    // The text rises by `tilt`: turning it back straightens it.
    const double angle = -tilt;
    return angle == 0.0 ? 0.0 : angle;
}

} // namespace ix::gfx
