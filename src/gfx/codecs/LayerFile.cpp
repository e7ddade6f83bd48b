/*
 * Reads and writes a layered document. It holds an 8-byte signature, a version, an ignored 16-bit
 * word, the layer count and the current layer, then for each layer a fixed header followed by its
 * pixel rows and optional alpha rows. ReadRows and PackRows take a callback that returns a row's
 * start, so one routine serves both pixel rows and alpha rows. The reader accepts raw or PackBits
 * rows and fails through ByteReader on a field out of range. The writer always packs, and its
 * field order must match the reader's, read for read.
 */
#include "gfx/codecs/LayerFile.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/PackBits.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "layer file";
constexpr std::size_t kSignatureSize = 8;
enum : std::uint8_t { kRaw = 0, kPacked = 1 };

// Rows of `rowBytes` bytes, raw or PackBits, filling `rows` rows through `rowAt`.
template <typename RowAt>
void ReadRows(ByteView data, std::uint8_t compression, std::size_t rowBytes, int rows, RowAt rowAt)
{
    ByteReader in(data, kName);
    if (compression == kRaw) {
        // Raw data must hold exactly rows times rowBytes bytes, with the product checked for
        // overflow. rowAt must give at least rowBytes writable bytes for each row.
        if (data.size() != CheckedProduct(rowBytes, static_cast<std::uint64_t>(rows), kName))
            in.Fail("bad data length");
        for (int y = 0; y < rows; ++y) std::memcpy(rowAt(y), in.Bytes(rowBytes).data(), rowBytes);
        return;
    }
    // Each packed row starts with its 32-bit length.
    for (int y = 0; y < rows; ++y) {
        // Each packed row's input is taken through in.Bytes, so a length that runs past the data
        // fails there.
        const std::uint32_t length = in.U32LE();
        UnpackBits(in.Bytes(length), std::span<std::uint8_t>(rowAt(y), rowBytes), kName);
    }
    // Bytes left after the last row are refused for packed data, as the length test refuses them
    // for raw data.
    if (!in.AtEnd()) in.Fail("bad data length");
}

template <typename RowAt>
Bytes PackRows(std::size_t rowBytes, int rows, RowAt rowAt)
{
    Bytes out;
    Bytes packed;
    for (int y = 0; y < rows; ++y) {
        // One scratch buffer is reused across rows. Each row is written as its 32-bit packed
        // length followed by its packed bytes.
        packed.clear();
        PackBits(ByteView(rowAt(y), rowBytes), packed);
        ByteWriter(out).U32LE(static_cast<std::uint32_t>(packed.size()));
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

} // namespace

bool HasLayerFileSignature(ByteView data)
{
    return data.size() >= kSignatureSize && std::memcmp(data.data(), kLayerFileSignature, kSignatureSize) == 0;
}

LayerDocument ReadLayerFile(ByteView data, const DecodeLimits& limits)
{
    ByteReader in(data, kName);
    if (!HasLayerFileSignature(data)) in.Fail("no signature");
    in.Skip(kSignatureSize);
    const int version = in.U16LE();
    // Versions from 1 up to the one this code writes are accepted; the word after the version is
    // read and ignored.
    if (version < 1 || version > kLayerFileVersion) in.Fail("unsupported version");
    in.U16LE();
    const std::uint32_t count = in.U32LE();
    if (count == 0 || count > kLayerFileMaxLayers) in.Fail("bad layer count");
    const std::uint32_t current = in.U32LE();
    // The count is bounded before any layer is read, and the current index must name one of the
    // layers.
    if (current >= count) in.Fail("bad current layer");

    LayerDocument doc;
    doc.currentIndex = static_cast<int>(current);
    for (std::uint32_t i = 0; i < count; ++i) {
        Layer layer;
        layer.posX = in.I32LE();
        layer.posY = in.I32LE();
        layer.displayWidth = in.I32LE();
        layer.displayHeight = in.I32LE();
        if (layer.displayWidth < 0 || layer.displayHeight < 0 || layer.displayWidth > Picture::kMaxSide ||
            layer.displayHeight > Picture::kMaxSide)
            in.Fail("bad display size");
        const std::uint8_t visible = in.U8();
        const std::uint8_t isMask = in.U8();
        const std::uint8_t blend = in.U8();
        const std::uint8_t format = in.U8();
        // Each flag byte must be exactly 0 or 1, and the blend byte a valid BlendOp. Format 0
        // means 24-bit BGR and format 1 means 1-bit black and white.
        if (visible > 1 || isMask > 1 || blend >= kBlendOpCount || format > 1) in.Fail("bad layer flags");
        layer.visible = visible == 1;
        layer.isMask = isMask == 1;
        layer.blend = static_cast<BlendOp>(blend);
        layer.transparency = in.I32LE();
        const double rotation = std::bit_cast<double>(static_cast<std::uint64_t>(in.U32LE()) |
                                                      static_cast<std::uint64_t>(in.U32LE()) << 32);
        // A NaN or infinite rotation read from the file becomes 0.
        layer.rotation = std::isfinite(rotation) ? rotation : 0.0;
        const std::int32_t width = in.I32LE();
        const std::int32_t height = in.I32LE();
        const std::int32_t dpiX = in.I32LE();
        const std::int32_t dpiY = in.I32LE();
        const std::uint8_t hasAlpha = in.U8();
        const std::uint8_t compression = in.U8();
        in.U16LE();
        // A 1-bit layer cannot carry alpha, and the writer never sets both.
        if (hasAlpha > 1 || compression > kPacked || (hasAlpha && format == 1)) in.Fail("bad picture flags");
        const std::uint32_t pixelLength = in.U32LE();
        const std::uint32_t alphaLength = in.U32LE();
        // Both blocks are taken before the size checks, so lengths that run past the file fail
        // here, whatever the picture size.
        ByteView pixels = in.Bytes(pixelLength);
        ByteView alpha = in.Bytes(alphaLength);
        // An empty picture must be empty in both sides and carry no data.
        if (width == 0 || height == 0) {
            if (width != 0 || height != 0 || pixelLength != 0 || alphaLength != 0) in.Fail("bad picture size");
        } else {
            CheckDimensions(width, height, limits, kName);
            // Raw rows must be present in full; packed rows expand at most 64-fold (two
            // bytes give 128), plus the 4-byte length of each row.
            const auto pixelFormat = format == 1 ? PixelFormat::BlackWhite1 : PixelFormat::Bgr24;
            const std::size_t rowBytes =
                format == 1 ? (static_cast<std::size_t>(width) + 7) / 8 : static_cast<std::size_t>(width) * 3;
            const std::size_t needed = CheckedProduct(rowBytes, static_cast<std::uint64_t>(height), kName);
            // A BGR layer 10 pixels wide and 4 rows high needs 30 × 4 = 120 bytes; a 1-bit layer
            // of that width needs 2 bytes a row. Packed data of 2 bytes passes this bound (2 × 64
            // = 128) and is judged by ReadRows. Checking the bound before NewPicture keeps a tiny
            // file from forcing a large allocation.
            if (compression == kRaw ? pixelLength != needed : static_cast<std::uint64_t>(pixelLength) * 64 < needed)
                in.Fail("pixel data too short");
            layer.picture = NewPicture(width, height, pixelFormat, limits, kName);
            ReadRows(pixels, compression, rowBytes, height, [&](int y) { return layer.picture.Row(y); });
            if (hasAlpha) {
                // The alpha plane must exist before its rows are filled; alpha rows take one byte
                // per pixel, width bytes each.
                layer.picture.EnsureAlpha(255);
                ReadRows(alpha, compression, static_cast<std::size_t>(width), height,
                         [&](int y) { return layer.picture.AlphaRow(y); });
            } else if (alphaLength != 0) {
                in.Fail("unexpected alpha data");
            }
            // A DPI outside 1 to 99999 falls back to 96.
            layer.picture.SetDpi(dpiX > 0 && dpiX < 100000 ? dpiX : 96, dpiY > 0 && dpiY < 100000 ? dpiY : 96);
        }
        doc.layers.push_back(std::move(layer));
    }
    return doc;
}

Bytes WriteLayerFile(std::span<const Layer> layers, int currentIndex)
{
    if (layers.empty()) throw GfxError("layer file: no layers");
    if (layers.size() > kLayerFileMaxLayers) throw GfxError("layer file: too many layers");
    Bytes bytes;
    ByteWriter out(bytes);
    out.Text(kLayerFileSignature); // the 8 letters, without the terminator
    out.U16LE(kLayerFileVersion);
    out.U16LE(0);
    out.U32LE(static_cast<std::uint32_t>(layers.size()));
    // An index that names no layer is stored as 0, so the reader's current-layer check passes.
    const int current = currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < layers.size() ? currentIndex : 0;
    out.U32LE(static_cast<std::uint32_t>(current));
    for (const Layer& layer : layers) {
        const Picture& p = layer.picture;
        const bool blackWhite = p.Format() == PixelFormat::BlackWhite1;
        out.I32LE(layer.posX);
        out.I32LE(layer.posY);
        // Negative display sizes are stored as 0, which the reader accepts.
        out.I32LE(std::max(layer.displayWidth, 0));
        out.I32LE(std::max(layer.displayHeight, 0));
        out.U8(layer.visible ? 1 : 0);
        out.U8(layer.isMask ? 1 : 0);
        out.U8(static_cast<unsigned>(layer.blend));
        out.U8(blackWhite ? 1 : 0);
        out.I32LE(layer.transparency);
        const auto rotation = std::bit_cast<std::uint64_t>(layer.rotation);
        out.U32LE(static_cast<std::uint32_t>(rotation));
        out.U32LE(static_cast<std::uint32_t>(rotation >> 32));
        // An empty picture is written as 0 by 0 with no data, the only empty form the reader
        // accepts.
        out.I32LE(p.IsEmpty() ? 0 : p.Width());
        out.I32LE(p.IsEmpty() ? 0 : p.Height());
        out.I32LE(p.DpiX());
        out.I32LE(p.DpiY());
        // Alpha is written only for non-empty pictures that are not 1-bit, since the reader
        // refuses alpha on a 1-bit layer.
        const bool alpha = p.HasAlpha() && !blackWhite && !p.IsEmpty();
        out.U8(alpha ? 1 : 0);
        out.U8(kPacked);
        out.U16LE(0);
        // Pixel rows are packed Stride() bytes at a time, and alpha rows Width() bytes at a time.
        const Bytes pixels = p.IsEmpty() ? Bytes{} : PackRows(p.Stride(), p.Height(), [&](int y) { return p.Row(y); });
        const Bytes alphaRows =
            alpha ? PackRows(static_cast<std::size_t>(p.Width()), p.Height(), [&](int y) { return p.AlphaRow(y); })
                  : Bytes{};
        out.U32LE(static_cast<std::uint32_t>(pixels.size()));
        out.U32LE(static_cast<std::uint32_t>(alphaRows.size()));
        out.Append(pixels);
        out.Append(alphaRows);
    }
    return bytes;
}

} // namespace ix::gfx::codecs
