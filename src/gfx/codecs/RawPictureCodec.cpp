/*
 * Packs a picture into a private byte layout and reads it back. The layout is a 21-byte header,
 * then every Bgr row at 3 bytes a pixel with no padding, then, when flagged, every alpha row at 1
 * byte a pixel. The header holds 4 magic bytes, the width, height and both resolutions as
 * little-endian 32-bit values, and an alpha flag. Example: a 2 × 2 picture with alpha takes 21 + 4
 * × 4 = 37 bytes.
 */
#include "gfx/codecs/RawPictureCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/DecodeSupport.h"

#include <cstring>

namespace ix::gfx::codecs {

namespace {

constexpr std::uint8_t kMagic[4] = {'I', 'X', 'R', 'P'};
constexpr std::size_t kHeaderSize = 4 + 4 * 4 + 1;
constexpr const char* kName = "clipboard picture";

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

Bytes EncodeRawPicture(const Picture& source)
{
    const Bgr24Source picture(source);
    const std::size_t w = static_cast<std::size_t>(picture->Width());
    const int h = picture->Height();
    const std::size_t pixels = w * static_cast<std::size_t>(h);
    // Sized once and filled by offset: the rows are copied straight into place.
    Bytes out(kHeaderSize + pixels * (picture->HasAlpha() ? 4 : 3));
    std::uint8_t* p = out.data();
    std::memcpy(p, kMagic, 4);
    PutU32(p + 4, static_cast<std::uint32_t>(w));
    PutU32(p + 8, static_cast<std::uint32_t>(h));
    PutU32(p + 12, static_cast<std::uint32_t>(picture->DpiX()));
    PutU32(p + 16, static_cast<std::uint32_t>(picture->DpiY()));
    p[20] = picture->HasAlpha() ? 1 : 0;
    p += kHeaderSize;
    if (pixels == 0) return out; // no rows to copy: an empty picture has no row memory
    for (int y = 0; y < h; ++y, p += w * 3) std::memcpy(p, picture->Row(y), w * 3);
    if (picture->HasAlpha())
        for (int y = 0; y < h; ++y, p += w) std::memcpy(p, picture->AlphaRow(y), w);
    return out;
}

Picture DecodeRawPicture(ByteView data, const DecodeLimits& limits)
{
    if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, 4) != 0)
        throw GfxError("clipboard picture: not our raw format");
    const std::uint32_t w = ReadU32(data.data() + 4);
    const std::uint32_t h = ReadU32(data.data() + 8);
    const auto dpiX = static_cast<std::int32_t>(ReadU32(data.data() + 12));
    const auto dpiY = static_cast<std::int32_t>(ReadU32(data.data() + 16));
    const std::uint8_t hasAlpha = data[20];
    if (hasAlpha > 1) throw GfxError("clipboard picture: bad header");
    // The dimensions first, so that the length below is computed from checked sizes and
    // nothing is allocated for a header that merely claims a large picture.
    CheckDimensions(w, h, limits, kName);
    const std::uint64_t pixels = std::uint64_t{w} * h;
    // The data must be exactly the header plus the pixels, so trailing bytes are refused just as
    // missing ones are.
    if (data.size() - kHeaderSize != pixels * (hasAlpha ? 4 : 3)) throw GfxError("clipboard picture: wrong length");

    Picture picture = NewPicture(w, h, PixelFormat::Bgr24, limits, kName);
    // The resolutions are written as unsigned and read back as signed, so the values come back
    // unchanged.
    picture.SetDpi(dpiX, dpiY);
    const std::uint8_t* p = data.data() + kHeaderSize;
    const std::size_t rowBytes = std::size_t{w} * 3;
    // Rows are read in the order they were written, Bgr rows first and alpha rows after, with p
    // running on between the two loops.
    for (int y = 0; y < picture.Height(); ++y, p += rowBytes) std::memcpy(picture.Row(y), p, rowBytes);
    if (hasAlpha) {
        // The alpha plane is created before the copy, which then overwrites every alpha byte.
        picture.EnsureAlpha();
        for (int y = 0; y < picture.Height(); ++y, p += w) std::memcpy(picture.AlphaRow(y), p, w);
    }
    return picture;
}

} // namespace ix::gfx::codecs
