/*
 * Paints the dialogs' pictures in code: each 16 x 16 character map becomes a bitmap by looking up
 * every character's colour and repeating pixels to scale, and the left strip is computed as a
 * vertical gradient with five painted discs. Every call returns a freshly drawn Picture.
 */
#include "editors/Glyphs.h"

#include "ui/Types.h"

#include <array>
#include <string_view>

namespace ix::editors {
namespace {

using Map = std::array<std::string_view, 16>;

// One character a pixel; '.' is the button face behind the glyph.
gfx::Color Ink(char c)
{
    // Each listed letter maps to one fixed colour; any other character, the '.' background
    // included, falls to the button face, so an unlisted character draws as background.
    switch (c) {
    case 'k': return gfx::Color::FromRgb(0, 0, 0);
    case 'w': return gfx::Color::FromRgb(255, 255, 255);
    case 'g': return gfx::Color::FromRgb(160, 160, 160);
    case 'd': return gfx::Color::FromRgb(96, 96, 96);
    case 'y': return gfx::Color::FromRgb(250, 210, 80);
    case 'o': return gfx::Color::FromRgb(190, 140, 30);
    case 'r': return gfx::Color::FromRgb(210, 30, 30);
    case 'G': return gfx::Color::FromRgb(30, 160, 50);
    case 'b': return gfx::Color::FromRgb(40, 90, 220);
    case 'B': return gfx::Color::FromRgb(20, 40, 120);
    // 'c' and 'm' also give StripPicture its bottom and top colours, so changing them recolours
    // the strip too.
    case 'c': return gfx::Color::FromRgb(166, 202, 240);
    case 'm': return gfx::Color::FromRgb(128, 0, 64);
    default: return ui::kButtonFace;
    }
}

// One row of pixels a line, so that the glyphs can be read and drawn as they are.
// clang-format off
// A rectangle object with the pointer choosing it.
constexpr Map kObject = {
    "................",
    ".kkkkkkkkkkk....",
    ".kccccccccck....",
    ".kccccccccck....",
    ".kccccccccck....",
    ".kccccccccck....",
    ".kcccccckcck....",
    ".kkkkkkkkkkk....",
    "........kwk.....",
    "........kwwk....",
    "........kwwwk...",
    "........kwwwwk..",
    "........kwwkkk..",
    "........kk.kwk..",
    "............kk..",
    "................",
};
// "x =": a name that receives a value.
constexpr Map kVariable = {
    "................",
    "................",
    "................",
    ".rr.....rr......",
    "..rr...rr.......",
    "...rr.rr...BBBB.",
    "....rrr.........",
    "....rrr.........",
    "...rr.rr...BBBB.",
    "..rr...rr.......",
    ".rr.....rr......",
    "................",
    "................",
    "................",
    "................",
    "................",
};
// A palette of four paints.
constexpr Map kColour = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".krrrrrkkGGGGGk.",
    ".krrrrrkkGGGGGk.",
    ".krrrrrkkGGGGGk.",
    ".krrrrrkkGGGGGk.",
    ".krrrrrkkGGGGGk.",
    ".kkkkkkkkkkkkkk.",
    ".kkkkkkkkkkkkkk.",
    ".kbbbbbkkyyyyyk.",
    ".kbbbbbkkyyyyyk.",
    ".kbbbbbkkyyyyyk.",
    ".kbbbbbkkyyyyyk.",
    ".kbbbbbkkyyyyyk.",
    ".kkkkkkkkkkkkkk.",
    "................",
};
// An opened folder.
constexpr Map kOpen = {
    "................",
    "................",
    "..kkkk..........",
    ".kyyyyk.........",
    ".kyyyyykkkkkkk..",
    ".kyyyyyyyyyyyk..",
    ".kyyykkkkkkkkkkk",
    ".kyykoooooooooko",
    ".kykoooooooooko.",
    ".kkoooooooooko..",
    ".koooooooooko...",
    ".kkkkkkkkkkk....",
    "................",
    "................",
    "................",
    "................",
};
// A diskette.
constexpr Map kSave = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kBBwwwwwwwwBBk.",
    ".kBBwwwwwwwwBBk.",
    ".kBBwwwwwwwwBBk.",
    ".kBBwwwwwwwwBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBggggggBBBk.",
    ".kBBBggBBggBBBk.",
    ".kBBBggBBggBBBk.",
    ".kBBBggggggBBBk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
    "................",
};
// A list of names with the run arrow.
constexpr Map kSubroutines = {
    "................",
    ".kkkkkkkkkk.....",
    ".kwwwwwwwwk.....",
    ".kwddddddwk.....",
    ".kwwwwwwwwk.....",
    ".kwddddwwwk.....",
    ".kwwwwwwwwk.....",
    ".kwddddddwk.G...",
    ".kwwwwwwwwk.GG..",
    ".kwdddwwwwkGGGG.",
    ".kwwwwwwwwk.GG..",
    ".kwddddddwk.G...",
    ".kwwwwwwwwk.....",
    ".kkkkkkkkkk.....",
    "................",
    "................",
};
// An easel canvas with a sun over a hill, drawn twice the size for the 32 x 32 picture.
constexpr Map kLogo = {
    "................",
    ".mmmmmmmmmmmmmm.",
    ".mccccccccccccm.",
    ".mccccccccyyccm.",
    ".mcccccccyyyycm.",
    ".mccccccccyyccm.",
    ".mccccccccccccm.",
    ".mcccGGGccccccm.",
    ".mccGGGGGcccGGm.",
    ".mcGGGGGGGGGGGm.",
    ".mGGGGGGGGGGGGm.",
    ".mmmmmmmmmmmmmm.",
    "....o......o....",
    "...o........o...",
    "..o..........o..",
    "................",
};
// clang-format on

gfx::Picture Draw(const Map& map, int scale)
{
    // The size is 16 times the scale each way; every Map row must hold at least 16 characters,
    // since the column index reaches 15.
    gfx::Picture picture({16 * scale, 16 * scale}, ui::kButtonFace);
    for (int y = 0; y < 16 * scale; ++y) {
        gfx::Bgr* row = picture.BgrRow(y);
        for (int x = 0; x < 16 * scale; ++x) {
            // Every output pixel reads map cell (x / scale, y / scale): at scale 2 the pixel (5,
            // 9) reads row 4, column 2, so each character becomes a 2 x 2 block and the 16 x 16
            // map fills 32 x 32.
            const char c = map[static_cast<std::size_t>(y / scale)][static_cast<std::size_t>(x / scale)];
            row[x] = Ink(c).ToBgr();
        }
    }
    return picture;
}

} // namespace

gfx::Picture GlyphPicture(Glyph glyph)
{
    // Each enumerator has its own map, all drawn at scale 1, giving 16 x 16 pictures.
    switch (glyph) {
    case Glyph::Object: return Draw(kObject, 1);
    case Glyph::Variable: return Draw(kVariable, 1);
    case Glyph::Colour: return Draw(kColour, 1);
    case Glyph::Open: return Draw(kOpen, 1);
    case Glyph::Save: return Draw(kSave, 1);
    case Glyph::Subroutines: return Draw(kSubroutines, 1);
    }
    return Draw(kObject, 1);
}

// Scale 2 turns the 16 x 16 map into the 32 x 32 logo.
gfx::Picture LogoPicture() { return Draw(kLogo, 2); }

gfx::Picture StripPicture()
{
    // A vertical band from the name band's wine red to the rows' sky blue, with a column of
    // paint dabs in the picker colours.
    constexpr int kWidth = 76, kHeight = 316;
    gfx::Picture picture({kWidth, kHeight});
    const gfx::Color top = Ink('m'), bottom = Ink('c');
    for (int y = 0; y < kHeight; ++y) {
        // Linear blend from a at row 0 to b at row 315: at y 157, a top red of 128 and a bottom
        // red of 166 give 128 + 38 * 157 / 315 = 146 in integer arithmetic.
        const auto mix = [&](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * y / (kHeight - 1)); };
        // Bgr takes its channels in blue, green, red order, so each is mixed separately from the
        // matching Color channel.
        const gfx::Bgr shade{mix(top.B(), bottom.B()), mix(top.G(), bottom.G()), mix(top.R(), bottom.R())};
        gfx::Bgr* row = picture.BgrRow(y);
        for (int x = 0; x < kWidth; ++x) row[x] = shade;
    }
    constexpr char kDabs[] = {'r', 'y', 'G', 'b', 'w'};
    for (int i = 0; i < 5; ++i) {
        // Centres run from y 40 to y 264 in steps of 56 at x 38 with radius 14, so the lowest disc
        // ends at y 278 and every disc stays inside the 76 x 316 picture, which the unchecked
        // BgrRow(y)[x] writes depend on.
        const int cx = 38, cy = 40 + 56 * i, radius = 14;
        const gfx::Bgr ink = Ink(kDabs[i]).ToBgr();
        // Scans the disc's bounding square and paints the points whose squared distance from the
        // centre is at most 14 * 14 = 196.
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) picture.BgrRow(y)[x] = ink;
    }
    return picture;
}

} // namespace ix::editors
