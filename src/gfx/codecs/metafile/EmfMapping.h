// EmfMapping: how a metafile's logical coordinates become device pixels, as a device
// context keeps it.
//
// A point goes through the world transform (a 2 × 3 affine matrix, identity at first),
// then from the window to the viewport: (p − window origin) · viewport extent / window
// extent + viewport origin. The map mode fixes the extents: text mode one unit a pixel;
// the metric and English modes and twips so many units a millimetre on the metafile's
// reference device, y upwards; anisotropic and isotropic take the extents the records
// set, isotropic with the same scale on both axes (the smaller one, signs kept).
// Extents are set only in those two modes, and a zero extent is ignored, as GDI does.
#pragma once

#include "gfx/PolygonFill.h"

namespace ix::gfx::codecs {

struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PointF Apply(PointF p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
};
// `first` applied, then `second`.
Xform Combined(const Xform& first, const Xform& second);

enum class MapMode { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

class EmfMapping {
public:
    // The reference device's pixels per millimetre (from the metafile's header).
    EmfMapping(double pixelsPerMmX, double pixelsPerMmY);

    void SetMapMode(int mode); // unknown modes are ignored
    void SetWindowOrigin(PointF p) { windowOrigin_ = p; }
    void SetViewportOrigin(PointF p) { viewportOrigin_ = p; }
    void SetWindowExtent(double x, double y);
    void SetViewportExtent(double x, double y);
    // Ignores a matrix with a non-finite entry or no inverse, as GDI refuses it.
    void SetWorld(const Xform& world);
    // MWT_IDENTITY (1), MWT_LEFTMULTIPLY (2), MWT_RIGHTMULTIPLY (3), MWT_SET (4).
    void ModifyWorld(const Xform& x, int mode);

    // Logical coordinates to device pixels.
    PointF ToDevice(PointF logical) const { return Page().Apply(world_.Apply(logical)); }
    // How much a logical length grows on the device (the square root of the area scale),
    // for pen widths.
    double LengthScale() const;
    // Whether axes stay axes (no rotation or shear), so rectangles stay rectangles.
    bool AxisAligned() const;

private:
    Xform Page() const;

    MapMode mode_ = MapMode::Text;
    double pixelsPerMmX_, pixelsPerMmY_;
    PointF windowOrigin_, viewportOrigin_;
    PointF windowExtent_{1, 1}, viewportExtent_{1, 1};
    Xform world_;
};

} // namespace ix::gfx::codecs
