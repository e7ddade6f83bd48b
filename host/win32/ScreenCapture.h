// ScreenCapture: what a window shows on screen, read the way a user's eyes would.
//
// Handlers change windows by invalidating them (a page switched, controls shown or
// hidden, a preview drawn again) and the painting happens later, when the message loop
// gets to it. A capture that reads the screen before then shows the window as it was.
// So every capture first paints everything pending of the window and all its children,
// then copies the client area from the window's device context.
#pragma once

#include "host/RgbaImage.h"

#include <windows.h>

#include <optional>

namespace ix::host {

// A 32-bit top-down DIB section selected into a memory DC, freed on destruction.
class MemoryBitmap {
public:
    MemoryBitmap(int width, int height);
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    bool ok() const { return dc_ && bitmap_ && bits_; }
    HDC dc() const { return dc_; }
    void Fill(COLORREF color);
    // The pixels as RGBA; the screen has no alpha, so every pixel is opaque.
    RgbaImage Image() const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// Paints whatever is pending in `window` and its children, now.
void PaintPending(HWND window);

// The client area of `window` with its children as the screen shows it once everything
// pending is painted; nothing for a window that is gone or has an empty client area.
std::optional<RgbaImage> CaptureClient(HWND window);

} // namespace ix::host
