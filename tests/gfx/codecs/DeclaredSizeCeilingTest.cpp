// Tiny files whose headers declare huge work: the decoder must refuse them before it
// allocates for what they declare. Each file is decoded in a child process whose peak
// memory is measured; a refusal that comes only after gigabytes were taken fails.
#include "support/PeakMemory.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace ix::gfx::codecs {
namespace {

TEST(DeclaredSizeCeiling, TinyFilesAreRefusedWithinBoundedMemory)
{
    const char* files[] = {
        // 65535 samples per pixel: an 8-bit line of 4 GiB before any pixel is read.
        "tiff_samples_line_bomb.tif",
        // Ancillary chunks whose length passes libpng's chunk limit: refused at once,
        // not after a buffer of the declared length was taken.
        "png_huge_tEXt.png",
        "png_huge_zTXt.png",
        "png_huge_iTXt.png",
        "png_huge_sCAL.png",
        "png_huge_pCAL.png",
        "png_huge_sPLT.png",
#ifdef IX_HAVE_OPENJPEG
        // A record per tile and component while OpenJPEG reads the header (65025 tiles of
        // one pixel), and sixteen 8000 × 8000 planes of 32-bit samples.
        "j2k_many_tiles.j2k",
        "j2k_many_planes.j2k",
#endif
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const Bytes bytes = ReadWholeFile(std::string(IX_TEST_DATA "/malformed/") + name);
        ASSERT_LT(bytes.size(), 300u);
        // Measured in a child first, so that a runaway decoder never runs in this process.
        const auto growth = ixtest::PeakGrowth([&] {
            try {
                DecodePictures(bytes, DecodeOptions{});
            } catch (const GfxError&) {
            }
        });
        ASSERT_TRUE(growth.has_value());
        EXPECT_LT(*growth, 64 * ixtest::kMiB);
        if (*growth >= 64 * ixtest::kMiB) continue; // not again in this process
        EXPECT_THROW(DecodePictures(bytes, DecodeOptions{}), GfxError);
    }
}

} // namespace
} // namespace ix::gfx::codecs
