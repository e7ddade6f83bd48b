#include "gfx/Picture.h"

#include "gfx/CheckedAllocation.h"
#include "gfx/CopyBytes.h"
#include "gfx/GfxError.h"
#include "gfx/Parallel.h"

#include <algorithm>
#include <new>
#include <string>

namespace ix::gfx {

namespace {

std::size_t StrideOf(int width, PixelFormat format)
{
    return format == PixelFormat::Bgr24 ? static_cast<std::size_t>(width) * 3
                                        : (static_cast<std::size_t>(width) + 7) / 8;
}

// A plane of `rows` rows of `rowBytes` bytes, every byte `value`. The bytes are written
// in bands of rows: the first write of a large plane's pages is much of the cost of an
// operation that makes a new picture, and one thread alone would leave the others waiting.
template <typename Vector>
void AllocateOrThrow(Vector& v, int rows, std::size_t rowBytes, std::uint8_t value)
{
    CheckedAllocation("picture: out of memory", [&] { v.resize(rowBytes * static_cast<std::size_t>(rows)); });
    ParallelRows(rows, static_cast<std::int64_t>(rowBytes), [&](int first, int end) {
        std::fill(v.data() + rowBytes * static_cast<std::size_t>(first),
                  v.data() + rowBytes * static_cast<std::size_t>(end), value);
    });
}

std::string SizeText(Size size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

bool Luminous(Bgr p) { return LuminanceThousandths(p) >= 128 * 1000; }

} // namespace

std::size_t Picture::CheckedByteCount(Size size, PixelFormat format)
{
    if (size.width < 0 || size.height < 0 || size.width > kMaxSide || size.height > kMaxSide)
        throw GfxError("picture size " + SizeText(size) + " refused: a side must lie between 0 and " +
                       std::to_string(kMaxSide));
    const std::size_t bytes = StrideOf(size.width, format) * static_cast<std::size_t>(size.height);
    // Both factors are below 2^20, so the product cannot overflow 64 bits; on a 32-bit
    // target check before multiplying.
    if (size.height != 0 && StrideOf(size.width, format) > kMaxBytes / static_cast<std::size_t>(size.height))
        throw GfxError("picture size " + SizeText(size) + " refused: past the ceiling of " +
                       std::to_string(kMaxBytes >> 20) + " MiB per picture");
    return bytes;
}

Picture::Picture(Size size, Color fill, PixelFormat format) : format_(format)
{
    const std::size_t bytes = CheckedByteCount(size, format);
    width_ = size.width;
    height_ = size.height;
    stride_ = StrideOf(width_, format_);
    // A grey fill (black and white included) is one byte value: no second pass needed.
    const Bgr px = fill.ToBgr();
    const bool oneByte = format_ == PixelFormat::BlackWhite1 || (px.b == px.g && px.g == px.r);
    const std::uint8_t byte = format_ == PixelFormat::BlackWhite1 ? (Luminous(px) ? 0xFF : 0x00) : px.b;
    if (oneByte) {
        AllocateOrThrow(pixels_, height_, stride_, byte);
        return;
    }
    CheckedAllocation("picture: out of memory", [&] { pixels_.resize(bytes); });
    Fill(fill);
}

Picture Picture::ForOverwrite(Size size, bool alpha)
{
    const std::size_t bytes = CheckedByteCount(size, PixelFormat::Bgr24);
    Picture p;
    CheckedAllocation("picture: out of memory", [&] {
        p.pixels_.resize(bytes);
        if (alpha) p.alpha_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    });
    p.width_ = size.width;
    p.height_ = size.height;
    p.stride_ = StrideOf(size.width, PixelFormat::Bgr24);
    p.hasAlpha_ = alpha;
    return p;
}

namespace {

// A copy of a plane, written in one CopyBytes into `plane` (empty, or a buffer to use
// again that is large enough, so that resizing it cannot fail). Not with non-temporal
// stores: they make the copy alone faster, but the operation that follows a copy reads
// it, and finds it in memory instead of the cache (a hue, bump map or equalization after
// a copy took 20-50 % longer).
template <typename Plane>
Plane CopyOfPlane(const Plane& from, Plane plane = {})
{
    plane.resize(from.size());
    if (!plane.empty()) CopyBytes(plane.data(), from.data(), plane.size());
    return plane;
}

} // namespace

Picture::Picture(const Picture& other)
    : width_(other.width_), height_(other.height_), format_(other.format_), stride_(other.stride_),
      pixels_(CopyOfPlane(other.pixels_)), alpha_(CopyOfPlane(other.alpha_)), hasAlpha_(other.hasAlpha_),
      dpiX_(other.dpiX_), dpiY_(other.dpiY_)
{
}

Picture& Picture::operator=(const Picture& other)
{
    if (this == &other) return *this;
    // Everything that may fail comes first, so a failure leaves this picture as it was; a
    // buffer large enough is used again.
    Plane alpha = CopyOfPlane(other.alpha_);
    Plane reuse = pixels_.capacity() >= other.pixels_.size() ? std::move(pixels_) : Plane{};
    pixels_ = CopyOfPlane(other.pixels_, std::move(reuse));
    alpha_ = std::move(alpha);
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    stride_ = other.stride_;
    hasAlpha_ = other.hasAlpha_;
    dpiX_ = other.dpiX_;
    dpiY_ = other.dpiY_;
    return *this;
}

Color Picture::Pixel(Point p) const
{
    if (!Bounds().Contains(p)) return colors::Black;
    if (format_ == PixelFormat::BlackWhite1) {
        return Bit(Row(p.y), p.x) ? colors::White : colors::Black;
    }
    return Color::FromBgr(BgrRow(p.y)[p.x]);
}

void Picture::SetPixel(Point p, Color c)
{
    if (!Bounds().Contains(p)) return;
    if (format_ == PixelFormat::BlackWhite1) {
        SetBit(Row(p.y), p.x, Luminous(c.ToBgr()));
        return;
    }
    BgrRow(p.y)[p.x] = c.ToBgr();
}

void Picture::EnsureAlpha(std::uint8_t value)
{
    if (hasAlpha_ || format_ != PixelFormat::Bgr24) return;
    AllocateOrThrow(alpha_, height_, static_cast<std::size_t>(width_), value);
    hasAlpha_ = true;
}

void Picture::RemoveAlpha()
{
    alpha_.clear();
    alpha_.shrink_to_fit();
    hasAlpha_ = false;
}

std::uint8_t Picture::Alpha(Point p) const
{
    if (!hasAlpha_ || !Bounds().Contains(p)) return 255;
    return AlphaRow(p.y)[p.x];
}

void Picture::SetAlpha(Point p, std::uint8_t a)
{
    if (!Bounds().Contains(p)) return;
    EnsureAlpha();
    if (hasAlpha_) AlphaRow(p.y)[p.x] = a;
}

void Picture::Fill(Color c)
{
    if (format_ == PixelFormat::BlackWhite1) {
        std::fill(pixels_.begin(), pixels_.end(), Luminous(c.ToBgr()) ? 0xFF : 0x00);
        return;
    }
    const Bgr px = c.ToBgr();
    ParallelRows(height_, width_, [&](int first, int end) {
        for (int y = first; y < end; ++y) std::fill_n(BgrRow(y), width_, px);
    });
}

void Picture::Resize(Size size, Color fill)
{
    if (size == Dimensions()) return;
    Picture resized(size, fill, format_);
    const int w = std::min(width_, size.width);
    const int h = std::min(height_, size.height);
    if (format_ == PixelFormat::Bgr24) {
        for (int y = 0; y < h; ++y) std::copy_n(BgrRow(y), w, resized.BgrRow(y));
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) resized.SetPixel({x, y}, Pixel({x, y}));
    }
    if (hasAlpha_) {
        resized.EnsureAlpha(255);
        for (int y = 0; y < h; ++y) std::copy_n(AlphaRow(y), w, resized.AlphaRow(y));
    }
    resized.dpiX_ = dpiX_;
    resized.dpiY_ = dpiY_;
    *this = std::move(resized);
}

void Picture::ConvertTo(PixelFormat format)
{
    if (format == format_) return;
    Picture converted(Dimensions(), colors::Black, format);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) converted.SetPixel({x, y}, Pixel({x, y}));
    converted.dpiX_ = dpiX_;
    converted.dpiY_ = dpiY_;
    *this = std::move(converted);
}

} // namespace ix::gfx
