#include "gfx/ops/ColorReduce.h"

#include "gfx/BandTotals.h"
#include "gfx/Parallel.h"
#include "gfx/WorkingMemory.h"
#include "gfx/ops/colors/ColorCount.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace ix::gfx {

namespace {

// Colours are gathered in bins of 4 × 4 × 4 values (6 bits per channel) that remember
// the exact sum of their pixels, so every mean below is a mean of the real colours.
constexpr int kBinBits = 6;
constexpr int kShift = 8 - kBinBits;

// The work of counting a pixel into its bin and of searching a bin's nearest entry, in the
// parallel pool's pixel operations.
constexpr std::int64_t kBinPixelCost = 4;
constexpr std::int64_t kSearchBinCost = 64;
// A palette entry's test for one cube of candidates, likewise.
constexpr std::int64_t kCubeEntryCost = 6;

// Entries are numbered below 2^kEntryBits; a squared distance of two colours, below 2^18,
// shifted by that many bits still fits in 32 bits.
constexpr int kEntryBits = 10;
static_assert(kMaxReducedColors <= 1 << kEntryBits && (3 * 255 * 255) < 1 << (32 - kEntryBits));

int BinOf(const std::uint8_t* bgr)
{
    return (bgr[2] >> kShift) << (2 * kBinBits) | (bgr[1] >> kShift) << kBinBits | (bgr[0] >> kShift);
}

using Vec = std::array<double, 3>; // blue, green, red

struct Sample {
    Vec c;    // the bin's mean colour
    double w; // its pixel count
    int bin;
};

double Distance2(const Vec& a, const Vec& b)
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// The bins of the picture's colours. Bands of rows count into tables of their own, a table
// for each thread that runs bands at once (at most as many as fit under the working-memory
// ceiling: a table is 8 MiB), in whole numbers: the same sums whatever the thread count.
// The tables are then added up and the occupied bins listed in ranges of bins at the same
// time, the ranges' lists joined in the bins' order.
std::vector<Sample> Histogram(const Picture& picture)
{
    struct Sum {
        std::uint64_t c[3];
        std::uint64_t n;
    };
    using Sums = std::vector<Sum>;
    constexpr std::size_t kBins = std::size_t{1} << (3 * kBinBits);
    const int tables = ThreadsWithinMemory(BufferBytes(picture.Width(), picture.Height(), 3), kBins * sizeof(Sum));
    std::vector<Sums> parts = PooledPartsOverBands<Sums>(
        picture.Height(), std::int64_t{picture.Width()} * kBinPixelCost, tables, [&](int first, int end, Sums& part) {
            if (part.empty()) part.assign(kBins, Sum{{0, 0, 0}, 0});
            for (int y = first; y < end; ++y) {
                const std::uint8_t* p = picture.Row(y);
                for (int x = 0; x < picture.Width(); ++x, p += 3) {
                    Sum& s = part[static_cast<std::size_t>(BinOf(p))];
                    s.c[0] += p[0];
                    s.c[1] += p[1];
                    s.c[2] += p[2];
                    ++s.n;
                }
            }
        });
    std::erase_if(parts, [](const Sums& part) { return part.empty(); });
    return TotalOverBands<std::vector<Sample>>(
        static_cast<int>(kBins), static_cast<std::int64_t>(parts.size()) * kBinPixelCost,
        [&](int first, int end, std::vector<Sample>& points) {
            for (std::size_t i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(end); ++i) {
                Sum s{{0, 0, 0}, 0};
                for (const Sums& part : parts) {
                    for (int a = 0; a < 3; ++a) s.c[a] += part[i].c[a];
                    s.n += part[i].n;
                }
                if (s.n == 0) continue;
                const double n = static_cast<double>(s.n);
                points.push_back({{static_cast<double>(s.c[0]) / n, static_cast<double>(s.c[1]) / n,
                                   static_cast<double>(s.c[2]) / n},
                                  n,
                                  static_cast<int>(i)});
            }
        },
        [](std::vector<Sample>& total, const std::vector<Sample>& part) {
            total.insert(total.end(), part.begin(), part.end());
        });
}

// Median cut by variance: the box of points with the largest squared error is split, on
// its axis of largest variance, where the two halves' errors along that axis are least.
//
// A box's split depends on its points alone, in the order they have when it is split, and
// they keep that order until then: so while the worst box is split, the other threads
// split the next worst ones ahead, each into a sorted copy of its own, and a split made
// ahead is put into place only when its box is the worst. The boxes are split in the same
// order with the same results whatever the thread count; a split made ahead for a box that
// is never split is only time another thread spent.
std::vector<Vec> MedianCut(std::vector<Sample>& points, int n)
{
    struct Box {
        std::size_t begin, end;
        double error;
        int axis;
    };
    // The box of the samples [from, to), which lie at points[begin] on.
    const auto measure = [](const Sample* from, const Sample* to, std::size_t begin) {
        Vec mean{0, 0, 0}, square{0, 0, 0};
        double w = 0;
        for (const Sample* p = from; p < to; ++p) {
            w += p->w;
            for (int a = 0; a < 3; ++a) {
                mean[a] += p->w * p->c[a];
                square[a] += p->w * p->c[a] * p->c[a];
            }
        }
        const auto count = static_cast<std::size_t>(to - from);
        Box box{begin, begin + count, 0, 0};
        double widest = -1;
        for (int a = 0; a < 3; ++a) {
            const double variance = square[a] - mean[a] * mean[a] / w;
            box.error += variance;
            if (variance > widest) {
                widest = variance;
                box.axis = a;
            }
        }
        if (count < 2) box.error = -1; // cannot be split
        return box;
    };
    struct Split {
        std::vector<Sample> sorted; // made ahead: the box's points in their order along its axis
        Box left, right;
    };
    // The running sums along the axis, for the cut: those of the split made now kept from
    // one split to the next (one such split runs at a time), those of a split made ahead
    // its own.
    struct Prefix {
        std::vector<double> w, c, c2;
    };
    Prefix nowPrefix;
    // The worst box is sorted in place, being split now; a box split ahead into a copy.
    const auto split = [&](const Box& box, bool now) {
        Split s;
        const int axis = box.axis;
        const auto from = points.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto to = points.begin() + static_cast<std::ptrdiff_t>(box.end);
        if (!now) s.sorted.assign(from, to);
        Sample* const sorted = now ? &*from : s.sorted.data();
        const std::size_t count = box.end - box.begin;
        std::sort(sorted, sorted + count, [axis](const Sample& a, const Sample& b) { return a.c[axis] < b.c[axis]; });
        // The cut minimising the two parts' squared error along the axis.
        Prefix aheadPrefix;
        Prefix& prefix = now ? nowPrefix : aheadPrefix;
        std::vector<double>&prefixW = prefix.w, &prefixC = prefix.c, &prefixC2 = prefix.c2;
        prefixW.assign(count + 1, 0);
        prefixC.assign(count + 1, 0);
        prefixC2.assign(count + 1, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const Sample& p = sorted[i];
            prefixW[i + 1] = prefixW[i] + p.w;
            prefixC[i + 1] = prefixC[i] + p.w * p.c[axis];
            prefixC2[i + 1] = prefixC2[i] + p.w * p.c[axis] * p.c[axis];
        }
        std::size_t cut = 1;
        double best = std::numeric_limits<double>::max();
        for (std::size_t i = 1; i < count; ++i) {
            const double wl = prefixW[i], wr = prefixW[count] - wl;
            const double cl = prefixC[i], cr = prefixC[count] - cl;
            const double e = (prefixC2[i] - cl * cl / wl) + (prefixC2[count] - prefixC2[i] - cr * cr / wr);
            if (e < best) {
                best = e;
                cut = i;
            }
        }
        s.left = measure(sorted, sorted + cut, box.begin);
        s.right = measure(sorted + cut, sorted + count, box.begin + cut);
        return s;
    };
    // The work of sorting a box's point, in the parallel pool's pixel operations.
    constexpr std::int64_t kSortPointCost = 256;
    std::vector<Box> boxes{measure(points.data(), points.data() + points.size(), 0)};
    std::map<std::size_t, Split> ready; // splits made ahead, by their box's first point
    std::vector<const Box*> work;
    while (static_cast<int>(boxes.size()) < n) {
        const auto worst =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0) break;
        if (!ready.contains(worst->begin)) {
            work.assign(1, &*worst);
            const auto size = [](const Box* b) { return static_cast<std::int64_t>(b->end - b->begin); };
            // Ahead, when the threads would run a second box beside this one: the next worst
            // boxes no larger than it, so that the worst box's split waits for none of them.
            if (BandRows(2, size(work[0]) * kSortPointCost) < 2) {
                std::vector<const Box*> others;
                for (const Box& b : boxes)
                    if (&b != work[0] && b.error > 0 && size(&b) <= size(work[0]) && !ready.contains(b.begin))
                        others.push_back(&b);
                const auto ahead =
                    std::min<std::size_t>(others.size(), static_cast<std::size_t>(ParallelThreads() - 1));
                std::partial_sort(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(ahead), others.end(),
                                  [](const Box* a, const Box* b) { return a->error > b->error; });
                work.insert(work.end(), others.begin(), others.begin() + static_cast<std::ptrdiff_t>(ahead));
            }
            // A split ahead that no thread has begun by the time the worst box's is made is
            // left: only a thread with nothing else to do makes one.
            std::vector<Split> made(work.size());
            std::vector<char> begun(work.size(), 0);
            std::atomic<bool> worstMade{false};
            ParallelBands(static_cast<int>(work.size()), 1, [&](int first, int end) {
                for (int i = first; i < end; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    if (i > 0 && worstMade) continue;
                    begun[k] = 1;
                    made[k] = split(*work[k], i == 0);
                    if (i == 0) worstMade = true;
                }
            });
            for (std::size_t i = 0; i < work.size(); ++i)
                if (begun[i]) ready.emplace(work[i]->begin, std::move(made[i]));
        }
        auto node = ready.extract(worst->begin);
        const Split& s = node.mapped();
        if (!s.sorted.empty())
            std::copy(s.sorted.begin(), s.sorted.end(), points.begin() + static_cast<std::ptrdiff_t>(worst->begin));
        *worst = s.left;
        boxes.push_back(s.right);
    }
    std::vector<Vec> palette;
    for (const Box& b : boxes) {
        Vec mean{0, 0, 0};
        double w = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            w += points[i].w;
            for (int a = 0; a < 3; ++a) mean[a] += points[i].w * points[i].c[a];
        }
        for (double& m : mean) m /= w;
        palette.push_back(mean);
    }
    return palette;
}

// Appends to `out` the entries among [from, to) that can be the nearest to some colour of
// the cube of `side` values from `lo`: those whose nearest point of the cube is no
// farther than the cube's farthest point is from the entry closest to it.
void CubeCandidates(const std::vector<Vec>& palette, const Vec& lo, int side, const std::uint16_t* from,
                    const std::uint16_t* to, std::vector<std::uint16_t>& out)
{
    double limit = std::numeric_limits<double>::max();
    for (const std::uint16_t* i = from; i < to; ++i) {
        double d = 0;
        for (int a = 0; a < 3; ++a) {
            const double e = std::max(palette[*i][a] - lo[a], lo[a] + side - 1 - palette[*i][a]);
            d += e * e;
        }
        limit = std::min(limit, d);
    }
    for (const std::uint16_t* i = from; i < to; ++i) {
        double d = 0;
        for (int a = 0; a < 3; ++a) {
            const double e = std::max({lo[a] - palette[*i][a], palette[*i][a] - (lo[a] + side - 1), 0.0});
            d += e * e;
        }
        if (d <= limit) out.push_back(*i);
    }
}

// A list of entries for each of a run of items (cubes, bins), one after another: those of
// item i end at ends[i + 1]. The lists are made in bands of items and joined in the
// items' order, so they never depend on the thread count.
struct CandidateLists {
    std::vector<std::uint16_t> list;
    std::vector<std::uint32_t> ends{0};

    // gather(first, end, part) appends the lists of items [first, end) to `part`.
    template <typename Gather>
    static CandidateLists InBands(int items, std::int64_t itemCost, Gather&& gather)
    {
        return TotalOverBands<CandidateLists>(
            items, itemCost, gather, [](CandidateLists& total, const CandidateLists& part) {
                const std::uint32_t offset = total.ends.back();
                total.list.insert(total.list.end(), part.list.begin(), part.list.end());
                for (std::size_t i = 1; i < part.ends.size(); ++i) total.ends.push_back(offset + part.ends[i]);
            });
    }
};

// The candidates of every cube of 16 × 16 × 16 colours.
class Candidates {
public:
    static constexpr int kSide = 16;
    static constexpr int kCells = 256 / kSide;

    explicit Candidates(const std::vector<Vec>& palette)
    {
        // Per axis and slice of 16 values, each entry's squared distance to the slice's
        // nearest and farthest value: a cube's distances are sums of three of them.
        const std::size_t m = palette.size();
        // Whole numbers, rounded so that the list can only grow: nearest down, farthest up.
        std::vector<std::int32_t> nearest(3 * kCells * m), farthest(3 * kCells * m);
        for (int a = 0; a < 3; ++a)
            for (int slice = 0; slice < kCells; ++slice)
                for (std::size_t i = 0; i < m; ++i) {
                    const double lo = slice * kSide, hi = lo + kSide - 1, v = palette[i][static_cast<std::size_t>(a)];
                    const double inside = std::max({lo - v, v - hi, 0.0}), outside = std::max(v - lo, hi - v);
                    const std::size_t k =
                        (static_cast<std::size_t>(a) * kCells + static_cast<std::size_t>(slice)) * m + i;
                    nearest[k] = static_cast<std::int32_t>(std::floor(inside * inside));
                    farthest[k] = static_cast<std::int32_t>(std::ceil(outside * outside));
                }
        const auto row = [&](const std::vector<std::int32_t>& t, int a, int slice) {
            return t.data() + (static_cast<std::size_t>(a) * kCells + slice) * m;
        };
        CandidateLists all = CandidateLists::InBands(
            kCells * kCells * kCells, static_cast<std::int64_t>(m) * kCubeEntryCost,
            [&](int first, int end, CandidateLists& part) {
                std::vector<std::int32_t> nearSum(m);
                for (int cell = first; cell < end; ++cell) {
                    const int sb = cell % kCells, sg = cell / kCells % kCells, sr = cell / kCells / kCells;
                    const std::int32_t *nb = row(nearest, 0, sb), *ng = row(nearest, 1, sg), *nr = row(nearest, 2, sr);
                    const std::int32_t *fb = row(farthest, 0, sb), *fg = row(farthest, 1, sg),
                                       *fr = row(farthest, 2, sr);
                    std::int32_t limit = std::numeric_limits<std::int32_t>::max();
                    for (std::size_t i = 0; i < m; ++i) {
                        nearSum[i] = nb[i] + ng[i] + nr[i];
                        const std::int32_t far = fb[i] + fg[i] + fr[i];
                        limit = far < limit ? far : limit;
                    }
                    for (std::size_t i = 0; i < m; ++i)
                        if (nearSum[i] <= limit) part.list.push_back(static_cast<std::uint16_t>(i));
                    part.ends.push_back(static_cast<std::uint32_t>(part.list.size()));
                }
            });
        list_ = std::move(all.list);
        start_ = std::move(all.ends);
    }
    // The candidates of the cube holding colour (b, g, r).
    std::pair<const std::uint16_t*, const std::uint16_t*> For(int b, int g, int r) const
    {
        const auto cell = static_cast<std::size_t>(((r / kSide) * kCells + g / kSide) * kCells + b / kSide);
        return {list_.data() + start_[cell], list_.data() + start_[cell + 1]};
    }

private:
    std::vector<std::uint32_t> start_;
    std::vector<std::uint16_t> list_;
};

// Lloyd's iterations over the bins: each bin joins its nearest entry, each entry moves to
// the mean of its bins, until nothing moves much.
void Refine(const std::vector<Sample>& points, std::vector<Vec>& palette)
{
    constexpr int kRounds = 12;
    std::vector<Vec> sum(palette.size());
    std::vector<double> weight(palette.size());
    std::vector<std::uint16_t> nearest(points.size());
    for (int round = 0; round < kRounds; ++round) {
        const Candidates near(palette);
        std::fill(sum.begin(), sum.end(), Vec{0, 0, 0});
        std::fill(weight.begin(), weight.end(), 0.0);
        // Each bin's nearest entry is searched on its own, in bands; the sums are then
        // taken in the bins' order, so the palette never depends on the thread count.
        ParallelRows(static_cast<int>(points.size()), kSearchBinCost, [&](int from, int to) {
            for (std::size_t k = static_cast<std::size_t>(from); k < static_cast<std::size_t>(to); ++k) {
                const Sample& p = points[k];
                auto [first, last] =
                    near.For(static_cast<int>(p.c[0]), static_cast<int>(p.c[1]), static_cast<int>(p.c[2]));
                std::uint16_t best = *first;
                double bestD = Distance2(p.c, palette[best]);
                for (const std::uint16_t* i = first + 1; i < last; ++i) {
                    const double d = Distance2(p.c, palette[*i]);
                    if (d < bestD) {
                        bestD = d;
                        best = *i;
                    }
                }
                nearest[k] = best;
            }
        });
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Sample& p = points[k];
            weight[nearest[k]] += p.w;
            for (int a = 0; a < 3; ++a) sum[nearest[k]][a] += p.w * p.c[a];
        }
        double moved = 0;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (weight[i] <= 0) continue; // an entry nobody chose stays where it is
            Vec next;
            for (int a = 0; a < 3; ++a) next[a] = sum[i][a] / weight[i];
            moved = std::max(moved, Distance2(next, palette[i]));
            palette[i] = next;
        }
        if (moved < 0.01) break;
    }
}

} // namespace

void ReduceColors(Picture& picture, int n)
{
    if (n > kMaxReducedColors) return;
    if (n <= 2) {
        picture.ConvertTo(PixelFormat::BlackWhite1);
        return;
    }
    picture.ConvertTo(PixelFormat::Bgr24);
    if (picture.IsEmpty() || CountColors(picture, picture.Bounds()) <= n) return; // already within n: exact

    std::vector<Sample> points = Histogram(picture);
    std::vector<Vec> palette = MedianCut(points, n);
    Refine(points, palette);

    // The palette as it will be written, and each pixel's exactly nearest entry of it,
    // searched among the few entries that can be nearest inside its 4 × 4 × 4 cube.
    std::vector<Vec> rounded(palette.size());
    std::vector<Bgr> colours(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (int a = 0; a < 3; ++a) rounded[i][a] = std::clamp(std::round(palette[i][a]), 0.0, 255.0);
        colours[i] = {static_cast<std::uint8_t>(rounded[i][0]), static_cast<std::uint8_t>(rounded[i][1]),
                      static_cast<std::uint8_t>(rounded[i][2])};
    }
    // Candidates per occupied bin, narrowed from those of its 16-value cube.
    const Candidates coarse(rounded);
    std::vector<std::uint32_t> slot(std::size_t{1} << (3 * kBinBits), 0);
    for (std::size_t k = 0; k < points.size(); ++k)
        slot[static_cast<std::size_t>(points[k].bin)] = static_cast<std::uint32_t>(k);
    const CandidateLists bins = CandidateLists::InBands(
        static_cast<int>(points.size()), static_cast<std::int64_t>(palette.size()) * kCubeEntryCost,
        [&](int first, int end, CandidateLists& part) {
            for (std::size_t k = static_cast<std::size_t>(first); k < static_cast<std::size_t>(end); ++k) {
                const int bin = points[k].bin;
                const int b = (bin & 63) << kShift, g = (bin >> kBinBits & 63) << kShift,
                          r = (bin >> (2 * kBinBits)) << kShift;
                const auto [from, to] = coarse.For(b, g, r);
                CubeCandidates(rounded, {static_cast<double>(b), static_cast<double>(g), static_cast<double>(r)},
                               1 << kShift, from, to, part.list);
                part.ends.push_back(static_cast<std::uint32_t>(part.list.size()));
            }
        });
    const std::vector<std::uint32_t>& start = bins.ends;
    const std::vector<std::uint16_t>& list = bins.list;
    std::vector<int> pal(3 * colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        pal[3 * i] = colours[i].b;
        pal[3 * i + 1] = colours[i].g;
        pal[3 * i + 2] = colours[i].r;
    }
    // Every pixel is mapped on its own: bands of rows run at the same time.
    ParallelRows(picture.Height(), static_cast<std::int64_t>(picture.Width()) * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint8_t* p = picture.Row(y);
            for (int x = 0; x < picture.Width(); ++x, p += 3) {
                const int b = p[0], g = p[1], r = p[2];
                const std::uint32_t k = slot[static_cast<std::size_t>(BinOf(p))];
                const std::uint16_t* first = list.data() + start[k];
                const std::uint16_t* last = list.data() + start[k + 1];
                std::uint32_t best = *first;
                if (last - first > 1) {
                    // The distance and the entry in one key, so that the least key is the
                    // nearest entry, the first of the list on a tie (the list is in entry
                    // order): a min without a branch the colours would mispredict.
                    std::uint32_t key = std::numeric_limits<std::uint32_t>::max();
                    for (const std::uint16_t* i = first; i < last; ++i) {
                        const int* q = pal.data() + 3 * *i;
                        const int d = (b - q[0]) * (b - q[0]) + (g - q[1]) * (g - q[1]) + (r - q[2]) * (r - q[2]);
                        key = std::min(key, static_cast<std::uint32_t>(d) << kEntryBits | *i);
                    }
                    best = key & ((1u << kEntryBits) - 1);
                }
                const Bgr c = colours[best];
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
            }
        }
    });
}

} // namespace ix::gfx
