// WmfCodec: Windows metafiles (".wmf"), the 16-bit vector format; read only.
//
// A metafile has no pixels of its own, so its size is decided here, the same on every
// target: a placeable metafile (the Aldus header) gives its bounding box and how many of
// its units make an inch, and the picture is that box at 96 pixels an inch; a metafile
// without that header gives its window (the SETWINDOWORG and SETWINDOWEXT records
// before the first drawing), one unit a pixel. The drawing is scaled to that size on a
// white background. PlayWmf is the platform's player: GDI on Windows (the records made
// into an enhanced metafile), libwmf on Linux.
//
// The size is checked against the caller's DecodeLimits before anything is drawn; a file
// without a size, or with malformed records, throws GfxError. The records are checked
// before any player sees them (each inside the file, up to the end record; point counts
// and bitmaps inside their records), since players trust them.
#pragma once

#include "gfx/Picture.h"
#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

struct WmfLayout {
    ByteView file;        // the file up to the end record
    ByteView records;     // the same without the Aldus header
    Rect window;          // in the metafile's logical units
    int unitsPerInch = 0; // of a placeable metafile; 0 without the Aldus header
    Size size;            // the picture's size
};

// Whether the data starts like a metafile (placeable or not).
bool IsWmf(ByteView data);
WmfLayout ReadWmfLayout(ByteView wmf, const DecodeLimits& limits);
Picture PlayWmf(const WmfLayout& layout, const DecodeLimits& limits);

class WmfCodec final : public Codec {
public:
    Format Kind() const override { return Format::Wmf; }
    std::string_view Name() const override { return "Windows Metafile"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override { return IsWmf(data); }
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;
};

} // namespace ix::gfx::codecs
