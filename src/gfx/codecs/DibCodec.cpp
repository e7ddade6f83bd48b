/*
 * Recognises bitmap-header-only files by their size alone and hands accepted data to DecodeDib.
 * ExpectedSize parses the header fields, returns 0 for unsound combinations, and otherwise adds up
 * the header, optional bitfield masks, palette and pixel bytes. Matches accepts a file whose
 * length is that total or up to kSlack bytes more. Decode always yields exactly one picture, even
 * when every frame is asked for.
 */
#include "gfx/codecs/DibCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/ByteReader.h"

#include <array>
#include <cstdlib>

namespace ix::gfx::codecs {

namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
// Trailing bytes some writers add after the pixels (row or file padding).
constexpr std::uint64_t kSlack = 4;

bool IsWindowsHeaderSize(std::uint32_t size)
{
    // These are the sizes of the Windows info header and its later extensions; the 12-byte core
    // header is not accepted.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The file size the header asks for, or 0 when a field is not sound.
std::uint64_t ExpectedSize(ByteView data)
{
    ByteReader in(data, "DIB");
    const std::uint32_t headerSize = in.U32LE();
    if (!IsWindowsHeaderSize(headerSize)) return 0;
    const std::int64_t width = in.I32LE();
    const std::int64_t height = in.I32LE();
    const int planes = in.U16LE();
    const int bpp = in.U16LE();
    const std::uint32_t compression = in.U32LE();
    const std::uint32_t imageSize = in.U32LE();
    in.Skip(8); // resolution
    const std::uint32_t colorsUsed = in.U32LE();
    // A negative height (top-down rows) is allowed here, but run-length data needs a positive one
    // below.
    if (width <= 0 || width > Picture::kMaxSide || height == 0 || std::llabs(height) > Picture::kMaxSide || planes != 1)
        return 0;
    const bool depthKnown = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    const bool compressionFits = compression == kRgb || (compression == kRle8 && bpp == 8 && height > 0) ||
                                 (compression == kRle4 && bpp == 4 && height > 0) ||
                                 (compression == kBitfields && (bpp == 16 || bpp == 32));
    if (!depthKnown || !compressionFits) return 0;
    // Deeper pictures may carry a table of colours for display; we take none of those.
    if (bpp <= 8 ? colorsUsed > (1u << bpp) : colorsUsed != 0) return 0;
    // colorsUsed 0 means a full table: an 8-bit picture with 0 expects 256 × 4 = 1024 palette
    // bytes.
    const std::uint64_t palette = bpp <= 8 ? (colorsUsed ? colorsUsed : 1u << bpp) * 4ull : 0;
    // Only the 40-byte header stores the three 32-bit masks after it; the larger headers hold them
    // inside.
    const std::uint64_t masks = compression == kBitfields && headerSize == 40 ? 12 : 0;
    const std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(height));
    // Rows are padded to 4 bytes. Width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes per row,
    // so two rows and a 40-byte header expect 64 bytes, and files of 64 to 68 bytes match.
    const std::uint64_t pixels =
        compression == kRle8 || compression == kRle4
            ? imageSize
            : (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bpp) + 31) / 32 * 4 * rows;
    // A run-length header whose image size is 0 gives no size to compare, so it is refused.
    if (pixels == 0) return 0;
    return headerSize + masks + palette + pixels;
}

} // namespace

std::span<const std::string_view> DibCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".dib"};
    return kExt;
}

bool DibCodec::Matches(ByteView data) const
{
    // A GfxError while reading the header, as from too few bytes, counts as no match.
    try {
        const std::uint64_t expected = ExpectedSize(data);
        return expected != 0 && data.size() >= expected && data.size() <= expected + kSlack;
    } catch (const GfxError&) {
        return false;
    }
}

std::vector<Picture> DibCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    std::vector<Picture> result;
    result.push_back(DecodeDib(data, options.limits, false));
    return result;
}

} // namespace ix::gfx::codecs
