// On Linux libwmf plays a metafile, drawn by its raster device (its own copy of the gd
// library) into a PNG in memory, which our PNG reader then reads.
//
// Why these detours:
// - gd's picture cannot be freed through libwmf's interface, so it is not taken directly
//   (that would leak a picture a file); the PNG path frees everything in
//   wmf_api_destroy.
// - gd does not fill ellipses: libwmf's ellipse call is replaced by a polygon of the same
//   ellipse, which gd fills.
// - libwmf allocates through a budget of ours (WMF_OPT_ALLOC), so a hostile file cannot
//   make it take unbounded memory; past the budget an allocation fails and libwmf stops
//   with an error.
// - libwmf looks its fonts up in Ghostscript's font map and font files at the first
//   scan, and fails the whole file where the machine has none. Text is not drawn (the
//   canvas never showed a metafile's text), so its font lookup is replaced by one that
//   needs no files and its text drawing by nothing: a metafile loads the same on every
//   machine.
// The area played is the metafile's window in libwmf's device units (points: a placeable
// metafile's units are scaled by 72 / units an inch, others count as points).
#include "gfx/codecs/metafile/WmfCodec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/linux/LibraryCodecs.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

namespace ix::gfx::codecs {

namespace {

// What libwmf may allocate beyond the picture itself.
constexpr std::size_t kBudget = std::size_t{64} << 20;

struct Budget {
    std::size_t left = kBudget;
};

// Each block remembers its size in front of it, so that free and realloc can give the
// budget back.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

void* Allocate(void* context, std::size_t size)
{
    auto* budget = static_cast<Budget*>(context);
    if (size > budget->left) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kPrefix));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    budget->left -= size;
    return block + kPrefix;
}

void Free(void* context, void* memory)
{
    if (!memory) return;
    auto* block = static_cast<unsigned char*>(memory) - kPrefix;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    static_cast<Budget*>(context)->left += size;
    std::free(block);
}

void* Reallocate(void* context, void* memory, std::size_t size)
{
    if (!memory) return Allocate(context, size);
    auto* block = static_cast<unsigned char*>(memory) - kPrefix;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    auto* budget = static_cast<Budget*>(context);
    if (size > old && size - old > budget->left) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kPrefix));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    budget->left = budget->left + old - size;
    return grown + kPrefix;
}

// gd's ellipse does not fill: an ellipse is drawn as a polygon through gd's polygon call.
void EllipseAsPolygon(wmfAPI* api, wmfDrawArc_t* arc)
{
    constexpr int kPoints = 96;
    std::array<wmfD_Coord, kPoints> points{};
    const double cx = (arc->TL.x + arc->BR.x) / 2.0, cy = (arc->TL.y + arc->BR.y) / 2.0;
    const double rx = std::abs(arc->BR.x - arc->TL.x) / 2.0, ry = std::abs(arc->BR.y - arc->TL.y) / 2.0;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = 2 * std::numbers::pi * i / kPoints;
        points[static_cast<std::size_t>(i)] = {static_cast<float>(cx + rx * std::cos(angle)),
                                               static_cast<float>(cy + ry * std::sin(angle))};
    }
    wmfPolyLine_t polygon{arc->dc, points.data(), kPoints};
    static_cast<wmfFunctionReference*>(api->function_reference)->draw_polygon(api, &polygon);
}

// No font is looked up: text is not drawn, so no face is ever needed.
void MapNoFont(wmfAPI*, wmfFont*) {}
float NoTextWidth(wmfAPI*, wmfFont*, char*) { return 0.0f; }
void DrawNoText(wmfAPI*, wmfDrawText_t*) {}

// The length of the PNG file gd wrote at `png`: its chunks up to IEND.
std::size_t PngLength(const unsigned char* png)
{
    std::size_t at = 8;
    for (;;) {
        const std::size_t length = std::size_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        const bool end = std::memcmp(png + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (end) return at;
    }
}

} // namespace

Picture PlayWmf(const WmfLayout& layout, const DecodeLimits& limits)
{
    Budget budget;
    wmfAPI_Options options{};
    options.context = &budget;
    options.malloc = Allocate;
    options.realloc = Reallocate;
    options.free = Free;
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* raw = nullptr;
    const wmf_error_t created = wmf_api_create(&raw, flags, &options);
    base::UniqueHandle<wmfAPI, wmf_api_destroy> api(raw);
    if (created != wmf_E_None || !api) throw GfxError("WMF: libwmf could not start");
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    functions->draw_ellipse = EllipseAsPolygon;
    functions->draw_text = DrawNoText;
    auto* fonts = static_cast<wmfFontData*>(api->font_data);
    fonts->map = MapNoFont;
    fonts->stringwidth = NoTextWidth;

    // libwmf only reads the buffer it is given.
    // libwmf reads the whole file, Aldus header included.
    if (wmf_mem_open(api.get(), const_cast<unsigned char*>(layout.file.data()),
                     static_cast<long>(layout.file.size())) != wmf_E_None)
        throw GfxError("WMF: libwmf cannot read the file");
    wmfD_Rect drawn{};
    if (wmf_scan(api.get(), 0, &drawn) != wmf_E_None) throw GfxError("WMF: malformed records");

    const double scale = layout.unitsPerInch != 0 ? 72.0 / layout.unitsPerInch : 1.0;
    const Rect& w = layout.window;
    wmf_gd_t* device = WMF_GD_GetData(api.get());
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY;
    device->bbox.TL = {static_cast<float>(std::min(w.left, w.right) * scale),
                       static_cast<float>(std::min(w.top, w.bottom) * scale)};
    device->bbox.BR = {static_cast<float>(std::max(w.left, w.right) * scale),
                       static_cast<float>(std::max(w.top, w.bottom) * scale)};
    device->width = static_cast<unsigned>(layout.size.width);
    device->height = static_cast<unsigned>(layout.size.height);
    wmfD_Rect area = device->bbox;
    if (wmf_play(api.get(), 0, &area) != wmf_E_None || !device->memory)
        throw GfxError("WMF: the metafile could not be played");

    const auto* png = reinterpret_cast<const unsigned char*>(device->memory);
    const ByteView written(png, PngLength(png));
    DecodeOptions pngOptions;
    pngOptions.limits = limits;
    std::vector<Picture> pictures = PngCodec().Decode(written, pngOptions);
    Picture picture = std::move(pictures.front());
    if (picture.Dimensions() != layout.size) throw GfxError("WMF: libwmf drew a picture of another size");
    picture.RemoveAlpha(); // drawn on white: opaque
    return picture;
}

} // namespace ix::gfx::codecs
