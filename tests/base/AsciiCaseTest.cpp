// ASCII-only case folding: A to Z fold, Windows-1251 letters and everything else do not.
#include "base/AsciiCase.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using ix::base::AsciiLowered;
using ix::base::EqualsIgnoringAsciiCase;

TEST(AsciiCase, FoldsOnlyTheAsciiLetters)
{
    EXPECT_EQ(AsciiLowered("Canvas1.PNG"), "canvas1.png");
    EXPECT_EQ(AsciiLowered("@[`{"), "@[`{"); // the neighbours of A..Z and a..z stay
    // Cyrillic "А" and "а" in Windows-1251 are 0xC0 and 0xE0: not folded.
    EXPECT_EQ(AsciiLowered("\xC0"), "\xC0");
}

TEST(AsciiCase, EqualityTable)
{
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    constexpr Case cases[] = {
        {"Image1", "IMAGE1", true}, {".Tif", ".tif", true}, {"", "", true},    {"abc", "abcd", false},
        {"\xC0", "\xE0", false},    {"@", "`", false},      {"[", "{", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    static_assert(EqualsIgnoringAsciiCase("Abc", "aBC"));
}

} // namespace
