/*
 * Decodes JPEG XL files through libjxl, keeping the decoder's memory under a fixed ceiling. Decode
 * feeds the whole file to the decoder at once and answers the events it asks for, in the order
 * libjxl sends them. The basic information has its sizes checked before any pixel memory is given.
 * The colour encoding is turned into a profile, or into nothing when it is already sRGB. Then one
 * RGBA buffer is lent to the decoder and converted into a Picture at the first full frame. Every
 * failure, including a stream that ends early, throws through Fail.
 */
#include "gfx/codecs/linux/JpegXlCodec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/DecodeSupport.h"

#include <jxl/decode.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string("JPEG XL: ") + what); }

// Every allocation of the decoder, counted against a ceiling: a damaged file that makes
// libjxl ask for more gets a null pointer, which it reports as an error.
class CountingAllocator {
public:
    explicit CountingAllocator(std::uint64_t ceiling) : ceiling_(ceiling) {}

    JxlMemoryManager Manager() { return JxlMemoryManager{this, &Allocate, &Free}; }

private:
    // Each block keeps its size before the address handed out (16 bytes keep alignment).
    static constexpr std::size_t kHeader = 16;

    static void* Allocate(void* opaque, std::size_t size)
    {
        auto* self = static_cast<CountingAllocator*>(opaque);
        // Example: with ceiling 100 and 90 bytes in use, a request for 20 bytes gets null. The
        // subtraction cannot wrap, because used_ only grows after this check has passed.
        if (size > self->ceiling_ - self->used_) return nullptr;
        auto* block = static_cast<std::uint8_t*>(std::malloc(size + kHeader));
        if (!block) return nullptr;
        // Free reads this stored size back, because libjxl gives Free no size of its own.
        std::memcpy(block, &size, sizeof size);
        self->used_ += size;
        return block + kHeader;
    }
    // A null address is ignored, as free does, so that nothing is subtracted for it.
    static void Free(void* opaque, void* address)
    {
        if (!address) return;
        auto* block = static_cast<std::uint8_t*>(address) - kHeader;
        std::size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        static_cast<CountingAllocator*>(opaque)->used_ -= size;
        std::free(block);
    }

    std::uint64_t ceiling_;
    std::uint64_t used_ = 0;
};

// The profile of the colours the decoder gives, when they are not sRGB already.
Bytes SourceProfile(JxlDecoder* d)
{
    // An empty result is returned in three cases: the encoding is exactly sRGB (RGB, D65, sRGB
    // primaries and sRGB transfer), no ICC profile can be had, or the profile is larger than a
    // picture may be.
    JxlColorEncoding encoding{};
    if (JxlDecoderGetColorAsEncodedProfile(d, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) == JXL_DEC_SUCCESS &&
        encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.white_point == JXL_WHITE_POINT_D65 &&
        encoding.primaries == JXL_PRIMARIES_SRGB && encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB)
        return {};
    std::size_t size = 0;
    // The reported size is capped before Bytes(size) allocates, so a damaged header cannot request
    // an arbitrary amount.
    if (JxlDecoderGetICCProfileSize(d, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS ||
        size > Picture::kMaxBytes)
        return {};
    Bytes profile(size);
    if (JxlDecoderGetColorAsICCProfile(d, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, profile.data(), size) !=
        JXL_DEC_SUCCESS)
        return {};
    return profile;
}

} // namespace

std::span<const std::string_view> JpegXlCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".jxl"};
    return kExt;
}

bool JpegXlCodec::Matches(ByteView data) const
{
    // A bare code stream is recognised by its two leading bytes, and a container by its fixed
    // 12-byte opening box.
    static constexpr std::array<std::uint8_t, 12> kContainer{0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    const bool codeStream = data.size() >= 2 && data[0] == 0xFF && data[1] == 0x0A;
    return codeStream ||
           (data.size() >= kContainer.size() && std::equal(kContainer.begin(), kContainer.end(), data.begin()));
}

std::vector<Picture> JpegXlCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    // The allocator is declared before the decoder so that it outlives it: the decoder's last
    // frees, made at destruction, still go through it.
    CountingAllocator allocator(Picture::kMaxBytes);
    const JxlMemoryManager manager = allocator.Manager();
    const base::UniqueHandle<JxlDecoder, JxlDecoderDestroy> decoder(JxlDecoderCreate(&manager));
    if (!decoder) Fail("out of memory");
    JxlDecoder* d = decoder.get();
    if (JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
        JXL_DEC_SUCCESS)
        Fail("cannot start the decoder");
    if (JxlDecoderSetInput(d, data.data(), data.size()) != JXL_DEC_SUCCESS) Fail("cannot start the decoder");
    // All input is given at once and then closed, so a request for more input can only mean the
    // file is truncated.
    JxlDecoderCloseInput(d);

    // The format is four 8-bit channels in native order with alignment 0, which packs the rows
    // tightly at xsize*4 bytes. Example: 100×50 pixels give 20000 bytes, the size checked below
    // and the stride passed at the full image.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    std::vector<std::uint8_t> rgba;
    Bytes profile;
    // Each case either breaks to ask for the next event, returns the picture, or throws; Fail
    // never returns, so no case falls through.
    for (;;) {
        switch (JxlDecoderProcessInput(d)) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(d, &info) != JXL_DEC_SUCCESS) Fail("damaged header");
            // The sizes as shown: orientations 5 to 8 swap the sides.
            if (info.orientation >= JXL_ORIENT_TRANSPOSE) std::swap(info.xsize, info.ysize);
            // Two four-byte-per-pixel buffers are charged against working memory here, before the
            // output buffer is allocated.
            CheckDimensions(info.xsize, info.ysize, options.limits, "JPEG XL");
            CheckWorkingMemory({BufferBytes(info.xsize, info.ysize, 4), BufferBytes(info.xsize, info.ysize, 4)},
                               "JPEG XL");
            break;
        }
        case JXL_DEC_COLOR_ENCODING: profile = SourceProfile(d); break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t size = 0;
            // A size other than xsize*4*ysize, computed with an overflow check, would break the
            // stride used below.
            if (JxlDecoderImageOutBufferSize(d, &format, &size) != JXL_DEC_SUCCESS ||
                size != CheckedProduct(static_cast<std::uint64_t>(info.xsize) * 4, info.ysize, "JPEG XL"))
                Fail("unexpected output size");
            rgba.resize(size);
            if (JxlDecoderSetImageOutBuffer(d, &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS)
                Fail("cannot decode");
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame is the picture; an animation's further frames are not read.
            if (rgba.empty()) Fail("no picture");
            Picture picture = PictureFromFourChannels(rgba.data(), static_cast<std::size_t>(info.xsize) * 4, info.xsize,
                                                      info.ysize, ChannelOrder::Rgba, options.limits, "JPEG XL");
            ConvertToSrgb(picture, profile);
            std::vector<Picture> result;
            result.push_back(std::move(picture));
            return result;
        }
        case JXL_DEC_NEED_MORE_INPUT: Fail("truncated");
        // Success before any full image means the stream ended without a frame.
        case JXL_DEC_SUCCESS: Fail("no picture");
        default: Fail("damaged file");
        }
    }
}

} // namespace ix::gfx::codecs
