// GDI text beyond the plain line: style bits, heights GDI must not be asked for, faces it
// does not have, and surfaces drawing must not reach past.

#include <windows.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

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

// Windows-1251 text is measured as the letters it names, whatever code page the system
// runs with: Cyrillic bytes give the width GDI gives the same word in UTF-16.
IX_CASE(ToolkitGdiTextReadsItsBytesAsWindows1251)
{
    ui::win32::GdiText text;
    const ui::Font font{"Arial", 20, gfx::colors::Black, 0};
    struct Word {
        const char* bytes;
        const wchar_t* letters;
    };
    const Word words[] = {
        {"\xCF\xF0\xE8\xE2\xE5\xF2", L"\u041F\u0440\u0438\u0432\u0435\u0442"}, // Привет
        {"\xA8\xB8\xB9", L"\u0401\u0451\u2116"},                               // Ёё№
        {"\x80\x96\x97", L"\u0402\u2013\u2014"},                               // Ђ–—
    };
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, text.FontFor(font));
    for (const Word& w : words) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, w.letters, static_cast<int>(wcslen(w.letters)), &extent);
        IX_CHECK_EQ(text.Measure(font, w.bytes).width, static_cast<int>(extent.cx));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

// The ink is the font's colour laid over the surface: pixels fully covered take the
// colour exactly, edges lie between it and the background, and the surface's fourth byte
// stays as it was.
IX_CASE(ToolkitGdiTextLaysItsColourOverTheBackground)
{
    ui::win32::GdiText text;
    const std::uint32_t blue = 0x120000FFu; // a fourth byte of its own
    gfx::Surface s({120, 50}, blue);
    const ui::Font font{"Arial", 40, gfx::Color::FromRgb(255, 0, 0), ui::FontBold};
    text.Draw(s, s.Bounds(), {4, 2}, font, "IHI");
    int full = 0, edge = 0, wrong = 0;
    for (std::uint32_t p : s.Pixels()) {
        const unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        if ((p >> 24) != 0x12 || g != 0 || r + b < 250 || r + b > 260) ++wrong; // on the line red to blue
        if (p == 0x12FF0000u) ++full;
        if (r > 0 && b > 0) ++edge;
    }
    IX_CHECK_EQ(wrong, 0);
    IX_CHECK(full > 100); // the stems of a 40-pixel bold I and H
    IX_CHECK(edge > 0);   // antialiased
}

// More fonts than the cache keeps: it starts afresh without deleting the font the
// context still holds, and every font measures afterwards as it did before.
IX_CASE(ToolkitGdiTextFontCacheOverflowKeepsMeasuring)
{
    ui::win32::GdiText text;
    const ui::Font first{"Arial", 12, gfx::colors::Black, 0};
    const ui::TextMetrics before = text.Measure(first, "Measure me");
    std::vector<int> widths;
    for (int h = 5; h < 5 + 150; ++h) widths.push_back(text.Measure({"Arial", h, gfx::colors::Black, 0}, "Wg").width);
    for (int h = 5; h < 5 + 150; ++h)
        IX_CHECK_EQ(text.Measure({"Arial", h, gfx::colors::Black, 0}, "Wg").width,
                    widths[static_cast<std::size_t>(h - 5)]);
    const ui::TextMetrics after = text.Measure(first, "Measure me");
    IX_CHECK_EQ(after.width, before.width);
    IX_CHECK_EQ(after.height, before.height);
    // Drawing still works with whatever font the context held when the cache emptied.
    gfx::Surface s({100, 30}, 0xFFFFFFFFu);
    text.Draw(s, s.Bounds(), {2, 2}, first, "Measure me");
    int inked = 0;
    for (std::uint32_t p : s.Pixels()) inked += p != 0xFFFFFFFFu;
    IX_CHECK(inked > 20);
}
