/*
 * Tests the script variables: names match ignoring ASCII case only, Expand replaces ${name} and
 * turns $$ into one $, an unset or unclosed reference throws a ScriptError, and a value longer
 * than kMaxValue is refused and counted.
 */
#include "host/Variables.h"
#include "host/ScriptError.h"

#include <gtest/gtest.h>

namespace ix::host {
namespace {

TEST(Variables, NamesIgnoreAsciiCaseOnly)
{
    Variables v;
    v.Set("MouseX", "10");
    EXPECT_EQ(v.Get("mousex"), "10");
    // Bytes above 127 are not case-folded, so names that differ only in such bytes are different
    // names.
    v.Set("\xC8\xEC\xFF", "cyr"); // "Имя" in Windows-1251
    EXPECT_FALSE(v.Get("\xE8\xEC\xFF").has_value()) << "Cyrillic case is not folded";
    EXPECT_EQ(v.SetCount("MOUSEX"), 1);
}

TEST(Variables, ExpandsReferencesAndDollars)
{
    Variables v;
    v.Set("x", "12");
    v.Set("empty", "");
    struct Case {
        const char* in;
        const char* out;
    };
    // A $ not followed by { stays as it is, $${x} yields the literal ${x}, and an empty value
    // leaves nothing behind.
    const Case cases[] = {
        {"${x},${X}", "12,12"}, {"a$$b", "a$b"},   {"$", "$"},           {"cost $5", "cost $5"},
        {"${empty}!", "!"},     {"$${x}", "${x}"}, {"${x}${x}", "1212"},
    };
    for (const Case& c : cases) EXPECT_EQ(v.Expand(c.in, 1), c.out) << c.in;
}

TEST(Variables, UnsetOrUnclosedReferenceIsAScriptError)
{
    Variables v;
    EXPECT_THROW(v.Expand("${missing}", 3), ScriptError);
    EXPECT_THROW(v.Expand("${open", 3), ScriptError);
}

TEST(Variables, DropsValuesBeyondTheLimit)
{
    Variables v;
    // Set returns false, stores nothing, and droppedCount counts the refusal.
    EXPECT_FALSE(v.Set("big", std::string(Variables::kMaxValue + 1, 'a')));
    EXPECT_FALSE(v.Get("big").has_value());
    EXPECT_EQ(v.droppedCount(), 1);
}

} // namespace
} // namespace ix::host
