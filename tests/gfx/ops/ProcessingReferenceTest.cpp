// The streamed, word-parallel and vectorised operations against plain formulations of
// the same rules (one pixel at a time, whole-picture copies, strided column walks): on
// pictures of awkward sizes, with and without soft selections and moved layers, they
// must give exactly the same pixels.
#include "gfx/Parallel.h"
#include "gfx/ops/Blur.h"
#include "gfx/ops/EdgeDetect.h"
#include "gfx/ops/Flip.h"
#include "gfx/ops/IsolatedPixels.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/RemoveNoise.h"
#include "gfx/ops/Sharpen.h"
#include "gfx/ops/Sobel.h"
#include "gfx/ops/colors/ColorCount.h"
#include "gfx/view/MagicWand.h"
#include "gfx/view/Selection.h"
#include "support/HashMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace ix::gfx {
namespace {

using test::HashMix;

// Smooth content with noise, so that blurs and edges have something to do.
Picture Noisy(Size size, std::uint32_t seed)
{
    // Blue rises by 9 per column plus 0 to 31 of hash noise, green by 5 per row plus 0 to 63, and
    // red is the hash's third byte. The uint8_t casts wrap the gradients past 255.
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // The hash of x, y and the seed makes each pixel's noise repeatable, so equal seeds
            // give equal pictures.
            const std::uint32_t h = HashMix(static_cast<std::uint32_t>(x * 7919 + y * 104729) ^ seed);
            p.BgrRow(y)[x] = {static_cast<std::uint8_t>(x * 9 + (h & 31)),
                              static_cast<std::uint8_t>(y * 5 + (h >> 8 & 63)), static_cast<std::uint8_t>(h >> 16)};
        }
    return p;
}

// A black-and-white page: about `percent` % black pixels, in clumps and specks.
Picture Speckled(Size size, std::uint32_t seed, int percent)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // Clumps are diagonal bands of 4 × 3 cells where x / 4 + y / 3 + seed is a multiple of
            // 5. Specks are pixels whose hash mod 100 is below percent. A pixel is black where
            // exactly one of the two holds, so specks inside a clump punch holes in it.
            const bool clump = ((x / 4 + y / 3 + static_cast<int>(seed)) % 5) == 0;
            const bool speck =
                static_cast<int>(HashMix(static_cast<std::uint32_t>(x * 31 + y * 1009) ^ seed) % 100) < percent;
            if (clump != speck) p.BgrRow(y)[x] = {0, 0, 0};
        }
    // Drawn in colour, then converted, so the operations receive the one-bit format.
    p.ConvertTo(PixelFormat::BlackWhite1);
    return p;
}

// The sizes include a single pixel, rows only 3 high, and widths on and just past 64, so row and
// word ends fall in many places.
const std::vector<Size> kSizes = {{1, 1}, {2, 3}, {7, 5}, {64, 3}, {65, 9}, {37, 23}, {130, 70}};

// ---- plain formulations -------------------------------------------------------------

void PlainBoxLine(Bgr* line, int count, std::ptrdiff_t step, int r)
{
    // The line is copied first because results are written back into it while later windows still
    // need the old values.
    std::vector<Bgr> copy(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) copy[static_cast<std::size_t>(i)] = line[i * step];
    // Indices past either end clamp to the end pixel, so edges repeat. With r = 2, i = 0 sums
    // pixels 0, 0, 0, 1, 2.
    const auto at = [&](int i) { return copy[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    const int width = 2 * r + 1;
    for (int i = 0; i < count; ++i) {
        int sb = 0, sg = 0, sr = 0;
        for (int k = i - r; k <= i + r; ++k) {
            sb += at(k).b;
            sg += at(k).g;
            sr += at(k).r;
        }
        // Adding r before dividing by 2r + 1 rounds to nearest. With r = 1, a sum of 8 gives (8 +
        // 1) / 3 = 3, not 2.
        line[i * step] = {static_cast<std::uint8_t>((sb + r) / width), static_cast<std::uint8_t>((sg + r) / width),
                          static_cast<std::uint8_t>((sr + r) / width)};
    }
}

// The whole picture blurred (three box passes per axis, edges repeated), then mixed in.
void PlainBlur(Picture& picture, double radius, const SelectedArea& area)
{
    // An empty picture, and a radius of zero, below zero or NaN (for which radius > 0 is false),
    // leave the picture unchanged.
    if (picture.IsEmpty() || !(radius > 0)) return;
    // The box radius is capped at the longer side, e.g. 64 for a 64 × 3 picture at radius 200.
    const int r = std::min(BlurBoxRadius(radius), std::max(picture.Width(), picture.Height()));
    Picture work = picture;
    const int w = work.Width(), h = work.Height();
    for (int pass = 0; pass < 3; ++pass) {
        // Each of the three passes blurs every row, then every column. Columns reuse PlainBoxLine
        // with a step of one row, given in Bgr units.
        for (int y = 0; y < h; ++y) PlainBoxLine(work.BgrRow(y), w, 1, r);
        for (int x = 0; x < w; ++x)
            PlainBoxLine(work.BgrRow(0) + x, h, static_cast<std::ptrdiff_t>(work.Stride() / 3), r);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The blur covers the whole picture, so selected pixels near the selection's edge also
            // take in unselected neighbours. A mask of 0 keeps the original; any other value mixes
            // original and blurred through MixBgr.
            const std::uint8_t m = area.At(x, y);
            if (m != 0) picture.BgrRow(y)[x] = MixBgr(picture.BgrRow(y)[x], work.BgrRow(y)[x], m);
        }
}

void PlainSharpen(Picture& picture, int amount, const SelectedArea& area)
{
    // Amounts clamp to 0..100. A clamped amount of 0, or an empty picture, leaves the picture
    // unchanged.
    const int a = std::clamp(amount, 0, 100);
    if (picture.IsEmpty() || a == 0) return;
    Picture blurred = picture;
    // The reference blur is always radius 1 over the whole picture, whatever the selection.
    PlainBlur(blurred, 1.0, {});
    const auto away = [a](std::uint8_t c, std::uint8_t b) {
        // The channel is pushed away from its blurred value by amount tenths of the difference.
        // With c = 100, b = 90 and a = 10: 100 + 10 × 10 / 10 = 110, then clamped to 0..255.
        return static_cast<std::uint8_t>(std::clamp(c + (c - b) * a / 10, 0, 255));
    };
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint8_t m = area.At(x, y);
            const Bgr p = picture.BgrRow(y)[x], s = blurred.BgrRow(y)[x];
            if (m != 0) picture.BgrRow(y)[x] = MixBgr(p, Bgr{away(p.b, s.b), away(p.g, s.g), away(p.r, s.r)}, m);
        }
}

void PlainSobel(Picture& picture)
{
    // Reads come from a copy, so values already written never feed later neighbours.
    const Picture src = picture;
    const int w = src.Width(), h = src.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const auto v = [&](int dx, int dy) {
                    // Neighbours past an edge clamp to the edge pixel, so a 1 × 1 picture has zero
                    // gradients everywhere.
                    return src.Row(std::clamp(y + dy, 0, h - 1))[std::clamp(x + dx, 0, w - 1) * 3 + ch];
                };
                const int gx = v(1, -1) + 2 * v(1, 0) + v(1, 1) - v(-1, -1) - 2 * v(-1, 0) - v(-1, 1);
                const int gy = v(-1, 1) + 2 * v(0, 1) + v(1, 1) - v(-1, -1) - 2 * v(0, -1) - v(1, -1);
                // The magnitude sqrt(gx² + gy²) is rounded and capped at 255. A black-to-white
                // step gives gx = 4 × 255 = 1020 and gy = 0, so the result is 255.
                picture.Row(y)[x * 3 + ch] = static_cast<std::uint8_t>(
                    std::min(255.0, std::round(std::sqrt(static_cast<double>(gx * gx + gy * gy)))));
            }
}

bool Black(const Picture& p, int x, int y) { return p.Pixel({x, y}) == colors::Black; }

void PlainRemoveNoise(Picture& picture, int passes, bool invert, const Rect& area)
{
    // The area is clipped to the picture. Neighbours outside the area but inside the picture still
    // count; those outside the picture don't, so border pixels have fewer.
    const Rect r = area.Intersected(picture.Bounds());
    const bool fgBlack = !invert;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads a snapshot taken before it, so a change made in this pass never alters a
        // neighbour count in the same pass.
        const Picture before = picture;
        bool changed = false;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && before.Bounds().Contains({x + dx, y + dy}))
                            n += Black(before, x + dx, y + dy) == fgBlack;
                const bool fg = Black(before, x, y) == fgBlack;
                const Color bg = fgBlack ? colors::White : colors::Black,
                            fgColour = fgBlack ? colors::Black : colors::White;
                // A foreground pixel with fewer than 2 foreground neighbours among its 8 is
                // cleared. A background pixel with 7 or more is filled. So a lone speck goes, and
                // a pin hole in a 3 × 3 block, with 8 neighbours, is filled.
                if (fg && n < 2) {
                    picture.SetPixel({x, y}, bg);
                    changed = true;
                } else if (!fg && n >= 7) {
                    picture.SetPixel({x, y}, fgColour);
                    changed = true;
                }
            }
        // A pass with no change would be repeated identically, so the loop stops there even if
        // passes remain.
        if (!changed) break;
    }
}

void PlainIsolated(Picture& picture, int foreground, int groupSize, const Rect& area)
{
    const Rect r = area.Intersected(picture.Bounds());
    // Foreground 0 means black pixels form the groups; any other value means white.
    const bool fgBlack = foreground == 0;
    std::set<std::pair<int, int>> seen;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (Black(picture, x, y) != fgBlack || seen.count({x, y})) continue;
            // Depth-first flood over 8-connected neighbours. seen keeps each pixel in a single
            // group, and pixels outside the clipped area never join, so a group cut by the area's
            // edge counts only its inside part.
            std::vector<Point> group{{x, y}}, stack{{x, y}};
            seen.insert({x, y});
            while (!stack.empty()) {
                const Point p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const Point q{p.x + dx, p.y + dy};
                        if (!r.Contains(q) || Black(picture, q.x, q.y) != fgBlack || seen.count({q.x, q.y})) continue;
                        seen.insert({q.x, q.y});
                        stack.push_back(q);
                        group.push_back(q);
                    }
            }
            // Groups of groupSize or fewer pixels are painted the background colour. With
            // groupSize 3, a single speck goes and a 4-pixel line stays.
            if (static_cast<int>(group.size()) <= groupSize)
                for (const Point p : group) picture.SetPixel(p, fgBlack ? colors::White : colors::Black);
        }
}

// Shen–Castan with whole-plane ISEF passes down strided columns and double integral
// images for the window sums.
void PlainIsefLine(float* data, int n, std::size_t stride, float b)
{
    // A forward and a backward first-order recursive filter, each started from the value at its
    // own end, so the line behaves as if its end samples repeated.
    std::vector<float> causal(static_cast<std::size_t>(n)), anti(static_cast<std::size_t>(n));
    // b is the smoothing factor; a = 1 − b weights each new sample.
    const float a = 1.0f - b;
    float c = data[0];
    for (int i = 0; i < n; ++i)
        causal[static_cast<std::size_t>(i)] = c = a * data[static_cast<std::size_t>(i) * stride] + b * c;
    c = data[static_cast<std::size_t>(n - 1) * stride];
    for (int i = n - 1; i >= 0; --i)
        anti[static_cast<std::size_t>(i)] = c = a * data[static_cast<std::size_t>(i) * stride] + b * c;
    for (int i = 0; i < n; ++i) {
        const float x = data[static_cast<std::size_t>(i) * stride];
        // Both filters count the centre sample, so a·x is taken off once and the sum divided by 1
        // + b. For a constant line x: (x + x − (1 − b)x) / (1 + b) = x, so flat stays flat.
        data[static_cast<std::size_t>(i) * stride] =
            (causal[static_cast<std::size_t>(i)] + anti[static_cast<std::size_t>(i)] - a * x) / (1.0f + b);
    }
}

void PlainEdgeDetect(Picture& picture, double smoothing, double ratio, int window, bool hysteresis)
{
    const int w = picture.Width(), h = picture.Height();
    const std::size_t n = static_cast<std::size_t>(w) * h;
    const float b = static_cast<float>(smoothing);
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
    std::vector<float> grey(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bgr p = picture.BgrRow(y)[x];
            // Grey uses the 0.299, 0.587 and 0.114 luma weights for red, green and blue.
            grey[at(x, y)] = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
        }
    std::vector<float> smooth = grey;
    // The ISEF runs along every row, then down every column, with a stride of w.
    for (int y = 0; y < h; ++y) PlainIsefLine(smooth.data() + at(0, y), w, 1, b);
    for (int x = 0; x < w; ++x) PlainIsefLine(smooth.data() + x, h, static_cast<std::size_t>(w), b);
    std::vector<std::uint8_t> positive(n);
    // positive marks pixels whose smoothed grey lies above their own grey. Edges are sought where
    // this sign changes.
    for (std::size_t i = 0; i < n; ++i) positive[i] = smooth[i] - grey[i] > 0.0f;
    const int half = window / 2;
    std::vector<float> strength(n, -1.0f), candidates;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!positive[at(x, y)]) continue;
            // Only positive pixels with a non-positive 4-neighbour, on a zero crossing, become
            // candidates.
            const bool crossing = (x + 1 < w && !positive[at(x + 1, y)]) || (x > 0 && !positive[at(x - 1, y)]) ||
                                  (y + 1 < h && !positive[at(x, y + 1)]) || (y > 0 && !positive[at(x, y - 1)]);
            if (!crossing) continue;
            double cp = 0, sp = 0, sa = 0, ca = 0;
            // The window is clipped at the picture edges. half = window / 2, so window 7 spans 3
            // pixels each side.
            for (int qy = std::max(0, y - half); qy < std::min(h, y + half + 1); ++qy)
                for (int qx = std::max(0, x - half); qx < std::min(w, x + half + 1); ++qx) {
                    ca += 1;
                    sa += grey[at(qx, qy)];
                    if (positive[at(qx, qy)]) {
                        cp += 1;
                        sp += grey[at(qx, qy)];
                    }
                }
            // A window that is all positive or all non-positive has no two sides to compare, so
            // the pixel is skipped.
            if (cp <= 0 || cp >= ca) continue;
            // Strength is the absolute difference between the mean grey of the positive and of the
            // non-positive pixels in the window.
            const auto g = static_cast<float>(std::abs(sp / cp - (sa - sp) / (ca - cp)));
            // Non-candidates keep −1, below any threshold, since high is at least 1 and low at
            // least 0.5.
            strength[at(x, y)] = g;
            candidates.push_back(g);
        }
    std::vector<std::uint8_t> edge(n);
    if (!candidates.empty()) {
        // The threshold is the candidate of rank ratio × (count − 1). With 11 candidates and ratio
        // 0.9, that is rank 9 of 0..10; nth_element puts it in place without a full sort.
        const auto k = static_cast<std::size_t>(ratio * static_cast<double>(candidates.size() - 1));
        std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(k), candidates.end());
        const float high = std::max(candidates[k], 1.0f);
        // Without hysteresis low equals high, so the flood adds only pixels strong enough on their
        // own. With it, pixels down to half of high join when 8-connected to a strong one.
        const float low = hysteresis ? high / 2 : high;
        std::vector<Point> stack;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (strength[at(x, y)] < high || edge[at(x, y)]) continue;
                edge[at(x, y)] = 1;
                stack.push_back({x, y});
                while (!stack.empty()) {
                    const Point p = stack.back();
                    stack.pop_back();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const Point q{p.x + dx, p.y + dy};
                            if (!picture.Bounds().Contains(q) || edge[at(q.x, q.y)] || strength[at(q.x, q.y)] < low)
                                continue;
                            edge[at(q.x, q.y)] = 1;
                            stack.push_back(q);
                        }
                }
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = edge[at(x, y)] ? 255 : 0;
            picture.BgrRow(y)[x] = {v, v, v};
        }
}

// The magic wand: every close pixel, then a breadth-first flood of them from the seed,
// then the complement flooded from the border (4-connected).
std::vector<std::uint8_t> PlainWand(const Picture& p, Point seed, int tolerance, MagicWandMode mode)
{
    const int w = p.Width(), h = p.Height();
    const Color s = p.Pixel(seed);
    std::vector<std::uint8_t> close(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = p.Pixel({x, y});
            // Close means every channel is within tolerance of the seed's. A negative tolerance
            // matches nothing, not even the seed.
            close[static_cast<std::size_t>(y) * w + x] = std::abs(c.R() - s.R()) <= tolerance &&
                                                         std::abs(c.G() - s.G()) <= tolerance &&
                                                         std::abs(c.B() - s.B()) <= tolerance;
        }
    // Global mode returns every close pixel, connected or not.
    if (mode == MagicWandMode::Global) return close;
    // The queue is also the visit list: out-of-picture points and repeats are dropped when taken,
    // not when pushed, so duplicates on the queue are harmless.
    const auto flood = [&](const std::vector<std::uint8_t>& allowed, std::vector<Point> queue) {
        std::vector<std::uint8_t> reached(allowed.size());
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const Point q = queue[i];
            if (!p.Bounds().Contains(q)) continue;
            const std::size_t k = static_cast<std::size_t>(q.y) * w + q.x;
            if (reached[k] || !allowed[k]) continue;
            reached[k] = 1;
            for (const Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
                queue.push_back({q.x + d.x, q.y + d.y});
        }
        return reached;
    };
    // Exclusive mode keeps the close pixels 4-connected to the seed.
    std::vector<std::uint8_t> area = flood(close, {seed});
    if (mode == MagicWandMode::Exclusive) return area;
    // Inclusive mode then floods the non-area pixels from the border. Whatever that flood cannot
    // reach, such as a far island ringed by close pixels, joins the area.
    std::vector<std::uint8_t> free(area.size());
    for (std::size_t i = 0; i < area.size(); ++i) free[i] = !area[i];
    std::vector<Point> border;
    // Corner pixels, and every pixel of a one-row or one-column picture, go on the queue twice;
    // the reached check drops the repeats.
    for (int x = 0; x < w; ++x) border.insert(border.end(), {Point{x, 0}, Point{x, h - 1}});
    for (int y = 0; y < h; ++y) border.insert(border.end(), {Point{0, y}, Point{w - 1, y}});
    const std::vector<std::uint8_t> outside = flood(free, border);
    for (std::size_t i = 0; i < area.size(); ++i) area[i] = !outside[i];
    return area;
}

// ---- selections -----------------------------------------------------------------------

// No selection, a rectangle, a feathered ellipse, and the ellipse seen from a moved layer.
struct AreaCase {
    const char* name;
    // kind selects which selection MakeArea builds; name labels failures.
    int kind;
};
const AreaCase kAreas[] = {{"whole", 0},
                           {"rectangle", 1},
                           {"feathered ellipse", 2},
                           {"moved layer", 3},
                           {"rectangle, moved layer", 4},
                           {"half-strength rectangle", 5}};

SelectedArea MakeArea(const AreaCase& c, Size size, Selection& selection)
{
    // Kind 0 is no selection at all.
    if (c.kind == 0) return {};
    // Kinds 1, 4 and 5 select from a quarter of the width and a third of the height to one column
    // short of the right edge. Kind 5 is at strength 128, and kind 4 is seen with an offset of {2,
    // −1}.
    if (c.kind == 1 || c.kind == 4 || c.kind == 5) {
        selection.SelectRect(size, {size.width / 4, size.height / 3, size.width - 1, size.height},
                             c.kind == 5 ? 128 : 255);
        return {selection, c.kind == 4 ? Point{2, -1} : Point{0, 0}};
    }
    // Kinds 2 and 3 use an ellipse reaching past the left and bottom edges, feathered by 2; kind 3
    // is seen with an offset of {3, −2}.
    selection.SelectEllipse(size, {-2, 1, size.width * 3 / 4 + 1, size.height + 2}, 255);
    selection.Feather(2);
    return {selection, c.kind == 3 ? Point{3, -2} : Point{0, 0}};
}

// ---- tests ----------------------------------------------------------------------------

TEST(ProcReference, BlurMatchesThePlainPassesForEveryRadiusAndSelection)
{
    // Radii run from below one pixel to 200, beyond every size here, so PlainBlur's cap on the box
    // radius comes into play.
    for (const Size size : kSizes)
        for (const double radius : {0.5, 1.0, 3.0, 10.0, 200.0})
            for (const AreaCase& c : kAreas) {
                Picture fast = Noisy(size, 3);
                Picture plain = fast;
                Selection selection;
                const SelectedArea area = MakeArea(c, size, selection);
                Blur(fast, radius, area);
                PlainBlur(plain, radius, area);
                ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " radius " << radius << " " << c.name;
            }
}

TEST(ProcReference, BlurOfWideRowsMatchesThePlainPasses)
{
    // Rows long enough for the row passes to sum wide windows a chunk at a time (1024
    // values), windows of 17 to 161 pixels (runs of seven taps and some left over), and
    // rows whose length ends just past a chunk.
    for (const Size size : {Size{1203, 23}, Size{347, 9}, Size{700, 5}})
        for (const double radius : {8.0, 10.0, 30.0, 80.0}) {
            Picture fast = Noisy(size, 11);
            Picture plain = fast;
            Blur(fast, radius, {});
            PlainBlur(plain, radius, {});
            ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " radius " << radius;
        }
}

TEST(ProcReference, SharpenMatchesThePlainUnsharpMask)
{
    for (const Size size : kSizes)
        for (const int amount : {1, 10, 100})
            for (const AreaCase& c : kAreas) {
                Picture fast = Noisy(size, 5);
                Picture plain = fast;
                Selection selection;
                const SelectedArea area = MakeArea(c, size, selection);
                // The same selection and offset go to both sides, so a mismatch points to the
                // mixing or the blur itself.
                Sharpen(fast, amount, area);
                PlainSharpen(plain, amount, area);
                ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " amount " << amount << " " << c.name;
            }
}

TEST(ProcReference, NegativeThroughRunsMatchesThePixelRule)
{
    for (const Size size : kSizes)
        for (const AreaCase& c : kAreas) {
            Picture fast = Noisy(size, 7);
            Picture plain = fast;
            Selection selection;
            const SelectedArea area = MakeArea(c, size, selection);
            Negative(fast, area);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const Bgr p = plain.BgrRow(y)[x];
                    const Bgr inverted{static_cast<std::uint8_t>(255 - p.b), static_cast<std::uint8_t>(255 - p.g),
                                       static_cast<std::uint8_t>(255 - p.r)};
                    // The expected pixel mixes each original with its inversion by the mask value;
                    // a mask of 0 leaves it as it was.
                    if (area.At(x, y)) plain.BgrRow(y)[x] = MixBgr(p, inverted, area.At(x, y));
                }
            ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " " << c.name;
        }
}

TEST(ProcReference, NegativeOfABlackWhiteRectangleFlipsExactlyItsBits)
{
    for (const Size size : kSizes)
        for (const Rect rect :
             {Rect{0, 0, 1000, 1000}, Rect{1, 0, 2, 2}, Rect{3, 1, 62, 4}, Rect{7, 2, 65, 9}, Rect{-5, -5, 9, 17}}) {
            Picture fast = Speckled(size, 1, 20);
            Picture plain = fast;
            Negative(fast, rect);
            // The reference flips bits only inside the rectangle clipped to the picture.
            const Rect clipped = rect.Intersected(plain.Bounds());
            for (int y = clipped.top; y < clipped.bottom; ++y)
                for (int x = clipped.left; x < clipped.right; ++x)
                    plain.SetPixel({x, y}, Black(plain, x, y) ? colors::White : colors::Black);
            ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " rect " << rect.left << "," << rect.top;
        }
}

TEST(ProcReference, SobelMatchesTheDoubleSquareRoot)
{
    for (const Size size : kSizes) {
        Picture fast = Noisy(size, 9);
        // Extremes too: the largest gradients must saturate exactly as before.
        if (size.width > 2) fast.BgrRow(0)[1] = {255, 0, 255};
        Picture plain = fast;
        Sobel(fast);
        PlainSobel(plain);
        ASSERT_EQ(fast, plain) << size.width << "x" << size.height;
    }
}

// With every thread count and bands of every size: a set of marks taken by several bands in
// turn must keep the colours of each.
TEST(ProcReference, ColourCountMatchesASetOfColours)
{
    for (const int threads : {1, 2, 7}) {
        // The settings hold for this block; each count, including 1 and 7, must give the same
        // totals.
        const ScopedParallelSettings settings(threads, 0);
        for (const Size size : kSizes)
            for (const Rect rect : {Rect{0, 0, 1000, 1000}, Rect{1, 1, 6, 3}, Rect{5, 0, 64, 2}}) {
                const Picture p = Noisy(size, 11);
                std::set<std::uint32_t> colours;
                const Rect r = rect.Intersected(p.Bounds());
                // The expected count comes from a set of packed colour values over the clipped
                // rectangle. Rect {5, 0, 64, 2} on a 1 × 1 picture clips to nothing, so the count
                // is 0.
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) colours.insert(p.Pixel({x, y}).Value());
                EXPECT_EQ(CountColors(p, rect), static_cast<int>(colours.size()))
                    << size.width << "x" << size.height << ", " << threads << " threads";
            }
    }
}

TEST(ProcReference, FlipVerticalMatchesRowByRowCopies)
{
    for (const Size size : kSizes) {
        Picture p = Noisy(size, 13);
        // One pixel gets its own alpha, so the flip must move alpha with the colour.
        p.SetAlpha({0, 0}, 7);
        Picture flipped = p;
        Flip(flipped, FlipDirection::Vertical);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                ASSERT_EQ(flipped.Pixel({x, y}), p.Pixel({x, size.height - 1 - y}));
                ASSERT_EQ(flipped.Alpha({x, y}), p.Alpha({x, size.height - 1 - y}));
            }
    }
}

TEST(ProcReference, NoiseRemovalMatchesTheNeighbourCountRule)
{
    for (const Size size : kSizes)
        for (const Rect rect : {Rect{0, 0, 1000, 1000}, Rect{1, 1, 63, 66}, Rect{3, 0, 5, 4}})
            for (const bool invert : {false, true})
                for (const int passes : {1, 3}) {
                    Picture fast = Speckled(size, 2, 25);
                    Picture plain = fast;
                    RemoveNoise(fast, passes, invert, rect);
                    PlainRemoveNoise(plain, passes, invert, rect);
                    ASSERT_EQ(fast, plain) << size.width << "x" << size.height << " invert " << invert << " passes "
                                           << passes << " rect " << rect.left;
                }
}

TEST(ProcReference, IsolatedGroupsMatchAFloodOfEachGroup)
{
    for (const Size size : kSizes)
        for (const Rect rect : {Rect{0, 0, 1000, 1000}, Rect{2, 1, 64, 60}})
            for (const int foreground : {0, 1})
                for (const int groupSize : {1, 3, 12}) {
                    Picture fast = Speckled(size, 4, 30);
                    Picture plain = fast;
                    RemoveIsolatedPixels(fast, foreground, groupSize, rect);
                    PlainIsolated(plain, foreground, groupSize, rect);
                    ASSERT_EQ(fast, plain)
                        << size.width << "x" << size.height << " fg " << foreground << " size " << groupSize;
                }
}

TEST(ProcReference, EdgeDetectionAgreesWithWholePlanePassesAndDoubleSums)
{
    // The window sums are float sums of rows instead of double integral images: a
    // candidate whose strength lies within rounding of the threshold may fall either way.
    for (const Size size : kSizes)
        for (const bool hysteresis : {false, true})
            for (const int window : {3, 7, 15}) {
                Picture fast = Noisy(size, 21);
                Picture plain = fast;
                // The reference uses smoothing 0.8, ratio 0.9 and the same window and hysteresis.
                EdgeDetect(fast, 0.8, 0.9, window, 0.0, hysteresis);
                PlainEdgeDetect(plain, 0.8, 0.9, window, hysteresis);
                int differ = 0;
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) differ += fast.Pixel({x, y}) != plain.Pixel({x, y});
                // At most one pixel in a thousand may differ: none for every size up to 37 × 23
                // (851 pixels), and 9 for 130 × 70 (9100 pixels).
                EXPECT_LE(differ, size.width * size.height / 1000)
                    << size.width << "x" << size.height << " window " << window;
            }
}

// Blocks of near colours with islands: holes for the inclusive mode.
Picture WandScene(Size size)
{
    Picture p(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // Islands are dots every 6 columns and 5 rows plus diagonal bands of 9 × 7 cells, all
            // at 200. Elsewhere blue varies from 60 to 91.
            const bool island = (x % 6 == 3 && y % 5 == 2) || (x / 9 + y / 7) % 3 == 1;
            const auto v =
                static_cast<std::uint8_t>(island ? 200 : 60 + (HashMix(static_cast<std::uint32_t>(x * 13 + y)) & 31));
            // Green is half of blue and red is fixed at 90.
            p.BgrRow(y)[x] = {v, static_cast<std::uint8_t>(v / 2), 90};
        }
    return p;
}

constexpr MagicWandMode kWandModes[] = {MagicWandMode::Exclusive, MagicWandMode::Inclusive, MagicWandMode::Global};

TEST(ProcReference, MagicWandMatchesAPlainFloodInEveryMode)
{
    for (const Size size : kSizes)
        for (const int tolerance : {-1, 0, 40, 300})
            for (const MagicWandMode mode : kWandModes) {
                const Picture p = WandScene(size);
                // Seed (0, 0) always falls on background; the centre may fall on an island.
                for (const Point seed : {Point{0, 0}, Point{size.width / 2, size.height / 2}}) {
                    EXPECT_EQ(MagicWandMarks(p, seed, tolerance, mode), PlainWand(p, seed, tolerance, mode))
                        << size.width << "x" << size.height << " tolerance " << tolerance << " mode "
                        << static_cast<int>(mode);
                }
            }
}

TEST(ProcReference, MagicWandIntoAUsedBufferKeepsNothingOfWhatItHeld)
{
    // One buffer through every case, the sizes growing and then shrinking, so that it is
    // used again both larger and smaller than the result; before each call it is filled
    // with a state no result has, and a seed outside the picture must leave it empty.
    std::vector<Size> sizes = kSizes;
    // The sizes run up, then back down, so the buffer is reused both larger and smaller than each
    // result.
    sizes.insert(sizes.end(), kSizes.rbegin(), kSizes.rend());
    std::vector<std::uint8_t> marks;
    for (const Size size : sizes) {
        const Picture p = WandScene(size);
        for (const int tolerance : {-1, 0, 40})
            for (const MagicWandMode mode : kWandModes) {
                const Point seed{size.width / 2, size.height / 2};
                std::fill(marks.begin(), marks.end(), 7);
                MagicWandMarks(p, seed, tolerance, mode, marks);
                EXPECT_EQ(marks, PlainWand(p, seed, tolerance, mode))
                    << size.width << "x" << size.height << " tolerance " << tolerance << " mode "
                    << static_cast<int>(mode);
                MagicWandMarks(p, {size.width, 0}, tolerance, mode, marks);
                EXPECT_TRUE(marks.empty()) << size.width << "x" << size.height;
                // Before the next call, the buffer is made five entries longer than this picture's
                // result and full of stale 7s.
                marks.assign(static_cast<std::size_t>(size.width) * size.height + 5, 7);
            }
    }
}

TEST(ProcReference, MagicWandRunsEndAnywhereInABlockOfSixteen)
{
    // The flood looks for a run's ends sixteen states at a time: mostly close pixels with
    // far ones scattered, so that runs start and end at every place in a block, and a
    // row's end falls short of, on and past a block's.
    for (const int width : {15, 16, 17, 31, 32, 33, 47, 50, 64, 81})
        for (const int percentFar : {3, 12, 30}) {
            Picture p({width, 11});
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < width; ++x) {
                    const bool far = x + y > 0 && // the seed's own pixel is close
                                     HashMix(static_cast<std::uint32_t>(width * 1009 + y * 97 + x)) % 100 <
                                         static_cast<std::uint32_t>(percentFar);
                    // At tolerance 10 these two colours are far apart in every channel, so only
                    // the close colour joins a run.
                    p.BgrRow(y)[x] = far ? Bgr{250, 250, 250} : Bgr{20, 30, 40};
                }
            for (const MagicWandMode mode : {MagicWandMode::Exclusive, MagicWandMode::Inclusive})
                for (const Point seed : {Point{0, 0}, Point{width - 1, 5}})
                    EXPECT_EQ(MagicWandMarks(p, seed, 10, mode), PlainWand(p, seed, 10, mode))
                        << "width " << width << " far " << percentFar << "% mode " << static_cast<int>(mode) << " seed "
                        << seed.x;
        }
}

TEST(ProcReference, FeatherMatchesTwoPlainBoxPassesWithZeroBeyondTheEdges)
{
    for (const Size size : kSizes)
        for (const double radius : {1.0, 4.0, 30.0}) {
            Selection s;
            // The ellipse starts one column in and stops one row short. A 1 × 1 picture gets an
            // empty selection and is skipped.
            s.SelectEllipse(size, {1, 0, size.width, size.height - 1}, 255);
            if (s.IsEmpty()) continue;
            // The plain formulation over the whole mask (zeros beyond the picture).
            std::vector<int> m(static_cast<std::size_t>(size.width) * size.height);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) m[static_cast<std::size_t>(y) * size.width + x] = s.At({x, y});
            const double limit = std::max(size.width, size.height);
            // The box radius is half the capped radius, rounded, and at least 1. Radius 1 gives
            // lround(0.5) = 1, radius 4 gives 2, and radius 30 on a 7 × 5 picture is capped to 7,
            // giving lround(3.5) = 4.
            const int r = std::max(1, static_cast<int>(std::lround(std::min(radius, limit) / 2)));
            const auto pass = [&](bool rows) {
                // Each pass reads a copy, so values blurred in this pass never feed its own later
                // windows.
                const std::vector<int> in = m;
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) {
                        int sum = 0;
                        for (int k = -r; k <= r; ++k) {
                            const int qx = rows ? x + k : x, qy = rows ? y : y + k;
                            // Taps outside the picture add nothing but still count in the divisor
                            // 2r + 1, so the mask fades toward the edges.
                            if (qx >= 0 && qy >= 0 && qx < size.width && qy < size.height)
                                sum += in[static_cast<std::size_t>(qy) * size.width + qx];
                        }
                        m[static_cast<std::size_t>(y) * size.width + x] = (sum + r) / (2 * r + 1);
                    }
            };
            // Two rounds of rows then columns, which Feather(radius) must match exactly.
            for (int i = 0; i < 2; ++i) {
                pass(true);
                pass(false);
            }
            s.Feather(radius);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    ASSERT_EQ(s.At({x, y}), m[static_cast<std::size_t>(y) * size.width + x])
                        << size.width << "x" << size.height << " radius " << radius << " at " << x << "," << y;
        }
}

} // namespace
} // namespace ix::gfx
