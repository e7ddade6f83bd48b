#include "gfx/codecs/jpeg2000/Jpeg2000Header.h"

#include "gfx/GfxError.h"
#include "gfx/WorkingMemory.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/DecodeSupport.h"

#include <algorithm>
#include <string>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "JPEG 2000";
constexpr std::uint16_t kStartOfCodeStream = 0xFF4F;
constexpr std::uint16_t kImageAndTileSize = 0xFF51;
constexpr std::uint32_t kCodeStreamBox = 0x6A703263; // 'jp2c'
// Records OpenJPEG keeps for every tile and component, about a kilobyte each.
constexpr std::uint64_t kMaxTileComponents = 32768;
constexpr std::uint64_t kMaxComponents = 16;

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Where the code stream of a JP2 file starts: the contents of its first 'jp2c' box.
std::optional<std::size_t> CodeStreamOffset(ByteView data)
{
    ByteReader r(data, kName);
    while (r.Remaining() >= 8) {
        const std::size_t start = r.Position();
        std::uint64_t length = r.U32BE();
        const std::uint32_t type = r.U32BE();
        std::size_t header = 8;
        if (length == 1) {
            if (r.Remaining() < 8) return std::nullopt;
            length = (std::uint64_t{r.U32BE()} << 32) | r.U32BE();
            header = 16;
        }
        if (type == kCodeStreamBox) return start + header;
        if (length == 0 || length < header || length > r.Size() - start) return std::nullopt;
        r.Seek(start + static_cast<std::size_t>(length));
    }
    return std::nullopt;
}

} // namespace

std::optional<Jpeg2000Size> ReadJpeg2000Size(ByteView data, bool container)
{
    try {
        std::size_t offset = 0;
        if (container) {
            const auto at = CodeStreamOffset(data);
            if (!at) return std::nullopt;
            offset = *at;
        }
        ByteReader r(data, kName);
        r.Seek(offset);
        if (r.U16BE() != kStartOfCodeStream || r.U16BE() != kImageAndTileSize) return std::nullopt;
        r.Skip(4); // Lsiz, Rsiz
        const std::uint64_t x = r.U32BE(), y = r.U32BE(), x0 = r.U32BE(), y0 = r.U32BE();
        const std::uint64_t tileW = r.U32BE(), tileH = r.U32BE(), tileX0 = r.U32BE(), tileY0 = r.U32BE();
        const std::uint16_t components = r.U16BE();
        if (x <= x0 || y <= y0 || tileW == 0 || tileH == 0 || tileX0 > x0 || tileY0 > y0) return std::nullopt;
        Jpeg2000Size size;
        size.width = x - x0;
        size.height = y - y0;
        size.tileWidth = tileW;
        size.tileHeight = tileH;
        size.tiles = CeilDiv(x - tileX0, tileW) * CeilDiv(y - tileY0, tileH);
        size.components = components;
        for (std::uint16_t c = 0; c < components && c < kMaxComponents; ++c) {
            r.Skip(1); // precision and sign
            const std::uint64_t dx = r.U8(), dy = r.U8();
            if (dx == 0 || dy == 0) return std::nullopt;
            size.componentSamples.push_back((CeilDiv(x, dx) - CeilDiv(x0, dx)) * (CeilDiv(y, dy) - CeilDiv(y0, dy)));
        }
        return size;
    } catch (const GfxError&) {
        return std::nullopt;
    }
}

void CheckJpeg2000Work(const Jpeg2000Size& size, const DecodeLimits& limits)
{
    // Both sides are below 2^32, so they fit the signed check.
    CheckDimensions(static_cast<std::int64_t>(size.width), static_cast<std::int64_t>(size.height), limits, kName);
    if (size.components == 0) throw GfxError("JPEG 2000: no components");
    // The format allows 16384; pictures use a few, and each costs its planes.
    if (size.components > kMaxComponents)
        throw GfxError("JPEG 2000: " + std::to_string(size.components) + " components, more than the " +
                       std::to_string(kMaxComponents) + " supported");
    if (size.tiles > kMaxTileComponents / size.components) throw GfxError("JPEG 2000: too many tiles");
    // 32-bit samples for the whole image (each plane at most its size, which the check
    // above bounded) and, with several tiles, for the tile being decoded; a single tile is
    // decoded straight into the image.
    std::uint64_t planes = 0;
    for (const std::uint64_t samples : size.componentSamples) planes += samples;
    const std::uint64_t tileSamples = size.tiles == 1 ? 0
                                                      : std::min(size.tileWidth, size.width) *
                                                            std::min(size.tileHeight, size.height) * size.components;
    const auto Wide = [](std::uint64_t v) { return static_cast<std::int64_t>(v); };
    CheckWorkingMemory({BufferBytes(Wide(size.width), Wide(size.height), 4), BufferBytes(Wide(planes), 1, 4),
                        BufferBytes(Wide(tileSamples), 1, 4)},
                       "JPEG 2000");
}

} // namespace ix::gfx::codecs
