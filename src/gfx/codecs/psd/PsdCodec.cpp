#include "gfx/codecs/psd/PsdCodec.h"

#include "gfx/ClampByte.h"
#include "gfx/Compose.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/psd/PsdChannelData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "PSD";
constexpr int kMaxChannels = 56;
constexpr int kMaxLayers = 4096;

enum Mode { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4 };

struct Header {
    // A large document (PSB, version 2): the section, layer info and layer channel
    // lengths take eight bytes, some additional layer information blocks' too, and the
    // PackBits row counts four.
    bool large = false;
    int channels = 0;
    std::int64_t width = 0, height = 0;
    int depth = 0;
    int mode = 0;
    Palette palette;
};

Header ReadHeader(ByteReader& in, const DecodeLimits& limits)
{
    if (in.U32BE() != 0x38425053) in.Fail("no signature");
    const std::uint16_t version = in.U16BE();
    if (version != 1 && version != 2) in.Fail("unsupported version");
    in.Skip(6);
    Header h;
    h.large = version == 2;
    h.channels = in.U16BE();
    h.height = in.U32BE();
    h.width = in.U32BE();
    h.depth = in.U16BE();
    h.mode = in.U16BE();
    if (h.channels < 1 || h.channels > kMaxChannels) in.Fail("bad channel count");
    if (h.depth != 1 && h.depth != 8 && h.depth != 16 && h.depth != 32) in.Fail("unsupported depth");
    // Photoshop keeps 32-bit (floating-point) documents in grey or RGB only.
    if (h.depth == 32 && h.mode != kGrey && h.mode != kRgb) in.Fail("32 bits in a colour mode without them");
    if (h.mode != kBitmap && h.mode != kGrey && h.mode != kIndexed && h.mode != kRgb && h.mode != kCmyk)
        in.Fail("unsupported colour mode");
    if ((h.mode == kBitmap) != (h.depth == 1)) in.Fail("bad depth for the colour mode");
    CheckDimensions(h.width, h.height, limits, kName);
    const std::uint32_t modeData = in.U32BE();
    ByteView colours = in.Bytes(modeData);
    if (h.mode == kIndexed) {
        if (modeData < 768) in.Fail("missing palette");
        for (std::size_t i = 0; i < 256; ++i) h.palette.push_back(Bgr{colours[512 + i], colours[256 + i], colours[i]});
    }
    return h;
}

std::size_t RowBytes(std::int64_t width, int depth)
{
    return depth == 1 ? static_cast<std::size_t>((width + 7) / 8)
                      : CheckedProduct(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(depth / 8), kName);
}

// A channel's plane as 8-bit samples (bits for bitmap documents). `in` is at the data
// after the compression field; `counts` holds the PackBits row table.
std::vector<std::uint8_t> ReadPlane(ByteReader& in, int compression, const Header& h, std::int64_t width, int rows,
                                    bool alpha, const std::uint32_t* counts)
{
    return PsdPlaneToEightBits(ReadPsdPlane(in, compression, RowBytes(width, h.depth), rows, h.depth, counts), h.depth,
                               alpha);
}

// Builds a picture from planes of 8-bit samples (bits for bitmap documents): `colour`
// holds the mode's channels, `alpha` may be null.
Picture Assemble(const Header& h, std::int64_t width, std::int64_t height,
                 const std::vector<const std::vector<std::uint8_t>*>& colour, const std::vector<std::uint8_t>* alpha,
                 const DecodeLimits& limits)
{
    const std::size_t rowBytes = RowBytes(width, h.depth == 1 ? 1 : 8);
    if (h.mode == kBitmap) {
        Picture picture = NewPicture(width, height, PixelFormat::BlackWhite1, limits, kName);
        for (int y = 0; y < picture.Height(); ++y)
            for (std::size_t i = 0; i < picture.Stride(); ++i)
                picture.Row(y)[i] =
                    static_cast<std::uint8_t>(~(*colour[0])[static_cast<std::size_t>(y) * rowBytes + i]); // 1 is black
        return picture;
    }
    Picture picture = NewPicture(width, height, PixelFormat::Bgr24, limits, kName);
    if (alpha) picture.EnsureAlpha(255);
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x);
            const auto s = [&](int c) { return (*colour[static_cast<std::size_t>(c)])[at]; };
            switch (h.mode) {
            case kGrey: row[x] = Bgr{s(0), s(0), s(0)}; break;
            case kIndexed: row[x] = h.palette[s(0)]; break;
            case kRgb: row[x] = Bgr{s(2), s(1), s(0)}; break;
            default: { // CMYK, stored inverted: 255 is no ink
                const int k = s(3);
                row[x] = Bgr{static_cast<std::uint8_t>(s(2) * k / 255), static_cast<std::uint8_t>(s(1) * k / 255),
                             static_cast<std::uint8_t>(s(0) * k / 255)};
            }
            }
            if (alpha) picture.AlphaRow(y)[x] = (*alpha)[at];
        }
    }
    return picture;
}

// A section or block length: four bytes, or eight where a large document has them.
std::size_t ReadLength(ByteReader& in, bool eightBytes)
{
    if (!eightBytes) return in.U32BE();
    const std::uint64_t high = in.U32BE();
    const std::uint64_t length = high << 32 | in.U32BE();
    if (high != 0 || length > in.Remaining()) in.Fail("bad length");
    return static_cast<std::size_t>(length);
}

// The PackBits row byte counts of `rows` rows: two bytes each, four in a large document.
std::vector<std::uint32_t> ReadRowCounts(ByteReader& in, const Header& h, std::size_t rows)
{
    const std::size_t width = h.large ? 4 : 2;
    if (rows > in.Remaining() / width) in.Fail("truncated");
    std::vector<std::uint32_t> counts(rows);
    for (auto& c : counts) c = h.large ? in.U32BE() : in.U16BE();
    return counts;
}

int ColourChannels(int mode) { return mode == kRgb ? 3 : mode == kCmyk ? 4 : 1; }

struct LayerChannel {
    int id = 0;
    std::size_t length = 0;
};

struct LayerRecord {
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<LayerChannel> channels;
    char key[5] = "norm";
    int opacity = 255;
    bool hidden = false;
};

struct Sections {
    std::size_t layerInfo = 0; // offset of the layer info (after its length), 0 when none
    std::size_t layerInfoEnd = 0;
    std::size_t imageData = 0;
    // False when the version info resource says the composite is blank: the document was
    // saved without "maximize compatibility", and only the layers show the picture.
    bool realComposite = true;
    // A block of the additional layer information says the composite's first extra
    // channel is its transparency ("Mtrn", "Mt16", "Mt32": how 16- and 32-bit documents,
    // whose layer info is empty, say what a negative layer count says in 8-bit ones).
    bool mergedTransparency = false;
};

constexpr std::uint32_t kSignature8Bim = 0x3842494D; // "8BIM"
constexpr std::uint32_t kSignature8B64 = 0x38423634; // "8B64"
constexpr std::uint16_t kVersionInfoResource = 1057;

// Whether the image resources hold a version info that says the composite is not real.
bool HasRealComposite(ByteView resources)
{
    ByteReader in(resources, kName);
    while (in.Remaining() >= 12) {
        if (in.U32BE() != kSignature8Bim) return true; // damaged resources: trust the composite
        const std::uint16_t id = in.U16BE();
        const std::uint8_t nameLength = in.U8();
        in.Skip(nameLength + (nameLength % 2 == 0 ? 1 : 0)); // the name is padded to an even size
        const std::uint32_t size = in.U32BE();
        ByteView data = in.Bytes(size);
        if (size % 2 && !in.AtEnd()) in.Skip(1);
        if (id == kVersionInfoResource && size >= 5) return data[4] != 0;
    }
    return true;
}

bool KeyIs(ByteView key, const char* name) { return std::memcmp(key.data(), name, 4) == 0; }

// The blocks of additional layer information after the global layer mask info. Photoshop
// keeps the layers of 16- and 32-bit documents in an "Lr16" or "Lr32" block there, the
// layer info itself empty: that block's data range becomes the sections' layer info. Damage
// before it is found fails the file, as damaged layer info does; damage after it (or in a
// file whose layer info is not empty) only ends the walk.
// The keys of the blocks whose lengths take eight bytes in a large document.
bool HasLargeLength(ByteView key)
{
    static constexpr std::array<const char*, 13> kKeys{"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                                       "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    return std::any_of(kKeys.begin(), kKeys.end(), [&](const char* k) { return KeyIs(key, k); });
}

void ReadTaggedBlocks(ByteReader& in, std::size_t end, const Header& h, Sections& s)
{
    const bool deepLayers = s.layerInfo == 0;
    auto damaged = [&](const char* what) {
        if (deepLayers && s.layerInfo == 0) in.Fail(what);
    };
    const std::uint32_t globalMask = in.U32BE();
    if (globalMask > end - in.Position()) return damaged("bad layer section");
    in.Skip(globalMask);
    while (end - in.Position() >= 12) {
        const std::uint32_t signature = in.U32BE();
        if (signature != kSignature8Bim && signature != kSignature8B64) {
            // Some writers pad the blocks to four bytes: find the next one a byte at a time.
            in.Seek(in.Position() - 3);
            continue;
        }
        ByteView key = in.Bytes(4);
        const bool eightBytes = h.large && HasLargeLength(key);
        if (eightBytes && end - in.Position() < 8) return damaged("bad layer block");
        const std::uint64_t length =
            eightBytes ? std::uint64_t{in.U32BE()} << 32 | in.U32BE() : std::uint64_t{in.U32BE()};
        if (length > end - in.Position()) return damaged("bad layer block");
        if (KeyIs(key, "Mtrn") || KeyIs(key, "Mt16") || KeyIs(key, "Mt32")) s.mergedTransparency = true;
        if (deepLayers && s.layerInfo == 0 && (KeyIs(key, "Lr16") || KeyIs(key, "Lr32"))) {
            s.layerInfo = in.Position();
            s.layerInfoEnd = in.Position() + length;
        }
        in.Skip(length);
    }
}

Sections ReadSections(ByteReader& in, const Header& h)
{
    Sections s;
    const std::uint32_t resources = in.U32BE();
    s.realComposite = HasRealComposite(in.Bytes(resources));
    if (h.large && in.Remaining() < 8) in.Fail("truncated");
    const std::size_t layerAndMask = ReadLength(in, h.large);
    const std::size_t layerAndMaskStart = in.Position();
    if (layerAndMask > in.Remaining()) in.Fail("truncated");
    const std::size_t layerAndMaskEnd = layerAndMaskStart + layerAndMask;
    const std::size_t lengthBytes = h.large ? 8 : 4;
    if (layerAndMask >= lengthBytes) {
        const std::size_t layerInfo = ReadLength(in, h.large);
        if (layerInfo > layerAndMask - lengthBytes) in.Fail("bad layer section");
        if (layerInfo > 0) {
            s.layerInfo = in.Position();
            s.layerInfoEnd = in.Position() + layerInfo;
            in.Skip(layerInfo);
        }
        if (layerAndMaskEnd - in.Position() >= 4) ReadTaggedBlocks(in, layerAndMaskEnd, h, s);
    }
    s.imageData = layerAndMaskEnd;
    return s;
}

// Photoshop stores a transparent document's composite mixed with white by each pixel's
// transparency; this gives the colours back (fully transparent pixels keep white).
void RemoveWhiteMatte(Picture& picture)
{
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* row = picture.Row(y);
        const std::uint8_t* alpha = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const int a = alpha[x];
            if (a == 0 || a == 255) continue;
            for (int c = 0; c < 3; ++c) {
                const int unmatted = ((row[3 * x + c] - (255 - a)) * 255 + a / 2) / a;
                row[3 * x + c] = ClampByte(unmatted);
            }
        }
    }
}

bool MergedAlpha(ByteView data, const Sections& s)
{
    if (s.mergedTransparency) return true;
    if (s.layerInfo == 0) return false;
    ByteReader in(data, kName);
    in.Seek(s.layerInfo);
    return in.I16BE() < 0;
}

Picture DecodeComposite(ByteView data, const DecodeLimits& limits)
{
    ByteReader in(data, kName);
    const Header h = ReadHeader(in, limits);
    const Sections s = ReadSections(in, h);
    const bool alpha = MergedAlpha(data, s) && h.mode != kBitmap && h.channels > ColourChannels(h.mode);
    in.Seek(s.imageData);
    const int compression = in.U16BE();
    const int planes = std::min(h.channels, ColourChannels(h.mode) + (alpha ? 1 : 0));
    if (planes < ColourChannels(h.mode)) in.Fail("missing channels");
    const std::size_t rowBytes = RowBytes(h.width, h.depth);
    const int height = static_cast<int>(h.height);
    std::vector<std::vector<std::uint8_t>> storage;
    if (compression == kPsdZip || compression == kPsdZipPredicted) {
        // One stream holds the channels one after another, as one tall plane.
        const std::vector<std::uint8_t> all =
            ReadPsdPlane(in, compression, rowBytes, height * planes, h.depth, nullptr);
        const std::size_t size = rowBytes * static_cast<std::size_t>(height);
        for (int c = 0; c < planes; ++c) {
            const auto from = all.begin() + static_cast<std::ptrdiff_t>(size * static_cast<std::size_t>(c));
            storage.emplace_back(from, from + static_cast<std::ptrdiff_t>(size));
        }
    } else {
        std::vector<std::uint32_t> counts;
        if (compression == kPsdPackBits) {
            // The table covers every channel of the file, also those we do not use.
            counts = ReadRowCounts(
                in, h,
                CheckedProduct(static_cast<std::uint64_t>(h.channels), static_cast<std::uint64_t>(height), kName));
        } else if (compression == kPsdRaw && CheckedProduct(rowBytes,
                                                            CheckedProduct(static_cast<std::uint64_t>(height),
                                                                           static_cast<std::uint64_t>(planes), kName),
                                                            kName) > in.Remaining()) {
            in.Fail("truncated");
        }
        for (int c = 0; c < planes; ++c)
            storage.push_back(
                ReadPsdPlane(in, compression, rowBytes, height, h.depth,
                             counts.empty() ? nullptr : counts.data() + static_cast<std::ptrdiff_t>(c) * height));
    }
    // A 32-bit composite was matted in linear light: take the matte out there.
    if (alpha && h.depth == 32) {
        std::vector<std::vector<std::uint8_t>*> colour;
        for (int c = 0; c < ColourChannels(h.mode); ++c) colour.push_back(&storage[static_cast<std::size_t>(c)]);
        RemovePsdFloatMatte(colour, storage.back());
    }
    for (std::size_t c = 0; c < storage.size(); ++c)
        storage[c] = PsdPlaneToEightBits(std::move(storage[c]), h.depth, alpha && c + 1 == storage.size());
    std::vector<const std::vector<std::uint8_t>*> colour;
    for (int c = 0; c < ColourChannels(h.mode); ++c) colour.push_back(&storage[static_cast<std::size_t>(c)]);
    Picture picture = Assemble(h, h.width, h.height, colour, alpha ? &storage.back() : nullptr, limits);
    if (alpha && h.depth != 32) RemoveWhiteMatte(picture);
    return picture;
}

// The document as its visible layers show it over transparency, for files saved without
// a real composite; a file without layers gives its (blank) composite.
Picture ComposeLayers(ByteView data, const DecodeLimits& limits)
{
    ByteReader in(data, kName);
    const Header h = ReadHeader(in, limits);
    const std::vector<Layer> layers = DecodePsdLayers(data, limits);
    Picture picture = NewPicture(h.width, h.height, PixelFormat::Bgr24, limits, kName);
    picture.EnsureAlpha(0);
    for (const Layer& layer : layers)
        if (layer.visible) DrawLayer(picture, layer, Point{}, ResampleFilter::rfNone);
    if (!HasTransparency(picture)) picture.RemoveAlpha();
    return picture;
}

} // namespace

BlendOp BlendOpForPsdKey(std::string_view key)
{
    static constexpr std::array<std::pair<std::string_view, BlendOp>, 20> kMap{{
        {"norm", BlendOp::Normal},     {"mul ", BlendOp::Mul},        {"scrn", BlendOp::Screen},
        {"over", BlendOp::Overlay},    {"hLit", BlendOp::HardLight},  {"sLit", BlendOp::SoftLight},
        {"dark", BlendOp::Min},        {"lite", BlendOp::Max},        {"diff", BlendOp::Exclusion},
        {"smud", BlendOp::Exclusion},  {"lddg", BlendOp::Add},        {"lbrn", BlendOp::Subtractive},
        {"idiv", BlendOp::ColorBurn},  {"fsub", BlendOp::Sub},        {"fdiv", BlendOp::Div},
        {"hue ", BlendOp::Hue},        {"sat ", BlendOp::Saturation}, {"colr", BlendOp::Color},
        {"lum ", BlendOp::Luminosity}, {"pass", BlendOp::Normal},
    }};
    for (const auto& [k, op] : kMap)
        if (k == key) return op;
    return BlendOp::Normal;
}

std::span<const std::string_view> PsdCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".psd"};
    return kExt;
}

bool PsdCodec::Matches(ByteView data) const
{
    return data.size() >= 26 && std::memcmp(data.data(), "8BPS", 4) == 0 && data[4] == 0 &&
           (data[5] == 1 || data[5] == 2);
}

std::vector<Picture> PsdCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    ByteReader in(data, kName);
    const Header h = ReadHeader(in, options.limits);
    const bool realComposite = ReadSections(in, h).realComposite;
    std::vector<Picture> result;
    result.push_back(realComposite ? DecodeComposite(data, options.limits) : ComposeLayers(data, options.limits));
    return result;
}

Bytes PsdCodec::Encode(const Picture& picture, const EncodeOptions&) const { return EncodePsd(picture); }

std::vector<Layer> DecodePsdLayers(ByteView data, const DecodeLimits& limits)
{
    ByteReader in(data, kName);
    const Header h = ReadHeader(in, limits);
    const Sections s = ReadSections(in, h);
    std::vector<Layer> layers;
    if (s.layerInfo != 0) {
        in.Seek(s.layerInfo);
        const int count = std::abs(static_cast<int>(in.I16BE()));
        if (count > kMaxLayers) in.Fail("too many layers");
        std::vector<LayerRecord> records(static_cast<std::size_t>(count));
        for (auto& r : records) {
            r.top = in.I32BE();
            r.left = in.I32BE();
            r.bottom = in.I32BE();
            r.right = in.I32BE();
            const int channels = in.U16BE();
            if (channels > kMaxChannels) in.Fail("bad channel count");
            for (int c = 0; c < channels; ++c) {
                LayerChannel ch;
                ch.id = in.I16BE();
                ch.length = h.large ? ReadLength(in, true) : in.U32BE();
                r.channels.push_back(ch);
            }
            if (in.U32BE() != 0x3842494D) in.Fail("bad blend signature");
            ByteView key = in.Bytes(4);
            std::memcpy(r.key, key.data(), 4);
            r.opacity = in.U8();
            in.U8();
            r.hidden = (in.U8() & 2) != 0;
            in.U8();
            const std::uint32_t extra = in.U32BE();
            in.Skip(extra);
        }
        // Channel image data follows the records, layer by layer, channel by channel.
        std::uint64_t totalPixels = 0;
        for (const auto& r : records) {
            const std::int64_t width = static_cast<std::int64_t>(r.right) - r.left;
            const std::int64_t height = static_cast<std::int64_t>(r.bottom) - r.top;
            std::vector<std::vector<std::uint8_t>> colour(static_cast<std::size_t>(ColourChannels(h.mode)));
            std::vector<std::uint8_t> alpha;
            for (const auto& ch : r.channels) {
                if (ch.length > in.Remaining()) in.Fail("truncated");
                ByteReader channel(in.Bytes(ch.length), kName);
                const bool wanted = (ch.id >= 0 && ch.id < ColourChannels(h.mode)) || ch.id == -1;
                if (!wanted || width <= 0 || height <= 0 || ch.length < 2) continue;
                CheckDimensions(width, height, limits, kName);
                const int compression = channel.U16BE();
                const int rows = static_cast<int>(height);
                std::vector<std::uint32_t> counts;
                if (compression == kPsdPackBits) counts = ReadRowCounts(channel, h, static_cast<std::size_t>(rows));
                auto plane = ReadPlane(channel, compression, h, width, rows, ch.id == -1,
                                       counts.empty() ? nullptr : counts.data());
                if (ch.id == -1)
                    alpha = std::move(plane);
                else
                    colour[static_cast<std::size_t>(ch.id)] = std::move(plane);
            }
            if (width <= 0 || height <= 0) continue; // groups, adjustment and empty layers
            // Every picture must come from channel data in the file, so a small file
            // cannot ask for many large layers.
            std::vector<const std::vector<std::uint8_t>*> planes;
            for (auto& c : colour) {
                if (c.empty()) in.Fail("missing layer channel");
                planes.push_back(&c);
            }
            totalPixels += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
            if (totalPixels > limits.maxPixels * 2) in.Fail("layers too large");
            Layer layer;
            layer.picture =
                Assemble(h, width, height, planes, alpha.empty() || h.mode == kBitmap ? nullptr : &alpha, limits);
            layer.posX = r.left;
            layer.posY = r.top;
            layer.visible = !r.hidden;
            layer.transparency = r.opacity;
            layer.blend = BlendOpForPsdKey(std::string_view(r.key, 4));
            layers.push_back(std::move(layer));
        }
    }
    if (layers.empty()) {
        Layer layer;
        layer.picture = DecodeComposite(data, limits);
        layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace ix::gfx::codecs
