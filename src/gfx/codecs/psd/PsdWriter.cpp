// The Photoshop writer: one picture as an 8-bit RGB document that Photoshop and other
// readers open either as one layer or as its composite.
//
// The file has one layer named "Layer 1" holding the picture (with its alpha as the
// layer's transparency channel) and the composite image after it. When the picture has
// alpha, the layer count is stored negative, which tells readers that the composite's
// fourth channel is its transparency, and the composite's colours are matted with white
// as Photoshop stores them (our reader removes that matting again). Channels are
// PackBits-compressed row by row. Version 1 documents are limited to 30000 pixels a side.
#include "gfx/codecs/psd/PsdCodec.h"

#include "gfx/Color.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/PackBits.h"

#include <array>

namespace ix::gfx::codecs {

namespace {

constexpr int kMaxPsdSide = 30000;

// The picture's planes: red, green, blue and (when present) alpha, each rows × width.
struct Planes {
    int width = 0, height = 0;
    std::vector<Bytes> channels;
};

Planes SplitPlanes(const Picture& source)
{
    Picture picture = source;
    if (picture.Format() != PixelFormat::Bgr24) picture.ConvertTo(PixelFormat::Bgr24);
    Planes planes{picture.Width(), picture.Height(), {}};
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
    planes.channels.assign(picture.HasAlpha() ? 4 : 3, Bytes(count));
    std::size_t at = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const Bgr* row = picture.BgrRow(y);
        const std::uint8_t* alpha = picture.HasAlpha() ? picture.AlphaRow(y) : nullptr;
        for (int x = 0; x < picture.Width(); ++x, ++at) {
            planes.channels[0][at] = row[x].r;
            planes.channels[1][at] = row[x].g;
            planes.channels[2][at] = row[x].b;
            if (alpha) planes.channels[3][at] = alpha[x];
        }
    }
    return planes;
}

// Photoshop's composite of a transparent document: every colour mixed with white by
// the pixel's transparency.
Planes MatteWithWhite(Planes planes)
{
    if (planes.channels.size() < 4) return planes;
    const Bytes& alpha = planes.channels[3];
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            const unsigned a = alpha[i];
            planes.channels[c][i] = static_cast<std::uint8_t>(MixLevel(planes.channels[c][i], 255, a));
        }
    return planes;
}

// One plane packed row by row: the row byte counts and the packed rows.
struct PackedPlane {
    std::vector<std::uint16_t> counts;
    Bytes data;
};

PackedPlane Pack(const Bytes& plane, int width, int height)
{
    PackedPlane packed;
    for (int y = 0; y < height; ++y) {
        const std::size_t before = packed.data.size();
        PackBits(ByteView(plane).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                         static_cast<std::size_t>(width)),
                 packed.data);
        packed.counts.push_back(static_cast<std::uint16_t>(packed.data.size() - before));
    }
    return packed;
}

// Photoshop's channel ids: 0, 1, 2 for red, green and blue, -1 for transparency.
constexpr std::array<int, 4> kLayerChannelIds{0, 1, 2, -1};

void WriteLayerSection(ByteWriter& out, const Planes& planes, std::span<const PackedPlane> packed)
{
    Bytes info;
    ByteWriter w(info);
    const bool alpha = planes.channels.size() == 4;
    w.U16BE(static_cast<unsigned>(alpha ? -1 : 1) & 0xFFFF);
    w.U32BE(0);                                         // top
    w.U32BE(0);                                         // left
    w.U32BE(static_cast<std::uint32_t>(planes.height)); // bottom
    w.U32BE(static_cast<std::uint32_t>(planes.width));  // right
    w.U16BE(static_cast<unsigned>(packed.size()));
    for (std::size_t c = 0; c < packed.size(); ++c) {
        w.U16BE(static_cast<unsigned>(kLayerChannelIds[c]) & 0xFFFF);
        w.U32BE(static_cast<std::uint32_t>(2 + packed[c].counts.size() * 2 + packed[c].data.size()));
    }
    w.Text("8BIMnorm");
    w.U8(255);                                 // opacity
    w.U8(0);                                   // clipping: base
    w.U8(0);                                   // flags: visible
    w.U8(0);                                   // filler
    static constexpr char kName[] = "Layer 1"; // Pascal string padded to 4 bytes: 1 + 7
    w.U32BE(4 + 4 + 8);
    w.U32BE(0); // no layer mask
    w.U32BE(0); // no blending ranges
    w.U8(sizeof kName - 1);
    w.Text(kName);
    for (const PackedPlane& p : packed) {
        w.U16BE(1); // PackBits
        for (std::uint16_t n : p.counts) w.U16BE(n);
        w.Append(p.data);
    }
    if (info.size() % 2) w.U8(0);
    out.U32BE(static_cast<std::uint32_t>(4 + info.size() + 4)); // layer and mask section
    out.U32BE(static_cast<std::uint32_t>(info.size()));
    out.Append(info);
    out.U32BE(0); // no global layer mask
}

} // namespace

Bytes EncodePsd(const Picture& picture)
{
    if (picture.IsEmpty()) throw GfxError("PSD: empty picture");
    if (picture.Width() > kMaxPsdSide || picture.Height() > kMaxPsdSide)
        throw GfxError("PSD: picture too large for the format");
    const Planes planes = SplitPlanes(picture);
    std::vector<PackedPlane> layer;
    for (const Bytes& plane : planes.channels) layer.push_back(Pack(plane, planes.width, planes.height));
    const Planes composite = MatteWithWhite(planes);

    Bytes file;
    ByteWriter out(file);
    out.Text("8BPS");
    out.U16BE(1);
    out.Fill(6, 0);
    out.U16BE(static_cast<unsigned>(planes.channels.size()));
    out.U32BE(static_cast<std::uint32_t>(planes.height));
    out.U32BE(static_cast<std::uint32_t>(planes.width));
    out.U16BE(8); // bits per channel
    out.U16BE(3); // RGB
    out.U32BE(0); // no colour mode data
    out.U32BE(0); // no image resources
    WriteLayerSection(out, planes, layer);

    out.U16BE(1); // PackBits: every row count of every channel, then the rows
    std::vector<PackedPlane> merged;
    for (const Bytes& plane : composite.channels) merged.push_back(Pack(plane, planes.width, planes.height));
    for (const PackedPlane& p : merged)
        for (std::uint16_t n : p.counts) out.U16BE(n);
    for (const PackedPlane& p : merged) out.Append(p.data);
    return file;
}

} // namespace ix::gfx::codecs
