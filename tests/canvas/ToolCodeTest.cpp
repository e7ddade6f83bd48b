// The tool-code table as the engine reads it: every code a press with it starts the mode
// of the table (or none), every name reads back as its code, and every code that starts
// a gesture has a tool to run it.
#include "HostRecorder.h"

#include "canvas/GestureState.h"
#include "canvas/ToolCode.h"
#include "canvas/UnitFORM.h"
#include "canvas/tools/Tool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ix::canvas;

namespace {

TEST(ToolCodeTable, NamesAreDistinctAndReadBack)
{
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < kToolCodeCount; ++i) {
        const auto code = static_cast<ToolCode>(i);
        EXPECT_TRUE(seen.insert(ToolName(code)).second) << ToolName(code);
        EXPECT_EQ(ToolCodeByName(ToolName(code)), code) << ToolName(code);
        if (!ToolMode(code).empty()) {
            EXPECT_NE(ToolFor(code), nullptr) << ToolName(code) << " starts a gesture";
        }
    }
    EXPECT_EQ(ToolCodeByName("pen"), std::nullopt);
    EXPECT_EQ(ToolCodeByName(""), std::nullopt);
    EXPECT_EQ(ToolFor(ToolCode::Cancel), nullptr);
    EXPECT_EQ(ToolFor(ToolCode::SelectLasso), nullptr);
}

TEST(ToolCodeTable, APressStartsTheModeOfTheTable)
{
    TheGestureState() = {};
    ix::canvas::test::HostRecorder host;
    TPicture form;
    form.SetBounds(0, 0, 300, 200);
    form.Panel1().SetAlign(ix::ui::Align::Client);
    form.ImageEnView1().SetAlign(ix::ui::Align::Client);
    form.MainView().Layers().At(0).picture = ix::gfx::Picture({100, 80}, ix::gfx::colors::White);
    form.MainView().Update();
    form.SetSetting(State::BrushBlurSize, "3");
    form.SetSetting(State::BrushBlurPress, "1");
    for (std::size_t i = 0; i < kToolCodeCount; ++i) {
        const auto code = static_cast<ToolCode>(i);
        form.SetSetting(State::Tools, std::string(ToolName(code)));
        TheGestureState().mode = "stale";
        form.ImageEnView1MouseDown(ix::ui::MouseButton::Left, 20, 20);
        EXPECT_EQ(TheGestureState().mode, ToolMode(code).empty() ? "stale" : ToolMode(code)) << ToolName(code);
        form.ImageEnView1MouseUp(ix::ui::MouseButton::Left, 20, 20);
        EXPECT_EQ(TheGestureState().mode, "") << ToolName(code);
    }
    TheGestureState() = {};
}

} // namespace
