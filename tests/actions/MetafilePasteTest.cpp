// Pasting a clipboard that holds only an enhanced metafile (72, 73): the metafile is
// played into a picture of its size (off Windows: its bitmap records).
#include "actions/CanvasFixture.h"
#include "support/ActionIds.h"

#include "gfx/codecs/metafile/EnhMetafile.h"

#include <cstring>

namespace ix::actions::test {
namespace {

using namespace ix::test::action;

// Writes the low 32 bits of v at at..at + 3, least significant byte first. Taking int64 lets
// callers pass both 1u << 30 and negative values, and the cast through uint64 turns negative
// values into their two's-complement bytes. The caller keeps at + 3 inside b.
void U32(std::vector<std::uint8_t>& b, std::size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
}

// A metafile whose bounds cover pixels 10..29 across and 20..29 down; with `bitmap`, a
// 2 × 2 picture (red, white over blue, green) stretched over those bounds.
std::vector<std::uint8_t> Metafile(bool bitmap, std::uint32_t signature = gfx::codecs::kEmfSignature, int right = 29)
{
    // An 88-byte header whose bounds at 8..20 hold 10, 20, right and 29. With the default right
    // the picture is 29 − 10 + 1 = 20 wide and 29 − 20 + 1 = 10 high, the 20 × 10 the tests
    // expect.
    std::vector<std::uint8_t> header(88, 0);
    U32(header, 0, 1);
    U32(header, 4, 88);
    U32(header, 8, 10);
    U32(header, 12, 20);
    U32(header, 16, right);
    U32(header, 20, 29);
    U32(header, 40, signature);
    U32(header, 44, 0x10000);
    U32(header, 72, 1024);
    U32(header, 76, 768);
    U32(header, 80, 320);
    U32(header, 84, 240);
    std::vector<std::uint8_t> out = header;
    if (bitmap) {
        // One 136-byte record: 80 bytes of fields, a 40-byte bitmap header at 80 and 16 bytes of
        // pixels at 120. The fields at 48..60 point at those two parts by the same offsets and
        // sizes.
        std::vector<std::uint8_t> r(80 + 40 + 16, 0);
        U32(r, 0, 81); // EMR_STRETCHDIBITS
        U32(r, 4, static_cast<std::int64_t>(r.size()));
        // The destination starts at the bounds' corner 10, 20 and, by the fields at 72 and 76,
        // spans 20 × 10. The 2 × 2 source set at 40 and 44 is therefore stretched over the whole
        // picture.
        U32(r, 24, 10);
        U32(r, 28, 20);
        U32(r, 40, 2);
        U32(r, 44, 2);
        U32(r, 48, 80);
        U32(r, 52, 40);
        U32(r, 56, 120);
        U32(r, 60, 16);
        U32(r, 68, 0x00CC0020);
        U32(r, 72, 20);
        U32(r, 76, 10);
        U32(r, 80, 40); // BITMAPINFOHEADER
        U32(r, 84, 2);
        U32(r, 88, 2);
        r[92] = 1;
        r[94] = 24;
        // 24-bit rows are stored bottom row first, each pixel as blue, green, red, and each row
        // padded to a multiple of 4 bytes. That is 2 × 3 = 6 bytes plus 2 of padding, or 8 per
        // row, so two rows fill the 16 bytes.
        const std::uint8_t bits[16] = {255, 0, 0,   0,   255, 0,   0, 0, /* bottom: blue, green */
                                       0,   0, 255, 255, 255, 255, 0, 0 /* top: red, white */};
        std::memcpy(r.data() + 120, bits, 16);
        out.insert(out.end(), r.begin(), r.end());
    }
    // The closing 20-byte record, appended whether or not a bitmap record comes before it.
    std::vector<std::uint8_t> eof(20, 0);
    U32(eof, 0, 14);
    U32(eof, 4, 20);
    U32(eof, 12, 16);
    U32(eof, 16, 20);
    out.insert(out.end(), eof.begin(), eof.end());
    return out;
}

class MetafilePaste : public CanvasFixture {
protected:
    std::string Test()
    {
        host.Clear();
        EXPECT_TRUE(Exec(kCanvasClipboardTest, {"Pic", "Has"}));
        return host.Last("Has");
    }
};

TEST_F(MetafilePaste, AMetafileOnlyClipboardPastesItsPicture)
{
    SetPicture({5, 5}, gfx::colors::Black);
    Clip().Put(ui::Clipboard::kEnhMetafile, Metafile(true));
    EXPECT_EQ(Test(), "True");
    ASSERT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));
    ASSERT_EQ(Current().Dimensions(), (gfx::Size{20, 10}));
    // Stretching 2 pixels over 20 × 10 may blend neighbours, so each channel need only be within
    // 40 of the expected value. The four corners are checked, one for each source pixel.
    const auto near = [](gfx::Color c, int r, int g, int b) {
        return std::abs(c.R() - r) < 40 && std::abs(c.G() - g) < 40 && std::abs(c.B() - b) < 40;
    };
    EXPECT_TRUE(near(Current().Pixel({0, 0}), 255, 0, 0));
    EXPECT_TRUE(near(Current().Pixel({19, 0}), 255, 255, 255));
    EXPECT_TRUE(near(Current().Pixel({0, 9}), 0, 0, 255));
    EXPECT_TRUE(near(Current().Pixel({19, 9}), 0, 255, 0));
}

TEST_F(MetafilePaste, WithoutBitmapsAWhitePictureOfItsSize)
{
    SetPicture({5, 5}, gfx::colors::Black);
    Clip().Put(ui::Clipboard::kEnhMetafile, Metafile(false));
    ASSERT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));
    // With no bitmap record the result is plain white at the bounds' size.
    EXPECT_EQ(Current(), gfx::Picture(gfx::Size{20, 10}, gfx::colors::White));
}

TEST_F(MetafilePaste, BadMetafilesFailAndChangeNothing)
{
    SetPicture({5, 5}, gfx::colors::Black);
    const gfx::Picture before = Current();
    std::vector<std::uint8_t> truncated = Metafile(true);
    // Cut to 100 bytes: the header's 88 and only 12 bytes of the bitmap record.
    truncated.resize(100);
    std::vector<std::uint8_t> badRecord = Metafile(true);
    // The bitmap record starts right after the 88-byte header, so its size field sits at 88 + 4 =
    // 92.
    U32(badRecord, 92, 1u << 30); // the bitmap record's size reaches past the end
    // Also a foreign signature, a right edge of 1 << 30 and three bytes too short for any header.
    // Each must fail although the clipboard still reports the format.
    for (const auto& bytes : {Metafile(true, 0x12345678), Metafile(true, gfx::codecs::kEmfSignature, 1 << 30),
                              truncated, badRecord, std::vector<std::uint8_t>{1, 2, 3}}) {
        Clip().Clear();
        Clip().Put(ui::Clipboard::kEnhMetafile, bytes);
        EXPECT_EQ(Test(), "True") << "the format is there";
        EXPECT_FALSE(Exec(kPasteFromClipboard, {"Pic"})) << bytes.size();
        // A failed paste leaves the 5 × 5 black picture exactly as it was.
        EXPECT_EQ(Current(), before);
    }
}

} // namespace
} // namespace ix::actions::test
