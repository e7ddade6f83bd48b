// The JPEG 2000 declaration read before OpenJPEG sees a file, and the work it may ask for.
#include "gfx/codecs/jpeg2000/Jpeg2000Header.h"
#include "gfx/GfxError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ix::gfx::codecs {
namespace {

struct Declared {
    std::uint32_t width, height, x0 = 0, y0 = 0, tileW = 0, tileH = 0;
    std::vector<std::uint8_t> subsampling = {1, 1, 1}; // one per component, both ways
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

// SOC and SIZ of a code stream declaring `d`, followed by a few bytes of nothing.
std::vector<std::uint8_t> CodeStream(const Declared& d)
{
    std::vector<std::uint8_t> out;
    Put16(out, 0xFF4F);
    Put16(out, 0xFF51);
    Put16(out, static_cast<std::uint32_t>(38 + 3 * d.subsampling.size()));
    Put16(out, 0);
    for (const std::uint32_t v :
         {d.width, d.height, d.x0, d.y0, d.tileW ? d.tileW : d.width, d.tileH ? d.tileH : d.height, 0u, 0u})
        Put32(out, v);
    Put16(out, static_cast<std::uint32_t>(d.subsampling.size()));
    for (const std::uint8_t s : d.subsampling) out.insert(out.end(), {7, s, s});
    out.insert(out.end(), 8, 0);
    return out;
}

// The same code stream in a JP2 file, after a signature box and an unrelated box.
std::vector<std::uint8_t> Container(const std::vector<std::uint8_t>& codeStream)
{
    std::vector<std::uint8_t> out = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    Put32(out, 16);
    out.insert(out.end(), {'u', 'u', 'i', 'd'});
    Put32(out, 0xFF4FFF51); // a decoy: only the code stream box counts
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(8 + codeStream.size()));
    out.insert(out.end(), {'j', 'p', '2', 'c'});
    out.insert(out.end(), codeStream.begin(), codeStream.end());
    return out;
}

TEST(Jpeg2000Header, ReadsTheDeclarationOfCodeStreamsAndJp2Files)
{
    const Declared d{.width = 110, .height = 90, .x0 = 10, .y0 = 10, .tileW = 32, .tileH = 32, .subsampling = {1, 2}};
    const std::vector<std::uint8_t> bare = CodeStream(d);
    for (const bool container : {false, true}) {
        SCOPED_TRACE(container);
        const std::vector<std::uint8_t> bytes = container ? Container(bare) : bare;
        const auto size = ReadJpeg2000Size(bytes, container);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, 100u);
        EXPECT_EQ(size->height, 80u);
        EXPECT_EQ(size->tiles, 4u * 3u); // ceil(110 / 32) × ceil(90 / 32)
        EXPECT_EQ(size->components, 2u);
        EXPECT_EQ(size->componentSamples, (std::vector<std::uint64_t>{100u * 80u, 50u * 40u}));
        EXPECT_NO_THROW(CheckJpeg2000Work(*size, DecodeLimits{}));
        // Cut anywhere inside the marker, or read as the other kind: no declaration.
        for (std::size_t cut = 0; cut < bytes.size() - 8; ++cut)
            EXPECT_FALSE(ReadJpeg2000Size(ByteView(bytes.data(), cut), container).has_value()) << cut;
        EXPECT_FALSE(ReadJpeg2000Size(bytes, !container).has_value());
    }
    // A zero subsampling or tile size is no declaration at all.
    EXPECT_FALSE(ReadJpeg2000Size(CodeStream({.width = 8, .height = 8, .subsampling = {1, 0}}), false).has_value());
}

TEST(Jpeg2000Header, WorkBeyondOneDecodeIsRefused)
{
    struct Case {
        const char* what;
        Declared declared;
        bool refused;
    };
    const Case cases[] = {
        {"a photograph, one tile", {.width = 5000, .height = 5000}, false},
        {"the same in 256-pixel tiles", {.width = 5000, .height = 5000, .tileW = 256, .tileH = 256}, false},
        {"a tile per pixel of a small picture", {.width = 255, .height = 255, .tileW = 1, .tileH = 1}, true},
        {"too many tiles for four components",
         {.width = 1000, .height = 1000, .tileW = 10, .tileH = 10, .subsampling = {1, 1, 1, 1}},
         true},
        {"seventeen components", {.width = 8, .height = 8, .subsampling = std::vector<std::uint8_t>(17, 1)}, true},
        {"sixteen full planes of 32-bit samples",
         {.width = 8000, .height = 8000, .subsampling = std::vector<std::uint8_t>(16, 1)},
         true},
        {"sixteen planes, subsampled to fit",
         {.width = 2000, .height = 2000, .subsampling = std::vector<std::uint8_t>(16, 4)},
         false},
        {"a side beyond the picture ceiling", {.width = 300000, .height = 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = ReadJpeg2000Size(CodeStream(c.declared), false);
        ASSERT_TRUE(size.has_value());
        if (c.refused)
            EXPECT_THROW(CheckJpeg2000Work(*size, DecodeLimits{}), GfxError);
        else
            EXPECT_NO_THROW(CheckJpeg2000Work(*size, DecodeLimits{}));
    }
}

} // namespace
} // namespace ix::gfx::codecs
