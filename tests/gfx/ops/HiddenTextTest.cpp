// Text hidden in a picture's low bits: the round trip and the carrier bits.
#include "gfx/ops/HiddenText.h"
#include "gfx/ops/OpTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ix::gfx {
namespace {

using namespace optest;

TEST(ProcHiddenText, RoundTripAndExactCarrierBits)
{
    Picture p = Gradient(20, 10);
    const std::string text = "Hello, \xcf\xf0\xe8\xe2\xe5\xf2";
    WriteHiddenText(p, text);
    EXPECT_EQ(ReadHiddenText(p), text);
    // Byte 4 of the stream is the low length byte: its bits go to carrier bytes 32..39.
    int length = 0;
    for (int bit = 0; bit < 8; ++bit) length |= (p.Row(0)[32 + bit] & 1) << bit;
    EXPECT_EQ(length, static_cast<int>(text.size()));
}

TEST(ProcHiddenText, StoringBitsRules)
{
    Picture p(Size{30, 1}, Color::FromRgb(255, 255, 255));
    WriteHiddenText(p, ""); // all header bits 0: 255 becomes 254
    EXPECT_EQ(p.Row(0)[0], 254);
    Picture q(Size{30, 1}, Color::FromRgb(0, 0, 0));
    WriteHiddenText(q, std::string(1, '\x01'));
    EXPECT_EQ(q.Row(0)[64], 1); // first text bit 1 stored by adding one
    EXPECT_EQ(q.Row(0)[65], 0);
}

TEST(ProcHiddenText, FreshTooSmallOrCutPictures)
{
    EXPECT_EQ(ReadHiddenText(Picture(Size{40, 40})), "");                // white: header bytes not zero
    EXPECT_EQ(ReadHiddenText(Picture(Size{40, 40}, colors::Black)), ""); // length 0
    EXPECT_EQ(ReadHiddenText(Picture()), "");
    Picture tiny(Size{2, 2}, colors::Black);
    WriteHiddenText(tiny, "long text"); // 12 carrier bytes: header cut off
    EXPECT_EQ(ReadHiddenText(tiny), "");
    Picture small(Size{10, 10}, colors::Black); // 300 carrier bytes: 8 header + 29 text bytes
    const std::string longText(100, 'a');
    WriteHiddenText(small, longText);
    EXPECT_EQ(ReadHiddenText(small), std::string(29, 'a')); // length 100 < 300 accepted, text cut off
}

} // namespace
} // namespace ix::gfx
