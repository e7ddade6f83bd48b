/*
 * Caches GDI fonts and solid brushes, creating each one on its first request and storing it only
 * when creation succeeds, so a refused request is tried again next time. The maps own every handle
 * and delete it on Clear or on destruction.
 */
#include "ui/win32/GdiObjects.h"

#include "ui/win32/GdiText.h"

namespace ix::ui::win32 {

FontCache::Key FontCache::KeyOf(const Font& font)
{
    // Heights -12 and 12 clamp to the same key, so both requests share one font.
    return std::make_tuple(font.name, ClampFontHeight(font.height), font.style);
}

HFONT FontCache::For(const Font& font)
{
    const Key key = KeyOf(font);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    HFONT f = CreateGdiFont(font);
    if (f) fonts_.emplace(key, f);
    return f;
}

bool FontCache::Has(const Font& font) const { return fonts_.count(KeyOf(font)) != 0; }

void FontCache::Clear()
{
    for (auto& [key, f] : fonts_) DeleteObject(f);
    fonts_.clear();
}

BrushCache::~BrushCache()
{
    for (auto& [key, b] : brushes_) DeleteObject(b);
}

HBRUSH BrushCache::For(gfx::Color c)
{
    const COLORREF ref = ColorRef(c);
    if (auto it = brushes_.find(ref); it != brushes_.end()) return it->second;
    HBRUSH b = CreateSolidBrush(ref);
    if (b) brushes_.emplace(ref, b);
    return b;
}

} // namespace ix::ui::win32
