/*
 * Checks the readers that turn texts into integers, booleans, floats, colours and item lists, and
 * the writers that turn values back into text. Most tests are tables of inputs and expected
 * values. Where a reader has both an optional-returning form and a throwing form, the same table
 * checks that they agree: ReadingError is thrown exactly where the other form gives nothing. The
 * colour table repeats the splitting and integer rules in its own cases. Float writing follows the
 * process's numeric locale, which the last test switches to a comma locale it builds itself.
 */
#include "base/Readings.h"
#include "gfx/ColorText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace ix::base;
using ix::gfx::Color;
using ix::gfx::ColorText;
using ix::gfx::ReadColor;
using ix::gfx::TryReadColor;

namespace {

struct DigitCase {
    std::string text;
    bool hasNonDigit;
};

// The empty text counts as having a non-digit. A text of digits only passes whatever its length,
// since no range is checked.
TEST(HasNonDigit, Table)
{
    const DigitCase cases[] = {
        {"", true},    {"-5", true},  {"+5", true},   {"12 ", true},
        {" 12", true}, {"1a2", true}, {"abc", true},  {"1.5", true},
        {"$FF", true}, {"0", false},  {"007", false}, {"1234567890123", false}, // digits only, whatever the magnitude
    };
    for (const auto& c : cases) EXPECT_EQ(HasNonDigit(c.text), c.hasNonDigit) << '"' << c.text << '"';
}

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};

TEST(StrictIntegerReading, AcceptedAndRejectedTexts)
{
    // Accepted texts have leading blanks, at most one sign, then decimal digits or hex after $, x,
    // X or 0x. The value must fit in 32 signed bits, so "$80000000" (2147483648) fails although it
    // fits in 32 unsigned bits. A sign after the prefix, anything after the digits, a tab, an
    // exponent and an embedded NUL are all rejected.
    const IntegerCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"   42", 42}, // leading blanks
        {"+42", 42},
        {"-42", -42},
        {"  -7", -7},
        {"$FF", 255},
        {"$ff", 255},
        {"xFF", 255},
        {"XfF", 255},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"+0x7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-0x80000000", -2147483647 - 1},
        {"2147483648", std::nullopt}, // just outside the 32-bit range
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"42 ", std::nullopt}, // nothing may follow
        {"4 2", std::nullopt},
        {"- 4", std::nullopt},
        {"+-4", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"$FG", std::nullopt},
        {"0x-1", std::nullopt},
        {"abc", std::nullopt},
        {"\t42", std::nullopt}, // only blanks are skipped
        {std::string("4\0", 2), std::nullopt},
    };
    // ReadInteger must return the value TryReadInteger gives, and throw ReadingError whenever it
    // gives none.
    for (const auto& c : cases) {
        EXPECT_EQ(TryReadInteger(c.text), c.value) << '"' << c.text << '"';
        if (c.value) {
            EXPECT_EQ(ReadInteger(c.text), *c.value);
        } else {
            EXPECT_THROW(ReadInteger(c.text), ReadingError) << '"' << c.text << '"';
        }
    }
}

TEST(IntegerReadingWithDefault, RejectedTextsGiveTheDefault)
{
    const IntegerCase cases[] = {
        {"abc", 100}, {"", 100}, {"1.5", 100}, {"  25", 25}, {"-3", -3}, {"$10", 16}, {"25 ", 100},
    };
    // The default replaces only a rejected text, and the strict rules still apply, so the trailing
    // blank in "25 " gives 100.
    for (const auto& c : cases) EXPECT_EQ(ReadIntegerOr(c.text, 100), *c.value) << '"' << c.text << '"';
}

TEST(SplitDelimited, FollowsTheStringListRules)
{
    using Items = std::vector<std::string>;
    struct Case {
        std::string text;
        Items items;
    };
    // Blanks, tabs and line breaks are trimmed around items and end an item as a comma does.
    // Quotes keep blanks inside an item, a doubled quote stands for one, and an unclosed quote
    // takes the rest. A semicolon is ordinary text, and a text of blanks only has no items.
    const Case cases[] = {
        {"1,2,3", {"1", "2", "3"}},
        {"  1 , 2 ,3  ", {"1", "2", "3"}},
        {"1 2 3", {"1", "2", "3"}}, // a blank ends an item as a comma does
        {"\t1,\n2,\r3", {"1", "2", "3"}},
        {"1,,3", {"1", "", "3"}},
        {"1,2,", {"1", "2", ""}}, // a final comma adds an empty item
        {"\"1 2\",3", {"1 2", "3"}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"open", {"open"}},
        {"1;2;3", {"1;2;3"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDelimited(c.text), c.items) << '"' << c.text << '"';
}

struct ColorCase {
    std::string text;
    std::optional<Color> color;
};

TEST(ColorReading, Table)
{
    // Each channel keeps the low 8 bits of its integer: 300 = 256 + 44 gives 44, −1 gives 255, and
    // 511 = 256 + 255 gives 255. A channel that is empty or is not an integer within 32 bits, like
    // 99999999999, rejects the whole colour. Items after the third are never read.
    const ColorCase cases[] = {
        {"255,128,0", Color::FromRgb(255, 128, 0)},
        {"0,0,255", Color::FromRgb(0, 0, 255)},
        {" 255 , 128 , 0 ", Color::FromRgb(255, 128, 0)}, // blanks around the commas
        {"$FF,0,$10", Color::FromRgb(255, 0, 16)},
        {"300,0,0", Color::FromRgb(44, 0, 0)}, // low 8 bits
        {"-1,256,511", Color::FromRgb(255, 0, 255)},
        {"1,2,3,4", Color::FromRgb(1, 2, 3)}, // further items are ignored
        {"1,2,3,x", Color::FromRgb(1, 2, 3)},
        {"\"10\",20,30", Color::FromRgb(10, 20, 30)},
        {"1 2 3", Color::FromRgb(1, 2, 3)},
        {"1;2;3", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,", std::nullopt},
        {"1,,3", std::nullopt},
        {"a,b,c", std::nullopt},
        {"1.5,2,3", std::nullopt},
        {"", std::nullopt},
        {"99999999999,0,0", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryReadColor(c.text), c.color) << '"' << c.text << '"';
        if (!c.color) {
            EXPECT_THROW(ReadColor(c.text), ReadingError) << '"' << c.text << '"';
        }
    }
    // Value packs red in the low byte with green above it: 255 + 256 × 128 = 33023.
    EXPECT_EQ(ReadColor("255,128,0").Value(), 255u + 256u * 128u);
}

TEST(BooleanReading, OnlyTrueAndFalseInAnyCase)
{
    const std::pair<std::string, std::optional<bool>> cases[] = {
        {"true", true},        {"TRUE", true},     {"True", true},          {"tRuE", true},
        {"false", false},      {"FALSE", false},   {"False", false},        {"1", std::nullopt},
        {"yes", std::nullopt}, {"", std::nullopt}, {" true", std::nullopt}, {"true ", std::nullopt},
        {"0", std::nullopt},
    };
    // ReadBoolean gives no value, rather than throwing, for anything but true or false in some
    // case; blanks and digits are not accepted.
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadBoolean(text), value) << '"' << text << '"';
}

TEST(FloatReading, WithEitherDecimalSeparator)
{
    struct Case {
        std::string text;
        char separator;
        std::optional<double> value;
    };
    // The separator is the caller's choice and the other one is rejected. Unlike integers, blanks
    // are allowed on both sides, and an exponent is read.
    const Case cases[] = {
        {"2.5", '.', 2.5},
        {" 2.5 ", '.', 2.5},
        {"+2.5", '.', 2.5},
        {"-0.25", '.', -0.25},
        {"7", '.', 7.0},
        {"2,5", ',', 2.5},
        {"2.5", ',', std::nullopt},
        {"2,5", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"   ", '.', std::nullopt},
        {"1e3", '.', 1000.0},
        {"2.5x", '.', std::nullopt},
        {"++2", '.', std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.value)
            EXPECT_EQ(ReadFloat(c.text, c.separator), *c.value) << '"' << c.text << '"';
        else
            EXPECT_THROW(ReadFloat(c.text, c.separator), ReadingError) << '"' << c.text << '"';
    }
}

TEST(ValueTexts, IntegersBooleansColours)
{
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-17), "-17");
    EXPECT_EQ(IntegerText(2147483647), "2147483647");
    EXPECT_EQ(BooleanText(true), "True");
    EXPECT_EQ(BooleanText(false), "False");
    EXPECT_EQ(ColorText(Color::FromRgb(255, 128, 0)), "255,128,0");
    EXPECT_EQ(ColorText(Color::FromRgb(0, 0, 0)), "0,0,0");
}

TEST(FloatText, GeneralFormat)
{
    // At most fifteen significant digits, with trailing zeros and a lone separator dropped; 100/3
    // gives 33.3333333333333. Below 0.0001, or from 1e15 up, an E exponent is used, with no plus
    // sign and no leading zeros. −0 prints as 0.
    const std::pair<double, std::string> cases[] = {
        {100.0, "100"},
        {250.0, "250"},
        {0.0, "0"},
        {-0.0, "0"},
        {12.5, "12.5"},
        {-12.5, "-12.5"},
        {100.0 / 3.0, "33.3333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000015, "1.5E-5"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.1 + 0.2, "0.3"}, // fifteen digits hide the binary remainder
        {123456.789, "123456.789"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value, '.'), text) << value;
    // An explicit separator replaces the point, in the exponent form too.
    EXPECT_EQ(FloatText(100.0 / 3.0, ','), "33,3333333333333");
    EXPECT_EQ(FloatText(1.5e20, ','), "1,5E20");
}

// A numeric locale whose separator is the comma, made for the test: a machine need not
// have any such locale installed, so glibc's localedef compiles one (only its numeric part)
// into a folder of its own, which LOCPATH points setlocale to while the test runs.
class CommaLocale {
public:
    // The source holds only LC_NUMERIC with a comma as the decimal point, and localedef compiles
    // it to folder/comma. LOCPATH is then pointed at the folder, and its old value is kept for the
    // destructor. A failed localedef goes unnoticed here; the test's ASSERT on setlocale reports
    // it.
    CommaLocale()
    {
        folder_ = std::filesystem::temp_directory_path() / ("ix-comma-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "comma.src") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\n"
                                                "END LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + (folder_ / "comma.src").string() + "' -f ANSI_X3.4-1968 '" +
                                    (folder_ / "comma").string() + "' >/dev/null 2>&1";
        // -c writes the locale although the other categories are missing (exit status 1).
        (void)std::system(command.c_str());
        if (const char* old = std::getenv("LOCPATH")) saved_ = old;
        setenv("LOCPATH", folder_.c_str(), 1);
    }
    // Puts LOCPATH back as it was, unset if it was unset, and removes the folder. Errors go into
    // the error_code so the destructor cannot throw.
    ~CommaLocale()
    {
        if (saved_)
            setenv("LOCPATH", saved_->c_str(), 1);
        else
            unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The name given to setlocale; it matches the output name passed to localedef.
    static constexpr const char* kName = "comma";

private:
    std::filesystem::path folder_;
    // Empty when LOCPATH was unset, which differs from LOCPATH set to an empty text.
    std::optional<std::string> saved_;
};

TEST(FloatText, UsesTheCurrentLocaleSeparator)
{
    // The C locale is what a test process starts with; its separator is the point.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(DecimalSeparator(), '.');
    EXPECT_EQ(FloatText(2.5), "2.5");
    {
        // Scoped so that LOCPATH is restored and the folder removed before the saved locale is set
        // back.
        const CommaLocale comma;
        ASSERT_NE(std::setlocale(LC_NUMERIC, CommaLocale::kName), nullptr) << "localedef made no comma locale";
        EXPECT_EQ(DecimalSeparator(), ',');
        EXPECT_EQ(FloatText(2.5), "2,5");
        EXPECT_EQ(FloatText(-0.125), "-0,125");
        // Read at every call: back in the C locale the point returns.
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_EQ(FloatText(2.5), "2.5");
    }
    // The locale the test found is set back last.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
