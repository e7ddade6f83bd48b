// PsdWriter: Photoshop files made in memory for the tests: a composite image and layers
// with placement, blend key, opacity, visibility and raw or PackBits channels.
#pragma once

#include "gfx/Geometry.h"
#include "gfx/Picture.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/PackBits.h"

#include <cstdint>
#include <vector>

namespace ix::gfx::codecs::test {

// Append a big-endian 16- or 32-bit value to b.
inline void Be16(Bytes& b, unsigned v) { ByteWriter(b).U16BE(v); }
inline void Be32(Bytes& b, std::uint32_t v) { ByteWriter(b).U32BE(v); }

// key is read as exactly four bytes; opacity 0..255 is written as one byte; picture must match
// rect's size and have alpha.
struct PsdLayer {
    Rect rect;
    const char* key;
    int opacity;
    bool hidden;
    bool packed;
    Picture picture; // rect-sized, with alpha
};

// Planes R, G, B (and A) of a picture, one byte per sample.
inline std::vector<Bytes> Planes(const Picture& p, bool alpha)
{
    // Planes in the order R, G, B, then A, each row-major; without alpha there are only three.
    std::vector<Bytes> planes(alpha ? 4 : 3);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const Color c = p.Pixel({x, y});
            planes[0].push_back(c.R());
            planes[1].push_back(c.G());
            planes[2].push_back(c.B());
            if (alpha) planes[3].push_back(p.Alpha({x, y}));
        }
    return planes;
}

inline Bytes ChannelData(const Bytes& plane, int width, int height, bool packed)
{
    Bytes out;
    // Compression 0 is raw and 1 is PackBits; for PackBits the 16-bit byte counts of all rows come
    // first, then the packed rows in order.
    Be16(out, packed ? 1 : 0);
    if (!packed) {
        out.insert(out.end(), plane.begin(), plane.end());
        return out;
    }
    std::vector<Bytes> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        PackBits(ByteView(plane.data() + static_cast<std::size_t>(y * width), static_cast<std::size_t>(width)),
                 rows[static_cast<std::size_t>(y)]);
        Be16(out, static_cast<unsigned>(rows[static_cast<std::size_t>(y)].size()));
    }
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

inline Bytes Psd(const Picture& composite, const std::vector<PsdLayer>& layers)
{
    Bytes out;
    // Header: signature, version 1, six reserved zero bytes, four channels, height before width, 8
    // bits, colour mode 3.
    out.insert(out.end(), {'8', 'B', 'P', 'S'});
    Be16(out, 1);
    out.insert(out.end(), 6, 0);
    Be16(out, 4);
    Be32(out, static_cast<std::uint32_t>(composite.Height()));
    Be32(out, static_cast<std::uint32_t>(composite.Width()));
    Be16(out, 8);
    Be16(out, 3);
    Be32(out, 0); // colour mode data
    Be32(out, 0); // image resources

    Bytes info;
    // Two layers give 0xFFFE; no layers give 0.
    Be16(info, static_cast<unsigned>(-static_cast<int>(layers.size())) & 0xFFFF); // negative: merged alpha
    std::vector<std::vector<Bytes>> channelData;
    for (const auto& l : layers) {
        // Top, left, bottom, right, so Rect{2, 1, 5, 3} is written as 1, 2, 3, 5.
        Be32(info, static_cast<std::uint32_t>(l.rect.top));
        Be32(info, static_cast<std::uint32_t>(l.rect.left));
        Be32(info, static_cast<std::uint32_t>(l.rect.bottom));
        Be32(info, static_cast<std::uint32_t>(l.rect.right));
        Be16(info, 4);
        const auto planes = Planes(l.picture, true);
        std::vector<Bytes> data;
        // Channels 0, 1 and 2 are colour and -1 is the transparency, written as 0xFFFF.
        const int ids[4] = {0, 1, 2, -1};
        for (int c = 0; c < 4; ++c) {
            data.push_back(ChannelData(planes[static_cast<std::size_t>(c)], l.rect.Width(), l.rect.Height(), l.packed));
            Be16(info, static_cast<unsigned>(ids[c]) & 0xFFFF);
            // Each length counts the 2-byte compression field together with the data.
            Be32(info, static_cast<std::uint32_t>(data.back().size()));
        }
        info.insert(info.end(), {'8', 'B', 'I', 'M'});
        info.insert(info.end(), l.key, l.key + 4);
        // Opacity, clipping 0, flags with 2 for hidden, then filler.
        info.push_back(static_cast<std::uint8_t>(l.opacity));
        info.push_back(0);
        info.push_back(l.hidden ? 2 : 0);
        info.push_back(0);
        Bytes extra;
        Be32(extra, 0);                                // mask data
        Be32(extra, 0);                                // blending ranges
        extra.insert(extra.end(), {3, 'a', 'b', 'c'}); // name, padded to 4
        Be32(info, static_cast<std::uint32_t>(extra.size()));
        info.insert(info.end(), extra.begin(), extra.end());
        channelData.push_back(data);
    }
    // All layer records come first, then every layer's channel data in the same order.
    for (const auto& data : channelData)
        for (const auto& d : data) info.insert(info.end(), d.begin(), d.end());
    if (info.size() & 1) info.push_back(0);
    Bytes layerAndMask;
    // The section holds the layer info length and data, then a zero global mask length; its own
    // length is written before it.
    Be32(layerAndMask, static_cast<std::uint32_t>(info.size()));
    layerAndMask.insert(layerAndMask.end(), info.begin(), info.end());
    Be32(layerAndMask, 0); // global mask
    Be32(out, static_cast<std::uint32_t>(layerAndMask.size()));
    out.insert(out.end(), layerAndMask.begin(), layerAndMask.end());

    // Photoshop stores the composite of a transparent document mixed with white.
    Be16(out, 0);
    // The four composite planes follow the layer section, written raw (compression 0).
    auto planes = Planes(composite, true);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < planes[c].size(); ++i) {
            const int a = planes[3][i];
            // Rounded mix with white: colour 200 at alpha 128 gives 58112 / 255 = 227; alpha 0
            // gives 255, and alpha 255 leaves the colour unchanged.
            planes[c][i] = static_cast<std::uint8_t>((planes[c][i] * a + 255 * (255 - a) + 127) / 255);
        }
    // Alpha is written unmixed after the three colour planes.
    for (const auto& plane : planes) out.insert(out.end(), plane.begin(), plane.end());
    return out;
}

} // namespace ix::gfx::codecs::test
