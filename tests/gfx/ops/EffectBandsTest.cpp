// The effects in bands of rows over threads: the same bytes for every thread count, with
// the whole picture, a soft selection and a rectangle.
#include "gfx/ops/Contrast.h"
#include "gfx/ops/Distort.h"
#include "gfx/ops/Equalize.h"
#include "gfx/ops/FftFilter.h"
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/Morphology.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/OpTestSupport.h"
#include "gfx/ops/Relief.h"
#include "gfx/ops/RgbAdjust.h"
#include "gfx/ops/Rotate.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ix::gfx {
namespace {

using namespace optest;

// The effects work on bands of rows at the same time: every band must read only what no
// other band writes (a row's untouched copy, its own scratch), with the whole picture, a
// soft selection (partly selected pixels take the other path) and a rectangle.
TEST(EffectBands, SameBytesForEveryThreadCount)
{
    struct Case {
        const char* what;
        void (*apply)(Picture&, const SelectedArea&);
    };
    const Case cases[] = {
        {"contrast", [](Picture& p, const SelectedArea& a) { Contrast(p, 40, a); }},
        {"contrast and brightness", [](Picture& p, const SelectedArea& a) { ContrastAndBrightness(p, 40, -25, a); }},
        {"gamma", [](Picture& p, const SelectedArea& a) { GammaCorrect(p, 1.7, a); }},
        {"rgb", [](Picture& p, const SelectedArea& a) { RgbAdjust(p, 30, -20, 90, a); }},
        {"negative", [](Picture& p, const SelectedArea& a) { Negative(p, a); }},
        {"hsl", [](Picture& p, const SelectedArea& a) { HueAdjust(p, HueModel::Hsl, 50, 20, -10, a); }},
        {"hsv", [](Picture& p, const SelectedArea& a) { HueAdjust(p, HueModel::Hsv, -70, -30, 15, a); }},
        {"equalize luminance", [](Picture& p, const SelectedArea& a) { Equalize(p, EqualizeMode::Luminance, a); }},
        {"equalize channels", [](Picture& p, const SelectedArea& a) { Equalize(p, EqualizeMode::EachChannel, a); }},
        {"frequency low pass", [](Picture& p, const SelectedArea& a) { FftFilter(p, FftPass::LowPass, 15, a); }},
        {"frequency high pass", [](Picture& p, const SelectedArea& a) { FftFilter(p, FftPass::HighPass, 40, a); }},
        {"rotation, smooth",
         [](Picture& p, const SelectedArea& a) { RotateSelected(p, 30, true, Color(0x306090), a); }},
        {"rotation, nearest",
         [](Picture& p, const SelectedArea& a) { RotateSelected(p, -117, false, colors::White, a); }},
        {"bump map", [](Picture& p, const SelectedArea& a) { BumpMap(p, 135, 45, 3, a); }},
        {"user filter",
         [](Picture& p, const SelectedArea& a) {
             UserFilter(p, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1, 0, a);
         }},
        {"user filter, heavy weights",
         [](Picture& p, const SelectedArea& a) {
             UserFilter(p, {90, -40, 7, 60, 99, -80, 3, 0, 50}, 170, -20, a);
         }},
        {"user filter, wide sums",
         [](Picture& p, const SelectedArea& a) {
             UserFilter(p, {1, 2, 1, 2, 1 << 20, 2, 1, 2, 1}, 1 << 20, 3, a);
         }},
        {"dilate", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Dilate, 3, a); }},
        {"erode", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Erode, 1, a); }},
        {"open", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Open, 2, a); }},
        {"close, wide", [](Picture& p, const SelectedArea& a) { Morphology(p, MorphOp::Close, 50, a); }},
        {"lens bulge", [](Picture& p, const SelectedArea& a) { Lens(p, 60, 90, 45, 55, a); }},
        {"lens pinch", [](Picture& p, const SelectedArea& a) { Lens(p, -80, 100, 50, 50, a); }},
        {"wave across", [](Picture& p, const SelectedArea& a) { Wave(p, 7, 23, 40, WaveDirection::Horizontal, a); }},
        {"wave along", [](Picture& p, const SelectedArea& a) { Wave(p, 5, 17, 90, WaveDirection::Vertical, a); }},
    };
    // Past the size where the colour models give way to tables (HSL, HSV).
    const Size size{211, 173};
    const Picture src = ixtest::RandomPicture(size, 11, false);
    const Selection soft = SoftEllipse(size, {20, 10, 190, 160}, 6);
    ASSERT_FALSE(soft.IsSolid());
    const Selection rect = Box(size, {13, 9, 150, 120});
    for (const Case& c : cases) {
        for (const Selection* selection : std::initializer_list<const Selection*>{nullptr, &soft, &rect}) {
            SCOPED_TRACE(testing::Message() << c.what
                                            << (selection == nullptr ? ", whole"
                                                : selection == &soft ? ", soft selection"
                                                                     : ", rectangle"));
            const SelectedArea area = selection ? SelectedArea(*selection, {}) : SelectedArea();
            ixtest::ExpectSameInPlaceForEveryThreadCount(src, [&](Picture& p) { c.apply(p, area); });
            // And the effect did something, so the comparison is not of two copies of the source.
            Picture changed = src;
            c.apply(changed, area);
            EXPECT_FALSE(changed == src);
        }
    }
}

} // namespace
} // namespace ix::gfx
