// On Windows GDI plays the whole metafile into a 32-bit DIB section.
#include "gfx/codecs/metafile/EnhMetafile.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/metafile/win32/GdiPlayback.h"

#include <string>

namespace ix::gfx::codecs {

namespace {

// Builds messages such as "EMF: no device context"; being noreturn, it lets each check below skip
// a return after the call.
[[noreturn]] void Fail(const char* format, const char* what) { throw GfxError(std::string(format) + ": " + what); }

} // namespace

Picture PlayIntoPicture(HENHMETAFILE metafile, Size size, const char* format)
{
    const base::UniqueHandle<HDC__, DeleteDC> dc(CreateCompatibleDC(nullptr));
    if (!dc) Fail(format, "no device context");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The bitmap is declared after the device context, so it is destroyed before it; GDI writes
    // its pixels into `bits`.
    const base::UniqueHandle<void, DeleteObject> bitmap(
        CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) Fail(format, "no bitmap for the picture");
    const HGDIOBJ old = SelectObject(dc.get(), static_cast<HGDIOBJ>(bitmap.get()));
    RECT area{0, 0, size.width, size.height};
    FillRect(dc.get(), &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const BOOL played = PlayEnhMetaFile(dc.get(), metafile, &area);
    // GDI may batch drawing calls; the flush makes the pixels in `bits` complete before they are
    // read.
    GdiFlush();
    // The original bitmap goes back into the device context before either handle is destroyed,
    // since GDI does not delete a bitmap still selected; this is also why the play result is
    // checked only after this line.
    SelectObject(dc.get(), old);
    if (!played) Fail(format, "the metafile could not be played");
    Picture picture(size);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < size.height; ++y) {
        Bgr* row = picture.BgrRow(y);
        // A 32-bit row needs no padding, so row y starts at y * width * 4 bytes: a width of 3
        // gives rows of 12 bytes.
        const std::uint8_t* from = pixels + static_cast<std::size_t>(y) * size.width * 4;
        // Each pixel is stored blue, green, red, then an unused byte, which is dropped.
        for (int x = 0; x < size.width; ++x) row[x] = Bgr{from[4 * x], from[4 * x + 1], from[4 * x + 2]};
    }
    return picture;
}

Picture PlayEnhMetafile(ByteView emf, const DecodeLimits& limits)
{
    const EnhMetafileHeader header = ReadEnhMetafileHeader(emf, limits);
    CheckEnhMetafileRecords(emf, limits);
    const EnhMetafileHandle meta(SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data()));
    if (!meta) throw GfxError("EMF: Windows refused the metafile");
    return PlayIntoPicture(meta.get(), header.size, "EMF");
}

} // namespace ix::gfx::codecs
