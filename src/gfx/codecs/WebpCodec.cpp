/*
 * Decodes and encodes WebP with libwebp. Decode first reads only the bitstream features to check
 * the size and the memory the decode will need. It then decodes a still picture through
 * DecodeStill or an animation's composed frames through DecodeAnimation. Afterwards ReadMetadata
 * supplies an ICC profile and an EXIF orientation, which are applied to every frame alike. Encode
 * always writes lossless WebP from a BGRA copy of the picture, through libwebp's memory writer.
 */
#include "gfx/codecs/WebpCodec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/ExifOrientation.h"
#include "gfx/codecs/Orientation.h"

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {

// The largest side the format stores (14 bits).
constexpr int kMaxWebpSide = 16383;

[[noreturn]] void Fail(const std::string& what) { throw GfxError("WebP: " + what); }

Picture DecodeStill(ByteView data, const WebPBitstreamFeatures& features, const DecodeLimits& limits)
{
    // Without alpha, libwebp decodes BGR straight into the picture's own rows, with no
    // intermediate buffer.
    if (!features.has_alpha) {
        Picture picture = NewPicture(features.width, features.height, PixelFormat::Bgr24, limits, "WebP");
        // Picture's rows are one block of Stride()-byte rows, so libwebp writes them in place.
        const std::size_t size = picture.Stride() * static_cast<std::size_t>(picture.Height());
        if (!WebPDecodeBGRInto(data.data(), data.size(), picture.Row(0), size, static_cast<int>(picture.Stride())))
            Fail("damaged picture data");
        return picture;
    }
    // With alpha, libwebp decodes into a tightly packed BGRA buffer with stride width × 4, which
    // PictureFromFourChannels then reads.
    const std::size_t stride = static_cast<std::size_t>(features.width) * 4;
    std::vector<std::uint8_t> bgra(CheckedProduct(stride, static_cast<std::uint64_t>(features.height), "WebP"));
    if (!WebPDecodeBGRAInto(data.data(), data.size(), bgra.data(), bgra.size(), static_cast<int>(stride)))
        Fail("damaged picture data");
    return PictureFromFourChannels(bgra.data(), stride, features.width, features.height, ChannelOrder::Bgra, limits,
                                   "WebP");
}

// The frames of an animation as a viewer shows them, composed on the canvas.
std::vector<Picture> DecodeAnimation(ByteView data, const WebPBitstreamFeatures& features, const DecodeOptions& options)
{
    WebPAnimDecoderOptions decoderOptions;
    // libwebp requires the options to be initialised by its own call; a zero return means the
    // linked library does not match the headers.
    if (!WebPAnimDecoderOptionsInit(&decoderOptions)) Fail("library version mismatch");
    decoderOptions.color_mode = MODE_BGRA;
    decoderOptions.use_threads = 0;
    const WebPData webpData{data.data(), data.size()};
    const base::UniqueHandle<WebPAnimDecoder, WebPAnimDecoderDelete> decoder(
        WebPAnimDecoderNew(&webpData, &decoderOptions));
    if (!decoder) Fail("damaged animation");
    WebPAnimInfo info{};
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) Fail("damaged animation");
    // Dimensions and memory were checked against WebPGetFeatures' width and height, and the stride
    // below uses them too, so a canvas of any other size is refused.
    if (static_cast<int>(info.canvas_width) != features.width ||
        static_cast<int>(info.canvas_height) != features.height)
        Fail("inconsistent canvas size");
    // With allFrames the count is capped by maxFrames, but at least 1 even when maxFrames is 0 or
    // negative; otherwise only the first frame is decoded. Frames past the cap are never decoded.
    const int wanted = options.allFrames ? std::max(options.limits.maxFrames, 1) : 1;
    std::vector<Picture> frames;
    while (static_cast<int>(frames.size()) < wanted && WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) Fail("damaged frame");
        // The canvas belongs to the decoder and is overwritten by the next GetNext call, so each
        // frame becomes a Picture before the loop asks for another.
        frames.push_back(PictureFromFourChannels(canvas, static_cast<std::size_t>(features.width) * 4, features.width,
                                                 features.height, ChannelOrder::Bgra, options.limits, "WebP"));
    }
    // An animation that yields no frame is treated as damaged rather than returned as an empty
    // result.
    if (frames.empty()) Fail("no frame");
    return frames;
}

// What the file's EXIF and ICCP chunks say: how to hold the picture, in which colours.
struct Metadata {
    int orientation = kOrientationAsStored;
    Bytes profile;
};

Metadata ReadMetadata(ByteView data)
{
    Metadata metadata;
    const WebPData webpData{data.data(), data.size()};
    const base::UniqueHandle<WebPDemuxer, WebPDemuxDelete> demux(WebPDemux(&webpData));
    // Metadata is optional: when the demuxer cannot parse the file, the picture is kept as stored,
    // with no profile, instead of failing a decode that has already succeeded.
    if (!demux) return metadata;
    const std::uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);
    WebPChunkIterator chunk{};
    // Chunk number 1 is the first chunk with that name. The header flag is tested first, so a
    // chunk the flags do not announce is ignored.
    if ((flags & EXIF_FLAG) && WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk))
        metadata.orientation = ExifOrientation(ByteView(chunk.chunk.bytes, chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    // The iterator is released and reset between the two lookups so that the ICCP lookup starts
    // from a fresh iterator.
    chunk = WebPChunkIterator{};
    if ((flags & ICCP_FLAG) && WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk))
        metadata.profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return metadata;
}

} // namespace

std::span<const std::string_view> WebpCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".webp"};
    return kExt;
}

bool WebpCodec::Matches(ByteView data) const
{
    // The code checks "RIFF" at offset 0 and "WEBP" at offset 8; the RIFF size between them is not
    // checked here.
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

std::vector<Picture> WebpCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    WebPBitstreamFeatures features{};
    // WebPGetFeatures parses only the headers, so the checks below run before any pixel buffer
    // exists.
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) Fail("damaged header");
    CheckDimensions(features.width, features.height, options.limits, "WebP");
    // The decoder's own buffers: a BGRA raster (for an animation its canvas and the one
    // it keeps of the previous frame) besides the picture.
    const std::uint64_t raster = BufferBytes(features.width, features.height, 4);
    CheckWorkingMemory({raster, raster, features.has_animation ? raster : 0}, "WebP");
    std::vector<Picture> pictures;
    if (features.has_animation)
        pictures = DecodeAnimation(data, features, options);
    else
        pictures.push_back(DecodeStill(data, features, options.limits));
    const Metadata metadata = ReadMetadata(data);
    // Every frame gets the same profile conversion and the same orientation, so the frames of an
    // animation stay alike in size and colours.
    for (Picture& picture : pictures) {
        ConvertToSrgb(picture, metadata.profile);
        picture = Upright(std::move(picture), metadata.orientation);
    }
    return pictures;
}

Bytes WebpCodec::Encode(const Picture& source, const EncodeOptions&) const
{
    if (source.IsEmpty()) Fail("empty picture");
    // The side limit is checked before any conversion or buffer is made.
    if (source.Width() > kMaxWebpSide || source.Height() > kMaxWebpSide) Fail("picture too large for the format");
    const Bgr24Source picture(source);
    const int width = picture->Width(), height = picture->Height();
    const bool alpha = HasTransparency(*picture);

    WebPConfig config;
    if (!WebPConfigInit(&config)) Fail("library version mismatch");
    config.lossless = 1;
    // Colours under transparent pixels are ours to keep, as every other format keeps them.
    config.exact = 1;
    WebPPicture target;
    if (!WebPPictureInit(&target)) Fail("library version mismatch");
    target.use_argb = 1;
    target.width = width;
    target.height = height;
    // From here on, `target` is handed to WebPPictureFree when `owned` goes out of scope, on the
    // Fail throws too. This releases what the import allocates inside it.
    const base::UniqueHandle<WebPPicture, WebPPictureFree> owned(&target);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bgra(CheckedProduct(stride, static_cast<std::uint64_t>(height), "WebP"));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = bgra.data() + static_cast<std::size_t>(y) * stride;
        const Bgr* src = picture->BgrRow(y);
        const std::uint8_t* a = alpha ? picture->AlphaRow(y) : nullptr;
        for (int x = 0; x < width; ++x, dst += 4) {
            dst[0] = src[x].b;
            dst[1] = src[x].g;
            dst[2] = src[x].r;
            // Pixels of a picture without transparency get alpha 255, so an opaque picture is
            // written fully opaque.
            dst[3] = a ? a[x] : 255;
        }
    }
    if (!WebPPictureImportBGRA(&target, bgra.data(), static_cast<int>(stride))) Fail("out of memory");
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    target.writer = WebPMemoryWrite;
    target.custom_ptr = &writer;
    const bool written = WebPEncode(&config, &target) != 0;
    Bytes out;
    // The bytes are copied out before the writer is cleared. Fail is called only after clearing,
    // so a failed encode does not keep the writer's buffer. libwebp's error_code goes into the
    // message as a number.
    if (written) out.assign(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    if (!written) Fail("encoding failed (" + std::to_string(static_cast<int>(target.error_code)) + ")");
    return out;
}

} // namespace ix::gfx::codecs
