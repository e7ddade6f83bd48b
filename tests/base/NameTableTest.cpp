// The one name-table lookup and the catch-all guard of the base layer.
#include "base/NameTable.h"
#include "base/Guarded.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

enum class Fruit { Apple, Pear, Plum };
// Names in the enum's order: ByName<Fruit> returns the enumerator at the position of the matching
// name.
constexpr std::array<std::string_view, 3> kFruitNames = {"Apple", "Pear", "Plum"};
// Pairs of name and value: ByName returns the value paired with the matching name.
constexpr std::array<std::pair<std::string_view, int>, 3> kSizes = {{{"S", 10}, {"M", 20}, {"L", 30}}};

TEST(NameTable, IndexTableGivesTheValueAtTheNamesPosition)
{
    struct Case {
        std::string_view name;
        std::optional<Fruit> fruit;
    };
    // Matching is exact: a wrong case, a trailing space, an empty or unknown name each give
    // nullopt.
    const Case cases[] = {
        {"Apple", Fruit::Apple}, {"Plum", Fruit::Plum}, {"Pear", Fruit::Pear},    {"apple", std::nullopt}, // exact case
        {"Plum ", std::nullopt}, {"", std::nullopt},    {"Cherry", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ix::base::ByName<Fruit>(kFruitNames, c.name), c.fruit) << c.name;
    static_assert(ix::base::ByName<Fruit>(kFruitNames, "Pear") == Fruit::Pear, "usable at compile time");
}

TEST(NameTable, PairTableGivesThePairedValue)
{
    EXPECT_EQ(ix::base::ByName(kSizes, "M"), 20);
    EXPECT_EQ(ix::base::ByName(kSizes, "L"), 30);
    EXPECT_EQ(ix::base::ByName(kSizes, "m"), std::nullopt);
    EXPECT_EQ(ix::base::ByName(kSizes, "XL"), std::nullopt);
}

TEST(Guarded, ResultOrFallbackAndNothingEscapes)
{
    EXPECT_EQ(ix::base::Guarded(-1, [] { return 7; }), 7);
    EXPECT_EQ(ix::base::Guarded(-1, []() -> int { throw std::runtime_error("x"); }), -1);
    // A thrown int is caught as well, and the fallback comes back.
    EXPECT_EQ(ix::base::Guarded(-1, []() -> int { throw 42; }), -1) << "not only std::exception";
    int ran = 0;
    // The form without a fallback runs the callable and swallows what it throws; ran reaches 2
    // only if both callables ran.
    ix::base::Guarded([&] { ++ran; });
    ix::base::Guarded([&] {
        ++ran;
        throw std::logic_error("y");
    });
    EXPECT_EQ(ran, 2);
}

} // namespace
