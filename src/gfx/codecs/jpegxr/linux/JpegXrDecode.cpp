#include "gfx/codecs/jpegxr/linux/JpegXrDecode.h"

// jxrlib declares part of its C interface without C linkage of its own.
extern "C" {
#include <JXRGlue.h>
}

#include <array>
#include <cstdlib>
#include <cstring>

namespace ix::gfx::codecs {

namespace {

// The largest pixel jxrlib decodes: 128-bit RGBA float.
constexpr std::uint64_t kMaxSourcePixelBytes = 16;
// jxrlib decodes whole macroblock rows of 16 lines; its own working rows come on top.
constexpr std::uint64_t kMacroblock = 16;
constexpr std::uint64_t kLibraryWork = std::uint64_t{256} << 20;

// The formats asked of the converter, first the one that needs no work of ours.
enum class Layout { Bgr, Rgb, Grey };
struct Target {
    const PKPixelFormatGUID* withAlpha;
    const PKPixelFormatGUID* opaque;
    Layout layout;
};
const std::array<Target, 3> kTargets{{
    {&GUID_PKPixelFormat32bppBGRA, &GUID_PKPixelFormat24bppBGR, Layout::Bgr},
    {&GUID_PKPixelFormat32bppRGBA, &GUID_PKPixelFormat24bppRGB, Layout::Rgb},
    {&GUID_PKPixelFormat8bppGray, &GUID_PKPixelFormat8bppGray, Layout::Grey},
}};

std::uint64_t RoundUp(std::uint64_t n, std::uint64_t to) { return (n + to - 1) / to * to; }

// Sets up the decode the way jxrlib's own command-line decoder does for a whole picture
// in the file's own format.
bool Prepare(PKImageDecode* decoder, bool& alpha)
{
    PKPixelInfo info{};
    info.pGUIDPixFmt = &decoder->guidPixFormat;
    if (Failed(PixelFormatLookup(&info, LOOKUP_FORWARD))) return false;
    alpha = (info.grBit & PK_pixfmtHasAlpha) != 0;
    CWMImageInfo& image = decoder->WMP.wmiI;
    decoder->WMP.wmiSCP.bfBitstreamFormat = SPATIAL;
    decoder->WMP.wmiSCP.uAlphaMode = alpha ? 2 : 0;
    decoder->WMP.wmiSCP.sbSubband = SB_ALL;
    decoder->WMP.bIgnoreOverlap = FALSE;
    image.cfColorFormat = info.cfColorFormat;
    image.bdBitDepth = info.bdBitDepth;
    image.cBitsPerUnit = info.cbitUnit;
    image.cThumbnailWidth = image.cWidth;
    image.cThumbnailHeight = image.cHeight;
    image.bSkipFlexbits = FALSE;
    image.cROILeftX = 0;
    image.cROITopY = 0;
    image.cROIWidth = image.cWidth;
    image.cROIHeight = image.cHeight;
    image.oOrientation = O_NONE;
    image.cPostProcStrength = 0;
    return true;
}

void Store(const std::uint8_t* from, Layout layout, bool alpha, std::uint32_t width, std::uint8_t* to)
{
    for (std::uint32_t x = 0; x < width; ++x, to += 4) {
        switch (layout) {
        case Layout::Bgr: std::memcpy(to, from, 3); break;
        case Layout::Rgb:
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            break;
        case Layout::Grey: to[0] = to[1] = to[2] = from[0]; break;
        }
        const std::size_t step = layout == Layout::Grey ? 1 : alpha ? 4 : 3;
        to[3] = alpha && layout != Layout::Grey ? from[3] : 255;
        from += step;
    }
}

} // namespace

std::size_t JpegXrOutputBytes(const JpegXrHeader& header)
{
    return kJpegXrInfoBytes + std::size_t{header.width} * header.height * 4;
}

std::uint64_t JpegXrWorkBytes(const JpegXrHeader& header)
{
    return RoundUp(header.codedWidth, kMacroblock) * RoundUp(header.codedHeight, kMacroblock) * kMaxSourcePixelBytes +
           kLibraryWork;
}

std::chrono::milliseconds JpegXrTimeAllowed(const JpegXrHeader& header)
{
    const std::uint64_t pixels = std::uint64_t{header.codedWidth} * header.codedHeight;
    return std::chrono::milliseconds(10000 + pixels / 2000); // 2 megapixels a second
}

bool DecodeJpegXrInto(ByteView data, const JpegXrHeader& header, std::span<std::uint8_t> output)
{
    if (output.size() != JpegXrOutputBytes(header)) return false;
    WMPStream* stream = nullptr;
    PKImageDecode* decoder = nullptr;
    if (Failed(CreateWS_Memory(&stream, const_cast<std::uint8_t*>(data.data()), data.size())) ||
        Failed(PKImageDecode_Create_WMP(&decoder)) || Failed(decoder->Initialize(decoder, stream)))
        return false;
    bool alpha = false;
    if (!Prepare(decoder, alpha) || decoder->WMP.wmiI.cWidth != header.width ||
        decoder->WMP.wmiI.cHeight != header.height)
        return false;
    PKFormatConverter* converter = nullptr;
    if (Failed(PKCodecFactory_CreateFormatConverter(&converter))) return false;
    const Target* target = nullptr;
    for (const Target& t : kTargets) {
        if (!Failed(converter->Initialize(converter, decoder, nullptr, *(alpha ? t.withAlpha : t.opaque)))) {
            target = &t;
            break;
        }
    }
    if (!target) return false;
    if (target->layout == Layout::Grey) alpha = false;
    // The decoder writes its own format into the rows first and the converter turns
    // them into the target in place: a row holds the wider of the two.
    const std::uint64_t stride = RoundUp(std::uint64_t{header.width} * kMaxSourcePixelBytes, 16);
    const std::uint64_t rows = RoundUp(header.height, kMacroblock);
    if (stride > 0xFFFFFFFF) return false;
    auto* pixels = static_cast<std::uint8_t*>(std::calloc(rows, stride));
    if (!pixels) return false;
    const PKRect whole{0, 0, static_cast<I32>(header.width), static_cast<I32>(header.height)};
    if (Failed(converter->Copy(converter, &whole, pixels, static_cast<U32>(stride)))) return false;
    output[0] = alpha ? 1 : 0;
    for (std::uint32_t y = 0; y < header.height; ++y)
        Store(pixels + y * stride, target->layout, alpha, header.width,
              output.data() + kJpegXrInfoBytes + std::size_t{y} * header.width * 4);
    return true;
}

} // namespace ix::gfx::codecs
