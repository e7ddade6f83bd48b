// HostedCanvas: the start most black-box suites share. A ScriptHost with one host
// rectangle "R" holding a canvas; a suite that works on a picture asks for a blank one
// with NewPicture in its own SetUp.
#pragma once

#include "blackbox/ScriptHost.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <string>

namespace ixtest {

class HostedCanvas : public ::testing::Test {
protected:
    // The client size of rectangle "R".
    explicit HostedCanvas(int width = 300, int height = 200) : width_(width), height_(height) {}

    void SetUp() override
    {
        host.AddRectangle("R", width_, height_);
        ASSERT_TRUE(host.Exec(ix::test::action::kCanvasCreate, {"R"}));
    }

    // A blank picture of `width` x `height` on the canvas; with a `background` colour
    // ("R,G,B"), the area behind the picture painted solid in it.
    void NewPicture(const std::string& width, const std::string& height, const std::string& background = "")
    {
        ASSERT_TRUE(host.Exec(ix::test::action::kCanvasCreateFile, {"R", width, height, ""}));
        if (!background.empty()) {
            ASSERT_TRUE(host.Exec(ix::test::action::kCanvasBackground, {"R", background, "Solid"}));
        }
    }

    ScriptHost host;

private:
    int width_;
    int height_;
};

} // namespace ixtest
