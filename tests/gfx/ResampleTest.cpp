/*
 * Checks Resampled, which returns a new picture, and Resample, which changes one in place, across
 * every ResampleFilter. Flat colour, equal rows or columns and same-size calls must come through
 * unchanged, and worked numbers pin down point and box sampling, checkerboard reduction and the
 * two projection filters. Refused sizes must throw and leave the source as it was. The thread
 * count must not change a single byte, and a chained hash per filter holds each filter's output to
 * a fixed value.
 */
#include "gfx/Resample.h"
#include "gfx/GfxError.h"
#include "support/ThreadCounts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>

using namespace ix::gfx;

namespace {

// Every colour and alpha byte comes from a Mersenne Twister seeded with seed, so the same seed
// always gives the same picture.
Picture Noise(Size size, unsigned seed)
{
    std::mt19937 rng(seed);
    Picture p(size);
    p.EnsureAlpha();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            p.BgrRow(y)[x] = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
            p.AlphaRow(y)[x] = std::uint8_t(rng());
        }
    return p;
}

// Turns a loop counter into a filter, so a test can run from 0 to kResampleFilterCount - 1 and
// index kResampleFilterNames with the same number.
ResampleFilter Filter(int n) { return static_cast<ResampleFilter>(n); }

} // namespace

TEST(Resample, FlatPictureStaysFlatWithEveryFilter)
{
    const Color c = Color::FromRgb(13, 140, 251);
    Picture flat({37, 23}, c);
    flat.EnsureAlpha(77);
    // The four target sizes shrink both axes, grow both, grow only the height and shrink only the
    // width. A flat source must give exactly its colour and alpha 77 everywhere, with no rounding
    // drift.
    for (int f = 0; f < kResampleFilterCount; ++f)
        for (Size size : {Size{9, 5}, Size{100, 61}, Size{37, 70}, Size{3, 23}}) {
            const Picture out = Resampled(flat, size, Filter(f));
            ASSERT_EQ(out.Dimensions(), size);
            ASSERT_TRUE(out.HasAlpha());
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    ASSERT_EQ(out.Pixel({x, y}), c) << kResampleFilterNames[f] << " at " << x << "," << y;
                    ASSERT_EQ(out.Alpha({x, y}), 77) << kResampleFilterNames[f];
                }
        }
}

TEST(Resample, SameSizeIsTheIdentity)
{
    const Picture p = Noise({31, 17}, 1);
    for (int f = 0; f < kResampleFilterCount; ++f) {
        // The returning call and the in-place call must each give back the source unchanged.
        EXPECT_EQ(Resampled(p, p.Dimensions(), Filter(f)), p) << kResampleFilterNames[f];
        Picture q = p;
        Resample(q, q.Dimensions(), Filter(f));
        EXPECT_EQ(q, p);
    }
}

TEST(Resample, OneAxisOnlyTouchesThatAxis)
{
    // Scaling only the width of a picture whose columns are equal keeps every column equal.
    Picture p({6, 5});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) p.SetPixel({x, y}, Color::FromRgb(40 * y, 0, 0));
    // Only the width changes, from 6 to 13, so each output row must keep its red of 40 × y
    // exactly.
    const Picture out = Resampled(p, {13, 5}, ResampleFilter::rfLanczos3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) EXPECT_EQ(out.Pixel({x, y}).R(), 40 * y);
}

TEST(Resample, PointAndBoxSampling)
{
    Picture p({4, 1});
    const int v[] = {0, 60, 120, 250};
    for (int x = 0; x < 4; ++x) p.SetPixel({x, 0}, Color::FromRgb(v[x], v[x], v[x]));
    const Picture none = Resampled(p, {2, 1}, ResampleFilter::rfNone);
    // rfNone takes one source pixel per output pixel; here indices 1 and 3 are taken, giving 60
    // and 250.
    EXPECT_EQ(none.Pixel({0, 0}).R(), 60);
    EXPECT_EQ(none.Pixel({1, 0}).R(), 250);
    const Picture box = Resampled(p, {2, 1}, ResampleFilter::rfNearest);
    // Reducing 4 to 2, rfNearest averages each pair: (0 + 60) / 2 = 30 and (120 + 250) / 2 = 185.
    EXPECT_EQ(box.Pixel({0, 0}).R(), 30);
    EXPECT_EQ(box.Pixel({1, 0}).R(), 185);
    const Picture up = Resampled(p, {8, 1}, ResampleFilter::rfNearest);
    // Doubling with rfNearest repeats each source pixel twice, so output x holds v[x / 2].
    for (int x = 0; x < 8; ++x) EXPECT_EQ(up.Pixel({x, 0}).R(), v[x / 2]);
}

TEST(Resample, ReductionIsAntialiased)
{
    // A one-pixel checkerboard reduced 4 times: widened kernels give an even grey.
    Picture p({64, 64});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.SetPixel({x, y}, (x + y) % 2 ? colors::White : colors::Black);
    for (ResampleFilter f : {ResampleFilter::rfLanczos3, ResampleFilter::rfBicubic, ResampleFilter::rfBilinear,
                             ResampleFilter::rfMitchell, ResampleFilter::rfNearest}) {
        const Picture out = Resampled(p, {16, 16}, f);
        // The outermost rows and columns are left out; every inner pixel must lie within 3 of 128.
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x)
                ASSERT_LE(std::abs(out.Pixel({x, y}).R() - 128), 3) << kResampleFilterNames[int(f)] << x << "," << y;
    }
}

TEST(Resample, ProjectionsKeepThinLines)
{
    // A one-pixel black line on white survives ProjectBW and vanishes under ProjectWB.
    Picture p({40, 40}, colors::White);
    for (int y = 0; y < 40; ++y) p.SetPixel({13, y}, colors::Black);
    // Reducing 40 to 10, the line at x = 13 falls into output column 13 / 4 = 3, and column 5
    // holds no line pixel.
    const Picture bw = Resampled(p, {10, 10}, ResampleFilter::rfProjectBW);
    const Picture wb = Resampled(p, {10, 10}, ResampleFilter::rfProjectWB);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(bw.Pixel({3, y}), colors::Black);
        EXPECT_EQ(bw.Pixel({5, y}), colors::White);
        for (int x = 0; x < 10; ++x) EXPECT_EQ(wb.Pixel({x, y}), colors::White);
    }
}

TEST(Resample, BlackWhitePicturesStayBlackWhite)
{
    Picture p({16, 16}, colors::White, PixelFormat::BlackWhite1);
    p.SetPixel({0, 0}, colors::Black);
    const Picture out = Resampled(p, {32, 32}, ResampleFilter::rfNone);
    EXPECT_EQ(out.Format(), PixelFormat::BlackWhite1);
    EXPECT_EQ(out.Pixel({1, 1}), colors::Black);
    EXPECT_EQ(out.Pixel({2, 2}), colors::White);
}

TEST(Resample, RefusedSizesThrowAndKeepTheSource)
{
    Picture p = Noise({8, 8}, 3);
    const Picture before = p;
    // A negative side, a side above kMaxSide, and kMaxSide by kMaxSide, where each side is allowed
    // on its own but the whole is refused.
    for (Size s : {Size{-1, 5}, Size{Picture::kMaxSide + 1, 1}, Size{Picture::kMaxSide, Picture::kMaxSide}}) {
        EXPECT_THROW(Resample(p, s, ResampleFilter::rfBicubic), GfxError);
        EXPECT_EQ(p, before);
    }
    Picture empty;
    // An empty source is not an error: resampling it leaves it empty.
    Resample(empty, {10, 10}, ResampleFilter::rfBicubic);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ResampleFilterNames, NumbersAndNames)
{
    EXPECT_EQ(ResampleFilterByName("None"), ResampleFilter::rfNone);
    EXPECT_EQ(ResampleFilterByName("FastLinear"), ResampleFilter::rfFastLinear);
    // Names must match exactly, so lower-case "bicubic" finds no filter. The number 14, above
    // ProjectWB's 13, gives rfNone.
    EXPECT_EQ(static_cast<int>(*ResampleFilterByName("ProjectWB")), 13);
    EXPECT_EQ(ResampleFilterByName("bicubic"), std::nullopt);
    EXPECT_EQ(ResampleFilterFromNumber(14), ResampleFilter::rfNone);
}

TEST(Resample, EveryRowAndColumnIsComputedAlike)
{
    // Rows (columns) that are equal must stay equal: the fast paths for most rows and the
    // plain path for the last row and the last bytes of a row must agree.
    Picture rows({53, 6}), cols({23, 41}); // 69-byte rows: every vector width and a tail
    // In rows, each column gets one random colour down its whole height; in cols, each row gets
    // one colour across its whole width.
    std::mt19937 rng(5);
    for (int x = 0; x < 53; ++x) {
        const Color c = Color::FromRgb(int(rng() & 255), int(rng() & 255), int(rng() & 255));
        for (int y = 0; y < 6; ++y) rows.SetPixel({x, y}, c);
    }
    for (int y = 0; y < 41; ++y) {
        const Color c = Color::FromRgb(int(rng() & 255), int(rng() & 255), int(rng() & 255));
        for (int x = 0; x < 23; ++x) cols.SetPixel({x, y}, c);
    }
    // At every size, each output row of rows must equal row 0, and each output column of cols must
    // equal column 0. Filter number 0 is not checked here.
    for (int f = 1; f < kResampleFilterCount; ++f) {
        for (Size size : {Size{19, 6}, Size{120, 6}, Size{19, 13}}) {
            const Picture out = Resampled(rows, size, Filter(f));
            for (int y = 1; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    ASSERT_EQ(out.Pixel({x, y}), out.Pixel({x, 0})) << kResampleFilterNames[f] << x << "," << y;
        }
        for (Size size : {Size{23, 13}, Size{23, 100}, Size{3, 100}}) {
            const Picture out = Resampled(cols, size, Filter(f));
            for (int y = 0; y < size.height; ++y)
                for (int x = 1; x < size.width; ++x)
                    ASSERT_EQ(out.Pixel({x, y}), out.Pixel({0, y})) << kResampleFilterNames[f] << x << "," << y;
        }
    }
}

TEST(Resample, TallToWideNeedsNoHugeIntermediate)
{
    // 10 × 60000 to 60000 × 10: scaling x first would need a 60000 × 60000 buffer.
    Picture tall({10, 60000}, Color::FromRgb(1, 2, 3));
    // The source is flat, so even the far corner of the 60000 × 10 result must keep its colour.
    const Picture wide = Resampled(tall, {60000, 10}, ResampleFilter::rfLanczos3);
    EXPECT_EQ(wide.Pixel({59999, 9}), Color::FromRgb(1, 2, 3));
}

// Bands of rows over threads give the bytes of one thread, for every filter, both axes
// and the alpha plane, growing and shrinking, odd sizes included.
TEST(Resample, SameBytesForEveryThreadCount)
{
    const Picture src = ixtest::RandomPicture({67, 53}, 11, true);
    // Runs filter numbers 0 to 13, rfProjectWB included, over a picture that has alpha.
    for (int f = 0; f <= static_cast<int>(ResampleFilter::rfProjectWB); ++f) {
        SCOPED_TRACE(f);
        for (const Size size : {Size{150, 97}, Size{31, 23}, Size{67, 120}, Size{20, 53}}) {
            ixtest::ExpectSameForEveryThreadCount([&] { return Resampled(src, size, Filter(f)); });
        }
    }
}

namespace {

// FNV-1a over a picture's pixel and alpha bytes.
std::uint64_t BytesHash(const Picture& p, std::uint64_t h = 14695981039346656037ull)
{
    const auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (int y = 0; y < p.Height(); ++y) {
        // Hashes only the 3 × Width colour bytes of each row, never any padding up to the stride,
        // and then that row's alpha bytes when an alpha plane exists.
        for (int x = 0; x < 3 * p.Width(); ++x) mix(p.Row(y)[x]);
        if (p.HasAlpha())
            for (int x = 0; x < p.Width(); ++x) mix(p.AlphaRow(y)[x]);
    }
    return h;
}

} // namespace

// Every filter's bytes, pinned: growing and shrinking, either axis alone and both in
// either order, alpha included. What pictures were resized to stays what they become.
TEST(Resample, GivesTheBytesItAlwaysHas)
{
    const Picture small = ixtest::RandomPicture({67, 53}, 11, true);
    const Picture photo = ixtest::RandomPicture({400, 300}, 12, false);
    // One hash per filter, indexed by the filter's number. A failure prints the hash it got in
    // hex, in the same form as these entries.
    constexpr std::array<std::uint64_t, kResampleFilterCount> expected = {
        0x11c88243fd616aa4, 0xd8b10a17b1778367, 0xb546a076bb5ba3c6, 0x419388c592606f45, 0x6fce945292d18f2c,
        0x449b1f27ccec0565, 0x262f6a467df69d4b, 0x773fde76676c9fee, 0xd8b10a17b1778367, 0x71d589b758e351e3,
        0xd8b10a17b1778367, 0xf9a275a539e77c26, 0xd0b69025ad653e7c, 0x2734307fce5eeaee,
    };
    for (int f = 0; f < kResampleFilterCount; ++f) {
        // Each BytesHash call is seeded with the previous hash, so a single value covers all eight
        // resizes in this order. Two are of a 400 × 300 picture without alpha and six are of a 67
        // × 53 picture with alpha.
        std::uint64_t h = BytesHash(Resampled(photo, {100, 75}, Filter(f)));
        h = BytesHash(Resampled(photo, {399, 61}, Filter(f)), h);
        for (const Size size : {Size{150, 97}, Size{31, 23}, Size{67, 120}, Size{20, 53}, Size{5, 200}, Size{160, 7}})
            h = BytesHash(Resampled(small, size, Filter(f)), h);
        EXPECT_EQ(h, expected[static_cast<std::size_t>(f)]) << kResampleFilterNames[f] << " 0x" << std::hex << h;
    }
}
