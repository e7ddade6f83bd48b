// Backdrop: what the image view shows behind and around its picture — the background
// style in the background colour, any shadow or frame the style puts around the
// picture, and the wallpaper over that.
//
// Patterns are anchored at the client's top-left corner, so they stay put while the
// picture scrolls. Hatches and the chessboard use the background colour and a contrast
// shade of it (darker for light colours, lighter for dark ones).
#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Picture.h"
#include "gfx/view/BackgroundStyle.h"

#include <cstdint>
#include <vector>

namespace ix::gfx {

struct BackdropLook {
    Size client;
    Rect area; // the part of the client painted: what can be on screen
    BackgroundStyle style = BackgroundStyle::Solid;
    Color color;
    Rect picture; // the picture on the client, for the framing styles
    WallpaperStyle wallpaperStyle = WallpaperStyle::Normal;
    std::uint64_t wallpaperVersion = 0;
    friend bool operator==(const BackdropLook&, const BackdropLook&) = default;
};

// The shade hatch lines and the second chessboard colour are drawn in.
Color ContrastShade(Color c);

// Whether the style draws something that depends on where the picture lies.
bool StyleFramesPicture(BackgroundStyle style);

// Paints the look.area part of the client (0xAARRGGBB, opaque) into out, row by row,
// look.area.Width() pixels a row. Patterns stay anchored at the client's corner, so any
// part is painted exactly as the whole client would show it there.
void PaintBackdrop(const BackdropLook& look, const Picture& wallpaper, std::vector<std::uint32_t>& out);

} // namespace ix::gfx
