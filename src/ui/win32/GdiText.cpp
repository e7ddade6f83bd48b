/*
 * Measures and draws text with GDI through one memory device context that holds the current font
 * and a scratch 32-bit DIB. Measure leaves the cached font selected. It records the context's
 * original font once, so that font can be put back before cached fonts are deleted or the context
 * is freed. Draw measures first, renders white text on black into the scratch bitmap, and then
 * blends font.color into the surface inside the clip, using each pixel's brightest channel as
 * coverage.
 */
#include "ui/win32/GdiText.h"

#include "gfx/Color.h"
#include "ui/win32/WideText.h"

#include <algorithm>

namespace ix::ui::win32 {

int ClampFontHeight(int h)
{
    // Widened first: negating the most negative int overflows.
    const long long wide = h < 0 ? -static_cast<long long>(h) : h;
    // For example, -12 gives 12, 0 gives 11 and 1000 gives 400; the most negative int widens to
    // 2147483648 and clamps to 400.
    return static_cast<int>(std::clamp(wide == 0 ? 11LL : wide, 1LL, 400LL));
}

HFONT CreateGdiFont(const Font& font)
{
    const int height = ClampFontHeight(font.height);
    LOGFONTW lf{};
    lf.lfHeight = -height; // negative: the character height, without internal leading
    lf.lfWeight = font.style & FontBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.style & FontItalic ? TRUE : FALSE;
    lf.lfUnderline = font.style & FontUnderline ? TRUE : FALSE;
    lf.lfStrikeOut = font.style & FontStrikeOut ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // The face name is cut to LF_FACESIZE - 1 characters, and lf was zeroed, so the copied name
    // stays terminated.
    const std::wstring face = WideFromCp1251(font.name).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

GdiText::GdiText() : dc_(CreateCompatibleDC(nullptr)) {}

GdiText::~GdiText()
{
    if (dc_) {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (oldBitmap_) SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (scratch_) DeleteObject(scratch_);
}

HFONT GdiText::FontFor(const Font& font)
{
    if (fonts_.Size() >= kMaxFonts && !fonts_.Has(font)) {
        // Forget the cache, but not the font the context holds.
        if (dc_ && oldFont_) {
            // A cached font selected into the context must be swapped out before Clear deletes it.
            // oldFont_ is cleared so that the next Measure records whatever it swaps out.
            SelectObject(dc_, oldFont_);
            oldFont_ = nullptr;
        }
        fonts_.Clear();
    }
    return fonts_.For(font);
}

TextMetrics GdiText::Measure(const Font& font, std::string_view text)
{
    const int height = ClampFontHeight(font.height);
    HFONT f = dc_ ? FontFor(font) : nullptr;
    // Without a context or a font, an estimate is returned: 10 characters at height 12 give width
    // 10*12*3/5 = 72, line height 12 + 2 = 14 and ascent 12.
    if (!f) return {static_cast<int>(text.size()) * height * 3 / 5, height + height / 5, height};
    HGDIOBJ previous = SelectObject(dc_, f);
    // Only the first selection's previous object is kept; later selections return the cache's own
    // fonts.
    if (!oldFont_) oldFont_ = previous;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    TextMetrics m{0, static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAscent)};
    const std::wstring wide = WideFromCp1251(text);
    SIZE extent{};
    if (!wide.empty() && GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &extent))
        m.width = extent.cx;
    return m;
}

bool GdiText::EnsureScratch(gfx::Size size)
{
    if (scratch_ && scratchSize_.width >= size.width && scratchSize_.height >= size.height) return true;
    // The bitmap is selected out of the context before it is deleted, because the context still
    // holds it.
    if (oldBitmap_) {
        SelectObject(dc_, oldBitmap_);
        oldBitmap_ = nullptr;
    }
    if (scratch_) DeleteObject(scratch_);
    scratch_ = nullptr;
    scratchBits_ = nullptr;
    // Each side grows to the larger of the request and the old size, so a wide request followed by
    // a tall one ends with a bitmap that covers both.
    const gfx::Size grown{std::max(size.width, scratchSize_.width), std::max(size.height, scratchSize_.height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = grown.width;
    // A negative height makes the DIB top-down, so row y starts y * width pixels into the bits,
    // with no padding at 32 bits per pixel.
    info.bmiHeader.biHeight = -grown.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    scratch_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!scratch_ || !bits) {
        if (scratch_) DeleteObject(scratch_);
        scratch_ = nullptr;
        scratchSize_ = {};
        return false;
    }
    scratchBits_ = static_cast<std::uint32_t*>(bits);
    scratchSize_ = grown;
    oldBitmap_ = SelectObject(dc_, scratch_);
    return true;
}

void GdiText::Draw(gfx::Surface& surface, const gfx::Rect& requested, gfx::Point topLeft, const Font& font,
                   std::string_view text)
{
    if (!dc_ || text.empty()) return;
    const gfx::Rect clip = requested.Intersected(surface.Bounds());
    if (clip.IsEmpty()) return;
    const TextMetrics m = Measure(font, text);
    // Italic and script faces overhang their advance: leave them room on both sides.
    const int slack = ClampFontHeight(font.height) / 2 + 2;
    const gfx::Rect box =
        gfx::Rect{topLeft.x - slack, topLeft.y, topLeft.x + m.width + slack, topLeft.y + m.height}.Intersected(clip);
    if (box.IsEmpty() || !EnsureScratch(box.Dimensions())) return;
    // GDI may batch its drawing, so it is flushed before the bits are cleared directly and again
    // after TextOutW, before they are read.
    GdiFlush();
    for (int y = 0; y < box.Height(); ++y)
        std::fill_n(scratchBits_ + static_cast<std::size_t>(y) * scratchSize_.width, box.Width(), 0u);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    const std::wstring wide = WideFromCp1251(text);
    // Text is drawn at topLeft moved into box coordinates; anything beyond the box is never copied
    // out.
    TextOutW(dc_, topLeft.x - box.left, topLeft.y - box.top, wide.c_str(), static_cast<int>(wide.size()));
    GdiFlush();
    const unsigned cr = font.color.R(), cg = font.color.G(), cb = font.color.B();
    for (int y = 0; y < box.Height(); ++y) {
        const std::uint32_t* src = scratchBits_ + static_cast<std::size_t>(y) * scratchSize_.width;
        std::uint32_t* row = surface.Row(box.top + y) + box.left;
        for (int x = 0; x < box.Width(); ++x) {
            const std::uint32_t s = src[x];
            // Greyscale coverage; the brightest channel, should the font be sub-pixel.
            const unsigned a = std::max({s >> 16 & 0xFFu, s >> 8 & 0xFFu, s & 0xFFu});
            if (a == 0) continue;
            const std::uint32_t u = row[x];
            row[x] = (u & 0xFF000000u) | gfx::MixLevel(cr, u >> 16 & 0xFF, a) << 16 |
                     gfx::MixLevel(cg, u >> 8 & 0xFF, a) << 8 | gfx::MixLevel(cb, u & 0xFF, a);
        }
    }
}

} // namespace ix::ui::win32
