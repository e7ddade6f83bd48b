/*
 * Captures what a window shows on screen as an RGBA image. MemoryBitmap owns a memory DC with a
 * 32-bit DIB selected into it. CaptureClient paints the window's pending updates, BitBlts its
 * client area into such a bitmap and converts the pixels with Image.
 */
#include "host/win32/ScreenCapture.h"

namespace ix::host {

MemoryBitmap::MemoryBitmap(int width, int height) : width_(width), height_(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 in memory is the top row, as RgbaImage
    // expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    // The DC's previous object is kept so the destructor can select it back before deleting the
    // bitmap, because GDI does not delete a bitmap still selected into a DC.
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
}

MemoryBitmap::~MemoryBitmap()
{
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

void MemoryBitmap::Fill(COLORREF color)
{
    RECT r{0, 0, width_, height_};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
}

RgbaImage MemoryBitmap::Image() const
{
    // Pending GDI drawing must reach the DIB bits before they are read.
    GdiFlush();
    RgbaImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    const auto* src = static_cast<const std::uint8_t*>(bits_);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // The DIB stores each pixel as blue, green, red, unused; the swap gives red, green, blue
        // and an opaque alpha.
        image.rgba[i] = src[i + 2];
        image.rgba[i + 1] = src[i + 1];
        image.rgba[i + 2] = src[i];
        image.rgba[i + 3] = 255;
    }
    return image;
}

void PaintPending(HWND window)
{
    // RDW_INVALIDATE as well: a window whose content changed without an invalidation
    // (a native control's text set while hidden, then shown) is painted afresh too.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

std::optional<RgbaImage> CaptureClient(HWND window)
{
    if (!IsWindow(window)) return std::nullopt;
    PaintPending(window);
    RECT r;
    GetClientRect(window, &r);
    // A client rectangle starts at 0, 0, so right and bottom are its size.
    if (r.right <= 0 || r.bottom <= 0) return std::nullopt;
    MemoryBitmap bitmap(r.right, r.bottom);
    if (!bitmap.ok()) return std::nullopt;
    HDC source = GetDC(window);
    const BOOL copied = BitBlt(bitmap.dc(), 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    if (!copied) return std::nullopt;
    return bitmap.Image();
}

} // namespace ix::host
