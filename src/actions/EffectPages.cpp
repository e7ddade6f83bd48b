/*
 * Describes each image effect as a page: a title, a list of integer parameters and a function that
 * applies the effect to a picture within a selected area. By their values, the parameter entries
 * read as a key, a label, a lower and upper bound, a starting value and, for choices, the choice
 * labels joined by '|'. A page's function receives the values in the same order as its parameter
 * list and indexes them by position. It also receives a background colour, which only Rotation
 * uses. EffectPages hands out the fixed table as a span, in the order the pages are listed here.
 */
#include "actions/EffectPages.h"

#include "gfx/ops/Contrast.h"
#include "gfx/ops/Distort.h"
#include "gfx/ops/Equalize.h"
#include "gfx/ops/FftFilter.h"
#include "gfx/ops/GammaCorrect.h"
#include "gfx/ops/HueAdjust.h"
#include "gfx/ops/Morphology.h"
#include "gfx/ops/Relief.h"
#include "gfx/ops/RgbAdjust.h"
#include "gfx/ops/Rotate.h"
#include "gfx/ops/Sharpen.h"

#include <array>

namespace ix::actions {

namespace {

using gfx::Picture;
using gfx::SelectedArea;
using Values = std::span<const int>;

constexpr EffectParam kContrast[] = {{"ContrastValue", "Contrast", -100, 100, 0},
                                     {"BrightnessValue", "Brightness", -100, 100, 0}};
constexpr EffectParam kHsl[] = {{"HslHue", "Hue", -180, 180, 0},
                                {"HslSaturation", "Saturation", -100, 100, 0},
                                {"HslLightness", "Lightness", -100, 100, 0}};
constexpr EffectParam kRgb[] = {
    {"RgbRed", "Red", -255, 255, 0}, {"RgbGreen", "Green", -255, 255, 0}, {"RgbBlue", "Blue", -255, 255, 0}};
// The 3 by 3 kernel is listed row by row, Kernel11 top left to Kernel33 bottom right. It starts as
// the identity: 1 at the centre, divisor 1, bias 0. The divisor's lower bound of 1 keeps zero out
// of its range.
constexpr EffectParam kUserFilter[] = {
    {"Kernel11", "Top left", -99, 99, 0},     {"Kernel12", "Top", -99, 99, 0},
    {"Kernel13", "Top right", -99, 99, 0},    {"Kernel21", "Left", -99, 99, 0},
    {"Kernel22", "Centre", -99, 99, 1},       {"Kernel23", "Right", -99, 99, 0},
    {"Kernel31", "Bottom left", -99, 99, 0},  {"Kernel32", "Bottom", -99, 99, 0},
    {"Kernel33", "Bottom right", -99, 99, 0}, {"FilterDivisor", "Divisor", 1, 999, 1},
    {"FilterBias", "Bias", -255, 255, 0},
};
constexpr EffectParam kHsv[] = {{"HsvHue", "Hue", -180, 180, 0},
                                {"HsvSaturation", "Saturation", -100, 100, 0},
                                {"HsvValue", "Value", -100, 100, 0}};
// A choice parameter holds the index of its label, so 0 is Luminance and 1 is Each channel.
constexpr EffectParam kEqualize[] = {{"EqualizeMode", "Channels", 0, 1, 0, "Luminance|Each channel"}};
constexpr EffectParam kBumpMap[] = {{"BumpAzimuth", "Light direction", 0, 359, 135},
                                    {"BumpElevation", "Light height", 1, 90, 45},
                                    {"BumpDepth", "Depth", 1, 20, 3}};
constexpr EffectParam kLens[] = {{"LensStrength", "Strength", -100, 100, 50},
                                 {"LensRadius", "Radius (%)", 1, 100, 80},
                                 {"LensCentreX", "Centre X (%)", 0, 100, 50},
                                 {"LensCentreY", "Centre Y (%)", 0, 100, 50}};
constexpr EffectParam kWave[] = {{"WaveAmplitude", "Amplitude", 0, 100, 5},
                                 {"WaveLength", "Wavelength", 2, 500, 40},
                                 {"WavePhase", "Phase", 0, 359, 0},
                                 {"WaveDirection", "Direction", 0, 1, 0, "Horizontal|Vertical"}};
constexpr EffectParam kMorph[] = {{"MorphOperation", "Filter", 0, 3, 0, "Dilate|Erode|Open|Close"},
                                  {"MorphRadius", "Radius", 1, 10, 1}};
constexpr EffectParam kRotation[] = {{"RotateAngle", "Angle", -360, 360, 0},
                                     {"RotateQuality", "Quality", 0, 1, 0, "Antialiased|Fast"}};
constexpr EffectParam kFft[] = {{"FftPass", "Filter", 0, 1, 0, "Low pass|High pass"},
                                {"FftCutoff", "Cut-off (%)", 1, 100, 20}};
// Gamma is held as an integer times 100, so the range 10 to 500 covers 0.1 to 5.0 and the default
// 100 is 1.0. The page divides by 100.0 before calling GammaCorrect.
constexpr EffectParam kGamma[] = {{"GammaValue", "Gamma (x 100)", 10, 500, 100}};
constexpr EffectParam kSharpen[] = {{"SharpenAmount", "Amount", 0, 100, 5}};

const EffectPage kPages[] = {
    {"Contrast", kContrast,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) { gfx::ContrastAndBrightness(p, v[0], v[1], a); }},
    {"HSL", kHsl,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         // The HSL and HSV pages share HueAdjust and differ only in the model passed.
         gfx::HueAdjust(p, gfx::HueModel::Hsl, v[0], v[1], v[2], a);
     }},
    {"RGB", kRgb,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) { gfx::RgbAdjust(p, v[0], v[1], v[2], a); }},
    {"User filter", kUserFilter,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         std::array<int, 9> kernel{};
         // The first nine values are the kernel in row order. v[9] is the divisor and v[10] the
         // bias, matching the positions in kUserFilter.
         for (std::size_t i = 0; i < 9; ++i) kernel[i] = v[i];
         gfx::UserFilter(p, kernel, v[9], v[10], a);
     }},
    {"HSV", kHsv,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         gfx::HueAdjust(p, gfx::HueModel::Hsv, v[0], v[1], v[2], a);
     }},
    {"Equalization", kEqualize,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         // Any value but 1 selects Luminance, so a value outside 0 to 1 still yields a mode.
         gfx::Equalize(p, v[0] == 1 ? gfx::EqualizeMode::EachChannel : gfx::EqualizeMode::Luminance, a);
     }},
    {"Bump map", kBumpMap,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) { gfx::BumpMap(p, v[0], v[1], v[2], a); }},
    {"Lens", kLens,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) { gfx::Lens(p, v[0], v[1], v[2], v[3], a); }},
    {"Wave", kWave,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         // v[3] picks the direction the same way: 1 is vertical, anything else horizontal.
         gfx::Wave(p, v[0], v[1], v[2], v[3] == 1 ? gfx::WaveDirection::Vertical : gfx::WaveDirection::Horizontal, a);
     }},
    {"Morphological filters", kMorph,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         constexpr gfx::MorphOp ops[] = {gfx::MorphOp::Dilate, gfx::MorphOp::Erode, gfx::MorphOp::Open,
                                         gfx::MorphOp::Close};
         // An operation index outside 0 to 3 falls back to Dilate instead of reading past the
         // array.
         gfx::Morphology(p, ops[v[0] >= 0 && v[0] < 4 ? v[0] : 0], v[1], a);
     }},
    {"Rotation", kRotation,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color background) {
         // v[1] != 1 is true for Antialiased, the first choice, and false for Fast; this is the
         // only page that passes the background colour on.
         gfx::RotateSelected(p, v[0], v[1] != 1, background, a);
     }},
    {"FFT", kFft,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) {
         // A value of 1 selects the high pass, anything else the low pass; v[1] is the cut-off
         // percentage.
         gfx::FftFilter(p, v[0] == 1 ? gfx::FftPass::HighPass : gfx::FftPass::LowPass, v[1], a);
     }},
    {"Gamma correction", kGamma,
     [](Picture& p, const SelectedArea& a, Values v, gfx::Color) { gfx::GammaCorrect(p, v[0] / 100.0, a); }},
    {"Sharpening", kSharpen, [](Picture& p, const SelectedArea& a, Values v, gfx::Color) { gfx::Sharpen(p, v[0], a); }},
};

} // namespace

// The table has static storage, so the returned span stays valid for the program's life.
std::span<const EffectPage> EffectPages() { return kPages; }

} // namespace ix::actions
