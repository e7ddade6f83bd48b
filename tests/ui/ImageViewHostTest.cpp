/*
 * Tests ImageViewHost. With a hook installed, painting and mouse input reach the hook before the
 * control's own event handlers. Without a hook, the control fills its own colour. FakeView writes
 * each call into a string vector owned by the test, so the whole call order can be compared in one
 * assertion.
 */
#include "ui/ImageViewHost.h"
#include "ui/Form.h"
#include "ui/Platform.h"
#include "ui/Render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ix::ui;

namespace {

// A stand-in for the canvas layer's view: paints its area red and logs what reaches it.
class FakeView : public ImageViewHook {
public:
    // Only a reference to the log is kept, so the vector must outlive the hook. In the test, log
    // is declared before form, so it is destroyed after the form that owns the hook.
    explicit FakeView(std::vector<std::string>& log) : log_(log) {}
    void Paint(ix::gfx::Surface& s, const ix::gfx::Rect& area, const ix::gfx::Rect& clip) override
    {
        // Only the part of the area that lies inside the clip is filled, so the pixel checks also
        // show that clipping reaches the hook.
        s.FillRect(area.Intersected(clip), 0xFFFF0000u);
        log_.push_back("paint " + std::to_string(area.left) + "," + std::to_string(area.top));
    }
    void MouseDown(const MouseEvent& e) override { log_.push_back("hook down " + std::to_string(e.x)); }
    void MouseUp(const MouseEvent&) override { log_.push_back("hook up"); }
    void Click() override { log_.push_back("hook click"); }
    void Resized(ix::gfx::Size s) override { log_.push_back("resized " + std::to_string(s.width)); }

private:
    std::vector<std::string>& log_;
};

TEST(ImageViewHost, HookPaintsAndGetsInputBeforeTheControlEvents)
{
    std::vector<std::string> log;
    Form form("F");
    form.SetClientSize({100, 100});
    auto& view = form.Add<ImageViewHost>("ImageEnView1");
    view.SetBounds(10, 20, 30, 30);
    view.SetHook(std::make_unique<FakeView>(log));
    view.onMouseDown = [&](Control&, const MouseEvent&) { log.push_back("event down"); };
    view.onClick = [&](Control&) { log.push_back("event click"); };
    int changes = 0;
    view.onViewChange = [&](Control&) { ++changes; };

    const auto s = RenderToSurface(form, ThePlatform().Text());
    // SetBounds takes left, top, width and height, so the 30x30 view covers x 10..39 and y 20..49.
    // (39,49) is its last pixel and (40,50) is the first pixel outside it.
    EXPECT_EQ(s.At({10, 20}), 0xFFFF0000u);
    EXPECT_EQ(s.At({39, 49}), 0xFFFF0000u);
    EXPECT_NE(s.At({40, 50}), 0xFFFF0000u);

    // The press at form point (15,25) reaches the hook in view client coordinates, (15-10, 25-20)
    // = (5,5), which is why the log reads "hook down 5".
    form.Router().Down(MouseButton::Left, {15, 25});
    form.Router().Up(MouseButton::Left, {15, 25});
    view.SetWidth(50);
    view.RaiseViewChange();
    // The hook first gets the current width (30) and then the paint at the view's form position.
    // For the press and the click, the hook call comes before the matching control event. There is
    // no "event up" because onMouseUp is not set. SetWidth(50) produces the final "resized 50".
    EXPECT_EQ(log, (std::vector<std::string>{"resized 30", "paint 10,20", "hook down 5", "event down", "hook up",
                                             "hook click", "event click", "resized 50"}));
    // The count is one, so SetWidth alone does not fire onViewChange; only RaiseViewChange does.
    EXPECT_EQ(changes, 1);
}

TEST(ImageViewHost, WithoutAHookItFillsItsColour)
{
    Form form("F");
    form.SetClientSize({20, 20});
    auto& view = form.Add<ImageViewHost>("v");
    view.SetBounds(0, 0, 10, 10);
    // With no hook, the pixel at (5,5) is the control's colour converted to ARGB.
    view.SetColor(ix::gfx::Color::FromRgb(1, 2, 3));
    EXPECT_EQ(RenderToSurface(form, ThePlatform().Text()).At({5, 5}),
              ix::gfx::ToArgb(ix::gfx::Color::FromRgb(1, 2, 3)));
}

} // namespace
