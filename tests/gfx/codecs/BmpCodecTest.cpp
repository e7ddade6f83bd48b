// BMP rows converted in bands of rows over threads: the same picture and the same file
// bytes whatever the thread count, for every depth the reader takes and every one the
// writer makes.
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/PictureFile.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ix::gfx::codecs {
namespace {

TEST(BmpRows, EncodedBytesSameForEveryThreadCount)
{
    Picture blackWhite = ixtest::RandomPicture({67, 41}, 3, false);
    blackWhite.ConvertTo(PixelFormat::BlackWhite1);
    const Picture cases[] = {ixtest::RandomPicture({67, 41}, 1, false), ixtest::RandomPicture({53, 37}, 2, true),
                             blackWhite};
    for (const Picture& source : cases) {
        SCOPED_TRACE(testing::Message() << source.Width() << "x" << source.Height() << " alpha " << source.HasAlpha());
        std::optional<Bytes> single;
        {
            ScopedParallelSettings one(1, 0);
            single = EncodePicture("a.bmp", source);
        }
        ASSERT_TRUE(single.has_value());
        for (const int threads : {2, 7}) {
            ScopedParallelSettings settings(threads, 0);
            const std::optional<Bytes> bytes = EncodePicture("a.bmp", source);
            ASSERT_TRUE(bytes.has_value());
            EXPECT_TRUE(*bytes == *single) << threads << " threads";
            // And read back the same way.
            ixtest::ExpectSameForEveryThreadCount([&] { return *DecodePicture(*bytes); });
        }
    }
}

// The reader's other depths: 2, 4 and 16 bits, bit fields with alpha, OS/2 headers.
TEST(BmpRows, DecodedFilesSameForEveryThreadCount)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(IX_TEST_DATA) + "/interop")) {
        if (entry.path().extension() != ".bmp") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        ixtest::ExpectSameForEveryThreadCount([&] {
            const std::optional<Picture> picture = LoadPictureFile(entry.path().string());
            EXPECT_TRUE(picture.has_value());
            return picture ? *picture : Picture();
        });
    }
    EXPECT_GE(files, 5);
}

} // namespace
} // namespace ix::gfx::codecs
