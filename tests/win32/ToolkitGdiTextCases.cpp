// GDI text beyond the plain line: style bits, heights GDI must not be asked for, faces it
// does not have, and surfaces drawing must not reach past.

#include <windows.h>

#include <climits>
#include <cstdint>
#include <string>

#include "ui/Platform.h"
#include "ui/text/TextRenderer.h"
#include "ui/win32/GdiText.h"
#include "win32/Harness.h"

namespace {

using namespace ix;

struct Ink {
    int count = 0;
    int bottom = -1; // the lowest inked row
};

Ink InkOf(const ui::Font& font, const std::string& text)
{
    gfx::Surface s({200, 80}, 0xFFFFFFFFu);
    ui::ThePlatform().Text().Draw(s, s.Bounds(), {4, 4}, font, text);
    Ink ink;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Row(y)[x] != 0xFFFFFFFFu) ++ink.count, ink.bottom = y;
    return ink;
}

} // namespace

IX_CASE(ToolkitGdiTextStylesChangeTheInk)
{
    ui::TextRenderer& text = ui::ThePlatform().Text();
    const ui::Font regular{"Arial", 16, gfx::colors::Black, ui::FontRegular};
    const std::string word = "Wave";
    ui::Font bold = regular, underline = regular, strike = regular, italic = regular;
    bold.style = ui::FontBold;
    underline.style = ui::FontUnderline;
    strike.style = ui::FontStrikeOut;
    italic.style = ui::FontItalic;
    const Ink plain = InkOf(regular, word);
    IX_CHECK(plain.count > 0);
    IX_CHECK(text.Measure(bold, word).width > text.Measure(regular, word).width);
    IX_CHECK(InkOf(bold, word).count > plain.count);
    // The underline lies below every letter of a word without descenders.
    IX_CHECK(InkOf(underline, word).bottom > plain.bottom);
    IX_CHECK(InkOf(strike, word).count > plain.count);
    IX_CHECK(InkOf(italic, word).count > 0);
}

IX_CASE(ToolkitGdiTextKeepsFontRequestsSane)
{
    // No height asks for the default; heights past the range are kept in it.
    IX_CHECK_EQ(ui::win32::ClampFontHeight(0), 11);
    IX_CHECK_EQ(ui::win32::ClampFontHeight(-5), 5); // a negative height is a character height too
    IX_CHECK_EQ(ui::win32::ClampFontHeight(INT_MIN), 400);
    IX_CHECK_EQ(ui::win32::ClampFontHeight(401), 400);
    IX_CHECK_EQ(ui::win32::ClampFontHeight(1 << 30), 400);
    IX_CHECK_EQ(ui::win32::ClampFontHeight(13), 13);
    ui::TextRenderer& text = ui::ThePlatform().Text();
    // A face the system does not have is mapped to one it has: text still measures.
    const ui::Font missing{"No Such Face 7f3a", 14, gfx::colors::Black, ui::FontRegular};
    IX_CHECK(text.Measure(missing, "abc").width > 0);
    const ui::Font empty{"", 14, gfx::colors::Black, ui::FontRegular};
    IX_CHECK(text.Measure(empty, "abc").width > 0);
    // Every byte of Windows-1251, control characters included, measures and draws.
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    const ui::Font arial{"Arial", 12, gfx::colors::Black, ui::FontRegular};
    IX_CHECK(text.Measure(arial, all).width > 0);
    IX_CHECK(InkOf(arial, all).count > 0);
    // Nothing to measure is nothing wide, but a line high.
    const ui::TextMetrics none = text.Measure(arial, "");
    IX_CHECK_EQ(none.width, 0);
    IX_CHECK(none.height > 0);
}

IX_CASE(ToolkitGdiTextDrawsOnlyOnTheSurface)
{
    ui::TextRenderer& text = ui::ThePlatform().Text();
    const ui::Font font{"Arial", 30, gfx::colors::Black, ui::FontBold};
    // Text started off every edge, with a clip larger than the surface: only the
    // surface's own pixels change (a write past it would corrupt the heap or crash).
    gfx::Surface s({16, 12}, 0xFFFFFFFFu);
    for (gfx::Point at : {gfx::Point{-20, -10}, gfx::Point{10, 8}, gfx::Point{-5, 4}, gfx::Point{12, -25}})
        text.Draw(s, {-100, -100, 200, 200}, at, font, "WWWW");
    int inked = 0;
    for (std::uint32_t p : s.Pixels()) inked += p != 0xFFFFFFFFu;
    IX_CHECK(inked > 0);
    // An empty surface takes nothing.
    gfx::Surface none({0, 0}, 0);
    text.Draw(none, {0, 0, 10, 10}, {0, 0}, font, "x");
    IX_CHECK(none.Pixels().empty());
}
