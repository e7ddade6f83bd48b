#include "canvas/ArtBrush.h"

#include "canvas/StrokeRegion.h"
#include "canvas/filters/Bgr24.h"
#include "canvas/filters/BlurFilter.h"
#include "canvas/filters/FisheyeFilter.h"
#include "canvas/filters/MosaicFilter.h"
#include "canvas/filters/SmoothFilter.h"
#include "canvas/filters/ToneFilters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace ix::canvas {

namespace {

// Copies `rect` of `picture` into `b` (resized to the rectangle) as 24-bit colour.
void CaptureRegion(const gfx::Picture& picture, const gfx::Rect& rect, gfx::Picture& b)
{
    b = gfx::Picture(rect.Dimensions(), gfx::colors::Black);
    if (picture.Format() == gfx::PixelFormat::Bgr24) {
        for (int y = 0; y < rect.Height(); ++y)
            std::memcpy(b.Row(y), picture.BgrRow(rect.top + y) + rect.left, static_cast<std::size_t>(rect.Width()) * 3);
        return;
    }
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) b.SetPixel({x, y}, picture.Pixel({rect.left + x, rect.top + y}));
}

// Copies `b` back into `rect` of `picture`, as far as both reach. A black-and-white
// picture becomes colour first: the stamp's colours would be lost to two levels.
void StampRegion(gfx::Picture& picture, const gfx::Rect& rect, const gfx::Picture& b)
{
    const int w = std::min(rect.Width(), b.Width());
    const int h = std::min(rect.Height(), b.Height());
    if (w <= 0 || h <= 0) return;
    MakeBgr24(picture);
    if (b.Format() == gfx::PixelFormat::Bgr24) {
        for (int y = 0; y < h; ++y)
            std::memcpy(picture.BgrRow(rect.top + y) + rect.left, b.Row(y), static_cast<std::size_t>(w) * 3);
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.SetPixel({rect.left + x, rect.top + y}, b.Pixel({x, y}));
}

gfx::Rect FilterStamp(ArtBrushStroke& stroke, ArtBrushKind kind, gfx::Picture& picture, const gfx::Rect& rect,
                      std::int64_t pressure)
{
    gfx::Picture& b = stroke.strokeBitmap.emplace();
    CaptureRegion(picture, rect, b);
    ApplyArtFilter(kind, b, stroke.eyeBitmap, pressure);
    StampRegion(picture, rect, kind == ArtBrushKind::Eye ? *stroke.eyeBitmap : b);
    return rect;
}

// Stamps the part of the stroke's gradient image that falls on `rect`: the image covers
// the whole working square around `at`, of which `rect` is what lies on the picture.
gfx::Rect GradientStamp(ArtBrushStroke& stroke, gfx::Picture& picture, const gfx::Rect& rect, gfx::Point at,
                        std::int64_t size, const gfx::Picture& rendered)
{
    gfx::Picture& b = stroke.strokeBitmap.emplace(rect.Dimensions(), gfx::colors::Black);
    const gfx::Point from{static_cast<int>(rect.left - (at.x - size)), static_cast<int>(rect.top - (at.y - size))};
    const gfx::Rect part = gfx::Rect::FromSize(from, rect.Dimensions()).Intersected(rendered.Bounds());
    if (!part.IsEmpty()) {
        gfx::Picture piece;
        CaptureRegion(rendered, part, piece);
        StampRegion(b, part.Translated(gfx::Point{} - from), piece);
    }
    stroke.gradientStamped = true;
    StampRegion(picture, rect, b);
    return rect;
}

// The gradient of a stroke: rendered once over the whole working square, 2S × 2S, so that
// a stamp cut by a picture edge shows its part of the same image the others show whole.
// The square is only rendered for a usable region, which is never larger than the
// picture, so the image stays within four times the picture's size.
gfx::Picture StrokeGradient(const GradientSource& gradient, std::int64_t size)
{
    return gradient ? gradient(2 * size, 2 * size) : gfx::Picture();
}

} // namespace

std::optional<ArtBrushKind> ArtBrushKindOf(ToolCode code)
{
    switch (code) {
    case ToolCode::BrushBlur: return ArtBrushKind::Blur;
    case ToolCode::BrushFlow: return ArtBrushKind::Flow;
    case ToolCode::BrushSleek: return ArtBrushKind::Sleek;
    case ToolCode::BrushEye: return ArtBrushKind::Eye;
    case ToolCode::BrushGlow: return ArtBrushKind::Glow;
    case ToolCode::BrushDark: return ArtBrushKind::Dark;
    case ToolCode::BrushSate: return ArtBrushKind::Sate;
    case ToolCode::BrushGradient: return ArtBrushKind::Gradient;
    default: return std::nullopt;
    }
}

std::optional<ArtBrushKind> ArtBrushKindOf(std::string_view toolCode)
{
    const auto code = ToolCodeByName(toolCode);
    return code ? ArtBrushKindOf(*code) : std::nullopt;
}

void ApplyArtFilter(ArtBrushKind kind, gfx::Picture& b, std::optional<gfx::Picture>& eye, std::int64_t pressure)
{
    const std::int64_t p = pressure;
    switch (kind) {
    case ArtBrushKind::Blur: BlurFilter(b, p); break;
    case ArtBrushKind::Flow: MosaicFilter(b, p / 2); break;
    case ArtBrushKind::Sleek: SmoothFilter(b); break;
    case ArtBrushKind::Eye:
        eye = b;
        FisheyeFilter(b, *eye, p / 10 + 1);
        break;
    case ArtBrushKind::Glow: LightenFilter(b, 2 * p); break;
    case ArtBrushKind::Dark: DarkenFilter(b, 2 * p); break;
    case ArtBrushKind::Sate: SaturationFilter(b, 255 - (p * 255) / 100); break;
    case ArtBrushKind::Gradient: break;
    }
}

gfx::Rect ArtBrushPress(ArtBrushStroke& stroke, ArtBrushKind kind, gfx::Picture& picture, gfx::Point at,
                        ArtBrushSettings settings, const GradientSource& gradient)
{
    stroke = {};
    stroke.strokeBitmap.emplace();
    const StrokeRegion region = StrokeRegionAt(picture.Dimensions(), at, settings.size);
    if (kind == ArtBrushKind::Gradient) {
        if (!region.Usable(settings.size)) {
            // The component takes the region's size even when the test fails; the
            // stroke's image is rendered at its first stamp instead.
            stroke.gradientBitmap = gradient ? gradient(region.Width(), region.Height()) : gfx::Picture();
            return {};
        }
        stroke.gradientBitmap = StrokeGradient(gradient, settings.size);
        return GradientStamp(stroke, picture, region.ToRect(), at, settings.size, *stroke.gradientBitmap);
    }
    if (!region.Usable(settings.size)) return {};
    return FilterStamp(stroke, kind, picture, region.ToRect(), settings.pressure);
}

gfx::Rect ArtBrushMove(ArtBrushStroke& stroke, ArtBrushKind kind, gfx::Picture& picture, gfx::Point at,
                       ArtBrushSettings settings, const GradientSource& gradient)
{
    const StrokeRegion region = StrokeRegionAt(picture.Dimensions(), at, settings.size);
    if (!region.Usable(settings.size)) return {};
    const gfx::Rect rect = region.ToRect();
    if (kind != ArtBrushKind::Gradient) return FilterStamp(stroke, kind, picture, rect, settings.pressure);

    if (!stroke.gradientStamped || !stroke.gradientBitmap) {
        // The press lay far outside and rendered nothing usable: the stroke's gradient
        // is rendered at its first stamp instead, so that it never stamps an empty image.
        stroke.gradientBitmap = StrokeGradient(gradient, settings.size);
    }
    // The image of the press again, placed on the working square: whole inside the
    // picture, cut where the square passes an edge.
    return GradientStamp(stroke, picture, rect, at, settings.size, *stroke.gradientBitmap);
}

void ArtBrushRelease(ArtBrushStroke& stroke) { stroke = {}; }

} // namespace ix::canvas
