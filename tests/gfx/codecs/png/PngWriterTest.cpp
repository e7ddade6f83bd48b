// Our PNG writer: what it writes reads back identically through libpng (DecodePicture)
// and through Pillow, at every level and in strips of any size; the rows are filtered exactly as libpng filters
// them by default, so the file is never larger than libpng's at the same level only
// because of the filters; and on a photograph the file is no larger than libpng's.
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/png/PngWriter.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

// Smooth fields with fine noise, as in a photograph, so that every filter gets chosen.
Picture Photograph(int width, int height)
{
    Picture p(Size{width, height});
    // The same seed on every call, so each size always gives the same picture.
    std::uint32_t noise = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so this generator step is well defined; the
            // next line keeps only the top three bits, a jitter n of 0..7.
            noise = noise * 1664525u + 1013904223u;
            const int n = static_cast<int>(noise >> 29);
            // Ramps wrapped to a byte, with the noise added to blue and red only: x = 9, y = 4, n
            // = 2 gives Bgr{5, 3, 5}.
            p.BgrRow(y)[x] =
                Bgr{static_cast<std::uint8_t>((x / 3 + n) & 0xFF), static_cast<std::uint8_t>((y / 2 + x / 5) & 0xFF),
                    static_cast<std::uint8_t>(((x + y) / 4 + n) & 0xFF)};
        }
    return p;
}

Picture BlackWhite(int width, int height)
{
    // Black where (x * 7 + y * 3) % 5 is 0 or 1: (0, 0) is black, while (1, 0), with 7 % 5 = 2,
    // stays white.
    Picture p(Size{width, height}, colors::White, PixelFormat::BlackWhite1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x * 7 + y * 3) % 5 < 2) p.SetPixel({x, y}, colors::Black);
    return p;
}

Picture WithAlpha(Picture p)
{
    // The ramp below overwrites the plane and is 0 at (0, 0), so the alpha is never all opaque and
    // the writer must keep it.
    p.EnsureAlpha(255);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) p.AlphaRow(y)[x] = static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF);
    return p;
}

// The name labels the test and its Pillow temporary file; make builds a fresh picture for each
// test.
struct PictureCase {
    const char* name;
    std::function<Picture()> make;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Odd sizes end rows inside a 16-byte step and inside a byte of 1-bit pixels.
const PictureCase kPictures[] = {
    {"colour", [] { return ColourPicture(); }},
    {"one_pixel", [] { return Photograph(1, 1); }},
    {"one_column", [] { return Photograph(1, 40); }},
    {"wide", [] { return Photograph(257, 5); }},
    {"photograph", [] { return Photograph(120, 90); }},
    {"alpha", [] { return AlphaPicture(); }},
    {"alpha_wide", [] { return WithAlpha(Photograph(133, 7)); }},
    {"black_white", [] { return BlackWhitePicture(); }},
    {"black_white_9", [] { return BlackWhite(9, 4); }},
    {"black_white_one", [] { return BlackWhite(1, 1); }},
};

class PngWriterPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngWriterPictures, ReadsBackIdenticallyAtEveryLevel)
{
    Picture picture = GetParam().make();
    // Different horizontal and vertical resolutions, so a writer that swapped the axes would fail
    // the checks below.
    picture.SetDpi(150, 72);
    // Strips of one row each, of a few rows, and the whole picture in one.
    for (const std::size_t strip : {std::size_t{1}, std::size_t{700}, std::size_t{8} << 20})
        for (const int level : {0, 1, 6, 9}) {
            // The third argument sets the strip size; 8 << 20 is 8 MiB, more than any picture
            // here, so that case writes a single strip.
            const Bytes file = WritePng(picture, level, strip);
            auto decoded = DecodePicture(file);
            ASSERT_TRUE(decoded.has_value()) << "level " << level << ", strip " << strip;
            EXPECT_EQ(decoded->Format(), picture.Format()) << "level " << level << ", strip " << strip;
            EXPECT_EQ(decoded->HasAlpha(), picture.HasAlpha()) << "level " << level << ", strip " << strip;
            EXPECT_TRUE(SamePixels(*decoded, picture)) << "level " << level << ", strip " << strip;
            EXPECT_EQ(decoded->DpiX(), 150);
            EXPECT_EQ(decoded->DpiY(), 72);
        }
}

TEST_P(PngWriterPictures, PillowReadsTheSamePixels)
{
    Picture picture = GetParam().make();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ixpngwriter_" + std::string(GetParam().name) + ".png");
    {
        // The inner block closes the stream, flushing the file, before Pillow opens it.
        const Bytes bytes = WritePng(picture, 6);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto pillow = DecodeWithPillow(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(pillow.has_value());
    // The expected picture is widened to colour and given an opaque alpha plane, the form the
    // Pillow result is compared in.
    if (picture.Format() == PixelFormat::BlackWhite1) picture.ConvertTo(PixelFormat::Bgr24);
    picture.EnsureAlpha(255);
    EXPECT_TRUE(SamePixels(*pillow, picture));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngWriterPictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- libpng's own writing of the same picture, as an expert would call it

void Append(png_structp png, png_bytep data, png_size_t n)
{
    // The I/O pointer is the Bytes given to png_set_write_fn, so each block libpng emits is
    // appended in order.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void NoFlush(png_structp) {}

struct LibpngJob {
    png_structp png;
    png_infop info;
    const Picture* picture;
    std::vector<png_bytep>* rows;
    Bytes* out;
    int level;
};

int RunLibpng(const LibpngJob& job)
{
    // setjmp returns 0 when it is set; when libpng reports an error it longjmps back here, and the
    // job ends with 1.
    if (setjmp(png_jmpbuf(job.png))) return 1;
    const Picture& p = *job.picture;
    png_set_write_fn(job.png, job.out, Append, NoFlush);
    // Only 1-bit grey or 8-bit RGB without alpha is declared here.
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(p.Width()), static_cast<png_uint_32>(p.Height()),
                 p.Format() == PixelFormat::BlackWhite1 ? 1 : 8,
                 p.Format() == PixelFormat::BlackWhite1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(job.png, job.level);
    png_set_pHYs(job.png, job.info, 3780, 3780, PNG_RESOLUTION_METER); // as ours: the resolution is kept
    png_write_info(job.png, job.info);
    // Our colour rows hold blue, green, red; this transform makes libpng swap them to PNG's RGB
    // order, and 1-bit rows need no swap.
    if (p.Format() != PixelFormat::BlackWhite1) png_set_bgr(job.png);
    png_write_image(job.png, job.rows->data());
    png_write_end(job.png, job.info);
    return 0;
}

Bytes WithLibpng(const Picture& p, int level = 6)
{
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers; each one points at the picture's own row.
    for (int y = 0; y < p.Height(); ++y) rows.push_back(const_cast<png_bytep>(p.Row(y)));
    Bytes out;
    // Null handlers leave libpng's defaults, which longjmp to the jump buffer set in RunLibpng on
    // an error.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int failed = RunLibpng({png, info, &p, &rows, &out, level});
    png_destroy_write_struct(&png, &info);
    // A libpng failure is recorded, and whatever was written is still returned.
    EXPECT_EQ(failed, 0);
    return out;
}

std::uint32_t U32BE(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The filtered rows a file holds: its IDAT chunks joined and inflated by zlib.
std::vector<std::uint8_t> FilteredRowsOf(const Bytes& file, std::size_t expectedSize)
{
    Bytes stream;
    // Chunks start after the 8-byte signature; each is a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, so 12 + length bytes. IHDR, of length 13, therefore ends at 8 + 25 = 33.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = U32BE(file.data() + at);
        // Only IDAT data is kept, joined in file order, since one zlib stream may span several
        // IDAT chunks.
        if (std::string(reinterpret_cast<const char*>(file.data() + at + 4), 4) == "IDAT")
            stream.insert(stream.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    // A spare byte, so a stream longer than expected either fails to inflate or comes back too
    // long, instead of passing.
    std::vector<std::uint8_t> rows(expectedSize + 1);
    uLongf size = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    rows.resize(size);
    return rows;
}

TEST(PngWriter, FiltersEveryRowAsLibpngDoes)
{
    for (const Picture& picture : {Photograph(301, 64), ColourPicture(), BlackWhite(77, 20)}) {
        // Bytes per row plus PNG's leading filter-type byte: 1-bit rows round up, so width 77
        // gives 10 + 1 = 11; colour takes 3 bytes per pixel, so width 301 gives 904.
        const std::size_t line = picture.Format() == PixelFormat::BlackWhite1
                                     ? (static_cast<std::size_t>(picture.Width()) + 7) / 8 + 1
                                     : static_cast<std::size_t>(picture.Width()) * 3 + 1;
        const std::size_t size = line * static_cast<std::size_t>(picture.Height());
        const auto theirs = FilteredRowsOf(WithLibpng(picture), size);
        ASSERT_EQ(theirs.size(), size);
        // zlib checks the whole stream, strips joined included, and its Adler-32.
        for (const std::size_t strip : {std::size_t{1}, std::size_t{2000}, std::size_t{8} << 20})
            for (const int level : {0, 6}) {
                // The filter-type byte of each row is compared too, so ours must pick the same
                // filter on every row, not merely decode the same.
                const auto ours = FilteredRowsOf(WritePng(picture, level, strip), size);
                EXPECT_EQ(ours, theirs) << picture.Width() << " x " << picture.Height() << ", strip " << strip;
            }
    }
}

// Flat areas, hard edges and repeats, as in a drawing or a screenshot.
Picture Drawing(int width, int height)
{
    // White background, with later ifs painting over earlier ones: coloured blocks on a 40 by 30
    // grid where (x / 40 + y / 30) % 3 is 0, then black lines and dashes, then a gradient disc of
    // radius 90 centred at (200, 150).
    Picture p(Size{width, height}, colors::White);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if ((x / 40 + y / 30) % 3 == 0) p.BgrRow(y)[x] = Bgr{200, 120, 40};
            if (y % 17 < 2 || (x % 53 < 3 && y % 7 < 5)) p.BgrRow(y)[x] = Bgr{0, 0, 0};
            if ((x - 200) * (x - 200) + (y - 150) * (y - 150) < 90 * 90)
                p.BgrRow(y)[x] = Bgr{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90};
        }
    return p;
}

TEST(PngWriter, NoLargerThanLibpngAtTheSameLevel)
{
    // Every level from 0 to 9, on a photograph and on a drawing; our file at the default strip
    // size must not exceed libpng's.
    for (const Picture& picture : {Photograph(640, 480), Drawing(640, 480)})
        for (int level = 0; level <= 9; ++level)
            EXPECT_LE(WritePng(picture, level).size(), WithLibpng(picture, level).size()) << "level " << level;
}

TEST(PngWriter, HeaderNamesDepthAndColourType)
{
    struct Case {
        Picture picture;
        int depth, colourType;
    };
    // PNG colour types: 2 is RGB, 6 is RGB with alpha, 0 is grey; the black-and-white picture is
    // 1-bit grey.
    const Case cases[] = {{ColourPicture(), 8, 2}, {AlphaPicture(), 8, 6}, {BlackWhitePicture(), 1, 0}};
    for (const Case& c : cases) {
        const Bytes file = WritePng(c.picture, 6);
        // 8 signature bytes plus the 25-byte IHDR chunk: type at 12, width at 16, height at 20,
        // depth at 24 and colour type at 25.
        ASSERT_GT(file.size(), 33u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 12), 4), "IHDR");
        EXPECT_EQ(U32BE(file.data() + 16), static_cast<std::uint32_t>(c.picture.Width()));
        EXPECT_EQ(U32BE(file.data() + 20), static_cast<std::uint32_t>(c.picture.Height()));
        EXPECT_EQ(file[24], c.depth);
        EXPECT_EQ(file[25], c.colourType);
        // IEND has no data, so its type sits 8 bytes from the end, before its 4-byte CRC.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + file.size() - 8), 4), "IEND");
    }
}

TEST(PngWriter, OpaqueAlphaPlaneIsLeftOut)
{
    Picture picture = ColourPicture();
    // An alpha plane that is 255 everywhere; the writer must drop it and write plain RGB, colour
    // type 2.
    picture.EnsureAlpha(255);
    const Bytes file = WritePng(picture, 6);
    EXPECT_EQ(file[25], 2);
}

TEST(PngWriter, EmptyPictureIsRefused) { EXPECT_THROW(WritePng(Picture(), 6), GfxError); }

} // namespace
} // namespace ix::gfx::codecs
