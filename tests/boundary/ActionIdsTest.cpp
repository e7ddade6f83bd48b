// The tests' one list of action ids (support/ActionIds.h) against the catalogue the
// plug-in registers: the same ids with the same script names, none missing or extra.
#include "support/ActionIds.h"
#include "boundary/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ix::boundary {
namespace {

using IdAndName = std::pair<std::int32_t, std::string>;

TEST(ActionIds, MatchTheCatalogue)
{
    std::vector<IdAndName> catalogue;
    for (const CatalogueRow& row : CatalogueRows()) {
        if (!row.IsCategory()) {
            catalogue.emplace_back(row.id, row.name);
        }
    }
    std::vector<IdAndName> tests;
    for (const test::action::IdRow& row : test::action::kIdRows) {
        tests.emplace_back(row.id, std::string(row.name));
    }
    EXPECT_EQ(tests, catalogue);
    EXPECT_EQ(std::ssize(tests), kActionCount);
}

} // namespace
} // namespace ix::boundary
