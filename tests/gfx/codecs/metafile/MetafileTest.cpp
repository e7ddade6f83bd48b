// Windows metafiles (libwmf) and enhanced metafiles (our own player) read from files
// that other programs wrote (tests/data/metafile): the picture's size and the drawn
// shapes, our player's pictures against GDI's (rendered under wine); damaged files are
// refused or decode harmlessly.
#include "gfx/codecs/PillowOracle.h"
#include "support/DamagedFiles.h"
#include "support/MetafileFixtures.h"
#include "support/PictureAgreement.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/codecs/metafile/EmfPlayer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ix::gfx::codecs {
namespace {

std::string Fixture(const std::string& name) { return std::string(IX_TEST_DATA) + "/metafile/" + name; }

#ifdef IX_HAVE_WMF
constexpr bool kReadsWmf = true;
#else
constexpr bool kReadsWmf = false;
#endif

bool ReadOnThisTarget(const std::string& file) { return kReadsWmf || file.ends_with(".emf"); }

TEST(Metafile, FilesOfOtherProgramsGiveTheirShapesAtTheirOwnSize)
{
    for (const ixtest::MetafileFixture& f : ixtest::DrawnMetafiles()) {
        SCOPED_TRACE(f.file);
        if (!ReadOnThisTarget(f.file)) continue;
        const auto picture = LoadPictureFile(Fixture(f.file));
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->Dimensions(), f.size);
        EXPECT_FALSE(picture->HasAlpha());
        for (const ixtest::MetafileSample& s : f.samples)
            EXPECT_EQ(picture->Pixel(s.at), s.colour) << s.at.x << "," << s.at.y;
    }
}

#ifdef IX_HAVE_WMF
// A placeable Windows metafile of 100 × 50 units at 96 an inch: a font chosen, a line of
// text, and a rectangle filled with a red brush. libwmf would look the font up in the
// machine's Ghostscript fonts and fail the whole file where there are none; text is not
// drawn, so the file loads on any machine and its shapes are there.
Bytes WmfWithText()
{
    std::vector<std::uint16_t> words{0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 96, 0, 0, 0};
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= words[static_cast<std::size_t>(i)];
    words[10] = sum;
    const std::size_t header = words.size();
    words.insert(words.end(), {1, 9, 0x300, 0, 0, 2, 0, 0, 0});
    const auto record = [&](std::uint16_t function, std::initializer_list<std::uint16_t> parameters) {
        const auto size = static_cast<std::uint32_t>(3 + parameters.size());
        words.insert(words.end(), {static_cast<std::uint16_t>(size), static_cast<std::uint16_t>(size >> 16), function});
        words.insert(words.end(), parameters);
    };
    record(0x20B, {0, 0});                 // SetWindowOrg
    record(0x20C, {50, 100});              // SetWindowExt (y, x)
    record(0x2FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect: solid red
    record(0x12D, {0});                    // SelectObject
    std::vector<std::uint16_t> font{static_cast<std::uint16_t>(-12), 0, 0, 0, 400, 0, 0, 0, 0};
    const char face[32] = "Arial";
    for (int i = 0; i < 32; i += 2)
        font.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(face[i]) |
                                                  static_cast<unsigned char>(face[i + 1]) << 8));
    const auto fontSize = static_cast<std::uint16_t>(3 + font.size());
    words.insert(words.end(), {fontSize, 0, 0x2FB}); // CreateFontIndirect
    words.insert(words.end(), font.begin(), font.end());
    record(0x12D, {1});                                       // SelectObject
    record(0x521, {4, 'T' | 'e' << 8, 'x' | 't' << 8, 2, 2}); // TextOut "Text" at 2,2
    record(0x41B, {45, 90, 20, 10});                          // Rectangle (bottom, right, top, left)
    record(0x000, {});                                        // end
    const auto total = static_cast<std::uint32_t>(words.size() - header);
    words[header + 3] = static_cast<std::uint16_t>(total);
    words[header + 4] = static_cast<std::uint16_t>(total >> 16);
    words[header + 7] = fontSize;
    Bytes file;
    for (std::uint16_t w : words)
        file.insert(file.end(), {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
    return file;
}

TEST(Metafile, TextNeedsNoFontsOfTheMachine)
{
    const auto picture = DecodePicture(WmfWithText(), DecodeOptions{});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Dimensions(), (Size{100, 50}));
    EXPECT_EQ(picture->Pixel({50, 32}), Color::FromRgb(255, 0, 0));
    EXPECT_EQ(picture->Pixel({95, 48}), Color::FromRgb(255, 255, 255));
}
#endif

TEST(Metafile, ContentDecidesTheFormat)
{
    EXPECT_EQ(CodecForContent(ReadWholeFile(Fixture("shapes.emf")))->Kind(), Format::Emf);
    EXPECT_EQ(CodecForContent(ReadWholeFile(Fixture("bitmap.emf")))->Kind(), Format::Emf);
#ifdef IX_HAVE_WMF
    EXPECT_EQ(CodecForContent(ReadWholeFile(Fixture("shapes.wmf")))->Kind(), Format::Wmf);
    EXPECT_EQ(CodecForContent(ReadWholeFile(Fixture("shapes-bare.wmf")))->Kind(), Format::Wmf);
#endif
    // Neither format is written: a save to these names writes nothing.
    EXPECT_EQ(CodecForFileName("a.wmf"), nullptr);
    EXPECT_EQ(CodecForFileName("a.emf"), nullptr);
}

// GDI's pictures of the fixtures (emf-gdi/, rendered by the Windows test build under
// wine, see generate.sh) against ours: the same figures, edges at most a pixel apart.
TEST(Metafile, OwnPlayerDrawsWhatGdiDraws)
{
    for (const ixtest::GdiReference& r : ixtest::kGdiReferences) {
        SCOPED_TRACE(r.file);
        const auto gdi = testing::DecodeWithPillow(Fixture(std::string("emf-gdi/") + r.file + ".png"));
        ASSERT_TRUE(gdi.has_value());
        const auto ours = LoadPictureFile(Fixture(std::string(r.file) + ".emf"));
        ASSERT_TRUE(ours.has_value());
        EXPECT_LE(ixtest::DifferingShare(*gdi, *ours), r.share);
    }
}

// Where wine's GDI differs from Windows' documented behaviour (modes.emf, generate.py):
// the fixed map modes count millimetres of the metafile's reference device, and a hatched
// brush in transparent background mode leaves the gaps alone.
TEST(Metafile, FixedMapModesAndTransparentHatches)
{
    const auto picture = LoadPictureFile(Fixture("modes.emf"));
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->Dimensions(), (Size{200, 150}));
    const Color red = Color::FromRgb(255, 0, 0), green = Color::FromRgb(0, 255, 0), blue = Color::FromRgb(0, 0, 255),
                white = Color::FromRgb(255, 255, 255), black = Color::FromRgb(0, 0, 0);
    struct Sample {
        Point at;
        Color colour;
    };
    const Sample samples[] = {{{34, 34}, red},    {{94, 78}, red},    {{64, 56}, red},    {{30, 56}, white},
                              {{98, 56}, white},  {{64, 30}, white},  {{64, 82}, white},  {{132, 30}, green},
                              {{188, 83}, green}, {{160, 56}, green}, {{127, 56}, white}, {{193, 56}, white},
                              {{160, 25}, white}, {{160, 88}, white}, {{110, 90}, black}, {{149, 139}, black}};
    for (const Sample& s : samples) EXPECT_EQ(picture->Pixel(s.at), s.colour) << s.at.x << "," << s.at.y;
    int hatch = 0, gaps = 0;
    for (int y = 92; y < 138; ++y)
        for (int x = 112; x < 148; ++x) (picture->Pixel({x, y}) == blue ? hatch : gaps) += 1;
    EXPECT_GT(hatch, 100);
    EXPECT_GT(gaps, 1000);
    for (int y = 92; y < 138; ++y)
        for (int x = 112; x < 148; ++x) ASSERT_TRUE(picture->Pixel({x, y}) == blue || picture->Pixel({x, y}) == white);
}

// An enhanced metafile of a 100 × 100 picture (bounds 0..99), its header and the given
// records (32-bit words each), ended.
Bytes Metafile(const std::vector<std::vector<std::int32_t>>& records)
{
    Bytes emf;
    const auto put = [&](std::initializer_list<std::int32_t> words) {
        for (std::int32_t w : words)
            for (int i = 0; i < 4; ++i)
                emf.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i)));
    };
    put({1, 88, 0, 0, 99, 99, 0, 0, 3124, 3124, 0x464D4520, 0x10000, 0, 0, 1, 0, 0, 0, 1024, 768, 320, 240});
    for (const auto& r : records)
        for (std::int32_t w : r) put({w});
    put({14, 20, 0, 16, 20});
    const std::uint32_t size = static_cast<std::uint32_t>(emf.size()),
                        count = static_cast<std::uint32_t>(records.size() + 2);
    std::memcpy(emf.data() + 48, &size, 4);
    std::memcpy(emf.data() + 52, &count, 4);
    return emf;
}

// A small file cannot ask for unbounded work: rectangles over the whole picture beyond
// the drawing budget (64 times the picture and 2^26 pixels) are refused, fewer of them
// play.
TEST(Metafile, DrawingBeyondThePixelBudgetIsRefused)
{
    const std::vector<std::int32_t> rectangle{43, 24, 0, 0, 100, 100};
    EXPECT_THROW(DecodePicture(Metafile(std::vector(8000, rectangle)), DecodeOptions{}), GfxError);
    const auto some = DecodePicture(Metafile(std::vector(100, rectangle)), DecodeOptions{});
    ASSERT_TRUE(some.has_value());
    EXPECT_EQ(some->Pixel({0, 0}), Color::FromRgb(0, 0, 0)); // the outline of the black stock pen
    EXPECT_EQ(some->Pixel({50, 50}), Color::FromRgb(255, 255, 255));
}

// A small file cannot ask for unbounded work: arcs flattened to more points than the
// player's budget are refused.
TEST(Metafile, DrawingBeyondThePointBudgetIsRefused)
{
    Bytes emf = ReadWholeFile(Fixture("bitmap.emf"));
    emf.resize(88); // the header alone
    const auto put = [&](std::initializer_list<std::int32_t> words) {
        for (std::int32_t w : words)
            for (int i = 0; i < 4; ++i)
                emf.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i)));
    };
    // Full turns (the end ray is the start ray) on a box of 100000 pixels, 513 points
    // each; then the end record.
    const std::size_t arcs = kMaxFigurePoints / 512 + 1;
    for (std::size_t i = 0; i < arcs; ++i) put({45, 40, 0, 0, 100000, 100000, 100000, 50000, 100000, 50000});
    put({14, 20, 0, 16, 20});
    const std::uint32_t size = static_cast<std::uint32_t>(emf.size()), records = static_cast<std::uint32_t>(arcs + 2);
    std::memcpy(emf.data() + 48, &size, 4);
    std::memcpy(emf.data() + 52, &records, 4);
    EXPECT_THROW(DecodePicture(emf, DecodeOptions{}), GfxError);
    // The same records, fewer of them, play.
    Bytes few(emf.begin(), emf.begin() + 88 + 40 * 10);
    few.insert(few.end(), emf.end() - 20, emf.end());
    const std::uint32_t fewSize = static_cast<std::uint32_t>(few.size());
    std::memcpy(few.data() + 48, &fewSize, 4);
    EXPECT_NO_THROW(DecodePicture(few, DecodeOptions{}));
}

TEST(Metafile, DeclaredSizesBeyondTheLimitsAreRefused)
{
    DecodeOptions small;
    small.limits.maxSide = 30;
    for (const char* file : {"shapes.wmf", "shapes-bare.wmf", "bitmap.emf"}) {
        if (!ReadOnThisTarget(file)) continue;
        SCOPED_TRACE(file);
        EXPECT_THROW(DecodePicture(ReadWholeFile(Fixture(file)), small), GfxError);
    }
}

TEST(Metafile, DamagedFilesAreRefusedOrDecodeHarmlessly)
{
    for (const char* file :
         {"shapes.wmf", "shapes-bare.wmf", "bitmap.emf", "shapes.emf", "records.emf", "lines.emf", "modes.emf"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ixtest::DecodeDamagedCopies(ReadWholeFile(Fixture(file)), 29).decodedToNothing,
                  std::vector<std::size_t>{});
    }
}

} // namespace
} // namespace ix::gfx::codecs
