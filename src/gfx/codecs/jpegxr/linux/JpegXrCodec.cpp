#include "gfx/codecs/jpegxr/linux/JpegXrCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/jpegxr/JpegXrHeader.h"
#include "gfx/codecs/jpegxr/JpegXrWriter.h"
#include "gfx/codecs/jpegxr/linux/JpegXrDecode.h"
#include "gfx/codecs/linux/IsolatedDecode.h"

#include <algorithm>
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
    IsolatedDecode::Limits limits;
    limits.memoryBudget = JpegXrWorkBytes(header) + JpegXrOutputBytes(header);
    limits.timeout = JpegXrTimeAllowed(header);
    // The rows go straight into the picture as the child sends them; with alpha they come
    // as BGRA and are split into the colour rows and the alpha plane.
    // The picture is made before the child, so that its rows are left out of it.
    Picture picture = NewPicture(header.width, header.height, PixelFormat::Bgr24, options.limits, kName);
    const auto receive = [&](IsolatedDecode::Receiver& in) {
        std::uint8_t alpha = 0;
        if (!in.Receive(std::span(&alpha, 1)) || alpha > 1) return false;
        if (!alpha)
            return in.ReceiveRows(picture.Row(0), picture.Stride(), std::size_t{header.width} * 3, header.height);
        picture.EnsureAlpha();
        // A block of rows at a time, so that the pipe is read in few calls.
        constexpr int kBlock = 32;
        const std::size_t lineBytes = std::size_t{header.width} * 4;
        std::vector<std::uint8_t> block(lineBytes * kBlock);
        for (int top = 0; top < picture.Height(); top += kBlock) {
            const int rows = std::min(kBlock, picture.Height() - top);
            if (!in.Receive(std::span(block.data(), lineBytes * static_cast<std::size_t>(rows)))) return false;
            for (int y = top; y < top + rows; ++y) {
                Bgr* row = picture.BgrRow(y);
                std::uint8_t* a = picture.AlphaRow(y);
                const std::uint8_t* p = block.data() + lineBytes * static_cast<std::size_t>(y - top);
                for (int x = 0; x < picture.Width(); ++x, p += 4) {
                    row[x] = Bgr{p[0], p[1], p[2]};
                    a[x] = p[3];
                }
            }
        }
        return true;
    };
    if (!IsolatedDecode::Run([&](IsolatedDecode::Sender& out) { return SendJpegXr(data, header, out); }, receive,
                             limits, std::span(picture.Row(0), picture.Stride() * std::size_t{header.height})))
        throw GfxError("JPEG XR: damaged file or a pixel format jxrlib cannot convert");
    std::vector<Picture> result;
    result.push_back(std::move(picture));
    return result;
}

Bytes JpegXrCodec::Encode(const Picture& picture, const EncodeOptions&) const { return EncodeJpegXr(picture); }

} // namespace ix::gfx::codecs
