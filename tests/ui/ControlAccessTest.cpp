/*
 * Tests reading and writing control properties by name, pressing controls, clamping absurd bounds,
 * wrapping long unbroken text, link clicks, centred placement and message boxes on the headless
 * platform. The AccessTest fixture builds one form of named controls before each test. Its Read
 * and Write helpers find a control through Form::Find and go through ReadProperty and
 * WriteProperty, turning every value into a string. Most checks are tables of control, property
 * and expected text, so one failure names the control and property at fault.
 */
#include "ui/ControlAccess.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/LabeledEdit.h"
#include "ui/LinkLabel.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Ruler.h"
#include "ui/SpinEdit.h"
#include "ui/linux/HeadlessPlatform.h"
#include "ui/text/TextLayout.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ix::ui;

namespace {

struct AccessTest : ::testing::Test {
    Form form{"FormOne", "TFormOne"};
    AccessTest()
    {
        // The headless platform's logs are shared between tests, so they are cleared before the
        // form is built.
        headless::TheHeadlessPlatform().Reset();
        form.Add<LabeledEdit>("LEdit1").SetLabelCaption("Field:");
        form.Add<ComboBox>("ComboBox1").SetItems({"a", "b"});
        auto& spin = form.Add<SpinEdit>("SpinEdit1");
        spin.SetRange(0, 255);
        spin.SetMaxLength(3);
        form.Add<Ruler>("HorizRuler");
        auto& ok = form.Add<Button>("btnOK");
        ok.SetModalResultValue(ModalResult::Ok);
    }
    std::string Read(const char* name, const char* prop)
    {
        Control* c = form.Find(name);
        if (!c) return "<no control>";
        return ReadProperty(*c, prop).value_or("<none>");
    }
    // Write expects the named control to exist.
    bool Write(const char* name, const char* prop, const std::string& v)
    {
        return WriteProperty(*form.Find(name), prop, v);
    }
};

TEST_F(AccessTest, ReadTable)
{
    struct Case {
        const char* control;
        const char* prop;
        const char* expected;
    };
    const Case cases[] = {
        {"FormOne", "class", "TFormOne"}, {"FormOne", "type", "Form"},
        {"LEdit1", "label", "Field:"},    {"LEdit1", "type", "LabeledEdit"},
        {"ComboBox1", "items", "a\nb"},   {"ComboBox1", "itemindex", "-1"},
        {"ComboBox1", "count", "2"},      {"SpinEdit1", "max", "255"},
        {"SpinEdit1", "maxlength", "3"},  {"HorizRuler", "tickfrequency", "10"},
        {"HorizRuler", "vertical", "0"},  {"btnOK", "modalresult", "1"},
        {"btnOK", "visible", "1"},        {"LEdit1", "value", "<none>"},
        {"ComboBox1", "bogus", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.control, c.prop), c.expected) << c.control << "." << c.prop;
}

TEST_F(AccessTest, WriteTable)
{
    EXPECT_TRUE(Write("SpinEdit1", "text", "9999")); // typed: cut to 3 characters, then brought into range
    EXPECT_EQ(Read("SpinEdit1", "text"), "255");
    // Below the range of 0..255, "-4" is brought up to 0. A value that is not a number, such as
    // "x", is refused.
    EXPECT_TRUE(Write("SpinEdit1", "value", "-4"));
    EXPECT_EQ(Read("SpinEdit1", "text"), "0");
    EXPECT_FALSE(Write("SpinEdit1", "value", "x"));
    EXPECT_TRUE(Write("ComboBox1", "itemindex", "1"));
    EXPECT_EQ(Read("ComboBox1", "text"), "b");
    // A labeled edit has no item index, so writing one fails.
    EXPECT_FALSE(Write("LEdit1", "itemindex", "1"));
    EXPECT_TRUE(Write("LEdit1", "visible", "0"));
    // Hiding the labeled edit also hides its label, which is a control of its own named
    // "LEdit1EditLabel".
    EXPECT_EQ(Read("LEdit1EditLabel", "visible"), "0");
    EXPECT_FALSE(Write("LEdit1", "visible", "maybe"));
    // Writes of INT_MAX are accepted, but the values read back stay at or below kMaxCoordinate.
    EXPECT_TRUE(Write("LEdit1", "width", "2147483647"));
    EXPECT_TRUE(Write("LEdit1", "left", "2147483647"));
    EXPECT_LE(std::stoll(Read("LEdit1", "width")), Control::kMaxCoordinate);
    EXPECT_LE(std::stoll(Read("LEdit1", "left")), Control::kMaxCoordinate);
    EXPECT_FALSE(Write("LEdit1", "nonsense", "1"));
}

TEST_F(AccessTest, PressNeedsAVisibleEnabledControl)
{
    // The form is shown so that the button is visible; only the enabled flag then decides whether
    // Press works.
    form.Show();
    Control& ok = *form.Find("btnOK");
    ok.SetEnabled(false);
    // A refused press must not set the form's modal result.
    EXPECT_FALSE(Press(ok));
    EXPECT_EQ(form.Result(), ModalResult::None);
    ok.SetEnabled(true);
    EXPECT_TRUE(Press(ok));
    EXPECT_EQ(form.Result(), ModalResult::Ok);
    form.Hide();
}

TEST(Geometry, AbsurdBoundsAreKeptWithinReach)
{
    Form form("F");
    Label& l = form.Add<Label>("l");
    // Left INT_MAX becomes kMaxCoordinate, top INT_MIN becomes -kMaxCoordinate, width INT_MAX
    // becomes kMaxCoordinate and height -5 becomes 0.
    l.SetBounds(INT_MAX, INT_MIN, INT_MAX, -5);
    EXPECT_EQ(l.Left(), Control::kMaxCoordinate);
    EXPECT_EQ(l.Top(), -Control::kMaxCoordinate);
    EXPECT_EQ(l.Width(), Control::kMaxCoordinate);
    EXPECT_EQ(l.Height(), 0);
}

TEST(LongText, HugeUnbrokenCaptionsWrapInLinearTime)
{
    // A hostile description: 200 000 characters without a blank, word-wrapped.
    TextRenderer& t = ThePlatform().Text();
    const std::string s(200000, 'W');
    const auto lines = BreakLines(t, Font{}, s, 100);
    // Breaking inside a word must drop no character: the lengths of the lines add up to all
    // 200000.
    ASSERT_GT(lines.size(), 1000u);
    std::size_t total = 0;
    for (const auto& l : lines) total += l.size();
    EXPECT_EQ(total, s.size());
}

TEST(LinkLabel, ClickOpensItsAddressUnlessHandled)
{
    headless::TheHeadlessPlatform().Reset();
    LinkLabel link("lnk");
    link.SetUrl("https://example.org/ixcanvas");
    link.HandleClick();
    // With no onClick handler, a click opens the address through the platform, which records it.
    ASSERT_EQ(headless::TheHeadlessPlatform().OpenedUrls().size(), 1u);
    EXPECT_EQ(headless::TheHeadlessPlatform().OpenedUrls()[0], "https://example.org/ixcanvas");
    int handled = 0;
    // Once a handler is set, it takes the click and no second address is opened.
    link.onClick = [&](Control&) { ++handled; };
    link.HandleClick();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(headless::TheHeadlessPlatform().OpenedUrls().size(), 1u);
}

TEST(FormPlacement, CentredFormsAreCentredOnTheScreenWhenShownModally)
{
    Form form("F");
    form.SetClientSize({524, 336});
    form.SetPlacement(FormPosition::ScreenCenter);
    form.ShowModal();
    // These numbers take the headless screen as 1024 by 768: left (1024 - 524) / 2 = 250 and top
    // (768 - 336) / 2 = 216.
    EXPECT_EQ(form.Left(), (1024 - 524) / 2);
    EXPECT_EQ(form.Top(), (768 - 336) / 2);
}

TEST(ShowMessage, ReturnsAtOnceWithoutADriver)
{
    headless::TheHeadlessPlatform().Reset();
    // With no driver, ShowMessage answers Ok at once and the platform logs it as an Information
    // box.
    EXPECT_EQ(ShowMessage("Please do select an area to crop with your mouse first!"), MessageBoxAnswer::Ok);
    ASSERT_EQ(headless::TheHeadlessPlatform().MessageLog().size(), 1u);
    EXPECT_EQ(headless::TheHeadlessPlatform().MessageLog()[0].kind, MessageBoxKind::Information);
}

} // namespace

// A dialog's native windows are children of the dialog itself, so a driver needs each
// control's place in the form's client area, not in its parent's; and whether it takes
// input with its parents, not only by its own flag.
TEST_F(AccessTest, PlaceInFormAndWorkingWithParents)
{
    auto& panel = form.Add<Panel>("Page");
    // The "place" read of Page, "10,20,200,100", shows these bounds as left, top, right, bottom,
    // giving a 200 by 100 panel.
    panel.SetBounds({10, 20, 210, 120});
    auto& edit = panel.Add<SpinEdit>("Amount");
    edit.SetBounds({5, 6, 55, 27});
    // Amount's bounds {5, 6, 55, 27} give 50 by 21, and the panel's offset moves it to 5 + 10 = 15
    // and 6 + 20 = 26 in the form.
    EXPECT_EQ(Read("Amount", "place"), "15,26,50,21");
    EXPECT_EQ(Read("Page", "place"), "10,20,200,100");
    EXPECT_EQ(Read("Amount", "working"), "1");
    panel.SetEnabled(false);
    // Disabling the panel leaves the spin edit's own enabled flag at 1, while "working" takes the
    // parents into account and reads 0.
    EXPECT_EQ(Read("Amount", "enabled"), "1");
    EXPECT_EQ(Read("Amount", "working"), "0");
}
