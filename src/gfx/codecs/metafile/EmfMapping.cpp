/*
 * Implements the device-context coordinate mapping declared in the header. A map mode change
 * resets both extents. The extent setters act only in the two scalable modes, and the world
 * transform is replaced only by a finite, invertible matrix. Page builds the window-to-viewport
 * step as a pure scale-and-offset Xform. ToDevice and LengthScale compose that step after the
 * world transform.
 */
#include "gfx/codecs/metafile/EmfMapping.h"

#include <cmath>

namespace ix::gfx::codecs {

namespace {

// Logical units per millimetre of the fixed map modes (text mode and the two scalable
// ones have none), indexed by MapMode.
constexpr double kUnitsPerMm[] = {0, 0, 10, 100, 100 / 25.4, 1000 / 25.4, 1440 / 25.4, 0, 0};

// A non-finite entry would make every mapped point non-finite, so SetWorld refuses any matrix this
// rejects.
bool Finite(const Xform& x)
{
    return std::isfinite(x.m11) && std::isfinite(x.m12) && std::isfinite(x.m21) && std::isfinite(x.m22) &&
           std::isfinite(x.dx) && std::isfinite(x.dy);
}

// Zero means the linear part collapses the plane onto a line or a point. Its absolute value is
// also the area factor that LengthScale takes the root of.
double Determinant(const Xform& x) { return x.m11 * x.m22 - x.m12 * x.m21; }

} // namespace

// Uses the row-vector convention of Xform::Apply (p·M + d), so applying a then b is the product
// a·b. For example, a scaling by 2 followed by b translating dx by 5 maps x = 1 to 7.
Xform Combined(const Xform& a, const Xform& b)
{
    return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,      a.m21 * b.m11 + a.m22 * b.m21,
            a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

EmfMapping::EmfMapping(double pixelsPerMmX, double pixelsPerMmY)
    : pixelsPerMmX_(pixelsPerMmX), pixelsPerMmY_(pixelsPerMmY)
{
}

void EmfMapping::SetMapMode(int mode)
{
    // Modes outside 1..8 leave everything unchanged, which also keeps the kUnitsPerMm index inside
    // its nine entries.
    if (mode < 1 || mode > 8) return;
    mode_ = static_cast<MapMode>(mode);
    const double units = kUnitsPerMm[mode];
    // Anisotropic matches none of the branches, so it keeps whatever extents were in force before.
    if (mode_ == MapMode::Text) {
        windowExtent_ = viewportExtent_ = {1, 1};
    } else if (units > 0) {
        // So many units a millimetre, y upwards: a window of 1000 mm on the viewport of
        // as many millimetres of the device.
        windowExtent_ = {1000 * units, 1000 * units};
        // For example, HiMetric at 4 px/mm gives a window of 100000 units over 4000 px, that is
        // 0.04 px a unit. The negative viewport y makes logical y grow upwards.
        viewportExtent_ = {1000 * pixelsPerMmX_, -1000 * pixelsPerMmY_};
    } else if (mode_ == MapMode::Isotropic) {
        // Isotropic starts as the low metric mode does.
        windowExtent_ = {10000, 10000};
        viewportExtent_ = {1000 * pixelsPerMmX_, -1000 * pixelsPerMmY_};
    }
}

void EmfMapping::SetWindowExtent(double x, double y)
{
    // A zero extent would divide by zero in Page. Negative extents are kept and flip that axis.
    if ((mode_ == MapMode::Isotropic || mode_ == MapMode::Anisotropic) && x != 0 && y != 0) windowExtent_ = {x, y};
}

void EmfMapping::SetViewportExtent(double x, double y)
{
    if ((mode_ == MapMode::Isotropic || mode_ == MapMode::Anisotropic) && x != 0 && y != 0) viewportExtent_ = {x, y};
}

void EmfMapping::SetWorld(const Xform& world)
{
    if (Finite(world) && Determinant(world) != 0) world_ = world;
}

void EmfMapping::ModifyWorld(const Xform& x, int mode)
{
    switch (mode) {
    // Identity resets the world transform and ignores x.
    case 1: world_ = Xform{}; break;
    // Left multiply: x is applied first, then the current world transform.
    case 2: SetWorld(Combined(x, world_)); break;
    // Right multiply: the current world transform is applied first, then x.
    case 3: SetWorld(Combined(world_, x)); break;
    case 4: SetWorld(x); break;
    default: break;
    }
}

Xform EmfMapping::Page() const
{
    // Window extents stay nonzero, because both setters and SetMapMode only ever store nonzero
    // values.
    double sx = viewportExtent_.x / windowExtent_.x, sy = viewportExtent_.y / windowExtent_.y;
    if (mode_ == MapMode::Isotropic) {
        // For example, sx 0.5 and sy −0.25 become 0.25 and −0.25: the smaller magnitude, each with
        // its own sign.
        const double scale = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(scale, sx);
        sy = std::copysign(scale, sy);
    }
    // The offset makes the window origin land on the viewport origin: x maps to (x −
    // windowOrigin.x)·sx + viewportOrigin.x.
    return {sx, 0, 0, sy, viewportOrigin_.x - windowOrigin_.x * sx, viewportOrigin_.y - windowOrigin_.y * sy};
}

// A uniform scale of 3 gives 3, and a y flip leaves the result unchanged because the absolute
// value is taken.
double EmfMapping::LengthScale() const { return std::sqrt(std::abs(Determinant(Combined(world_, Page())))); }

// Only the world transform is checked, since Page never rotates or shears.
bool EmfMapping::AxisAligned() const { return world_.m12 == 0 && world_.m21 == 0; }

} // namespace ix::gfx::codecs
