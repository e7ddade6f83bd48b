// CieLab: colours stored as CIE L*a*b* (TIFF's CIELab, JPEG 2000's CIELab colour space)
// shown as sRGB pixels.
//
// The values are relative to the D50 white, as ICC profiles and both formats have them:
// they go to XYZ, then to sRGB through its primaries adapted to D50 (Bradford), as a
// colour management system converts from a Lab profile to sRGB, and sRGB's tone curve.
// White (L* 100, a* = b* = 0) is white and colours outside sRGB are clipped.
#pragma once

#include "gfx/Color.h"

namespace ix::gfx::codecs {

Bgr LabToBgr(double lightness, double a, double b);

} // namespace ix::gfx::codecs
