// Picture: a raster image as the canvas keeps it.
//
// Pixels are rows of 24-bit blue-green-red triples (PixelFormat::Bgr24), or rows of bits
// (PixelFormat::BlackWhite1, most significant bit first, bit set = white) for the
// black-and-white processing operations. A Bgr24 picture may carry an 8-bit alpha plane
// (0 transparent, 255 opaque); without one every pixel counts as opaque.
//
// Limits: each side at most kMaxSide pixels and the pixel data at most kMaxBytes; a
// larger request, or an allocation the process cannot satisfy, throws GfxError before
// anything changes. A Picture is a value: copying it copies its pixels.
#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/UnfilledAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx {

enum class PixelFormat { Bgr24, BlackWhite1 };

// Pixel x of a BlackWhite1 row (most significant bit first, a set bit is white).
inline std::uint8_t BitMask(int x) { return static_cast<std::uint8_t>(0x80u >> (x & 7)); }
inline bool Bit(const std::uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
inline void SetBit(std::uint8_t* row, int x, bool white)
{
    if (white)
        row[x >> 3] |= BitMask(x);
    else
        row[x >> 3] &= static_cast<std::uint8_t>(~BitMask(x));
}
inline void FlipBit(std::uint8_t* row, int x) { row[x >> 3] ^= BitMask(x); }

class Picture {
public:
    static constexpr int kMaxSide = 1 << 18;
    // A 32-bit host has 2 GiB of address space, its own code and data and a fragmented
    // rest: 512 MiB is what one operation can still expect to get in one piece, and
    // WorkingMemory counts every buffer of an operation against it, not the picture only.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 29;

    Picture() = default; // 0 × 0, Bgr24, no alpha
    // A picture of the given size filled with `fill` (opaque). Throws GfxError.
    explicit Picture(Size size, Color fill = colors::White, PixelFormat format = PixelFormat::Bgr24);
    // A Bgr24 picture (with an alpha plane when asked) whose bytes are left as the system
    // gave them, for an operation that writes every byte of every plane before anything
    // reads one: a fill it overwrites would be a whole pass through memory for nothing.
    // Throws GfxError like the constructor.
    static Picture ForOverwrite(Size size, bool alpha);
    // A copy copies each plane in one move of memory (the planes' allocator leaves new
    // bytes as they are, so the copy writes them itself).
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;
    ~Picture() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Size Dimensions() const { return {width_, height_}; }
    Rect Bounds() const { return Rect::FromSize(Dimensions()); }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    PixelFormat Format() const { return format_; }
    std::size_t Stride() const { return stride_; }

    // Row access for hot loops; y must lie inside the picture.
    std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
    Bgr* BgrRow(int y) { return reinterpret_cast<Bgr*>(Row(y)); }
    const Bgr* BgrRow(int y) const { return reinterpret_cast<const Bgr*>(Row(y)); }

    // Checked pixel access: outside the picture Pixel gives black and SetPixel does nothing.
    Color Pixel(Point p) const;
    void SetPixel(Point p, Color c);

    // The alpha plane.
    bool HasAlpha() const { return hasAlpha_; }
    // Creates the plane filled with `value` when there is none; keeps an existing one.
    void EnsureAlpha(std::uint8_t value = 255);
    void RemoveAlpha();
    std::uint8_t* AlphaRow(int y) { return alpha_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* AlphaRow(int y) const { return alpha_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint8_t Alpha(Point p) const;      // 255 without a plane or outside
    void SetAlpha(Point p, std::uint8_t a); // creates the plane when needed

    // Every pixel := c (alpha untouched).
    void Fill(Color c);
    // New size, content anchored at the top-left; new area gets `fill` and is opaque.
    // Throws GfxError (picture unchanged) when the size is refused.
    void Resize(Size size, Color fill = colors::White);
    // Conversions between the formats; to BlackWhite1 a pixel is white when its
    // luminance is at least 128. Alpha is dropped on the way to 1 bit.
    void ConvertTo(PixelFormat format);

    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }
    void SetDpi(int x, int y)
    {
        dpiX_ = x;
        dpiY_ = y;
    }

    friend bool operator==(const Picture&, const Picture&) = default;

    // The byte count of a picture's pixel rows, or throws GfxError when refused.
    static std::size_t CheckedByteCount(Size size, PixelFormat format);

private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Bgr24;
    std::size_t stride_ = 0;
    // Made unfilled and filled in bands of rows (Picture.cpp).
    using Plane = std::vector<std::uint8_t, UnfilledAllocator<std::uint8_t>>;

    Plane pixels_;
    Plane alpha_;
    bool hasAlpha_ = false;
    int dpiX_ = 96;
    int dpiY_ = 96;
};

} // namespace ix::gfx
