// GdiObjects: the GDI fonts and solid brushes a window of ours paints with, each made
// once per distinct toolkit font or colour and deleted with its cache.
#pragma once

#include "gfx/Color.h"
#include "ui/Types.h"

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

namespace ix::ui::win32 {

inline COLORREF ColorRef(gfx::Color c) { return RGB(c.R(), c.G(), c.B()); }

// Fonts by name, clamped height and style (see ClampFontHeight).
class FontCache {
public:
    FontCache() = default;
    ~FontCache() { Clear(); }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The GDI font for the toolkit font; null when GDI refuses it (not cached then).
    HFONT For(const Font& font);
    bool Has(const Font& font) const;
    std::size_t Size() const { return fonts_.size(); }
    // Deletes every font: none may still be selected into a device context.
    void Clear();

private:
    using Key = std::tuple<std::string, int, unsigned>;
    static Key KeyOf(const Font& font);
    std::map<Key, HFONT> fonts_;
};

class BrushCache {
public:
    BrushCache() = default;
    ~BrushCache();
    BrushCache(const BrushCache&) = delete;
    BrushCache& operator=(const BrushCache&) = delete;

    // The solid brush of the colour; null when GDI refuses it (not cached then).
    HBRUSH For(gfx::Color c);

private:
    std::map<COLORREF, HBRUSH> brushes_;
};

} // namespace ix::ui::win32
