#include "gfx/Picture.h"
#include "gfx/GfxError.h"
#include "gfx/Parallel.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using namespace ix::gfx;

TEST(Picture, NewPictureIsFilledAndOpaque)
{
    Picture p({4, 3}, Color::FromRgb(10, 20, 30));
    EXPECT_EQ(p.Dimensions(), (Size{4, 3}));
    EXPECT_FALSE(p.HasAlpha());
    EXPECT_EQ(p.Pixel({3, 2}), Color::FromRgb(10, 20, 30));
    EXPECT_EQ(p.BgrRow(0)[0], (Bgr{30, 20, 10}));
    EXPECT_EQ(p.Alpha({0, 0}), 255);
}

// A new picture's rows are filled in bands over memory that is not cleared first: every
// byte of every row (the padding of a black-and-white row too) must be the fill, whatever
// the thread count, also where the memory held another picture just before.
TEST(Picture, EveryByteOfANewPictureIsTheFill)
{
    struct Case {
        Size size;
        Color fill;
        PixelFormat format;
        std::uint8_t b, g, r; // the bytes of a pixel (b alone for black and white)
    };
    const Case cases[] = {
        {{37, 29}, Color::FromRgb(10, 20, 30), PixelFormat::Bgr24, 30, 20, 10},
        {{300, 120}, Color::FromRgb(90, 90, 90), PixelFormat::Bgr24, 90, 90, 90},
        {{1, 1}, colors::Red, PixelFormat::Bgr24, 0, 0, 255},
        {{13, 150}, colors::White, PixelFormat::BlackWhite1, 0xFF, 0xFF, 0xFF},
        {{13, 150}, colors::Black, PixelFormat::BlackWhite1, 0x00, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        for (const int threads : {1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << ", " << threads << " threads");
            const ScopedParallelSettings settings(threads, 0);
            {
                const Picture before(c.size, Color::FromRgb(1, 2, 3), c.format);
            }
            const Picture p(c.size, c.fill, c.format);
            int wrong = 0;
            for (int y = 0; y < p.Height(); ++y)
                for (std::size_t i = 0; i < p.Stride(); ++i) {
                    const std::uint8_t want = c.format == PixelFormat::BlackWhite1 ? c.b
                                              : i % 3 == 0                         ? c.b
                                              : i % 3 == 1                         ? c.g
                                                                                   : c.r;
                    wrong += p.Row(y)[i] != want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Copies write every byte themselves; an assignment uses the old buffer when it is large
// enough and leaves nothing of the old picture behind.
TEST(Picture, CopiesAndAssignmentsKeepEveryByte)
{
    Picture small = ixtest::RandomPicture({5, 4}, 3, true);
    small.SetDpi(300, 150);
    const Picture large = ixtest::RandomPicture({60, 45}, 4, false);
    const Picture copy = small;
    EXPECT_EQ(copy, small);
    Picture into = large;
    into = small; // a smaller picture into a larger buffer
    EXPECT_EQ(into, small);
    EXPECT_EQ(into.DpiX(), 300);
    into = large; // and a larger one into that
    EXPECT_EQ(into, large);
    EXPECT_FALSE(into.HasAlpha());
    const Picture& same = into;
    into = same;
    EXPECT_EQ(into, large);
    Picture empty;
    into = empty;
    EXPECT_TRUE(into.IsEmpty());
    EXPECT_EQ(Picture(empty), empty);
}

TEST(Picture, OutsideAccessIsIgnored)
{
    Picture p({2, 2}, colors::White);
    p.SetPixel({-1, 0}, colors::Black);
    p.SetPixel({2, 0}, colors::Black);
    EXPECT_EQ(p.Pixel({5, 5}), colors::Black);
    EXPECT_EQ(p.Pixel({0, 0}), colors::White);
}

TEST(Picture, RefusedSizesThrowBeforeAllocating)
{
    const Size cases[] = {{-1, 5}, {5, -1}, {Picture::kMaxSide + 1, 1}, {Picture::kMaxSide, Picture::kMaxSide}};
    for (Size s : cases) {
        EXPECT_THROW(Picture p(s), GfxError) << s.width << "x" << s.height;
        for (const bool alpha : {false, true})
            EXPECT_THROW(Picture::ForOverwrite(s, alpha), GfxError) << s.width << "x" << s.height;
    }
}

// A picture made for overwriting is, once every byte is written, the same value as one
// made filled: size, stride, format, planes, alpha flag and resolution alike.
TEST(Picture, MadeForOverwriteEqualsAFilledOneOnceWritten)
{
    const Color fill = Color::FromRgb(7, 99, 201);
    for (const Size size : {Size{5, 3}, Size{1, 1}, Size{0, 4}, Size{333, 2}}) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " alpha " << alpha);
            Picture made = Picture::ForOverwrite(size, alpha);
            ASSERT_EQ(made.Dimensions(), size);
            ASSERT_EQ(made.HasAlpha(), alpha);
            for (int y = 0; y < made.Height(); ++y) {
                for (int x = 0; x < made.Width(); ++x) made.SetPixel({x, y}, fill);
                if (alpha) std::fill_n(made.AlphaRow(y), made.Width(), std::uint8_t{40});
            }
            Picture filled(size, fill);
            if (alpha) filled.EnsureAlpha(40);
            EXPECT_EQ(made, filled);
        }
    }
}

TEST(Picture, ResizeKeepsTopLeftAndMakesNewAreaOpaque)
{
    Picture p({2, 2}, colors::Red);
    p.EnsureAlpha(0);
    p.Resize({3, 3}, colors::White);
    EXPECT_EQ(p.Pixel({1, 1}), colors::Red);
    EXPECT_EQ(p.Pixel({2, 2}), colors::White);
    EXPECT_EQ(p.Alpha({1, 1}), 0);
    EXPECT_EQ(p.Alpha({2, 0}), 255);
    Picture unchanged = p;
    EXPECT_THROW(p.Resize({-3, 3}), GfxError);
    EXPECT_EQ(p, unchanged);
}

TEST(Picture, BlackWhiteRoundTrip)
{
    Picture p({9, 2}, colors::Black);
    p.SetPixel({8, 1}, colors::White);
    p.ConvertTo(PixelFormat::BlackWhite1);
    EXPECT_EQ(p.Stride(), 2u);
    EXPECT_EQ(p.Pixel({8, 1}), colors::White);
    EXPECT_EQ(p.Pixel({7, 1}), colors::Black);
    p.ConvertTo(PixelFormat::Bgr24);
    EXPECT_EQ(p.Pixel({8, 1}), colors::White);
    EXPECT_EQ(p.Pixel({0, 0}), colors::Black);
}

// A new picture's planes are filled in bands of rows: every byte of every row gets the
// fill, whatever the thread count, the format and whether the fill is one byte value.
TEST(Picture, FilledWholeForEveryThreadCount)
{
    struct FillCase {
        Size size;
        Color fill;
        PixelFormat format;
        std::uint8_t alpha;
    };
    const FillCase cases[] = {
        {{97, 211}, Color(0x123456), PixelFormat::Bgr24, 0},
        {{61, 150}, colors::White, PixelFormat::Bgr24, 255},
        {{13, 300}, Color(0x808080), PixelFormat::Bgr24, 7},
        {{203, 77}, colors::Black, PixelFormat::BlackWhite1, 255},
        {{35, 91}, colors::White, PixelFormat::BlackWhite1, 255},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
        for (const int threads : {1, 2, 7}) {
            ScopedParallelSettings settings(threads, 0);
            Picture p(c.size, c.fill, c.format);
            p.EnsureAlpha(c.alpha);
            int wrong = 0;
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x)
                    wrong +=
                        p.Pixel({x, y}) != c.fill || (c.format == PixelFormat::Bgr24 && p.AlphaRow(y)[x] != c.alpha);
            EXPECT_EQ(wrong, 0) << threads << " threads";
            // Fill again, over what is there.
            p.Fill(Color(0x0A0B0C));
            wrong = 0;
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x)
                    wrong += c.format == PixelFormat::Bgr24 && p.Pixel({x, y}) != Color(0x0A0B0C);
            EXPECT_EQ(wrong, 0) << threads << " threads, refilled";
        }
    }
}
