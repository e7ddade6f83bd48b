#include "gfx/view/Selection.h"

#include "gfx/BandTotals.h"
#include "gfx/BoxBlur.h"
#include "gfx/CheckedAllocation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace ix::gfx {

namespace {

// A box whose mask values are all 0 (selected at intensity 0).
bool IsBlank(const Selection& s)
{
    if (s.IsEmpty()) return false;
    const Rect box = s.Box();
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint8_t* row = s.Row(y);
        if (std::any_of(row + box.left, row + box.right, [](std::uint8_t v) { return v != 0; })) return false;
    }
    return true;
}

} // namespace

std::uint8_t Selection::At(Point p) const
{
    if (!box_.Contains(p)) return 0;
    return Row(p.y)[p.x];
}

void Selection::Clear()
{
    mask_.clear();
    mask_.shrink_to_fit();
    box_ = {};
    solid_ = false;
    ++version_;
}

bool Selection::Start(Size picture)
{
    Clear();
    if (picture.IsEmpty()) return false;
    CheckedAllocation("selection: out of memory", [&] {
        mask_.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
    });
    size_ = picture;
    return true;
}

void Selection::UpdateBox() { UpdateBox(Rect::FromSize(size_)); }

namespace {

// Where the non-zero values of a row lie: from its first to one past its last (left ==
// right when it has none).
struct RowSpan {
    int left = 0, right = 0;
};

RowSpan NonZeroSpan(const std::uint8_t* row, int width)
{
    const std::uint8_t* const stop = row + width;
    const std::uint8_t* const lead = std::find_if(row, stop, [](std::uint8_t v) { return v != 0; });
    if (lead == stop) return {};
    const std::uint8_t* trail = stop - 1;
    while (*trail == 0) --trail;
    return {static_cast<int>(lead - row), static_cast<int>(trail - row) + 1};
}

// The box around rows' spans, met in whole numbers: the same in any order of rows.
struct Extent {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;

    void Add(int y, int x, RowSpan span)
    {
        if (span.left == span.right) return;
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
        left = std::min(left, x + span.left);
        right = std::max(right, x + span.right);
    }
    void Add(const Extent& other)
    {
        *this = {std::min(left, other.left), std::max(right, other.right), std::min(top, other.top),
                 std::max(bottom, other.bottom)};
    }
    Rect Box() const { return top <= bottom ? Rect{left, top, right, bottom} : Rect{}; }
};

} // namespace

void Selection::UpdateBox(const Rect& within)
{
    Rect box;
    const Rect area = within.Intersected(Rect::FromSize(size_));
    if (!mask_.empty() && !area.IsEmpty()) {
        // The rows are looked at in bands; the bands' extents meet in whole numbers, so the
        // box is the same whatever the thread count.
        box = TotalOverBands<Extent>(
                  area.Height(), area.Width(),
                  [&](int first, int end, Extent& part) {
                      for (int y = area.top + first; y < area.top + end; ++y)
                          part.Add(y, area.left, NonZeroSpan(Row(y) + area.left, area.Width()));
                  },
                  [](Extent& total, const Extent& part) { total.Add(part); })
                  .Box();
    }
    SetBox(box);
}

void Selection::SetBox(const Rect& box)
{
    ++version_;
    solid_ = false; // the shapes that are solid say so after this
    box_ = box;
    if (box_.IsEmpty()) {
        mask_.clear();
        mask_.shrink_to_fit();
    }
}

void Selection::SelectRect(Size picture, const Rect& requested, std::uint8_t value)
{
    const Rect rect = requested.Normalized().Intersected(Rect::FromSize(picture));
    if (rect.IsEmpty() || !Start(picture)) {
        Clear();
        return;
    }
    for (int y = rect.top; y < rect.bottom; ++y)
        std::fill_n(mask_.data() + static_cast<std::size_t>(y) * size_.width + rect.left, rect.Width(), value);
    box_ = rect;
    solid_ = value == 255;
    ++version_;
}

void Selection::SelectEllipse(Size picture, const Rect& box, std::uint8_t value)
{
    const Rect shape = box.Normalized();
    const Rect rect = shape.Intersected(Rect::FromSize(picture));
    if (rect.IsEmpty() || !Start(picture)) {
        Clear();
        return;
    }
    const std::uint8_t mark = value == 0 ? 1 : value;
    // In doubles: the sums of far-off corners need not fit an int.
    const double cx = (static_cast<double>(shape.left) + shape.right) / 2.0;
    const double cy = (static_cast<double>(shape.top) + shape.bottom) / 2.0;
    const double rx = (static_cast<double>(shape.right) - shape.left) / 2.0;
    const double ry = (static_cast<double>(shape.bottom) - shape.top) / 2.0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        const double reach = 1.0 - dy * dy;
        if (reach < 0) continue;
        const double half = rx * std::sqrt(reach);
        // Pixel centres x + 0.5 within [cx - half, cx + half].
        const int x0 = std::max(rect.left, static_cast<int>(std::ceil(cx - half - 0.5)));
        const int x1 = std::min(rect.right, static_cast<int>(std::floor(cx + half - 0.5)) + 1);
        if (x1 > x0) std::fill_n(mask_.data() + static_cast<std::size_t>(y) * size_.width + x0, x1 - x0, mark);
    }
    UpdateBox();
    if (value == 0) SetIntensity(0); // marked with 1 only to find the box
}

void Selection::SelectPolygon(Size picture, std::span<const Point> corners, std::uint8_t value)
{
    if (corners.size() < 3 || !Start(picture)) {
        Clear();
        return;
    }
    const std::uint8_t mark = value == 0 ? 1 : value;
    int minY = INT_MAX, maxY = INT_MIN;
    for (Point p : corners) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, minY);
    const int y1 = std::min(size_.height, maxY + 1);
    std::vector<double> crossings;
    const std::size_t n = corners.size();
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = corners[i];
            const Point b = corners[(i + 1) % n];
            // Half-open in y, so a vertex shared by two edges counts once.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            const double ax = a.x, ay = a.y, bx = b.x, by = b.y; // differences may not fit an int
            crossings.push_back(ax + (yc - ay) * (bx - ax) / (by - ay));
        }
        std::sort(crossings.begin(), crossings.end());
        std::uint8_t* row = mask_.data() + static_cast<std::size_t>(y) * size_.width;
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double from = std::max(-1.0, std::ceil(crossings[i] - 0.5));
            const double to = std::min(static_cast<double>(size_.width), std::ceil(crossings[i + 1] - 0.5));
            const int xa = std::max(0, static_cast<int>(from));
            const int xb = static_cast<int>(to);
            if (xb > xa) std::fill_n(row + xa, xb - xa, mark);
        }
    }
    UpdateBox();
    if (value == 0) SetIntensity(0); // marked with 1 only to find the box
}

void Selection::SelectMarks(Size picture, std::span<const std::uint8_t> marks, std::uint8_t value)
{
    const std::size_t count = static_cast<std::size_t>(std::max(0, picture.width)) * std::max(0, picture.height);
    if (marks.size() != count || !Start(picture)) {
        Clear();
        return;
    }
    const std::uint8_t mark = value == 0 ? 1 : value;
    for (std::size_t i = 0; i < count; ++i) mask_[i] = marks[i] ? mark : 0;
    UpdateBox();
    if (value == 0) SetIntensity(0); // marked with 1 only to find the box
}

void Selection::SetIntensity(std::uint8_t value)
{
    if (IsEmpty()) return;
    for (int y = box_.top; y < box_.bottom; ++y) {
        std::uint8_t* row = mask_.data() + static_cast<std::size_t>(y) * size_.width;
        for (int x = box_.left; x < box_.right; ++x)
            if (row[x]) row[x] = value;
    }
    solid_ = solid_ && value == 255;
    ++version_;
}

void Selection::Feather(double radius)
{
    // A blank selection has no edge to soften; recomputing its box would drop it.
    if (IsEmpty() || IsBlank(*this) || !(radius > 0)) return;
    // Two box passes of half the radius make a tent of about `radius` each side.
    const double limit = std::max(size_.width, size_.height);
    const int r = std::max(1, static_cast<int>(std::lround(std::min(radius, limit) / 2)));
    const Rect area = Rect{box_.left - 2 * r, box_.top - 2 * r, box_.right + 2 * r, box_.bottom + 2 * r}.Intersected(
        Rect::FromSize(size_));
    // Outside the area counts as 0, so the selection fades out at the picture's edge too.
    std::uint8_t* first = mask_.data() + static_cast<std::size_t>(area.top) * size_.width + area.left;
    const BoxBlurPlane plane{first, size_.width, area.Width(), area.Height(), 1};
    // Each blurred row's span is found while the row is at hand: a second pass over the
    // whole mask for the box would read it all from memory again.
    std::vector<RowSpan> spans;
    CheckedAllocation("feather: out of memory", [&] { spans.resize(static_cast<std::size_t>(area.Height())); });
    BoxBlurRows(plane, r, 2, BlurEdge::Zero, [&](int y, const std::uint8_t* row) {
        std::copy_n(row, area.Width(), first + static_cast<std::size_t>(y) * size_.width);
        spans[static_cast<std::size_t>(y)] = NonZeroSpan(row, area.Width());
    });
    // Nothing outside the area was selected or has changed.
    Extent e;
    for (int y = 0; y < area.Height(); ++y) e.Add(area.top + y, area.left, spans[static_cast<std::size_t>(y)]);
    SetBox(e.Box());
}

void Selection::Threshold(std::uint8_t level)
{
    if (IsEmpty() || IsBlank(*this)) return;
    for (int y = box_.top; y < box_.bottom; ++y) {
        std::uint8_t* row = mask_.data() + static_cast<std::size_t>(y) * size_.width;
        for (int x = box_.left; x < box_.right; ++x) row[x] = row[x] >= level ? 255 : 0;
    }
    UpdateBox();
}

void Selection::MatchPicture(Size picture)
{
    if (!IsEmpty() && picture != size_) Clear();
}

} // namespace ix::gfx
