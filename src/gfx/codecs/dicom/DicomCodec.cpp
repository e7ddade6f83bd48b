/*
 * Decodes the first frame of a DICOM file's pixel data into one picture. Decode parses the data
 * set, checks its size and dispatches on the encoding. Native samples are read directly, and
 * baseline JPEG goes through the platform JPEG codec. DICOM RLE is unpacked, and every other
 * encoding is treated as a lossless frame (lossless JPEG, JPEG-LS, otherwise JPEG 2000). The RLE
 * and lossless paths rebuild the bytes an uncompressed file would hold in a copy of the data set
 * and send that copy through DecodeNative, so the monochrome, palette and colour conversions exist
 * only once. SampleLayout and FrameSamples locate each stored value inside its 8- or 16-bit sample
 * word.
 */
#include "gfx/codecs/dicom/DicomCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/dicom/DicomDataSet.h"
#include "gfx/codecs/dicom/DicomGreyLevels.h"
#include "gfx/codecs/dicom/DicomPalette.h"
#include "gfx/codecs/dicom/DicomRle.h"
#include "gfx/codecs/dicom/JpegStoredRgb.h"
#include "gfx/codecs/lossless/JpegLs.h"
#include "gfx/codecs/lossless/LosslessJpeg.h"
#ifdef IX_HAVE_OPENJPEG
#include "gfx/codecs/jpeg2000/Jpeg2000Codec.h"
#endif

#include <algorithm>
#include <array>
#include <cmath>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "DICOM";

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string(kName) + ": " + what); }

bool IsMonochrome(const DicomDataSet& set)
{
    return set.photometric == "MONOCHROME1" || set.photometric == "MONOCHROME2";
}

// Where the stored value sits in each sample: `shift` low bits below it, `bits` wide.
struct SampleLayout {
    int bytes = 1; // 1 or 2 per sample
    int bits = 8;
    int shift = 0;
    bool big = false; // 16-bit samples big endian
};

// Bits allocated must be 8 or 16. Bits stored default to bits allocated when 0, and the high bit
// defaults to stored − 1 when negative. The stored bits must then fit below the high bit inside
// the allocated word. Example: 16 allocated, 12 stored and high bit 15 give shift 4; high bit 11
// gives shift 0.
SampleLayout Layout(const DicomDataSet& set)
{
    if (set.bitsAllocated != 8 && set.bitsAllocated != 16) Fail("unsupported bits allocated");
    SampleLayout layout;
    layout.bytes = set.bitsAllocated / 8;
    layout.bits = set.bitsStored == 0 ? set.bitsAllocated : set.bitsStored;
    const int highBit = set.highBit < 0 ? layout.bits - 1 : set.highBit;
    if (layout.bits > set.bitsAllocated || highBit >= set.bitsAllocated || highBit + 1 < layout.bits)
        Fail("bad sample bits");
    layout.shift = highBit + 1 - layout.bits;
    layout.big = set.bigEndian;
    return layout;
}

// The samples of one frame, as the file's stored values (the unused bits dropped).
class FrameSamples {
public:
    // The constructor checks up front that the pixel data holds rows × columns × samples per pixel
    // × bytes, so operator[] stays inside it for every index below that count. It keeps a pointer
    // into the set's pixel data, so the set must outlive it.
    FrameSamples(const DicomDataSet& set, SampleLayout layout) : layout_(layout), mask_((1u << layout.bits) - 1)
    {
        const std::size_t pixels =
            CheckedProduct(static_cast<std::uint64_t>(set.rows), static_cast<std::uint64_t>(set.columns), kName);
        const std::size_t bytes = CheckedProduct(
            pixels, static_cast<std::uint64_t>(set.samplesPerPixel) * static_cast<std::uint64_t>(layout.bytes), kName);
        if (bytes > set.pixelData.size()) Fail("truncated pixel data");
        data_ = set.pixelData.data();
    }
    // The value of sample number `i` of the frame (counted in the file's order).
    std::uint32_t operator[](std::size_t i) const
    {
        // Two-byte samples follow the layout's byte order. The value is then shifted down and
        // masked: with 12 stored bits at shift 4, raw 0xABCD gives 0xABC.
        const std::uint8_t* p = data_ + i * static_cast<std::size_t>(layout_.bytes);
        const std::uint32_t raw = layout_.bytes == 1 ? p[0]
                                  : layout_.big      ? static_cast<std::uint32_t>(p[0] << 8 | p[1])
                                                     : static_cast<std::uint32_t>(p[0] | p[1] << 8);
        return raw >> layout_.shift & mask_;
    }

private:
    SampleLayout layout_;
    std::uint32_t mask_;
    const std::uint8_t* data_ = nullptr;
};

Picture DecodeMonochrome(const DicomDataSet& set, const DecodeLimits& limits)
{
    if (set.samplesPerPixel != 1) Fail("bad samples per pixel");
    const SampleLayout layout = Layout(set);
    const FrameSamples samples(set, layout);
    Picture picture = NewPicture(set.columns, set.rows, PixelFormat::Bgr24, limits, kName);
    const std::size_t width = static_cast<std::size_t>(set.columns);
    // There is one flag for each possible stored value (4096 for 12 bits), set for each value that
    // occurs, so GreyLevels sees which values the frame actually uses. The stored value then
    // indexes `levels` directly.
    std::vector<bool> present(std::size_t{1} << layout.bits);
    for (std::size_t i = 0, n = width * static_cast<std::size_t>(set.rows); i < n; ++i) present[samples[i]] = true;
    const std::vector<std::uint8_t> levels = GreyLevels(set, layout.bits, set.signedSamples, present);
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        const std::size_t first = static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t v = levels[samples[first + x]];
            row[x] = Bgr{v, v, v};
        }
    }
    return picture;
}

Picture DecodePalette(const DicomDataSet& set, const DecodeLimits& limits)
{
    if (set.samplesPerPixel != 1) Fail("bad samples per pixel");
    const SampleLayout layout = Layout(set);
    const FrameSamples samples(set, layout);
    // The palette colours are indexed by the stored value itself.
    const std::vector<Bgr> colours = PaletteColours(set, layout.bits);
    Picture picture = NewPicture(set.columns, set.rows, PixelFormat::Bgr24, limits, kName);
    const std::size_t width = static_cast<std::size_t>(set.columns);
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        const std::size_t first = static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) row[x] = colours[samples[first + x]];
    }
    return picture;
}

// Rounds to the nearest integer and clamps to 0–255, because the YBR conversion can leave that
// range.
std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

Picture DecodeColour(const DicomDataSet& set, const DecodeLimits& limits)
{
    const bool ybr = set.photometric == "YBR_FULL";
    if (set.photometric != "RGB" && !ybr) Fail("unsupported photometric interpretation");
    if (set.samplesPerPixel != 3) Fail("bad samples per pixel");
    if (set.planarConfiguration != 0 && set.planarConfiguration != 1) Fail("bad planar configuration");
    const SampleLayout layout = Layout(set);
    const FrameSamples samples(set, layout);
    Picture picture = NewPicture(set.columns, set.rows, PixelFormat::Bgr24, limits, kName);
    const std::size_t width = static_cast<std::size_t>(set.columns);
    const std::size_t plane = width * static_cast<std::size_t>(set.rows);
    const std::uint32_t top = (1u << layout.bits) - 1;
    // Scales a value of layout.bits bits to 8 bits with rounding, where top is 2^bits − 1. For 12
    // bits, 4095 maps to 255 and 2048 to 128; 8-bit values stay unchanged.
    const auto eight = [&](std::uint32_t v) { return static_cast<std::uint8_t>((v * 255 + top / 2) / top); };
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
            std::array<std::uint8_t, 3> s{};
            for (std::size_t c = 0; c < 3; ++c)
                s[c] = eight(samples[set.planarConfiguration == 0 ? pixel * 3 + c : c * plane + pixel]);
            if (ybr) {
                // YBR_FULL is converted with the full-range BT.601 coefficients on the 8-bit
                // values, with chroma centred on 128.
                const double luma = s[0], cb = s[1] - 128.0, cr = s[2] - 128.0;
                row[x] = Bgr{Clamp(luma + 1.772 * cb), Clamp(luma - 0.344136 * cb - 0.714136 * cr),
                             Clamp(luma + 1.402 * cr)};
            } else {
                // RGB samples arrive red first and are reordered into Bgr.
                row[x] = Bgr{s[2], s[1], s[0]};
            }
        }
    }
    return picture;
}

// The fragments of the first frame joined.
Bytes FirstFrame(const DicomDataSet& set)
{
    Bytes frame;
    // Only firstFrameFragments is joined, so later frames of a multi-frame file are not decoded.
    for (ByteView fragment : set.firstFrameFragments) frame.insert(frame.end(), fragment.begin(), fragment.end());
    return frame;
}

// The first frame's JPEG stream through the platform's JPEG codec; monochrome pictures
// then go through the file's grey levels like native ones. Photometric interpretation RGB
// says the components were compressed without a colour transform, which the stream itself
// may not say (or may contradict with a JFIF marker).
Picture DecodeJpeg(const DicomDataSet& set, const DecodeOptions& options)
{
    const Codec* jpeg = FindCodec(Format::Jpeg);
    if (!jpeg) Fail("no JPEG decoder");
    // For RGB the stream first passes through MarkedAsStoredRgb so that the JPEG codec applies no
    // colour transform. Matches then refuses a frame that codec does not recognise.
    const Bytes stream = set.photometric == "RGB" ? MarkedAsStoredRgb(FirstFrame(set)) : FirstFrame(set);
    if (!jpeg->Matches(stream)) Fail("bad JPEG frame");
    DecodeOptions first = options;
    // Only the first image of the stream is requested, and only the first picture returned is
    // used.
    first.allFrames = false;
    Picture picture = AsBgr24(jpeg->Decode(stream, first).front());
    if (!IsMonochrome(set)) return picture;
    std::vector<bool> present(256);
    for (int y = 0; y < picture.Height(); ++y) {
        const Bgr* row = picture.BgrRow(y);
        // Green is taken as each pixel's 8-bit stored value; it is marked in `present` and then
        // mapped through GreyLevels for 8 unsigned bits.
        for (int x = 0; x < picture.Width(); ++x) present[row[x].g] = true;
    }
    const std::vector<std::uint8_t> levels = GreyLevels(set, 8, false, present);
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint8_t v = levels[row[x].g];
            row[x] = Bgr{v, v, v};
        }
    }
    return picture;
}

// Uncompressed samples by their photometric interpretation.
Picture DecodeNative(const DicomDataSet& set, const DecodeLimits& limits)
{
    if (IsMonochrome(set)) return DecodeMonochrome(set, limits);
    if (set.photometric == "PALETTE COLOR") return DecodePalette(set, limits);
    // Any other photometric interpretation goes to DecodeColour, which accepts only RGB and
    // YBR_FULL and fails on the rest.
    return DecodeColour(set, limits);
}

// The RLE frame unpacked to the samples an uncompressed file would hold, then decoded as
// those are.
Picture DecodeRle(const DicomDataSet& set, const DecodeLimits& limits)
{
    // Size is checked before the RLE frame is unpacked into a buffer of the full picture.
    CheckDimensions(set.columns, set.rows, limits, kName);
    const Bytes native =
        DecodeDicomRleFrame(FirstFrame(set), set.rows, set.columns, set.samplesPerPixel, Layout(set).bytes);
    DicomDataSet unpacked = set;
    unpacked.encoding = DicomEncoding::Native;
    unpacked.pixelData = native;
    // The unpacked copy is read as planar and little endian whatever the file declared, since that
    // is how DecodeDicomRleFrame's bytes are read here. Bits stored and high bit stay those of the
    // file.
    unpacked.planarConfiguration = 1;
    unpacked.bigEndian = false;
    return DecodeNative(unpacked, limits);
}

SampleImage DecodeFrameSamples(const DicomDataSet& set, const DecodeLimits& limits)
{
    const Bytes frame = FirstFrame(set);
    // Lossless JPEG and JPEG-LS have their own decoders. Every other encoding that reaches here is
    // taken as JPEG 2000, which fails when the build has no OpenJPEG.
    switch (set.encoding) {
    case DicomEncoding::JpegLossless: return DecodeLosslessJpeg(frame, limits);
    case DicomEncoding::JpegLs: return DecodeJpegLs(frame, limits);
    default:
#ifdef IX_HAVE_OPENJPEG
        return DecodeJpeg2000Samples(frame, limits);
#else
        Fail("no JPEG 2000 decoder");
#endif
    }
}

// A lossless (or near-lossless) frame decoded to samples, stored as an uncompressed file
// would store them (samples of a pixel together, little endian), then decoded as those
// are. The frame must have the picture's size and samples per pixel.
Picture DecodeLosslessFrame(const DicomDataSet& set, const DecodeLimits& limits)
{
    CheckDimensions(set.columns, set.rows, limits, kName);
    // The layout is checked before decoding, so a bad bit layout fails before the frame is
    // decompressed; its byte count then sizes the native buffer.
    const SampleLayout layout = Layout(set);
    const SampleImage image = DecodeFrameSamples(set, limits);
    if (image.width != set.columns || image.height != set.rows || image.components != set.samplesPerPixel)
        Fail("frame does not fit the picture");
    // Samples are written back as an uncompressed file holds them: interleaved per pixel, low byte
    // first for 16 bits. The planar configuration 0 and little-endian settings below describe
    // exactly that order.
    Bytes native(image.samples.size() * static_cast<std::size_t>(layout.bytes));
    for (std::size_t i = 0; i < image.samples.size(); ++i) {
        const std::uint16_t v = image.samples[i];
        if (layout.bytes == 1) {
            native[i] = static_cast<std::uint8_t>(v);
        } else {
            native[2 * i] = static_cast<std::uint8_t>(v);
            native[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
    }
    DicomDataSet unpacked = set;
    unpacked.encoding = DicomEncoding::Native;
    unpacked.pixelData = native;
    unpacked.planarConfiguration = 0;
    unpacked.bigEndian = false;
    unpacked.highBit = -1; // compressed samples sit in the low bits
    // The colour transforms of JPEG 2000 are undone by the decoder.
    if (set.photometric == "YBR_RCT" || set.photometric == "YBR_ICT") unpacked.photometric = "RGB";
    return DecodeNative(unpacked, limits);
}

} // namespace

std::span<const std::string_view> DicomCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 3> kExt{".dcm", ".dic", ".dicom"};
    return kExt;
}

bool DicomCodec::Matches(ByteView data) const
{
    // recognition_ chooses between requiring the preamble and the looser LooksLikeDicom test.
    return recognition_ == DicomRecognition::Preamble ? HasDicomPreamble(data) : LooksLikeDicom(data);
}

std::vector<Picture> DicomCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    const DicomDataSet set = ReadDicomDataSet(data);
    // Dimensions are checked once here, before any path allocates. Only the first frame is
    // decoded, so the result holds exactly one picture whatever allFrames says.
    CheckDimensions(set.columns, set.rows, options.limits, kName);
    std::vector<Picture> result;
    switch (set.encoding) {
    case DicomEncoding::Native: result.push_back(DecodeNative(set, options.limits)); break;
    case DicomEncoding::JpegBaseline: result.push_back(DecodeJpeg(set, options)); break;
    case DicomEncoding::Rle: result.push_back(DecodeRle(set, options.limits)); break;
    // Every encoding other than native, baseline JPEG and RLE takes the lossless-frame path.
    default: result.push_back(DecodeLosslessFrame(set, options.limits)); break;
    }
    return result;
}

} // namespace ix::gfx::codecs
