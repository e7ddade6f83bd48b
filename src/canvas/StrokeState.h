// StrokeState: what a canvas keeps from one brush stroke to the next.
//
// The transparent brush's stamp is fixed at the press for the whole stroke, and its
// outline and fill colours stay from stroke to stroke when a colour text cannot be read;
// the airbrush draws its pseudo-random numbers from one generator per canvas. The canvas
// form holds this behind a pointer, so that the many files that include UnitFORM.h do not
// include the brushes' headers with it.
#pragma once

#include "canvas/TransparentStamp.h"
#include "gfx/Color.h"

#include <cstdint>
#include <random>

namespace ix::canvas {

struct StrokeState {
    explicit StrokeState(std::uint_fast32_t seed) : random(seed) {}

    gfx::Color brushOutline = gfx::colors::Black;
    gfx::Color brushFill = gfx::colors::White;
    TransparentStamp brushStamp;
    std::minstd_rand random;
};

} // namespace ix::canvas
