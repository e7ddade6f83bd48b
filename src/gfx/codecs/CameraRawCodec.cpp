/*
 * Recognises camera raw files, either by a fixed signature or by looking at the first TIFF
 * directory, and decodes them through LibRaw into a Bgr24 picture. Matches checks the signatures
 * first and then falls back to IsRawTiff, which uses TiffHeader to look up a few tags without
 * throwing on short input. Decode sets up a LibRaw handle and opens the buffer. It checks the
 * header sizes against the limits before unpacking, then processes the image and copies the 8-bit
 * colour or grey output row by row. Both LibRaw handles are held by UniqueHandle, so they are
 * released on every exit, including the GfxError thrown by Fail.
 */
#include "gfx/codecs/CameraRawCodec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/DecodeSupport.h"

#include <libraw.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "Camera raw";

bool StartsWith(ByteView data, std::size_t at, std::string_view text)
{
    // The size check comes before memcmp, so a short input simply fails the match instead of being
    // read past its end.
    return data.size() >= at + text.size() && std::memcmp(data.data() + at, text.data(), text.size()) == 0;
}

// The first directory of a TIFF file, read only as far as Matches needs.
class TiffHeader {
public:
    explicit TiffHeader(ByteView data) : data_(data)
    {
        if (StartsWith(data, 0, "II*\0"))
            little_ = true;
        else if (!StartsWith(data, 0, "MM\0*"))
            return;
        ifd_ = U32(4);
        // A directory offset of 0 means there is no directory; the offset must also leave room for
        // the two-byte entry count.
        valid_ = ifd_ != 0 && ifd_ + 2 <= data.size();
    }

    bool Valid() const { return valid_; }

    // The entry of `tag` in the first directory: its type, count and value field offset.
    bool Find(std::uint16_t tag, std::uint16_t& type, std::uint32_t& count, std::size_t& field) const
    {
        // Each entry is 12 bytes after the two-byte count: tag, type, count and a four-byte value
        // field. The search stops quietly at the first entry that runs past the data.
        const std::size_t entries = U16(ifd_);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = ifd_ + 2 + 12 * i;
            if (at + 12 > data_.size()) return false;
            if (U16(at) == tag) {
                type = U16(at + 2);
                count = U32(at + 4);
                field = at + 8;
                return true;
            }
        }
        return false;
    }

    std::uint32_t Number(std::uint16_t tag) const
    {
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::size_t field = 0;
        // Returns 0 when the tag is absent or holds more than one value; type 3 is read as 16
        // bits, any other type as 32.
        if (!Find(tag, type, count, field) || count != 1) return 0;
        return type == 3 ? U16(field) : U32(field);
    }

    std::string Text(std::uint16_t tag) const
    {
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::size_t field = 0;
        if (!Find(tag, type, count, field) || type != 2) return {};
        // Type 2 is text. Up to four bytes sit in the value field itself, and longer text lies at
        // the offset stored there.
        const std::size_t at = count <= 4 ? field : U32(field);
        if (at >= data_.size()) return {};
        // The length is clamped to the end of the data, and strnlen stops at the first NUL, so the
        // terminator is dropped.
        const std::size_t n = std::min<std::size_t>(count, data_.size() - at);
        return std::string(reinterpret_cast<const char*>(data_.data() + at),
                           strnlen(reinterpret_cast<const char*>(data_.data() + at), n));
    }

private:
    std::uint16_t U16(std::size_t at) const
    {
        // Reads out of range give 0 rather than throwing, so a damaged directory only makes the
        // match fail.
        if (at + 2 > data_.size()) return 0;
        return little_ ? static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8)
                       : static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    std::uint32_t U32(std::size_t at) const
    {
        if (at + 4 > data_.size()) return 0;
        const std::uint32_t a = U16(at), b = U16(at + 2);
        // The 32-bit value is built from two 16-bit halves taken in the file's byte order.
        return little_ ? a | b << 16 : a << 16 | b;
    }

    ByteView data_;
    bool little_ = false;
    bool valid_ = false;
    std::size_t ifd_ = 0;
};

constexpr std::uint16_t kNewSubfileType = 254, kMake = 271, kDngVersion = 50706;

// Makers whose raw files are TIFF files with a thumbnail as the first directory.
constexpr std::array<std::string_view, 9> kRawMakers{"NIKON",         "Canon", "SONY",   "PENTAX",   "Kodak",
                                                     "EASTMAN KODAK", "Leaf",  "Mamiya", "Phase One"};

bool IsRawTiff(ByteView data)
{
    const TiffHeader tiff(data);
    if (!tiff.Valid()) return false;
    if (StartsWith(data, 8, "CR")) return true; // Canon CR2
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::size_t field = 0;
    if (tiff.Find(kDngVersion, type, count, field)) return true;
    // Needs a NewSubfileType of exactly 1 on the first directory. The maker test is a prefix
    // match, so "NIKON CORPORATION" matches "NIKON".
    if (tiff.Number(kNewSubfileType) != 1) return false;
    const std::string make = tiff.Text(kMake);
    return std::any_of(kRawMakers.begin(), kRawMakers.end(),
                       [&](std::string_view maker) { return make.rfind(maker, 0) == 0; });
}

// Turns a LibRaw error code into a GfxError carrying LibRaw's message.
[[noreturn]] void Fail(int code) { throw GfxError(std::string(kName) + ": " + libraw_strerror(code)); }

} // namespace

std::span<const std::string_view> CameraRawCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 14> kExtensions{
        ".crw", ".cr2", ".nef", ".dng", ".raf", ".orf", ".rw2", ".arw", ".pef", ".srf", ".sr2", ".mrw", ".x3f", ".kdc"};
    return kExtensions;
}

bool CameraRawCodec::Matches(ByteView data) const
{
    return StartsWith(data, 6, "HEAPCCDR") || StartsWith(data, 0, "FUJIFILMCCD-RAW") || StartsWith(data, 0, "IIRO") ||
           StartsWith(data, 0, "IIRS") || StartsWith(data, 0, "MMOR") || StartsWith(data, 0, "IIU\0") ||
           StartsWith(data, 0, std::string_view("\0MRM", 4)) || StartsWith(data, 0, "FOVb") || IsRawTiff(data);
}

std::vector<Picture> CameraRawCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    const base::UniqueHandle<libraw_data_t, libraw_close> raw(
        libraw_init(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK));
    if (!raw) throw GfxError("Camera raw: out of memory");
    // LibRaw's ceiling for one allocation: 16-bit samples of four colours at our limit.
    raw->params.max_raw_memory_mb =
        static_cast<unsigned>(std::min<std::uint64_t>(2048, options.limits.maxPixels * 8 / (1 << 20) + 1));
    raw->params.use_camera_wb = 1;
    raw->params.output_color = 1; // sRGB
    raw->params.output_bps = 8;
    // LibRaw only reads the buffer.
    int code = libraw_open_buffer(raw.get(), const_cast<std::uint8_t*>(data.data()), data.size());
    if (code != LIBRAW_SUCCESS) Fail(code);
    // Both the raw size and the output size are checked here, before libraw_unpack allocates
    // anything for the sample data.
    CheckDimensions(raw->sizes.raw_width, raw->sizes.raw_height, options.limits, kName);
    CheckDimensions(raw->sizes.width, raw->sizes.height, options.limits, kName);
    if ((code = libraw_unpack(raw.get())) != LIBRAW_SUCCESS) Fail(code);
    if ((code = libraw_dcraw_process(raw.get())) != LIBRAW_SUCCESS) Fail(code);
    const base::UniqueHandle<libraw_processed_image_t, libraw_dcraw_clear_mem> image(
        libraw_dcraw_make_mem_image(raw.get(), &code));
    if (!image) Fail(code);
    // Only an 8-bit bitmap with three colours or one grey channel can be copied by the loop below.
    if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 || (image->colors != 3 && image->colors != 1))
        throw GfxError("Camera raw: unexpected output");
    const std::size_t colors = image->colors;
    // The product is formed in size_t, so a large width and height cannot overflow int before the
    // buffer check; the check keeps the row reads inside data_size.
    if (std::size_t{image->width} * image->height * colors > image->data_size)
        throw GfxError("Camera raw: short output");
    Picture picture = NewPicture(image->width, image->height, PixelFormat::Bgr24, options.limits, kName);
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        // Output rows are tightly packed: width times colours bytes, with no padding.
        const std::uint8_t* from = image->data + static_cast<std::size_t>(y) * image->width * colors;
        for (int x = 0; x < picture.Width(); ++x, from += colors)
            row[x] = colors == 3 ? Bgr{from[2], from[1], from[0]} : Bgr{from[0], from[0], from[0]};
    }
    std::vector<Picture> result;
    result.push_back(std::move(picture));
    return result;
}

} // namespace ix::gfx::codecs
