#include "gfx/codecs/png/PngWriter.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/png/PngFilter.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace ix::gfx::codecs {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's length field is limited to 2^31 - 1.
constexpr std::size_t kMaxChunk = 0x7FFFFFFF;

enum ColourType : std::uint8_t { kGrey = 0, kRgb = 2, kRgba = 6 };

struct Layout {
    ColourType colour;
    int depth;
    int bpp; // whole bytes of one pixel, 1 below 8 bits
    std::size_t rowBytes;
};

Layout LayoutOf(const Picture& picture, bool alpha)
{
    const auto width = static_cast<std::size_t>(picture.Width());
    if (picture.Format() == PixelFormat::BlackWhite1) return {kGrey, 1, 1, (width + 7) / 8};
    return alpha ? Layout{kRgba, 8, 4, width * 4} : Layout{kRgb, 8, 3, width * 3};
}

// Row y of the picture in PNG's sample order (RGB, RGBA, or the bits as they are).
void RawRow(const Picture& picture, int y, const Layout& layout, std::uint8_t* out)
{
    if (layout.colour == kGrey) {
        std::memcpy(out, picture.Row(y), layout.rowBytes);
        return;
    }
    const Bgr* src = picture.BgrRow(y);
    const int width = picture.Width();
    if (layout.colour == kRgb) {
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = src[x].r;
            out[1] = src[x].g;
            out[2] = src[x].b;
        }
        return;
    }
    const std::uint8_t* a = picture.AlphaRow(y);
    for (int x = 0; x < width; ++x, out += 4) {
        out[0] = src[x].r;
        out[1] = src[x].g;
        out[2] = src[x].b;
        out[3] = a[x];
    }
}

// Every row as its filter type byte followed by the filtered samples.
std::vector<std::uint8_t> FilteredRows(const Picture& picture, const Layout& layout)
{
    const std::size_t line = layout.rowBytes + 1;
    std::vector<std::uint8_t> filtered(CheckedProduct(line, static_cast<std::uint64_t>(picture.Height()), "PNG"));
    std::vector<std::uint8_t> rows(2 * layout.rowBytes, 0);
    std::uint8_t* prior = rows.data();
    std::uint8_t* row = rows.data() + layout.rowBytes;
    for (int y = 0; y < picture.Height(); ++y) {
        RawRow(picture, y, layout, row);
        // libpng leaves pictures of fewer than 8 bits unfiltered by default: their bytes
        // hold several pixels, which the predictors do not model.
        const PngFilterType type =
            layout.depth < 8 ? PngFilterType::None : ChoosePngFilter(row, prior, layout.rowBytes, layout.bpp);
        std::uint8_t* out = filtered.data() + static_cast<std::size_t>(y) * line;
        out[0] = static_cast<std::uint8_t>(type);
        FilterPngRow(type, row, prior, layout.rowBytes, layout.bpp, out + 1);
        std::swap(prior, row);
    }
    return filtered;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void Chunk(Bytes& out, const char (&type)[5], ByteView data)
{
    ByteWriter w(out);
    w.U32BE(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    w.Text(type);
    w.Append(data);
    w.U32BE(static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + start, out.size() - start)));
}

void PutU32BE(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::uint32_t PixelsPerMetre(int dpi) { return static_cast<std::uint32_t>(std::lround(std::max(dpi, 1) / 0.0254)); }

Bytes Write(const Picture& picture, int level)
{
    const bool alpha = picture.Format() != PixelFormat::BlackWhite1 && HasTransparency(picture);
    const Layout layout = LayoutOf(picture, alpha);
    std::vector<std::uint8_t> filtered = FilteredRows(picture, layout);

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(std::clamp(level, 0, 9)));
    if (!compressor) throw GfxError("PNG: out of memory");

    Bytes out(kSignature.begin(), kSignature.end());
    std::array<std::uint8_t, 13> header{};
    PutU32BE(header.data(), static_cast<std::uint32_t>(picture.Width()));
    PutU32BE(header.data() + 4, static_cast<std::uint32_t>(picture.Height()));
    header[8] = static_cast<std::uint8_t>(layout.depth);
    header[9] = layout.colour; // compression, filter method and interlace stay 0
    Chunk(out, "IHDR", ByteView(header.data(), header.size()));
    std::array<std::uint8_t, 9> physical{};
    PutU32BE(physical.data(), PixelsPerMetre(picture.DpiX()));
    PutU32BE(physical.data() + 4, PixelsPerMetre(picture.DpiY()));
    physical[8] = 1; // the unit is the metre
    Chunk(out, "pHYs", ByteView(physical.data(), physical.size()));

    // The compressed stream goes straight into the IDAT chunk; its length is filled in after.
    const std::size_t lengthAt = out.size();
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered.size());
    out.resize(lengthAt + 8 + bound + 4 + 12);
    std::memcpy(out.data() + lengthAt + 4, "IDAT", 4);
    const std::size_t packed =
        libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), out.data() + lengthAt + 8, bound);
    if (packed == 0 || packed > kMaxChunk) throw GfxError("PNG: the picture does not fit a PNG file");
    filtered = {};
    PutU32BE(out.data() + lengthAt, static_cast<std::uint32_t>(packed));
    PutU32BE(out.data() + lengthAt + 8 + packed,
             static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + lengthAt + 4, packed + 4)));
    out.resize(lengthAt + 8 + packed + 4);
    Chunk(out, "IEND", ByteView());
    out.shrink_to_fit();
    return out;
}

} // namespace

Bytes WritePng(const Picture& picture, int level)
{
    if (picture.IsEmpty()) throw GfxError("PNG: empty picture");
    try {
        return Write(picture, level);
    } catch (const std::bad_alloc&) {
        throw GfxError("PNG: out of memory");
    }
}

} // namespace ix::gfx::codecs
