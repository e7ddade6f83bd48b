// On Windows GDI plays a metafile: its records become an enhanced metafile whose frame is
// the picture's size (HIMETRIC at 96 pixels an inch), played into the picture.
//
// A placeable metafile's window is its bounding box, which its records need not set
// again (GDI would then keep a window of one unit): the records are given a window of
// the box first, which records of the metafile itself may still change.
#include "gfx/codecs/metafile/WmfCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/metafile/win32/GdiPlayback.h"

namespace ix::gfx::codecs {

namespace {

constexpr std::size_t kHeaderSize = 18;

void PutU16(Bytes& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutWindowRecord(Bytes& out, std::uint16_t function, int x, int y)
{
    PutU16(out, 5); // five words: the size (two), the function, then y and x
    PutU16(out, 0);
    PutU16(out, function);
    PutU16(out, y);
    PutU16(out, x);
}

// The records GDI gets: the header with the length the records really have (GDI trusts
// it), the placeable metafile's window, then the records.
Bytes RecordsForGdi(const WmfLayout& layout)
{
    Bytes out(layout.records.begin(), layout.records.begin() + kHeaderSize);
    if (layout.unitsPerInch != 0) {
        const Rect& box = layout.window;
        PutWindowRecord(out, 0x020B, box.left, box.top);                          // SETWINDOWORG
        PutWindowRecord(out, 0x020C, box.right - box.left, box.bottom - box.top); // SETWINDOWEXT
    }
    out.insert(out.end(), layout.records.begin() + kHeaderSize, layout.records.end());
    const std::size_t words = out.size() / 2;
    for (int i = 0; i < 4; ++i) out[6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(words >> (8 * i));
    return out;
}

} // namespace

Picture PlayWmf(const WmfLayout& layout, const DecodeLimits&)
{
    constexpr int kHimetricPerInch = 2540, kPixelsPerInch = 96;
    METAFILEPICT picture{};
    picture.mm = MM_ANISOTROPIC;
    picture.xExt = MulDiv(layout.size.width, kHimetricPerInch, kPixelsPerInch);
    picture.yExt = MulDiv(layout.size.height, kHimetricPerInch, kPixelsPerInch);
    const Bytes records = RecordsForGdi(layout);
    const EnhMetafileHandle meta(
        SetWinMetaFileBits(static_cast<UINT>(records.size()), records.data(), nullptr, &picture));
    if (!meta) throw GfxError("WMF: Windows refused the metafile");
    return PlayIntoPicture(meta.get(), layout.size, "WMF");
}

} // namespace ix::gfx::codecs
