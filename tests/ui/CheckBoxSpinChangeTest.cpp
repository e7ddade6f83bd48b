// The check box and the change notices of check boxes and spin edits.
#include "ui/CheckBox.h"
#include "ui/ControlAccess.h"
#include "ui/Form.h"
#include "ui/SpinEdit.h"

#include <gtest/gtest.h>

namespace ix::ui {
namespace {

TEST(CheckBox, ClicksAndDriversTickItAndEveryChangeIsReported)
{
    Form form;
    auto& box = form.Add<CheckBox>("Box");
    int changes = 0;
    // The counter sees every reported change. Clicks and property writes both report one, but only
    // when the tick actually flips.
    box.onChange = [&](Control&) { ++changes; };
    EXPECT_EQ(ReadProperty(box, "checked"), "0");
    box.HandleClick(); // a click of the left button
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(WriteProperty(box, "checked", "0"));
    EXPECT_FALSE(box.Checked());
    EXPECT_TRUE(WriteProperty(box, "checked", "0"));
    EXPECT_EQ(changes, 2) << "setting the same tick again is no change";
    // "maybe" is not a tick value, so the write is refused and neither the state nor the count
    // moves.
    EXPECT_FALSE(WriteProperty(box, "checked", "maybe"));
    box.HandleClick();
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(changes, 3);
}

TEST(SpinEdit, ChangesOfTheTextAreReported)
{
    Form form;
    auto& spin = form.Add<SpinEdit>("Spin");
    spin.SetRange(0, 10);
    std::vector<std::string> seen;
    spin.onChange = [&](Control& c) { seen.push_back(c.Text()); };
    // A repeated SetValue(4) reports nothing. SetText reports the raw "12", and Commit then brings
    // it into the range and reports again, so seen ends as "4", "12", "10".
    spin.SetValue(4);
    spin.SetValue(4);
    spin.SetText("12");
    spin.Commit();
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "12", "10"}));
}

} // namespace
} // namespace ix::ui
