// SelectedArea: which pixels of a layer's picture a processing operation works on, and how
// strongly.
//
// The view keeps its selection as a mask in layer-0 pixels; a layer lies at its own
// position, so the operation sees the mask shifted by that position. Without a mask (or
// with an empty one) the whole picture is worked on at full strength. Mask values mix the
// operation's result into the picture: 255 takes the result exactly, 0 leaves the pixel.
#pragma once

#include "gfx/Geometry.h"
#include "gfx/Parallel.h"
#include "gfx/Picture.h"
#include "gfx/view/Selection.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ix::gfx {

class ImageView;

class SelectedArea {
public:
    SelectedArea() = default; // the whole picture
    // The selection as seen from a layer whose top-left pixel is the layer-0 pixel `layerAt`.
    SelectedArea(const Selection& selection, Point layerAt)
        : mask_(selection.IsEmpty() ? nullptr : &selection), offset_(layerAt)
    {
    }

    bool IsWhole() const { return mask_ == nullptr; }
    // Every pixel inside Box() is selected at full strength (a plain rectangle, or the
    // whole picture): no mask value needs reading.
    bool IsSolid() const { return mask_ == nullptr || mask_->IsSolid(); }
    // The strength at pixel (x, y) of the layer's picture.
    std::uint8_t At(int x, int y) const { return mask_ == nullptr ? 255 : mask_->At({x + offset_.x, y + offset_.y}); }
    // The strengths of row y from the layer's x0 on (element i is x0 + i); only for rows
    // and columns inside Box() and only with a mask (!IsWhole()). The pointer starts at x0
    // itself: one indexed by the layer's x would lie outside the mask for a layer off it.
    const std::uint8_t* Row(int y, int x0) const { return mask_->Row(y + offset_.y) + (x0 + offset_.x); }
    // The part of a picture of `size` that can change: the selection's box in the layer's
    // pixels, clipped to the picture; the whole picture without a mask.
    Rect Box(Size size) const;

private:
    const Selection* mask_ = nullptr;
    Point offset_;
};

// The view's selection as seen from its current layer.
SelectedArea CurrentLayerArea(const ImageView& view);

// The work of one pixel of MapSelected, in the pool's pixel operations: a table look-up
// or a few arithmetic steps per channel.
inline constexpr std::int64_t kMapPixelCost = 2;

// One channel moved from `from` toward `to` by amount / 255, rounded to nearest.
constexpr std::uint8_t MixChannel(std::uint8_t from, std::uint8_t to, std::uint8_t amount)
{
    const int d = (to - from) * amount;
    return static_cast<std::uint8_t>(from + (d >= 0 ? d + 127 : d - 127) / 255);
}

constexpr Bgr MixBgr(Bgr from, Bgr to, std::uint8_t amount)
{
    return {MixChannel(from.b, to.b, amount), MixChannel(from.g, to.g, amount), MixChannel(from.r, to.r, amount)};
}

// Operations work on 24-bit colour: a black-and-white picture is converted first.
void EnsureColourPicture(Picture& picture);
// The picture itself when it is 24-bit colour, else a colour copy of it made in `scratch`.
const Picture& AsColour(const Picture& picture, Picture& scratch);

// The end of the run of 255 values of mask[x .. end), eight values per step.
inline int FullRunEnd(const std::uint8_t* mask, int x, int end)
{
    constexpr std::uint64_t kFull = ~std::uint64_t{0};
    while (x + 8 <= end) {
        std::uint64_t word;
        std::memcpy(&word, mask + x, 8);
        if (word != kFull) break;
        x += 8;
    }
    while (x < end && mask[x] == 255) ++x;
    return x;
}

// Walks the selected pixels of rows first .. end − 1 of `box` (inside area.Box()): whole(y,
// x0, x1) for every run of fully selected pixels, so that runs are worked on without a
// test per pixel, and part(y, x, m) for every partly selected pixel.
template <typename Whole, typename Part>
void ForEachSelectedRows(const SelectedArea& area, const Rect& box, int first, int end, Whole&& whole, Part&& part)
{
    const bool solid = area.IsSolid();
    for (int y = first; y < end; ++y) {
        if (solid) {
            whole(y, box.left, box.right);
            continue;
        }
        const std::uint8_t* mask = area.Row(y, box.left);
        const int n = box.Width();
        int i = 0;
        while (i < n) {
            if (mask[i] == 255) {
                const int start = i;
                i = FullRunEnd(mask, i, n);
                whole(y, box.left + start, box.left + i);
                continue;
            }
            if (mask[i] != 0) part(y, box.left + i, mask[i]);
            ++i;
        }
    }
}

// The same for every row of `box`, on the calling thread.
template <typename Whole, typename Part>
void ForEachSelected(const SelectedArea& area, const Rect& box, Whole&& whole, Part&& part)
{
    ForEachSelectedRows(area, box, box.top, box.bottom, whole, part);
}

// Rows box.top .. box.bottom − 1 spread over the parallel pool: band(first, end) for bands
// of consecutive rows, at the same time. A band must write only its own rows and read
// nothing another band writes; scratch it needs is its own. `pixelCost` weighs a pixel's
// work for the pool's small-work threshold.
template <typename Band>
void InRowBands(const Rect& box, std::int64_t pixelCost, Band&& band)
{
    if (box.IsEmpty()) return;
    ParallelRows(box.Height(), std::int64_t{box.Width()} * pixelCost,
                 [&](int first, int end) { band(box.top + first, box.top + end); });
}

// Every selected pixel p of the picture becomes map(p, x, y), mixed in by the mask value.
// The pixels are worked on in parallel bands: map must depend on its arguments and on
// what it only reads.
template <typename Map>
void MapSelected(Picture& picture, const SelectedArea& area, Map&& map)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    InRowBands(box, kMapPixelCost, [&](int first, int end) {
        ForEachSelectedRows(
            area, box, first, end,
            [&](int y, int x0, int x1) {
                Bgr* row = picture.BgrRow(y);
                for (int x = x0; x < x1; ++x) row[x] = map(row[x], x, y);
            },
            [&](int y, int x, std::uint8_t m) {
                Bgr& p = picture.BgrRow(y)[x];
                p = MixBgr(p, map(p, x, y), m);
            });
    });
}

// The same with the work of a run of fully selected pixels given as a whole, run(pixels,
// n), and each partly selected pixel p becoming part(p, m) for its mask value m.
template <typename Run, typename Part>
void MapSelectedRuns(Picture& picture, const SelectedArea& area, Run&& run, Part&& part)
{
    if (picture.IsEmpty()) return;
    EnsureColourPicture(picture);
    const Rect box = area.Box(picture.Dimensions());
    InRowBands(box, kMapPixelCost, [&](int first, int end) {
        ForEachSelectedRows(
            area, box, first, end, [&](int y, int x0, int x1) { run(picture.BgrRow(y) + x0, x1 - x0); },
            [&](int y, int x, std::uint8_t m) {
                Bgr& p = picture.BgrRow(y)[x];
                p = part(p, m);
            });
    });
}

// A channel curve: each of red, green and blue c becomes table[c].
using ChannelTable = std::array<std::uint8_t, 256>;
void ApplyChannelTable(Picture& picture, const ChannelTable& table, const SelectedArea& area);
// The table applied to every channel of n pixels: one look-up per byte.
void ChannelTableRun(Bgr* pixels, int n, const ChannelTable& table);

} // namespace ix::gfx
