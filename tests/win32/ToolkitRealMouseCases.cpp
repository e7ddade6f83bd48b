// The mouse as a user moves it, through the system's input queue (SendInput) with the
// window in front: a stroke that presses, drags and releases on a form embedded as a
// canvas is, a drag that leaves the window and comes back, and the wheel over it.

#include <windows.h>

#include <vector>

#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/Platform.h"
#include "win32/Harness.h"
#include "win32/RealInput.h"
#include "win32/ToolkitDriver.h"

namespace {

using namespace ix;
using ixwin::Key;
using ixwin::MouseAt;

// A drawing surface: records every point of the stroke and every wheel turn.
class StrokePanel final : public ui::Panel {
public:
    using Panel::Panel;
    std::vector<ui::WheelEvent> wheels;
    bool HandleMouseWheel(const ui::WheelEvent& e) override
    {
        wheels.push_back(e);
        return true;
    }
};

// A host page in front with the form in its rectangle, as the canvas window sits.
struct Canvas {
    ixwin::HostPage page{200, 150};
    ui::Form form{"Canvas1", "TPicture"};
    StrokePanel* surface = nullptr;
    std::vector<ui::MouseEvent> downs, moves, ups;
    std::vector<bool> leftHeldOnMove; // the key state the system reports during the last press
    bool pressed = false;

    Canvas()
    {
        SetForegroundWindow(page.page());
        form.SetBorder(ui::BorderStyle::None);
        form.SetColor(gfx::colors::White);
        surface = &form.Add<StrokePanel>("Surface");
        surface->SetBounds(10, 10, 150, 100);
        surface->SetBevelOuter(ui::Bevel::None);
        surface->onMouseDown = [this](ui::Control&, const ui::MouseEvent& e) {
            downs.push_back(e);
            leftHeldOnMove.clear();
            pressed = true;
        };
        surface->onMouseMove = [this](ui::Control&, const ui::MouseEvent& e) {
            moves.push_back(e);
            // Only the moves between press and release count: the system sends one more
            // after the release gives the capture back.
            if (pressed) leftHeldOnMove.push_back((GetKeyState(VK_LBUTTON) & 0x8000) != 0);
        };
        surface->onMouseUp = [this](ui::Control&, const ui::MouseEvent& e) {
            ups.push_back(e);
            pressed = false;
        };
        IX_CHECK(form.SetParentWindow(reinterpret_cast<ui::WindowHandle>(page.rect())));
        const auto r = form.ParentClientRect();
        if (r) form.SetBounds(0, 0, r->Width(), r->Height());
        form.Show();
        form.BringWindowToTop();
        ixwin::PumpMessages();
    }
    HWND hwnd() { return reinterpret_cast<HWND>(form.Handle()); }
};

} // namespace

IX_CASE(ToolkitFormTakesARealMouseStroke)
{
    Canvas canvas;
    HWND w = canvas.hwnd();
    MouseAt(w, 30, 30);
    canvas.moves.clear();
    canvas.leftHeldOnMove.clear();

    // A pen stroke: press, five steps to the right and down, release.
    ixwin::MouseButton(MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 5; ++i) MouseAt(w, 30 + i * 10, 30 + i * 5);
    ixwin::MouseButton(MOUSEEVENTF_LEFTUP);

    IX_CHECK_EQ(canvas.downs.size(), std::size_t{1});
    IX_CHECK_EQ(canvas.ups.size(), std::size_t{1});
    if (canvas.downs.empty() || canvas.ups.empty()) return;
    // Panel coordinates: the surface sits at (10, 10).
    IX_CHECK_EQ(canvas.downs[0].x, 20);
    IX_CHECK_EQ(canvas.downs[0].y, 20);
    IX_CHECK(canvas.downs[0].button == ui::MouseButton::Left);
    IX_CHECK_EQ(canvas.ups[0].x, 70);
    IX_CHECK_EQ(canvas.ups[0].y, 45);
    IX_CHECK(canvas.moves.size() >= 3);
    if (!canvas.moves.empty()) {
        IX_CHECK_EQ(canvas.moves.back().x, 70);
        IX_CHECK_EQ(canvas.moves.back().y, 45);
    }
    // Every move of the stroke came with the button down as the system knows it.
    // The system may merge moves that queue up, so not every step need arrive.
    IX_CHECK(canvas.leftHeldOnMove.size() >= 3);
    for (bool held : canvas.leftHeldOnMove) IX_CHECK(held);
    IX_CHECK(GetCapture() != w);

    // A right-button press reaches the surface as such.
    MouseAt(w, 50, 50, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(w, 50, 50, MOUSEEVENTF_RIGHTUP);
    IX_CHECK_EQ(canvas.downs.size(), std::size_t{2});
    if (canvas.downs.size() == 2) IX_CHECK(canvas.downs[1].button == ui::MouseButton::Right);
}

IX_CASE(ToolkitFormRealDragLeavesTheWindowAndComesBack)
{
    Canvas canvas;
    HWND w = canvas.hwnd();
    // A rectangle drawn from inside to a corner outside the window: the moves keep
    // coming while the pointer is outside, and the release there ends the gesture.
    MouseAt(w, 20, 20, MOUSEEVENTF_LEFTDOWN);
    MouseAt(w, 100, 60);
    MouseAt(w, 260, 190); // outside the 200 x 150 window
    IX_CHECK(GetCapture() == w);
    IX_CHECK(!canvas.moves.empty());
    if (!canvas.moves.empty()) {
        IX_CHECK_EQ(canvas.moves.back().x, 250);
        IX_CHECK_EQ(canvas.moves.back().y, 180);
    }
    MouseAt(w, 260, 190, MOUSEEVENTF_LEFTUP);
    IX_CHECK_EQ(canvas.ups.size(), std::size_t{1});
    if (!canvas.ups.empty()) {
        IX_CHECK_EQ(canvas.ups[0].x, 250);
        IX_CHECK_EQ(canvas.ups[0].y, 180);
    }
    IX_CHECK(GetCapture() != w);
    // A miniature drag: press, a move of one pixel, release; all three arrive.
    MouseAt(w, 40, 40, MOUSEEVENTF_LEFTDOWN);
    MouseAt(w, 41, 40);
    MouseAt(w, 41, 40, MOUSEEVENTF_LEFTUP);
    IX_CHECK_EQ(canvas.downs.size(), std::size_t{2});
    IX_CHECK_EQ(canvas.ups.size(), std::size_t{2});
    if (canvas.ups.size() == 2) IX_CHECK_EQ(canvas.ups[1].x, 31);
}

IX_CASE(ToolkitFormTakesTheRealWheelAfterAClick)
{
    Canvas canvas;
    HWND w = canvas.hwnd();
    MouseAt(w, 60, 50, MOUSEEVENTF_LEFTDOWN);
    MouseAt(w, 60, 50, MOUSEEVENTF_LEFTUP);
    MouseAt(w, 60, 50, MOUSEEVENTF_WHEEL, WHEEL_DELTA);
    Key(VK_CONTROL, false);
    MouseAt(w, 60, 50, MOUSEEVENTF_WHEEL, -2 * WHEEL_DELTA);
    Key(VK_CONTROL, true);
    IX_CHECK_EQ(canvas.surface->wheels.size(), std::size_t{2});
    if (canvas.surface->wheels.size() != 2) return;
    IX_CHECK_EQ(canvas.surface->wheels[0].delta, 120);
    IX_CHECK(!canvas.surface->wheels[0].ctrl);
    IX_CHECK_EQ(canvas.surface->wheels[0].x, 50);
    IX_CHECK_EQ(canvas.surface->wheels[0].y, 40);
    IX_CHECK_EQ(canvas.surface->wheels[1].delta, -240);
    IX_CHECK(canvas.surface->wheels[1].ctrl);
}
