#include "gfx/ops/RemoveRedEyes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ix::gfx {

namespace {

int MeanGreenBlue(Bgr p) { return (p.g + p.b + 1) / 2; }

// Strongly saturated red: red > 1.8 · max(green, blue), in integers.
bool IsSeed(Bgr p) { return p.r >= kRedEyeMinRed && 5 * p.r > 9 * std::max(p.g, p.b); }
// Reddish: red > 1.5 · mean(green, blue).
bool IsReddish(Bgr p) { return p.r >= kRedEyeMinRed && 2 * p.r > 3 * MeanGreenBlue(p); }

enum : std::uint8_t { kNone = 0, kSeed = 1, kReddish = 2, kVisited = 4, kPupil = 8, kTaken = 16 };

// The pixels of the selection's box, classified, and the flood fills over them.
class Marks {
public:
    Marks(const Picture& picture, const SelectedArea& area, const Rect& box)
        : box_(box), marks_(Index(box.right - 1, box.bottom - 1) + 1)
    {
        for (int y = box.top; y < box.bottom; ++y) {
            const Bgr* row = picture.BgrRow(y);
            for (int x = box.left; x < box.right; ++x) {
                if (area.At(x, y) == 0) continue;
                std::uint8_t& m = marks_[Index(x, y)];
                if (IsReddish(row[x])) m |= kReddish;
                if (IsSeed(row[x])) m |= kSeed;
            }
        }
    }

    // The 8-connected pixels carrying `kind` from `start` within `limit`, each marked with
    // `stamp`; their bounding box is returned and `count` set. With `reached`, the pixels
    // are listed there too.
    Rect Flood(Point start, std::uint8_t kind, const Rect& limit, std::uint8_t stamp, std::size_t& count,
               std::vector<Point>* reached = nullptr)
    {
        Rect bounds{start.x, start.y, start.x + 1, start.y + 1};
        count = 0;
        stack_.assign(1, start);
        marks_[Index(start.x, start.y)] |= stamp;
        while (!stack_.empty()) {
            const Point p = stack_.back();
            stack_.pop_back();
            ++count;
            if (reached != nullptr) reached->push_back(p);
            bounds = bounds.United({p.x, p.y, p.x + 1, p.y + 1});
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Point q{p.x + dx, p.y + dy};
                    if (!limit.Contains(q)) continue;
                    std::uint8_t& m = marks_[Index(q.x, q.y)];
                    if ((m & kind) == 0 || (m & stamp) != 0) continue;
                    m |= stamp;
                    stack_.push_back(q);
                }
        }
        return bounds;
    }

    std::uint8_t& At(int x, int y) { return marks_[Index(x, y)]; }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y - box_.top) * static_cast<std::size_t>(box_.Width()) +
               static_cast<std::size_t>(x - box_.left);
    }
    Rect box_;
    std::vector<std::uint8_t> marks_;
    std::vector<Point> stack_;
};

bool IsPupilShape(const Rect& bounds, std::size_t count)
{
    const long long w = bounds.Width(), h = bounds.Height();
    if (5 * std::max(w, h) > 8 * std::min(w, h)) return false; // longer than 1.6 : 1
    return 2 * static_cast<long long>(count) >= w * h;         // at least half filled
}

// A pupil is small: a red disc across a quarter of the picture is clothing or a
// pattern, not an eye.
bool IsSmall(const Rect& pupil, Size picture)
{
    return 4 * std::max(pupil.Width(), pupil.Height()) <= std::min(picture.width, picture.height);
}

// The colours an eye puts round its pupil: the iris, dark or cool, and the white of the
// eye, greyish. The warm middle and light tones of skin round lips and cheeks are none.
bool IsEyeRing(Bgr p)
{
    const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi <= 110 || hi - lo <= 40 || p.b >= p.r;
}

// Whether at least 60 % of the ring from just outside `pupil` to half its radius further
// (the part inside the picture) has an eye's colours.
bool SitsInAnEye(const Picture& picture, const Rect& pupil)
{
    const double cx = (pupil.left + pupil.right - 1) / 2.0, cy = (pupil.top + pupil.bottom - 1) / 2.0;
    const double r = std::max(pupil.Width(), pupil.Height()) / 2.0;
    const double inner = r + 1.0, outer = std::max(1.5 * r, r + 2.5);
    const Rect scan = Rect{static_cast<int>(std::floor(cx - outer)), static_cast<int>(std::floor(cy - outer)),
                           static_cast<int>(std::ceil(cx + outer)) + 1, static_cast<int>(std::ceil(cy + outer)) + 1}
                          .Intersected(picture.Bounds());
    long long all = 0, eye = 0;
    for (int y = scan.top; y < scan.bottom; ++y) {
        const Bgr* row = picture.BgrRow(y);
        for (int x = scan.left; x < scan.right; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= inner || d > outer) continue;
            ++all;
            if (IsEyeRing(row[x])) ++eye;
        }
    }
    return all > 0 && 10 * eye >= 6 * all;
}

} // namespace

void RemoveRedEyes(Picture& picture, const SelectedArea& area)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    if (box.IsEmpty()) return;
    Marks marks(picture, area, box);
    std::vector<Point> reached;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if ((marks.At(x, y) & (kSeed | kVisited)) != kSeed) continue;
            std::size_t count = 0;
            const Rect region = marks.Flood({x, y}, kSeed, box, kVisited, count);
            // Too large already without its rim: no need to gather the rim to know.
            if (!IsPupilShape(region, count) || !IsSmall(region, picture.Dimensions())) continue;
            // The pupil with its weaker rim, no further than a quarter of its size away.
            const int gx = std::max(1, region.Width() / 4), gy = std::max(1, region.Height() / 4);
            const Rect near =
                Rect{region.left - gx, region.top - gy, region.right + gx, region.bottom + gy}.Intersected(box);
            std::size_t taken = 0;
            reached.clear();
            const Rect whole = marks.Flood({x, y}, kReddish | kSeed, near, kTaken, taken, &reached);
            const bool pupil = IsSmall(whole, picture.Dimensions()) && SitsInAnEye(picture, whole);
            for (const Point q : reached) {
                std::uint8_t& m = marks.At(q.x, q.y);
                m = static_cast<std::uint8_t>(pupil ? m | kPupil : m & ~kTaken);
            }
        }
    for (int y = box.top; y < box.bottom; ++y) {
        Bgr* row = picture.BgrRow(y);
        for (int x = box.left; x < box.right; ++x) {
            if ((marks.At(x, y) & kPupil) == 0) continue;
            Bgr fixed = row[x];
            fixed.r = static_cast<std::uint8_t>(std::min<int>(fixed.r, MeanGreenBlue(fixed)));
            const std::uint8_t m = area.At(x, y);
            row[x] = m == 255 ? fixed : MixBgr(row[x], fixed, m);
        }
    }
}

} // namespace ix::gfx
