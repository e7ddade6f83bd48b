// The effects dialog (55): its form, pages, live preview and the effect applied inside
// the selection, driven as a user would drive it.
#include "actions/CanvasFixture.h"
#include "support/ActionIds.h"

#include "actions/EffectPages.h"
#include "actions/EffectsDialog.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/ControlAccess.h"
#include "ui/Form.h"
#include "ui/Image.h"

#include <functional>
#include <map>

namespace ix::actions::test {
namespace {

using namespace ix::test::action;

class EffectsDialog : public CanvasFixture {
protected:
    // Lays a checkerboard of 3-pixel squares in gradient colours over a flat colour. For example,
    // at (1, 1), 1/3 + 1/3 = 0 is even, so the pixel becomes (41, 199, 90), the value checked
    // after the cancelled dialog.
    void SetUp() override
    {
        CanvasFixture::SetUp();
        SetPicture({60, 40}, gfx::Color::FromRgb(150, 100, 120));
        // Some detail, so that every effect has something to change.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if ((x / 3 + y / 3) % 2 == 0) Current().SetPixel({x, y}, gfx::Color::FromRgb(40 + x, 200 - y, 90));
        // The pixels were written straight into the picture, so the view is told that its layers
        // changed.
        Main().InvalidateLayers();
    }
    // Runs the action with `drive` as the user; the dialog's result is what drive returns.
    bool Open(std::function<ui::ModalResult(ui::Form&)> drive)
    {
        // The driver is called with the form while the dialog is modal. It is cleared afterwards
        // because drivers capture the test's locals by reference.
        ui::headless::TheHeadlessPlatform().SetModalDriver(std::move(drive));
        const bool ok = Exec(kEffectsWindow, {"Pic"});
        ui::headless::TheHeadlessPlatform().SetModalDriver(nullptr);
        return ok;
    }
    static std::string Get(ui::Form& f, const char* control, const char* property)
    {
        ui::Control* c = f.Find(control);
        EXPECT_NE(c, nullptr) << control;
        return c ? ui::ReadProperty(*c, property).value_or("<none>") : "<none>";
    }
    // ASSERT here ends only this helper on failure.
    static void Set(ui::Form& f, const std::string& control, const char* property, const std::string& value)
    {
        ui::Control* c = f.Find(control);
        ASSERT_NE(c, nullptr) << control;
        ASSERT_TRUE(ui::WriteProperty(*c, property, value)) << control << "." << property;
    }
    static const gfx::Picture& Preview(ui::Form& f) { return f.FindAs<ui::Image>("PreviewImage")->Picture(); }
};

TEST_F(EffectsDialog, TheFormItsPagesAndTheLockedPreview)
{
    bool ran = false;
    EXPECT_TRUE(Open([&](ui::Form& f) {
        ran = true;
        EXPECT_EQ(f.ClassName(), "TEffectsForm");
        EXPECT_EQ(f.ClientSize(), (gfx::Size{536, 421}));
        EXPECT_EQ(f.Border(), ui::BorderStyle::Sizeable);
        EXPECT_EQ(f.Placement(), ui::FormPosition::ScreenCenter);
        EXPECT_EQ(Get(f, "LockPreview", "checked"), "1");
        EXPECT_EQ(Get(f, "LockPreview", "caption"), "Lock Preview");
        EXPECT_EQ(Get(f, "EffectList", "items"),
                  "Contrast\nHSL\nRGB\nUser filter\nHSV\nEqualization\nBump map\nLens\nWave\n"
                  "Morphological filters\nRotation\nFFT\nGamma correction\nSharpening");
        EXPECT_EQ(Get(f, "EffectList", "itemindex"), "0");
        for (int page = 1; page <= 14; ++page)
            EXPECT_EQ(Get(f, ("Page" + std::to_string(page)).c_str(), "showing"), page == 1 ? "1" : "0") << page;
        // Item indexes count from 0 and page names from 1, so item 7 shows Page8.
        Set(f, "EffectList", "itemindex", "7");
        EXPECT_EQ(Get(f, "Page8", "showing"), "1");
        EXPECT_EQ(Get(f, "Page1", "showing"), "0");
        EXPECT_EQ(f.FindAs<ui::Image>("OriginalImage")->Picture().Dimensions(), (gfx::Size{60, 40}));
        return ui::ModalResult::Cancel;
    }));
    EXPECT_TRUE(ran);
}

TEST_F(EffectsDialog, ThePreviewFollowsTheFieldsWhileLocked)
{
    Open([&](ui::Form& f) {
        const gfx::Picture plain = Preview(f);
        Set(f, "ContrastValue", "text", "80");
        const gfx::Picture contrasted = Preview(f);
        EXPECT_NE(contrasted, plain) << "locked: follows at once";
        Set(f, "LockPreview", "checked", "0");
        Set(f, "ContrastValue", "text", "-80");
        EXPECT_EQ(Preview(f), contrasted) << "unlocked: waits";
        EXPECT_TRUE(ui::Press(*f.Find("PreviewButton")));
        EXPECT_NE(Preview(f), contrasted);
        Set(f, "LockPreview", "checked", "1");
        // Item 10 is Rotation; 90 degrees turns the 60 × 40 preview to 40 × 60.
        Set(f, "EffectList", "itemindex", "10");
        Set(f, "RotateAngle", "text", "90");
        EXPECT_EQ(Preview(f).Dimensions(), (gfx::Size{40, 60})) << "the whole picture turns";
        return ui::ModalResult::Cancel;
    });
    EXPECT_EQ(Current().Pixel({1, 1}), gfx::Color::FromRgb(41, 199, 90)) << "cancelled: nothing applied";
}

TEST_F(EffectsDialog, EveryPageAppliesItsEffectInsideTheSelectionOnly)
{
    // Values that change the test picture on each page, by field name.
    const std::map<std::string, std::string> values = {
        {"ContrastValue", "60"}, {"HslHue", "90"},       {"RgbRed", "-100"},     {"Kernel11", "1"},
        {"HsvValue", "-50"},     {"BumpDepth", "20"},    {"WaveAmplitude", "3"}, {"WaveLength", "7"},
        {"MorphRadius", "2"},    {"RotateAngle", "30"},  {"FftCutoff", "5"},     {"GammaValue", "300"},
        {"SharpenAmount", "50"}, {"LensStrength", "90"}, {"LensRadius", "100"},  {"FilterDivisor", "2"},
    };
    const gfx::Picture original = Current();
    for (std::size_t page = 0; page < EffectPages().size(); ++page) {
        // Restoring the picture before each page keeps the effects from building on one another.
        Current() = original;
        Main().Update();
        Main().SetSelectionBase(gfx::SelectionBase::Bitmap);
        // The selection covers x 10..39 and y 10..29, matching the test for selected pixels below.
        Main().Select({10, 10, 40, 30});
        EXPECT_TRUE(Open([&](ui::Form& f) {
            Set(f, "EffectList", "itemindex", std::to_string(page));
            for (const EffectParam& p : EffectPages()[page].params)
                if (const auto it = values.find(std::string(p.name)); it != values.end())
                    Set(f, it->first, "text", it->second);
            return ui::ModalResult::Ok;
        }));
        const std::string name(EffectPages()[page].name);
        // Even Rotation keeps the picture's size when applied to a selection.
        EXPECT_EQ(Current().Dimensions(), original.Dimensions()) << name;
        int inside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool selected = x >= 10 && x < 40 && y >= 10 && y < 30;
                const bool changed = Current().Pixel({x, y}) != original.Pixel({x, y});
                if (!selected) {
                    // The ASSERT ends the whole test at the first pixel changed outside the
                    // selection, rather than reporting thousands.
                    ASSERT_FALSE(changed) << name << " changed " << x << "," << y;
                }
                inside += changed ? 1 : 0;
            }
        // More than 20 changed pixels inside the selection show that the effect did something.
        EXPECT_GT(inside, 20) << name;
    }
}

TEST_F(EffectsDialog, ScaledToTheScreenAndResizable)
{
    ui::headless::TheHeadlessPlatform().SetScreenPixelsPerInch(144);
    Open([&](ui::Form& f) {
        // At 144 pixels per inch, the 536 × 421 form scales by 1.5 to 804 × 631.5, which rounds to
        // 632.
        EXPECT_EQ(f.ClientSize(), (gfx::Size{804, 632}));
        const int previewWidth = f.Find("PreviewPanel")->Width();
        f.SetSize({1000, 700});
        // Widening from 804 to 1000 adds 196 pixels, and the preview panel must take all of them.
        EXPECT_EQ(f.Find("PreviewPanel")->Width(), previewWidth + 196) << "the preview takes the extra room";
        // The buttons keep to the bottom right corner: panels of 44 and 172 (scaled to 66
        // and 258), the OK button 8, 10 (12, 15) into its panel.
        EXPECT_EQ(f.Find("OkButton")->RootOffset(), (gfx::Point{1000 - 258 + 12, 700 - 66 + 15}));
        return ui::ModalResult::Cancel;
    });
}

TEST_F(EffectsDialog, ApplyEffectIgnoresUnknownPagesAndShortValues)
{
    const gfx::Picture before = Current();
    const int values[] = {50, 50, 50};
    // Pages run from 0 to 13, so −1 and 14 are ignored.
    ApplyEffect(Main(), -1, values);
    ApplyEffect(Main(), 14, values);
    ApplyEffect(Main(), 3, values); // the user filter needs eleven values
    EXPECT_EQ(Current(), before);
    ApplyEffect(Main(), 0, values);
    EXPECT_NE(Current(), before);
    // A canvas name that does not exist makes the action fail.
    EXPECT_FALSE(Exec(kEffectsWindow, {"Nope"}));
}

} // namespace
} // namespace ix::actions::test
