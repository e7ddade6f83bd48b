// Windows metafiles (libwmf) and enhanced metafiles (the portable bitmap player) read
// from files that other programs wrote (tests/data/metafile): the picture's size and the
// drawn shapes; a vector EMF, which this target cannot draw, is refused; damaged files
// are refused or decode harmlessly.
#include "DamagedFiles.h"
#include "support/MetafileFixtures.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"

#include <gtest/gtest.h>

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

// fig2dev's metafile draws with lines and fills, which only GDI plays: here the load
// fails rather than giving a white picture.
TEST(Metafile, VectorEnhancedMetafileIsRefusedWithoutGdi)
{
    EXPECT_THROW(LoadPictureFile(Fixture("shapes.emf")), GfxError);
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
    for (const char* file : {"shapes.wmf", "shapes-bare.wmf", "bitmap.emf", "shapes.emf"}) {
        SCOPED_TRACE(file);
        testing::ExpectDamagedCopiesHarmless(ReadWholeFile(Fixture(file)), 29);
    }
}

} // namespace
} // namespace ix::gfx::codecs
