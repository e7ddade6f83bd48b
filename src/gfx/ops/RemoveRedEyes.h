// RemoveRedEyes: flash-lit red pupils found in the selected pixels and made dark.
//
// A pupil is found by its strong red saturation and its shape. Seeds are pixels whose red
// is at least kRedEyeMinRed and more than 1.8 times the larger of green and blue (skin
// and other warm tones stay well below that). Seeds joined 8-connected form a region; a
// region is a pupil candidate when it is round: its box at most 1.6 times as long as it
// is wide and at least half of the box filled (a disc fills 79 %, a disc with its
// highlight still well over half; wide lips, a red stripe or a long edge do not qualify).
// A candidate takes in the weaker red pixels joined to it (red at least kRedEyeMinRed and
// more than 1.5 times the mean of green and blue) within a quarter of its size around it,
// so its soft rim goes too. It is a pupil when, rim included, it is small (at most a
// quarter of the picture's shorter side: red clothes and patterns are larger) and sits in
// an eye: at least 60 % of the ring out to half its radius beyond it is dark, greyish
// (the white of the eye) or cool (a blue or grey iris), where lips and cheeks have warm
// skin round them. Every pupil pixel's red drops to the mean of its green and blue:
// the pupil turns dark grey with its shading kept. Soft selection edges mix the change in
// by the mask value; alpha is kept. Memory: two bytes per pixel of the selection's box
// and a list of one small candidate's pixels (at most a seventh of the picture's).
#pragma once

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

inline constexpr int kRedEyeMinRed = 50;
void RemoveRedEyes(Picture& picture, const SelectedArea& area = {});

} // namespace ix::gfx
