#include "gfx/codecs/linux/HeifCodec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/linux/IsolatedDecode.h"

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {

constexpr std::array<const char*, 2> kAvifBrands{"avif", "avis"};
constexpr std::array<const char*, 10> kHeifBrands{"heic", "heix", "heim", "heis", "hevc",
                                                  "hevx", "hevm", "hevs", "mif1", "msf1"};

// The brands of the leading file type box: its major brand and the compatible ones.
template <std::size_t N>
bool HasBrand(ByteView data, const std::array<const char*, N>& brands)
{
    if (data.size() < 16 || std::memcmp(data.data() + 4, "ftyp", 4) != 0) return false;
    const std::size_t boxSize = static_cast<std::size_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3];
    const std::size_t end = std::min({boxSize, data.size(), std::size_t{256}});
    const auto is = [&](std::size_t at) {
        return std::any_of(brands.begin(), brands.end(),
                           [&](const char* brand) { return std::memcmp(data.data() + at, brand, 4) == 0; });
    };
    if (is(8)) return true;
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        if (is(at)) return true;
    return false;
}

void Check(heif_error error, const char* name)
{
    if (error.code != heif_error_Ok)
        throw GfxError(std::string(name) + ": " + (error.message ? error.message : "error"));
}

// Runs in the child: sends the primary image as interleaved 8-bit RGBA rows of width·4
// bytes (copies: the decoder's image is released before the child exits).
bool SendDecoded(heif_image_handle* handle, int width, int height, IsolatedDecode::Sender& out)
{
    const base::UniqueHandle<heif_decoding_options, heif_decoding_options_free> options(heif_decoding_options_alloc());
    if (!options) return false;
    options->convert_hdr_to_8bit = 1;
    heif_image* raw = nullptr;
    if (heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get()).code !=
        heif_error_Ok)
        return false;
    const base::UniqueHandle<heif_image, heif_image_release> image(raw);
    if (heif_image_get_width(raw, heif_channel_interleaved) != width ||
        heif_image_get_height(raw, heif_channel_interleaved) != height ||
        heif_image_get_bits_per_pixel_range(raw, heif_channel_interleaved) != 8)
        return false;
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (!plane || stride < 0 || static_cast<std::size_t>(stride) < row) return false;
    for (int y = 0; y < height; ++y)
        if (!out.Send(std::span(plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), row)))
            return false;
    return true;
}

} // namespace

std::span<const std::string_view> HeifCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kAvif{".avif"};
    static constexpr std::array<std::string_view, 4> kHeic{".heic", ".heif", ".hif", ".heics"};
    if (format_ == Format::Avif) return kAvif;
    return kHeic;
}

bool HeifCodec::Matches(ByteView data) const
{
    const bool avif = HasBrand(data, kAvifBrands);
    return format_ == Format::Avif ? avif : !avif && HasBrand(data, kHeifBrands);
}

std::vector<Picture> HeifCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    const char* name = format_ == Format::Avif ? "AVIF" : "HEIC";
    const base::UniqueHandle<heif_context, heif_context_free> context(heif_context_alloc());
    if (!context) throw GfxError(std::string(name) + ": out of memory");
    // libheif holds every coded item (tiles, and pictures coded larger than shown) to this
    // side; the caller's limits apply to the picture shown, checked below.
    heif_context_set_maximum_image_size_limit(context.get(), Picture::kMaxSide);
    Check(heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr), name);
    heif_image_handle* raw = nullptr;
    Check(heif_context_get_primary_image_handle(context.get(), &raw), name);
    const base::UniqueHandle<heif_image_handle, heif_image_handle_release> handle(raw);
    // The sizes after rotation, as the decoder will give them.
    const int width = heif_image_handle_get_width(raw), height = heif_image_handle_get_height(raw);
    CheckDimensions(width, height, options.limits, name);
    const std::uint64_t rgba = BufferBytes(width, height, 4);
    // The decoder's planes (up to 16 bits a sample, with alpha) and its RGBA conversion,
    // our received copy and the picture.
    CheckWorkingMemory({2 * rgba, rgba, rgba, rgba}, name);

    std::vector<std::uint8_t> received(CheckedProduct(static_cast<std::uint64_t>(width) * 4, height, name));
    IsolatedDecode::Limits limits;
    limits.memoryBudget = 8 * rgba + (std::uint64_t{256} << 20);
    limits.timeout = std::chrono::milliseconds(10000 + static_cast<std::int64_t>(rgba / 4 / 1000));
    if (!IsolatedDecode::Run([&](IsolatedDecode::Sender& out) { return SendDecoded(raw, width, height, out); },
                             [&](IsolatedDecode::Receiver& in) { return in.Receive(received); }, limits, received))
        throw GfxError(std::string(name) + ": damaged file or a picture the decoder cannot read");
    Picture picture = PictureFromFourChannels(received.data(), static_cast<std::size_t>(width) * 4, width, height,
                                              ChannelOrder::Rgba, options.limits, name);
    // An ICC profile in the colour box (phones write Display P3 there); an nclx box only
    // names the matrix the decoder has already applied.
    const heif_color_profile_type profileType = heif_image_handle_get_color_profile_type(raw);
    if (profileType == heif_color_profile_type_prof || profileType == heif_color_profile_type_rICC) {
        Bytes profile(heif_image_handle_get_raw_color_profile_size(raw));
        if (!profile.empty() && heif_image_handle_get_raw_color_profile(raw, profile.data()).code == heif_error_Ok)
            ConvertToSrgb(picture, profile);
    }
    std::vector<Picture> result;
    result.push_back(std::move(picture));
    return result;
}

} // namespace ix::gfx::codecs
