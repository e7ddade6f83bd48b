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
bool Prepare(PKImageDecode* decoder, bool& alpha, std::uint32_t& bitsPerPixel)
{
    PKPixelInfo info{};
    info.pGUIDPixFmt = &decoder->guidPixFormat;
    if (Failed(PixelFormatLookup(&info, LOOKUP_FORWARD))) return false;
    alpha = (info.grBit & PK_pixfmtHasAlpha) != 0;
    bitsPerPixel = info.cbitUnit;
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

// One row from the converter's layout into the output's: BGR for an opaque picture, BGRA
// with alpha. `from` may be `to` itself: the output's pixel is never narrower than the
// converter's, so going from the right end every pixel is read before it is overwritten.
void Store(const std::uint8_t* from, Layout layout, bool alpha, std::uint32_t width, std::uint8_t* to)
{
    const std::size_t in = layout == Layout::Grey ? 1 : alpha ? 4 : 3;
    const std::size_t out = alpha ? 4 : 3;
    if (layout == Layout::Bgr && from == to) return; // decoded in place as it is
    for (std::uint32_t x = width; x-- > 0;) {
        const std::uint8_t* s = from + x * in;
        std::uint8_t* d = to + x * out;
        const std::uint8_t a = alpha ? s[3] : 255;
        std::uint8_t b = s[0], g = s[0], r = s[0];
        if (layout == Layout::Bgr) g = s[1], r = s[2];
        if (layout == Layout::Rgb) b = s[2], g = s[1], r = s[0];
        d[0] = b;
        d[1] = g;
        d[2] = r;
        if (alpha) d[3] = a;
    }
}

} // namespace

std::size_t JpegXrRowBytes(const JpegXrHeader& header)
{
    return static_cast<std::size_t>(RoundUp(std::uint64_t{header.width} * 4, 16));
}

std::size_t JpegXrOutputBytes(const JpegXrHeader& header)
{
    return JpegXrRowBytes(header) * static_cast<std::size_t>(RoundUp(header.height, kMacroblock));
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

bool SendJpegXr(ByteView data, const JpegXrHeader& header, IsolatedDecode::Sender& out)
{
    const std::span<std::uint8_t> output = IsolatedDecode::Sender::Scratch(JpegXrOutputBytes(header));
    if (output.empty()) return false;
    WMPStream* stream = nullptr;
    PKImageDecode* decoder = nullptr;
    if (Failed(CreateWS_Memory(&stream, const_cast<std::uint8_t*>(data.data()), data.size())) ||
        Failed(PKImageDecode_Create_WMP(&decoder)) || Failed(decoder->Initialize(decoder, stream)))
        return false;
    bool alpha = false;
    std::uint32_t bitsPerPixel = 0;
    if (!Prepare(decoder, alpha, bitsPerPixel) || decoder->WMP.wmiI.cWidth != header.width ||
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
    // them into the target in place: a row holds the wider of the two. Formats of up to
    // 4 bytes a pixel (8-bit colour, grey, black and white) fit the output's own rows and
    // are decoded straight into them; wider ones go through rows of their own first.
    std::uint8_t* pixels = output.data();
    std::uint64_t stride = JpegXrRowBytes(header);
    if (bitsPerPixel > 32) {
        stride = RoundUp(std::uint64_t{header.width} * kMaxSourcePixelBytes, 16);
        if (stride > 0xFFFFFFFF) return false;
        pixels = static_cast<std::uint8_t*>(std::calloc(RoundUp(header.height, kMacroblock), stride));
        if (!pixels) return false;
    }
    const PKRect whole{0, 0, static_cast<I32>(header.width), static_cast<I32>(header.height)};
    if (Failed(converter->Copy(converter, &whole, pixels, static_cast<U32>(stride)))) return false;
    const std::size_t rowBytes = JpegXrRowBytes(header);
    for (std::uint32_t y = 0; y < header.height; ++y)
        Store(pixels + y * stride, target->layout, alpha, header.width, output.data() + std::size_t{y} * rowBytes);
    const std::uint8_t info = alpha ? 1 : 0;
    return out.Send(std::span(&info, 1)) &&
           out.LendRows(output.data(), rowBytes, std::size_t{header.width} * (alpha ? 4 : 3), header.height);
}

} // namespace ix::gfx::codecs
