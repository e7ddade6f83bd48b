/*
 * Decoders check sizes and allocate their pictures here, then fill them row by row from palette
 * indexes or four-channel pixels; encoders get Bgr24 copies. CheckDimensions guards every
 * allocation: NewPicture, and through it PictureFromFourChannels, calls it before building a black
 * picture. CheckedProduct keeps byte counts within 32 bits. An alpha plane is filled and then
 * dropped again when every pixel turns out opaque, so opaque files give pictures without alpha.
 */
#include "gfx/codecs/DecodeSupport.h"

#include "gfx/GfxError.h"

#include <algorithm>
#include <limits>
#include <string>

namespace ix::gfx::codecs {

void CheckDimensions(std::int64_t width, std::int64_t height, const DecodeLimits& limits, const char* format)
{
    // Negative sizes, as from a signed header field, fail here as well as zero, before the limit
    // tests.
    if (width <= 0 || height <= 0) throw GfxError(std::string(format) + ": empty picture");
    // Picture::kMaxSide is tested as well as the caller's limit, so a DecodeLimits with a larger
    // maxSide cannot lift the picture's own ceiling.
    if (width > limits.maxSide || height > limits.maxSide || width > Picture::kMaxSide || height > Picture::kMaxSide)
        throw GfxError(std::string(format) + ": picture too large");
    // Both sides are at most 2^18, so the product fits in 64 bits.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > limits.maxPixels)
        throw GfxError(std::string(format) + ": picture too large");
}

Picture NewPicture(std::int64_t width, std::int64_t height, PixelFormat pixelFormat, const DecodeLimits& limits,
                   const char* format)
{
    CheckDimensions(width, height, limits, format);
    // The casts to int are exact because both sides have just been checked to be at most kMaxSide.
    return Picture(Size{static_cast<int>(width), static_cast<int>(height)}, colors::Black, pixelFormat);
}

std::size_t CheckedProduct(std::uint64_t a, std::uint64_t b, const char* format)
{
    // Dividing instead of multiplying keeps the test itself from overflowing, and a zero factor
    // gives 0. Example: 65536 × 65536 throws, because 65536 exceeds 4294967295 / 65536 = 65535.
    if (a != 0 && b > std::numeric_limits<std::uint32_t>::max() / a)
        throw GfxError(std::string(format) + ": size overflow");
    return static_cast<std::size_t>(a * b);
}

bool IsBlackWhitePalette(const Palette& palette)
{
    if (palette.size() != 2) return false;
    const Bgr black{0, 0, 0};
    const Bgr white{255, 255, 255};
    return (palette[0] == black && palette[1] == white) || (palette[0] == white && palette[1] == black);
}

void StoreIndexedRow(Picture& picture, int y, const std::uint8_t* indexes, const Palette& palette)
{
    const int width = picture.Width();
    if (picture.Format() == PixelFormat::BlackWhite1) {
        std::uint8_t* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            // Only the red channel decides white, which suffices for a black-and-white palette; an
            // index beyond the palette leaves the bit clear, that is black.
            const bool white = indexes[x] < palette.size() && palette[indexes[x]].r != 0;
            SetBit(row, x, white);
        }
        return;
    }
    Bgr* row = picture.BgrRow(y);
    // The indexes must hold at least width entries.
    for (int x = 0; x < width; ++x) row[x] = indexes[x] < palette.size() ? palette[indexes[x]] : Bgr{};
}

Picture AsBgr24(const Picture& picture)
{
    Picture copy = picture;
    copy.ConvertTo(PixelFormat::Bgr24);
    return copy;
}

bool HasTransparency(const Picture& picture)
{
    if (!picture.HasAlpha()) return false;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* a = picture.AlphaRow(y);
        if (std::any_of(a, a + picture.Width(), [](std::uint8_t v) { return v != 255; })) return true;
    }
    return false;
}

Picture PictureFromFourChannels(const std::uint8_t* rows, std::size_t stride, std::int64_t width, std::int64_t height,
                                ChannelOrder order, const DecodeLimits& limits, const char* format)
{
    Picture picture = NewPicture(width, height, PixelFormat::Bgr24, limits, format);
    picture.EnsureAlpha(255);
    // For Rgba, blue is byte 2 and red byte 0; green and alpha sit at bytes 1 and 3 in both
    // orders.
    const int blue = order == ChannelOrder::Bgra ? 0 : 2, red = 2 - blue;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* src = rows + static_cast<std::size_t>(y) * stride;
        Bgr* out = picture.BgrRow(y);
        std::uint8_t* alpha = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x, src += 4) {
            out[x] = Bgr{src[blue], src[1], src[red]};
            alpha[x] = src[3];
        }
    }
    // When every alpha value is 255, the plane the loop filled is removed and the picture comes
    // out as plain Bgr24.
    if (!HasTransparency(picture)) picture.RemoveAlpha();
    return picture;
}

} // namespace ix::gfx::codecs
