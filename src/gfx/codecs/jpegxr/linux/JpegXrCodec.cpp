#include "gfx/codecs/jpegxr/linux/JpegXrCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/jpegxr/JpegXrHeader.h"
#include "gfx/codecs/jpegxr/JpegXrWriter.h"
#include "gfx/codecs/jpegxr/linux/JpegXrDecode.h"
#include "gfx/codecs/linux/IsolatedDecode.h"

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "JPEG XR";

} // namespace

std::span<const std::string_view> JpegXrCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 3> kExt{".wdp", ".hdp", ".jxr"};
    return kExt;
}

bool JpegXrCodec::Matches(ByteView data) const
{
    // "II", 0xBC, version 1 (0 in early files).
    return data.size() >= 8 && data[0] == 'I' && data[1] == 'I' && data[2] == 0xBC && data[3] <= 1;
}

std::vector<Picture> JpegXrCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    const JpegXrHeader header = ReadJpegXrHeader(data, options.limits);
    IsolatedDecode isolated(JpegXrOutputBytes(header));
    IsolatedDecode::Limits limits;
    limits.memoryBudget = JpegXrWorkBytes(header) + JpegXrOutputBytes(header);
    limits.timeout = JpegXrTimeAllowed(header);
    if (!isolated.Run([&](std::span<std::uint8_t> out) { return DecodeJpegXrInto(data, header, out); }, limits))
        throw GfxError("JPEG XR: damaged file or a pixel format jxrlib cannot convert");
    const std::span<const std::uint8_t> out = isolated.Output();
    const bool alpha = out[0] != 0;
    Picture picture = NewPicture(header.width, header.height, PixelFormat::Bgr24, options.limits, kName);
    if (alpha) picture.EnsureAlpha();
    const std::size_t rowBytes = JpegXrRowBytes(header);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* p = out.data() + kJpegXrInfoBytes + static_cast<std::size_t>(y) * rowBytes;
        if (!alpha) {
            std::memcpy(picture.Row(y), p, std::size_t{header.width} * 3);
            continue;
        }
        Bgr* row = picture.BgrRow(y);
        std::uint8_t* a = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x, p += 4) {
            row[x] = Bgr{p[0], p[1], p[2]};
            a[x] = p[3];
        }
    }
    std::vector<Picture> result;
    result.push_back(std::move(picture));
    return result;
}

Bytes JpegXrCodec::Encode(const Picture& picture, const EncodeOptions&) const { return EncodeJpegXr(picture); }

} // namespace ix::gfx::codecs
