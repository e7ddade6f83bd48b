// One parameter must not make the host's process take unbounded memory or time: sizes,
// radii and offsets that reach an allocation or a loop are bounded before the work
// starts. The heavy cases run in a child process whose peak memory is measured, so a
// regression shows as a failed bound rather than as an exhausted test machine.
#include "blackbox/ScriptHost.h"
#include "support/ActionIds.h"
#include "support/PeakMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ixtest::kMiB;
using ixtest::ScriptHost;
using namespace ix::test::action;

// A canvas "Rect1" holding a white picture of the given size.
void CanvasWithPicture(ScriptHost& host, int width, int height)
{
    host.AddRectangle("Rect1", 200, 150);
    ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
    ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"Rect1", std::to_string(width), std::to_string(height), ""}));
}

TEST(ResourceCeiling, EmptyPicturesCopyToTheClipboard)
{
    // A picture of no width or no height has no row memory: copying it must not read any.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 30}, {30, 0}, {0, 0}})
        for (const int id : {kCopyToClipboard, kSelCopyToClip}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", action " + std::to_string(id));
            ScriptHost host;
            CanvasWithPicture(host, width, height);
            ixh_clipboard_clear();
            EXPECT_TRUE(host.Exec(id, {"Rect1"}));
            ASSERT_TRUE(host.Exec(kCanvasClipboardTest, {"Rect1", "Has"}));
            EXPECT_EQ(host.Variable("Has"), "True");
        }
}

// The picture's size as the copy to the clipboard reports it (the DIB header's width and
// height), or {-1, -1} when nothing could be copied.
std::pair<int, int> PictureSize(ScriptHost& host)
{
    ixh_clipboard_clear();
    if (!host.Exec(kCopyToClipboard, {"Rect1"})) return {-1, -1};
    unsigned char header[12] = {};
    if (ixh_clipboard_get("CF_DIB", header, sizeof header) < 12) return {-1, -1};
    const auto at = [&](int i) {
        return static_cast<int>(header[i] | header[i + 1] << 8 | header[i + 2] << 16 | header[i + 3] << 24);
    };
    return {at(4), std::abs(at(8))};
}

struct HeavyCase {
    const char* what;
    int pictureWidth, pictureHeight;
    std::vector<std::pair<int, std::vector<std::string>>> steps; // actions before the gesture
    bool stroke;                                                 // a press-move-release across the canvas afterwards
    bool render;                                                 // a paint of the canvas afterwards
    bool result;                                                 // what the last action answers
    std::pair<int, int> sizeAfter;
    std::int64_t budget;
};

TEST(ResourceCeiling, OneParameterCannotExhaustTheHost)
{
    const HeavyCase cases[] = {
        // The grown picture (11601 x 11601 with alpha, 538 MB) is more than one operation
        // may hold: refused before anything is allocated, the picture unchanged. (The
        // shadow holds no plane of its own beside it: its opacity is made row by row.)
        {"shadow radius 1000 offset 3300",
         1,
         1,
         {{kProcAddShadow, {"Rect1", "1000", "3300", "3300", "100", "0,0,0"}}},
         false,
         false,
         false,
         {1, 1},
         64 * kMiB},
        // Within the ceiling the shadow blurs only where it can fall (2301 x 2301 result).
        {"shadow radius 200 offset 600",
         1,
         1,
         {{kProcAddShadow, {"Rect1", "200", "600", "600", "100", "0,0,0"}}},
         false,
         false,
         true,
         {2201, 2201},
         96 * kMiB},
        // A brush of 20000 pixels stamps only the part that lies on the picture.
        {"transparent brush size 20000",
         200,
         150,
         {{kCanvasBrushTParent, {"Rect1", "Circle", "20000", "False", "128", "Normal", "255,0,0"}}},
         true,
         false,
         true,
         {200, 150},
         64 * kMiB},
        {"antialiased transparent brush size 20000",
         200,
         150,
         {{kCanvasBrushTParent, {"Rect1", "Rectangle", "20000", "True", "128", "Multiply", "0,0,255"}}},
         true,
         false,
         true,
         {200, 150},
         64 * kMiB},
        // A 65536 x 65536 miniature paints only what is on screen.
        {"miniature 65536 x 65536",
         40,
         30,
         {{kCanvasMiniatureSize, {"Rect1", "Miniature1", "65536", "65536"}},
          {kCanvasMiniatureVisible, {"Rect1", "Miniature1", "True"}}},
         false,
         true,
         true,
         {40, 30},
         64 * kMiB},
        // A blur radius beyond the line length costs what the line length costs.
        {"blur radius 32768 on a 1 x 65535 picture",
         1,
         65535,
         {{kSelectBlur, {"Rect1", "32768"}}},
         false,
         false,
         true,
         {1, 65535},
         64 * kMiB},
    };
    for (const HeavyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto growth = ixtest::PeakGrowth([&] {
            ScriptHost host;
            CanvasWithPicture(host, c.pictureWidth, c.pictureHeight);
            bool last = false;
            for (const auto& [id, params] : c.steps) last = host.Exec(id, params);
            if (c.stroke) {
                host.Down("Rect1", 20, 20);
                for (int x = 20; x < 180; x += 40) host.Move("Rect1", x, 60);
                host.Up("Rect1", 180, 60);
            }
            if (c.render) host.Render("Rect1");
            // Checked in the child; a mismatch ends it with an exception, which fails below.
            if (last != c.result) throw std::runtime_error("unexpected result");
            if (PictureSize(host) != c.sizeAfter) throw std::runtime_error("unexpected picture size");
        });
        ASSERT_TRUE(growth.has_value()) << "the child crashed, answered otherwise or left another picture";
        EXPECT_LT(*growth, c.budget) << *growth / kMiB << " MiB";
    }
}

} // namespace
