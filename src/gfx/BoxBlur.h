// BoxBlur: repeated box passes over rows of 8-bit values (interleaved channels), the
// engine of the blur, the selection's feather and the drop shadow.
//
// Each pass averages a window of 2·radius + 1 values along the rows and then along the
// columns, rounding to the nearest 8-bit value after each; `passes` such pairs run in
// turn (three approach a Gaussian of deviation about sqrt((w² − 1) / 4) for window w).
// Beyond the plane's edges the edge values repeat (Repeat) or count as 0 (Zero).
//
// The passes stream down the plane together: only a few rows per pass are held, so the
// cost is one read and one write of the plane plus arithmetic that does not grow with
// the radius for the column passes (running sums) and grows only slowly for the row
// passes (vectorised sums up to a wide window, running sums beyond). A large plane is
// run in bands of rows on several threads (Parallel.h), with the same result. Each
// result row goes to `sink` once, in order within a band but from several threads at
// once: a sink must touch only what belongs to its row y. It may write row y back into
// the source plane, which no pass has any further use for by then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ix::gfx {

enum class BlurEdge { Repeat, Zero };

// A source row made on demand: row y (of the whole plane) written into `row`, as wide as
// the plane.
using BoxBlurRowMaker = std::function<void(int y, std::uint8_t* row)>;

struct BoxBlurPlane {
    const std::uint8_t* first = nullptr; // row 0
    std::ptrdiff_t stride = 0;           // bytes from one row to the next
    int width = 0;                       // pixels per row
    int height = 0;
    int channels = 1; // interleaved 8-bit values per pixel
    // Instead of `first` and `stride`: a plane that is a cheap function of other data (a
    // shifted alpha plane) made a row at a time as the passes read it, never held whole.
    // `top` is the maker's row that is row 0 here.
    const BoxBlurRowMaker* make = nullptr;
    int top = 0;
};

// A plane with `make` is read only through it; BoxBlurInto's target is then another plane.
void BoxBlurRows(const BoxBlurPlane& plane, int radius, int passes, BlurEdge edge,
                 const std::function<void(int y, const std::uint8_t* row)>& sink);

// The same passes with each result row written to `target` (rows `targetStride` bytes
// apart, as wide as the plane's), which may be the source plane itself.
void BoxBlurInto(const BoxBlurPlane& plane, int radius, int passes, BlurEdge edge, std::uint8_t* target,
                 std::ptrdiff_t targetStride);

} // namespace ix::gfx
