/*
 * Finds the 4-connected area of pixels that match the seed pixel with a scan-line search. Each
 * popped seed is widened left and right into a run, the run is reported or painted, and the rows
 * above and below are scanned so that one seed is pushed per open run. Search serves every plane
 * through a small plane type (pixel test, row access, an 8-pixel test) and marks runs in a
 * VisitedMask. FloodFill's 24-bit path paints in place instead and lets the new colour mark pixels
 * as done.
 */
#include "gfx/FloodFill.h"

#include "gfx/CheckedAllocation.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <vector>

namespace ix::gfx {

namespace {

// A pixel still to be examined. When popped it may already be visited or painted, or it may no
// longer match.
struct Seed {
    int x;
    int y;
};

// Stack growth goes through CheckedAllocation, so an allocation failure is reported with the flood
// fill message.
template <typename T>
void Reserve(std::vector<T>& v, std::size_t n)
{
    CheckedAllocation("flood fill: out of memory", [&] { v.reserve(n); });
}

template <typename T>
void Push(std::vector<T>& v, T value)
{
    CheckedAllocation("flood fill: out of memory", [&] { v.push_back(value); });
}

// Pixel tests of the three kinds of plane, each against the seed's value.
struct BgrPlane {
    const Picture& p;
    Bgr target;
    bool Same(const std::uint8_t* row, int x) const
    {
        const std::uint8_t* q = row + 3 * static_cast<std::size_t>(x);
        return q[0] == target.b && q[1] == target.g && q[2] == target.r;
    }
    // Always -1, so Search's 8-pixel shortcuts never fire for this plane and it is walked pixel by
    // pixel. BytePlane does the same.
    int Uniform8(const std::uint8_t*, int) const { return -1; }
    const std::uint8_t* RowOf(int y) const { return p.Row(y); }
};
struct BytePlane {
    const Picture& p;
    std::uint8_t target;
    bool Same(const std::uint8_t* row, int x) const { return row[x] == target; }
    int Uniform8(const std::uint8_t*, int) const { return -1; }
    const std::uint8_t* RowOf(int y) const { return p.AlphaRow(y); }
};
struct BitPlane {
    const Picture& p;
    bool target;
    bool Same(const std::uint8_t* row, int x) const { return Bit(row, x) == target; }
    // For x a multiple of 8: 1 when the 8 pixels from x all match, 0 when none does,
    // -1 otherwise. Lets runs of bits be walked a byte at a time.
    int Uniform8(const std::uint8_t* row, int x) const
    {
        const std::uint8_t byte = row[x >> 3];
        const std::uint8_t match = target ? 0xFF : 0x00;
        return byte == match ? 1 : byte == static_cast<std::uint8_t>(~match) ? 0 : -1;
    }
    const std::uint8_t* RowOf(int y) const { return p.Row(y); }
};

// One bit per pixel: visited.
class VisitedMask {
public:
    // words_ is the row stride in 64-bit words, rounded up. A width of 100 takes 2 words per row,
    // so every row starts on a word boundary.
    VisitedMask(int width, int height) : words_((static_cast<std::size_t>(width) + 63) / 64)
    {
        CheckedAllocation("flood fill: out of memory",
                          [&] { bits_.assign(words_ * static_cast<std::size_t>(height), 0); });
    }
    bool Test(int x, int y) const { return (bits_[Index(y) + (x >> 6)] >> (x & 63)) & 1; }
    // The 8 visited bits from x, a multiple of 8.
    unsigned Byte8(int x, int y) const { return static_cast<unsigned>(bits_[Index(y) + (x >> 6)] >> (x & 63)) & 0xFFu; }
    void SetRange(int y, int x0, int x1)
    {
        std::uint64_t* row = bits_.data() + Index(y);
        while (x0 < x1) {
            const int bit = x0 & 63;
            const int n = std::min(64 - bit, x1 - x0);
            // A full word is written as all ones because shifting 1 by 64 is undefined. Example:
            // x0 = 60, x1 = 130 sets bits 60–63 of word 0, all of word 1, then bits 0–1 of word 2.
            const std::uint64_t mask = n == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << n) - 1) << bit;
            row[x0 >> 6] |= mask;
            x0 += n;
        }
    }

private:
    std::size_t Index(int y) const { return static_cast<std::size_t>(y) * words_; }
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

template <class Plane>
std::int64_t Search(const Plane& plane, int width, int height, Point seed,
                    const std::function<void(int, int, int)>& span)
{
    // The mask is zeroed on each call, so every search starts with nothing visited.
    VisitedMask visited(width, height);
    std::vector<Seed> stack;
    Reserve(stack, 1024);
    // This push fits in the reserved capacity, so it cannot allocate.
    stack.push_back({seed.x, seed.y});
    std::int64_t count = 0;
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        const std::uint8_t* row = plane.RowOf(s.y);
        // A seed can be pushed by several runs or covered first by a wider run. Skipping it keeps
        // each pixel counted once.
        if (visited.Test(s.x, s.y) || !plane.Same(row, s.x)) continue;
        int x0 = s.x;
        int x1 = s.x + 1;
        while (x0 > 0) {
            // On a byte boundary, when all 8 pixels to the left match, the run steps 8 at once;
            // otherwise it steps one pixel.
            if ((x0 & 7) == 0 && x0 >= 8 && plane.Uniform8(row, x0 - 8) == 1)
                x0 -= 8;
            else if (plane.Same(row, x0 - 1))
                --x0;
            else
                break;
        }
        while (x1 < width) {
            if ((x1 & 7) == 0 && x1 + 8 <= width && plane.Uniform8(row, x1) == 1)
                x1 += 8;
            else if (plane.Same(row, x1))
                ++x1;
            else
                break;
        }
        // The run is marked before any seed it pushes is popped, so later runs never count these
        // pixels again.
        visited.SetRange(s.y, x0, x1);
        count += x1 - x0;
        // Scans the rows above and below over [x0, x1) and pushes a seed at the start of each run
        // of matching, unvisited pixels. Example: with pixels 2–3 open, 4 closed and 5–8 open,
        // seeds (2, ny) and (5, ny) are pushed.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const std::uint8_t* nrow = plane.RowOf(ny);
            bool inRun = false;
            for (int x = x0; x < x1;) {
                // Steps eight pixels at once on a byte boundary when the block is wholly open (all
                // match, none visited) or wholly closed (none match, or all visited). Mixed blocks
                // fall through to the pixel test.
                if ((x & 7) == 0 && x + 8 <= x1) {
                    const int u = plane.Uniform8(nrow, x);
                    const unsigned seen = visited.Byte8(x, ny);
                    if ((u == 1 && seen == 0) || (u == 0 || seen == 0xFFu)) {
                        const bool open = u == 1 && seen == 0;
                        if (open && !inRun) Push(stack, Seed{x, ny});
                        inRun = open;
                        x += 8;
                        continue;
                    }
                }
                const bool open = plane.Same(nrow, x) && !visited.Test(x, ny);
                if (open && !inRun) Push(stack, Seed{x, ny});
                inRun = open;
                ++x;
            }
        }
        // Called after the neighbour seeds are pushed, so a callback that repaints this run, as
        // FloodFill's 1-bit path does, cannot change which seeds were found.
        span(s.y, x0, x1);
    }
    return count;
}

} // namespace

std::int64_t ForEachFillSpan(const Picture& picture, Point seed, PaintPlane plane,
                             const std::function<void(int y, int x0, int x1)>& span)
{
    // A seed outside the picture gives 0 and no spans.
    if (!picture.Bounds().Contains(seed)) return 0;
    const int w = picture.Width();
    const int h = picture.Height();
    if (plane == PaintPlane::Alpha) {
        if (!picture.HasAlpha()) {
            // Without a plane every pixel is opaque: the area is the whole picture.
            for (int y = 0; y < h; ++y) span(y, 0, w);
            return static_cast<std::int64_t>(w) * h;
        }
        // The area is the connected pixels whose alpha equals the seed's.
        return Search(BytePlane{picture, picture.AlphaRow(seed.y)[seed.x]}, w, h, seed, span);
    }
    if (picture.Format() == PixelFormat::BlackWhite1)
        return Search(BitPlane{picture, picture.Pixel(seed) == colors::White}, w, h, seed, span);
    return Search(BgrPlane{picture, picture.BgrRow(seed.y)[seed.x]}, w, h, seed, span);
}

std::int64_t FloodFill(Picture& picture, Point seed, Color fill)
{
    if (!picture.Bounds().Contains(seed)) return 0;
    if (picture.Format() != PixelFormat::Bgr24) {
        // The bit the fill colour becomes, found the way the picture itself decides it.
        const bool paintWhite = Picture({1, 1}, fill, PixelFormat::BlackWhite1).Pixel({0, 0}) == colors::White;
        // The seed already has the fill's bit, so painting would change nothing and 0 is returned.
        if ((picture.Pixel(seed) == colors::White) == paintWhite) return 0;
        return ForEachFillSpan(picture, seed, PaintPlane::Color, [&](int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x) picture.SetPixel({x, y}, fill);
        });
    }
    // The painted colour differs from the area's, so painted pixels mark themselves
    // visited: no mask is needed. Runs are walked four pixels (12 bytes) at a time.
    const Bgr target = picture.BgrRow(seed.y)[seed.x];
    const Bgr paint = fill.ToBgr();
    // Needed because painted pixels must stop matching the area's colour. Otherwise they would be
    // pushed and painted again without end.
    if (target == paint) return 0;
    const int width = picture.Width();
    const int height = picture.Height();
    Bgr targetBlock[4], paintBlock[4];
    std::fill_n(targetBlock, 4, target);
    std::fill_n(paintBlock, 4, paint);
    constexpr std::size_t kBlock = sizeof targetBlock;
    auto same = [&](const Bgr* row, int x) { return row[x] == target; };
    auto sameBlock = [&](const Bgr* row, int x) { return std::memcmp(row + x, targetBlock, kBlock) == 0; };
#if defined(__SSE2__)
    // Sixteen pixels (48 bytes) against the area's colour in three vector compares.
    Bgr wide[16];
    std::fill_n(wide, 16, target);
    // Three registers hold 16 copies of the area's colour, which lines up byte for byte with 16
    // pixels loaded from any pixel boundary.
    const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wide));
    const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wide) + 1);
    const __m128i t2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wide) + 2);
    auto same16 = [&](const Bgr* row, int x) {
        const __m128i* p = reinterpret_cast<const __m128i*>(row + x);
        const __m128i eq = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(p), t0), _mm_cmpeq_epi8(_mm_loadu_si128(p + 1), t1)),
            _mm_cmpeq_epi8(_mm_loadu_si128(p + 2), t2));
        // All 16 byte masks set means all 48 bytes, and so all 16 pixels, match.
        return _mm_movemask_epi8(eq) == 0xFFFF;
    };
#else
    auto same16 = [&](const Bgr* row, int x) {
        return sameBlock(row, x) && sameBlock(row, x + 4) && sameBlock(row, x + 8) && sameBlock(row, x + 12);
    };
#endif
    auto paintedBlock = [&](const Bgr* row, int x) { return std::memcmp(row + x, paintBlock, kBlock) == 0; };
    std::vector<Seed> stack;
    Reserve(stack, 1024);
    stack.push_back({seed.x, seed.y});
    std::int64_t count = 0;
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        Bgr* row = picture.BgrRow(s.y);
        // There is no visited mask here: a seed whose pixel was painted no longer matches and is
        // skipped.
        if (!same(row, s.x)) continue;
        int x0 = s.x;
        int x1 = s.x + 1;
        while (x0 >= 16 && same16(row, x0 - 16)) x0 -= 16;
        while (x0 >= 4 && sameBlock(row, x0 - 4)) x0 -= 4;
        while (x0 > 0 && same(row, x0 - 1)) --x0;
        while (x1 + 16 <= width && same16(row, x1)) x1 += 16;
        while (x1 + 4 <= width && sameBlock(row, x1)) x1 += 4;
        while (x1 < width && same(row, x1)) ++x1;
        // Paints four pixels per 12-byte copy, then the remainder one at a time.
        int x = x0;
        for (; x + 4 <= x1; x += 4) std::memcpy(row + x, paintBlock, kBlock);
        for (; x < x1; ++x) row[x] = paint;
        count += x1 - x0;
        // The same run seeding as Search, with painted pixels serving as visited. Matching blocks
        // of 16 or 4 start or continue a run, a painted block of 4 ends one, and anything else is
        // tested pixel by pixel.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const Bgr* nrow = picture.BgrRow(ny);
            bool inRun = false;
            for (int nx = x0; nx < x1;) {
                if (nx + 16 <= x1 && same16(nrow, nx)) {
                    if (!inRun) Push(stack, Seed{nx, ny});
                    inRun = true;
                    nx += 16;
                    continue;
                }
                if (nx + 4 <= x1) {
                    if (sameBlock(nrow, nx)) {
                        if (!inRun) Push(stack, Seed{nx, ny});
                        inRun = true;
                        nx += 4;
                        continue;
                    }
                    // Painted pixels never match the area's colour, so this block is closed.
                    // Skipping it whole saves four single tests.
                    if (paintedBlock(nrow, nx)) {
                        inRun = false;
                        nx += 4;
                        continue;
                    }
                }
                const bool open = same(nrow, nx);
                if (open && !inRun) Push(stack, Seed{nx, ny});
                inRun = open;
                ++nx;
            }
        }
    }
    // The count of pixels painted, each counted once because a painted pixel cannot match again.
    return count;
}

} // namespace ix::gfx
