#include "gfx/codecs/png/PngWriter.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/png/PngFilter.h"

#include <libdeflate.h>
#include <zlib.h>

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

// Filters the rows in order, remembering the previous row unfiltered.
class RowFilter {
public:
    RowFilter(const Picture& picture, const Layout& layout)
        : picture_(picture), layout_(layout), rows_(2 * layout.rowBytes, 0)
    {
    }

    // Rows [from, to) as their filter type byte followed by the filtered samples.
    void Rows(int from, int to, std::uint8_t* out)
    {
        for (int y = from; y < to; ++y, out += layout_.rowBytes + 1) {
            std::uint8_t* row = rows_.data() + (y & 1) * layout_.rowBytes;
            const std::uint8_t* prior = rows_.data() + ((y + 1) & 1) * layout_.rowBytes;
            RawRow(picture_, y, layout_, row);
            // libpng leaves pictures of fewer than 8 bits unfiltered by default: their bytes
            // hold several pixels, which the predictors do not model.
            const PngFilterType type =
                layout_.depth < 8 ? PngFilterType::None : ChoosePngFilter(row, prior, layout_.rowBytes, layout_.bpp);
            out[0] = static_cast<std::uint8_t>(type);
            FilterPngRow(type, row, prior, layout_.rowBytes, layout_.bpp, out + 1);
        }
    }

private:
    const Picture& picture_;
    const Layout& layout_;
    std::vector<std::uint8_t> rows_; // two rows: y even and y odd, the other one the prior
};

struct InflateEnd {
    void operator()(z_stream* z) const { inflateEnd(z); }
};

// Appends a raw deflate stream of one piece so that another stream can follow it, as
// zlib's sync flush ends a piece: the final-block flag of its last block is cleared and an
// empty stored block brings the stream to a byte boundary. zlib's inflate walks the
// blocks (stopping at each boundary) to find where the last block starts and how many
// bits of the last byte are padding.
void AppendContinued(std::uint8_t* piece, std::size_t size, Bytes& out)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) throw std::bad_alloc();
    const std::unique_ptr<z_stream, InflateEnd> end(&z);
    std::vector<std::uint8_t> discard(std::size_t{1} << 16);
    z.next_in = piece;
    z.avail_in = static_cast<uInt>(size);
    std::uint64_t lastBlock = 0; // bit position of the last block's header
    std::uint64_t endBit = 0;    // bit position just past the last block
    bool ended = false;
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = discard.data();
        z.avail_out = static_cast<uInt>(discard.size());
        result = inflate(&z, Z_BLOCK);
        // At a block boundary (128) the low bits count the unused bits of the last byte
        // read; 64 says the block just ended was the last one.
        if (result != Z_OK || (z.data_type & 128) == 0) continue;
        const std::uint64_t at = std::uint64_t{z.total_in} * 8 - static_cast<unsigned>(z.data_type & 7);
        if ((z.data_type & 64) == 0) {
            lastBlock = at;
        } else if (!ended) {
            endBit = at;
            ended = true;
        }
    }
    if (result != Z_STREAM_END || z.avail_in != 0 || !ended || endBit > std::uint64_t{size} * 8 ||
        std::uint64_t{size} * 8 - endBit > 7)
        throw GfxError("PNG: the compressor's output does not read back");
    const auto padding = static_cast<unsigned>(std::uint64_t{size} * 8 - endBit);
    piece[lastBlock / 8] &= static_cast<std::uint8_t>(~(1u << (lastBlock % 8)));
    if (padding > 0) piece[size - 1] &= static_cast<std::uint8_t>((1u << (8 - padding)) - 1);
    out.insert(out.end(), piece, piece + size);
    // The empty stored block: its three header bits (not final, stored) in the padding or in
    // a zero byte, then the byte boundary, LEN 0 and NLEN.
    if (padding < 3) out.push_back(0);
    out.insert(out.end(), {0x00, 0x00, 0xFF, 0xFF});
}

// The zlib header: deflate with a 32 KiB window, the level class libdeflate's level has.
std::array<std::uint8_t, 2> ZlibHeader(int level)
{
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned head = 0x7800u | levelClass << 6;
    const unsigned checked = head + (31 - head % 31) % 31;
    return {static_cast<std::uint8_t>(checked >> 8), static_cast<std::uint8_t>(checked & 0xFF)};
}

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

Bytes Write(const Picture& picture, int level, std::size_t stripBytes)
{
    const bool alpha = picture.Format() != PixelFormat::BlackWhite1 && HasTransparency(picture);
    const Layout layout = LayoutOf(picture, alpha);
    const int deflateLevel = std::clamp(level, 0, 9);
    const base::UniqueHandle<libdeflate_compressor, libdeflate_free_compressor> compressor(
        libdeflate_alloc_compressor(deflateLevel));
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

    // One IDAT chunk; its length and checksum are filled in at the end.
    const std::size_t lengthAt = out.size();
    out.insert(out.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    const auto zlibHeader = ZlibHeader(deflateLevel);
    out.insert(out.end(), zlibHeader.begin(), zlibHeader.end());
    // The rows are filtered and compressed a strip at a time, each strip a piece of the one
    // deflate stream: memory stays near a strip and the file, not twice the picture.
    const std::size_t line = layout.rowBytes + 1;
    const int rowsPerStrip =
        static_cast<int>(std::clamp<std::size_t>(stripBytes / line, 1, static_cast<std::size_t>(picture.Height())));
    const std::size_t stripSize = CheckedProduct(line, static_cast<std::uint64_t>(rowsPerStrip), "PNG");
    std::vector<std::uint8_t> strip(stripSize);
    std::vector<std::uint8_t> packed(libdeflate_deflate_compress_bound(compressor.get(), stripSize));
    RowFilter filter(picture, layout);
    std::uint32_t adler = 1;
    for (int y = 0; y < picture.Height(); y += rowsPerStrip) {
        const int to = std::min(picture.Height(), y + rowsPerStrip);
        const std::size_t size = line * static_cast<std::size_t>(to - y);
        filter.Rows(y, to, strip.data());
        adler = libdeflate_adler32(adler, strip.data(), size);
        const std::size_t n =
            libdeflate_deflate_compress(compressor.get(), strip.data(), size, packed.data(), packed.size());
        if (n == 0) throw GfxError("PNG: the compressor failed");
        if (to < picture.Height())
            AppendContinued(packed.data(), n, out);
        else
            out.insert(out.end(), packed.data(), packed.data() + n);
    }
    std::array<std::uint8_t, 4> check{};
    PutU32BE(check.data(), adler);
    out.insert(out.end(), check.begin(), check.end());
    const std::size_t length = out.size() - lengthAt - 8;
    if (length > kMaxChunk) throw GfxError("PNG: the picture does not fit a PNG file");
    PutU32BE(out.data() + lengthAt, static_cast<std::uint32_t>(length));
    std::array<std::uint8_t, 4> crc{};
    PutU32BE(crc.data(), static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + lengthAt + 4, length + 4)));
    out.insert(out.end(), crc.begin(), crc.end());
    Chunk(out, "IEND", ByteView());
    return out;
}

} // namespace

Bytes WritePng(const Picture& picture, int level, std::size_t stripBytes)
{
    if (picture.IsEmpty()) throw GfxError("PNG: empty picture");
    try {
        return Write(picture, level, stripBytes);
    } catch (const std::bad_alloc&) {
        throw GfxError("PNG: out of memory");
    }
}

} // namespace ix::gfx::codecs
