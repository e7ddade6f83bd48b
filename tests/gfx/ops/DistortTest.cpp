// The lens and wave distortions move pixels; amount zero keeps them.
#include "gfx/ops/Distort.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(Distortions, LensAndWaveMovePixelsAndZeroKeepsThem)
{
    const Picture stripes = Stripes({64, 64}, 4);
    Picture p = stripes;
    // With amount zero both calls must give back the stripes byte for byte, so the lens below
    // starts from the unchanged picture.
    Lens(p, 0, 50, 50, 50);
    Wave(p, 0, 10, 0, WaveDirection::Horizontal);
    EXPECT_EQ(p, stripes);
    Lens(p, 80, 50, 50, 50);
    EXPECT_NE(p, stripes);
    EXPECT_EQ(p.Pixel({2, 2}), stripes.Pixel({2, 2})) << "outside the lens";
    EXPECT_EQ(p.Pixel({32, 10}), stripes.Pixel({32, 10})) << "the lens's radius is 16";
    Picture w = stripes;
    Wave(w, 2, 16, 90, WaveDirection::Horizontal); // row 0 shifts by 2 pixels
    // A shift of two pixels moves the source's column 4 to column 2; row 8 is half of the 16-row
    // wavelength further on.
    EXPECT_EQ(w.Pixel({2, 0}), stripes.Pixel({4, 0}));
    EXPECT_EQ(w.Pixel({2, 8}), stripes.Pixel({0, 8})) << "half a wave on, shifted the other way";
    Picture v = stripes;
    Wave(v, 3, 20, 0, WaveDirection::Vertical);
    EXPECT_EQ(v, stripes) << "vertical stripes moved along themselves";
}

} // namespace
} // namespace ix::gfx
