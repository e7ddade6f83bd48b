// The picture cipher: encrypt then decrypt, odd sizes, a wrong password, noise only.
#include "gfx/ops/PictureCipher.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcCipher, PictureRoundTripOddSizesAndWrongPassword)
{
    for (Size s : {Size{7, 5}, Size{1, 1}, Size{8, 8}, Size{30, 3}}) {
        Picture p = Gradient(s.width, s.height);
        p.EnsureAlpha(77);
        const Picture original = p;
        Encrypt(p, "secret");
        EXPECT_NE(p, original) << s.width;
        EXPECT_EQ(p.Alpha({0, 0}), 77) << "alpha untouched";
        Picture wrong = p;
        Decrypt(wrong, "Secret");
        EXPECT_NE(wrong, original);
        Decrypt(p, "secret");
        EXPECT_EQ(p, original);
    }
    Picture bw({9, 2}, colors::White, PixelFormat::BlackWhite1);
    Encrypt(bw, "x");
    EXPECT_EQ(bw.Format(), PixelFormat::Bgr24);
    Decrypt(bw, "x");
    EXPECT_EQ(bw, Picture({9, 2}, colors::White));
}

// A flat picture and one with a sharp outline come out as noise: nearly every pixel a
// colour of its own (enciphering fixed blocks on their own gave a few repeating ones),
// and the two halves of the outlined picture as alike as any two parts of noise.

TEST(ProcCipher, EncryptedPicturesShowNoiseOnly)
{
    Picture flat({64, 64}, colors::White);
    Encrypt(flat, "pw");
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) colours.insert(flat.Pixel({x, y}).Value());
    EXPECT_GT(colours.size(), 4080u) << "of 4096 pixels";

    Picture outlined({64, 64}, colors::White);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) outlined.SetPixel({x, y}, colors::Black);
    Encrypt(outlined, "pw");
    double sum[2] = {0, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) sum[x / 32] += outlined.Pixel({x, y}).R();
    const double left = sum[0] / (32 * 64), right = sum[1] / (32 * 64);
    EXPECT_NEAR(left, 127.5, 6.0);
    EXPECT_NEAR(right, 127.5, 6.0);
}

} // namespace
} // namespace ix::gfx
