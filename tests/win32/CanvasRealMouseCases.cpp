// The plug-in's canvas driven by the mouse as a user moves it: the DLL loaded as a host
// loads it, a canvas made in a host rectangle through the actions, then presses, moves,
// releases and wheel turns through the system's input queue (SendInput) with the window
// in front. What the tools did is read back as the host would: the picture saved through
// the plug-in and decoded again, the reports the plug-in writes into host variables, and
// the pixels on screen for what lives only there (a miniature's place).

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/Picture.h"
#include "gfx/codecs/PictureFile.h"
#include "win32/Harness.h"
#include "win32/HostAnswers.h"
#include "win32/PluginLibrary.h"
#include "win32/RealInput.h"
#include "win32/ToolkitDriver.h"

namespace {

using ix::gfx::Color;
using ix::gfx::Picture;
using ixwin::ClickAt;
using ixwin::DragThrough;
using ixwin::MouseAt;

enum Action {
    kCreate = 1,
    kCreateFile = 3,
    kBackground = 5,
    kGetZoom = 11,
    kCoordinates = 16,
    kPen = 21,
    kPixel = 23,
    kFloodFill = 28,
    kSelectRectangle = 44,
    kSelectLasso = 45,
    kSelectEllipse = 46,
    kSelectCoordinates = 48,
    kSelectNegative = 58,
    kSelectCancel = 63,
    kMiniatureSelSave = 64,
    kMiniatureSize = 66,
    kMiniatureVisible = 67,
    kSaveFile = 110,
};

constexpr Color kWhite = Color::FromRgb(255, 255, 255);
constexpr Color kBlack = Color::FromRgb(0, 0, 0);
constexpr Color kRed = Color::FromRgb(255, 0, 0);

constexpr int kRectWidth = 300;
constexpr int kRectHeight = 200;

std::string TempFile(const char* name)
{
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, path);
    std::string narrow;
    for (const wchar_t* c = path; *c; ++c) narrow.push_back(static_cast<char>(*c)); // the prefix's temp path is ASCII
    return narrow + name;
}

// A host page with one rectangle object "R" holding a canvas with a white picture of the
// given size on a blue background, the page in front.
class PluginCanvas {
public:
    PluginCanvas(int width, int height)
    {
        // Registration hands over the variable setter that the reports use.
        ixtest::Registration registration;
        library_.RegisterPlugIn(registration);
        library_.RegisterCallbacks();
        ixwin::TheHostAnswers().objectWindows["R"] = page_.rect();
        IX_CHECK(Exec(kCreate, {"R"}));
        IX_CHECK(Exec(kCreateFile, {"R", std::to_string(width), std::to_string(height), ""}));
        IX_CHECK(Exec(kBackground, {"R", "0,0,255", "Solid"}));
        canvas_ = GetWindow(page_.rect(), GW_CHILD);
        IX_CHECK(canvas_ != nullptr);
        SetForegroundWindow(page_.page());
        ixwin::PumpMessages();
    }
    ~PluginCanvas()
    {
        library_.Message(2); // closes every canvas while the library is still loaded
        DeleteFileA(saved_.c_str());
    }
    PluginCanvas(const PluginCanvas&) = delete;
    PluginCanvas& operator=(const PluginCanvas&) = delete;

    // The canvas window: where the mouse goes.
    HWND window() const { return canvas_; }

    bool Exec(std::int32_t id, const std::vector<std::string>& params)
    {
        std::vector<char*> strings;
        for (const std::string& p : params) strings.push_back(ixwin::HostString(p));
        const bool ok = library_.ExecAction(id, strings.data());
        for (char* s : strings) GlobalFree(s);
        ixwin::PumpMessages();
        return ok;
    }

    // The picture as the plug-in saves it, decoded again.
    Picture Saved()
    {
        IX_CHECK(Exec(kSaveFile, {"R", saved_}));
        auto picture = ix::gfx::codecs::LoadPictureFile(saved_);
        IX_CHECK(picture.has_value());
        return picture ? *picture : Picture();
    }

    // A host variable as the plug-in last set it.
    std::string Variable(const std::string& name) const
    {
        const auto& variables = ixwin::TheHostAnswers().variables;
        const auto found = variables.find(name);
        return found == variables.end() ? "<unset>" : found->second;
    }

    // The canvas window's pixels as shown on screen, once everything pending is painted.
    std::vector<std::uint32_t> Shown() const
    {
        RedrawWindow(canvas_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ixwin::PumpMessages();
        HDC dc = GetDC(canvas_);
        auto pixels = ixwin::CapturePixels(dc, kRectWidth, kRectHeight);
        ReleaseDC(canvas_, dc);
        return pixels;
    }

private:
    ixwin::HostScope scope_;
    ixwin::PluginLibrary library_;
    ixwin::HostPage page_{kRectWidth, kRectHeight};
    HWND canvas_ = nullptr;
    std::string saved_ = TempFile("ix-real-mouse.png");
};

int CountOf(const Picture& p, Color c)
{
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) n += p.Pixel({x, y}) == c;
    return n;
}

// The smallest rectangle holding every pixel where two screen captures differ; empty
// when they are the same.
RECT DifferingArea(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    RECT r{kRectWidth, kRectHeight, 0, 0};
    for (int y = 0; y < kRectHeight; ++y)
        for (int x = 0; x < kRectWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kRectWidth + static_cast<std::size_t>(x);
            if (i >= a.size() || i >= b.size() || a[i] == b[i]) continue;
            r.left = std::min<LONG>(r.left, x);
            r.top = std::min<LONG>(r.top, y);
            r.right = std::max<LONG>(r.right, x + 1);
            r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.right <= r.left) r = RECT{0, 0, 0, 0};
    return r;
}

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

// A pen stroke with a corner: the pen draws the two legs of the path the pointer took,
// each without its end point, and the position report follows the pointer.
IX_CASE(CanvasPenStrokeByRealMouseDrawsThePath)
{
    PluginCanvas canvas(100, 80);
    IX_CHECK(canvas.Exec(kPen, {"R", ""}));
    IX_CHECK(canvas.Exec(kCoordinates, {"R", "X", "Y"}));
    DragThrough(canvas.window(), {{10, 10}, {30, 10}, {30, 30}});
    IX_CHECK_EQ(canvas.Variable("X"), std::string("31")); // the report counts from 1
    IX_CHECK_EQ(canvas.Variable("Y"), std::string("31"));

    const Picture p = canvas.Saved();
    IX_CHECK_EQ(p.Width(), 100);
    IX_CHECK_EQ(p.Height(), 80);
    if (p.Width() != 100 || p.Height() != 80) return;
    for (int x = 10; x < 30; ++x) IX_CHECK(p.Pixel({x, 10}) == kBlack);
    for (int y = 10; y < 30; ++y) IX_CHECK(p.Pixel({30, y}) == kBlack);
    IX_CHECK(p.Pixel({30, 30}) == kWhite);
    IX_CHECK(p.Pixel({9, 10}) == kWhite);
    IX_CHECK_EQ(CountOf(p, kBlack), 40);
    IX_CHECK_EQ(CountOf(p, kWhite), 100 * 80 - 40);

    // A right-button stroke draws nothing.
    MouseAt(canvas.window(), 50, 50, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(canvas.window(), 70, 60);
    MouseAt(canvas.window(), 70, 60, MOUSEEVENTF_RIGHTUP);
    IX_CHECK_EQ(CountOf(canvas.Saved(), kBlack), 40);
}

// Each selection tool with its gesture, then the selection's bounds as the plug-in
// reports them; a rectangle ends at the picture's edge even when the pointer is released
// outside the window, and the negative changes exactly the selected pixels.
IX_CASE(CanvasSelectionsByRealMouseHaveTheGesturesBounds)
{
    struct Case {
        const char* name;
        int action;
        std::vector<POINT> path;
        const char* bounds;
    };
    const Case cases[] = {
        {"rectangle", kSelectRectangle, {{10, 10}, {20, 25}, {30, 40}}, "10,10,29,39"},
        {"rectangle dragged backwards", kSelectRectangle, {{30, 40}, {10, 10}}, "10,10,29,39"},
        {"ellipse", kSelectEllipse, {{20, 10}, {60, 30}}, "20,10,59,29"},
        {"lasso", kSelectLasso, {{10, 10}, {40, 10}, {40, 30}, {10, 30}}, "10,10,39,29"},
        {"rectangle beyond the picture", kSelectRectangle, {{90, 70}, {150, 150}}, "90,70,99,79"},
        {"rectangle released outside the window", kSelectRectangle, {{70, 60}, {200, 150}, {330, 240}}, "70,60,99,79"},
    };
    PluginCanvas canvas(100, 80);
    for (const Case& c : cases) {
        IX_CHECK(canvas.Exec(kSelectCancel, {"R"}));
        IX_CHECK(canvas.Exec(c.action, {"R"}));
        DragThrough(canvas.window(), c.path);
        IX_CHECK(canvas.Exec(kSelectCoordinates, {"R", "X1", "Y1", "X2", "Y2"}));
        const std::string bounds = canvas.Variable("X1") + "," + canvas.Variable("Y1") + "," + canvas.Variable("X2") +
                                   "," + canvas.Variable("Y2");
        if (bounds != c.bounds) std::printf("%s: %s\n", c.name, bounds.c_str());
        IX_CHECK_EQ(bounds, std::string(c.bounds));
        IX_CHECK(GetCapture() != canvas.window());
    }

    IX_CHECK(canvas.Exec(kSelectCancel, {"R"}));
    IX_CHECK(canvas.Exec(kSelectRectangle, {"R"}));
    DragThrough(canvas.window(), {{20, 20}, {40, 35}, {60, 50}});
    IX_CHECK(canvas.Exec(kSelectNegative, {"R"}));
    IX_CHECK(canvas.Exec(kSelectCancel, {"R"}));
    const Picture p = canvas.Saved();
    IX_CHECK_EQ(CountOf(p, kBlack), 40 * 30);
    IX_CHECK(p.Pixel({20, 20}) == kBlack);
    IX_CHECK(p.Pixel({59, 49}) == kBlack);
    IX_CHECK(p.Pixel({60, 49}) == kWhite);
    IX_CHECK(p.Pixel({59, 50}) == kWhite);
    IX_CHECK(p.Pixel({19, 19}) == kWhite);
}

// The wheel over a picture larger than the view: a notch scrolls 48 pixels down, with
// Shift held to the right, every scroll reports the zoom, a click then draws into the
// picture pixel that showed there, and Ctrl with the wheel zooms.
IX_CASE(CanvasWheelByRealMouseScrollsAndZooms)
{
    PluginCanvas canvas(600, 400);
    HWND w = canvas.window();
    IX_CHECK(canvas.Exec(kCoordinates, {"R", "X", "Y"}));
    IX_CHECK(canvas.Exec(kGetZoom, {"R", "Z"}));
    ixwin::TheHostAnswers().variables.clear();

    MouseAt(w, 50, 50, MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
    IX_CHECK_EQ(canvas.Variable("Z"), std::string("100"));
    MouseAt(w, 10, 10);
    IX_CHECK_EQ(canvas.Variable("X"), std::string("11"));
    IX_CHECK_EQ(canvas.Variable("Y"), std::string("59"));

    ixwin::Key(VK_SHIFT, false);
    MouseAt(w, 50, 50, MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
    ixwin::Key(VK_SHIFT, true);
    MouseAt(w, 10, 10);
    IX_CHECK_EQ(canvas.Variable("X"), std::string("59"));
    IX_CHECK_EQ(canvas.Variable("Y"), std::string("59"));

    IX_CHECK(canvas.Exec(kPixel, {"R", "255,0,0"}));
    ClickAt(w, 20, 30);
    const Picture p = canvas.Saved();
    IX_CHECK_EQ(CountOf(p, kRed), 1);
    if (p.Width() > 68 && p.Height() > 78) IX_CHECK(p.Pixel({68, 78}) == kRed);

    ixwin::Key(VK_CONTROL, false);
    MouseAt(w, 120, 90, MOUSEEVENTF_WHEEL, WHEEL_DELTA);
    ixwin::Key(VK_CONTROL, true);
    IX_CHECK_EQ(canvas.Variable("Z"), std::string("125"));
    ixwin::Key(VK_CONTROL, false);
    MouseAt(w, 120, 90, MOUSEEVENTF_WHEEL, -2 * WHEEL_DELTA);
    ixwin::Key(VK_CONTROL, true);
    IX_CHECK_EQ(canvas.Variable("Z"), std::string("80"));
}

// A miniature dragged with the left button follows the pointer: on screen it shows
// moved by the drag, and what lay below it shows again.
IX_CASE(CanvasMiniatureFollowsARealDrag)
{
    PluginCanvas canvas(200, 150);
    HWND w = canvas.window();
    // The miniature keeps a red picture; the canvas goes back to white, so that the whole
    // miniature, margins included, differs from what lies below it.
    IX_CHECK(canvas.Exec(kFloodFill, {"R", "255,0,0", ""}));
    ClickAt(w, 50, 40);
    IX_CHECK(canvas.Exec(kMiniatureSelSave, {"R", "Miniature1"}));
    IX_CHECK(canvas.Exec(kFloodFill, {"R", "255,255,255", ""}));
    ClickAt(w, 50, 40);
    IX_CHECK(canvas.Exec(kMiniatureSize, {"R", "Miniature1", "60", "40"}));

    const auto hidden = canvas.Shown();
    IX_CHECK(canvas.Exec(kMiniatureVisible, {"R", "Miniature1", "True"}));
    const RECT shown = DifferingArea(hidden, canvas.Shown());
    std::printf("miniature shown at %s\n", Describe(shown).c_str());
    IX_CHECK_EQ(shown.right - shown.left, 60);
    IX_CHECK_EQ(shown.bottom - shown.top, 40);

    const int x = (shown.left + shown.right) / 2, y = (shown.top + shown.bottom) / 2;
    DragThrough(w, {{x, y}, {x + 15, y + 5}, {x + 30, y + 10}, {x + 40, y + 20}});
    const RECT moved = DifferingArea(hidden, canvas.Shown());
    std::printf("miniature dragged to %s\n", Describe(moved).c_str());
    RECT expected = shown;
    OffsetRect(&expected, 40, 20);
    IX_CHECK_EQ(Describe(moved), Describe(expected));

    // The drag moved the miniature only: the picture below is untouched.
    IX_CHECK_EQ(CountOf(canvas.Saved(), kWhite), 200 * 150);
}
