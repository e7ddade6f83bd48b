// What the canvas frame records when its work throws: each kind of exception becomes the
// finding the failure log words, and the action answers False. The classes that no
// action can be driven into through the entry points of a full build (a format this
// build does not write, an exception of a library) are thrown here directly.
#include "actions/ActionFrame.h"

#include "CanvasFixture.h"

#include "base/Finding.h"
#include "gfx/GfxError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace ix::actions::test {
namespace {

using base::FindingKind;

struct ThrowCase {
    std::function<void()> work;
    FindingKind kind;
    const char* value;
    const char* detail;
};

class FailureCause : public CanvasFixture {};

TEST_F(FailureCause, EveryKindOfExceptionIsRecordedAndAnswersFalse)
{
    const std::vector<ThrowCase> cases = {
        {[] { throw base::ReadingError("not an integer", "two"); }, FindingKind::NotRead, "two", "not an integer"},
        {[] { throw gfx::GfxError("no writer for .webp files in this build"); }, FindingKind::Refused, "",
         "no writer for .webp files in this build"},
        {[] { throw std::bad_alloc(); }, FindingKind::Refused, "", "out of memory"},
        {[] { throw std::out_of_range("vector::at"); }, FindingKind::LibraryError, "", "vector::at"},
        {[] { throw 42; }, FindingKind::LibraryError, "", "unknown exception"},
    };
    for (const ThrowCase& c : cases) {
        base::ClearFinding();
        EXPECT_FALSE(RunOnCanvas({"Pic"}, [&](canvas::TPicture&) { c.work(); })) << c.detail;
        const std::optional<base::Finding> finding = base::TakeFinding();
        ASSERT_TRUE(finding.has_value()) << c.detail;
        EXPECT_EQ(finding->kind, c.kind) << c.detail;
        EXPECT_EQ(finding->value, c.value);
        EXPECT_EQ(finding->detail, c.detail);
    }
}

TEST_F(FailureCause, AFailureAfterANoteIsTheCause)
{
    base::ClearFinding();
    EXPECT_FALSE(RunOnCanvas({"Pic"}, [](canvas::TPicture&) {
        (void)ColorOr("blue", gfx::colors::Black);
        throw gfx::GfxError("cannot write x.png");
    }));
    const std::optional<base::Finding> finding = base::TakeFinding();
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->kind, FindingKind::Refused);
}

TEST_F(FailureCause, AMissingCanvasIsRecordedWithItsName)
{
    base::ClearFinding();
    bool ran = false;
    EXPECT_FALSE(RunOnCanvas({"Nope"}, [&](canvas::TPicture&) { ran = true; }));
    EXPECT_FALSE(ran);
    const std::optional<base::Finding> finding = base::TakeFinding();
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->kind, FindingKind::NoCanvas);
    EXPECT_EQ(finding->value, "Nope");
}

} // namespace
} // namespace ix::actions::test
