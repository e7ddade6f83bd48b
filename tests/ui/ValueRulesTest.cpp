/*
 * Tests the value rules of the edit controls. A combo box's text must equal an item exactly, or it
 * becomes empty. A spin edit reads its text strictly, clamps values to its range and reads
 * anything invalid as the minimum; typed text stays until Commit rewrites it. A labeled edit keeps
 * its label placed above it, shown and hidden with it, and removed with it.
 */
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/LabeledEdit.h"
#include "ui/SpinEdit.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ix::ui;

namespace {

TEST(ComboBox, TextIsAlwaysAnItemOrEmpty)
{
    ComboBox box("ComboBox1");
    box.SetItems({"False", "True", "Solid"});
    struct Case {
        const char* typed;
        int index;
        const char* text;
    };
    // Matching is exact: case differs in "true" and a leading blank in " Solid", so neither
    // selects anything.
    const Case cases[] = {
        {"True", 1, "True"}, {"true", -1, ""},  {"Solid", 2, "Solid"}, {" Solid", -1, ""},
        {"", -1, ""},        {"Other", -1, ""}, {"False", 0, "False"},
    };
    for (const Case& c : cases) {
        box.SetText(c.typed);
        EXPECT_EQ(box.ItemIndex(), c.index) << c.typed;
        EXPECT_EQ(box.Text(), c.text) << c.typed;
    }
    // An index past the three items clears the selection instead of keeping the old one.
    box.SetItemIndex(7);
    EXPECT_EQ(box.ItemIndex(), -1);
    box.SetItemIndex(1);
    // Index 1 no longer exists in the one-item list, so the text empties.
    box.SetItems({"x"});
    EXPECT_EQ(box.Text(), "");
}

TEST(ComboBox, DuplicateItemsSelectTheFirst)
{
    ComboBox box;
    box.SetItems({"a", "b", "a"});
    box.SetText("a");
    EXPECT_EQ(box.ItemIndex(), 0);
}

TEST(SpinEdit, ValueReadingTable)
{
    SpinEdit spin("SpinEdit1");
    spin.SetRange(1, 99);
    struct Case {
        const char* text;
        int value;
    };
    // The whole text must be an optionally signed run of digits; leading zeros are allowed. A
    // number that fits in int is clamped to the range: 0 reads as 1, and 100 and 2147483647 read
    // as 99. Text that overflows int reads as the minimum, like "abc" or " 12".
    const Case cases[] = {
        {"50", 50},
        {"1", 1},
        {"99", 99},
        {"0", 1},
        {"100", 99},
        {"-5", 1},
        {"+7", 7},
        {"abc", 1},
        {"", 1},
        {"12a", 1},
        {" 12", 1},
        {"-", 1},
        {"007", 7},
        {"2147483647", 99},
        {"2147483648", 1},
        {"-2147483648", 1},
        {"99999999999999999999", 1},
    };
    for (const Case& c : cases) {
        spin.SetText(c.text);
        EXPECT_EQ(spin.Value(), c.value) << '"' << c.text << '"';
    }
}

TEST(SpinEdit, SetValueClampsAndWritesTheNumber)
{
    SpinEdit spin;
    spin.SetRange(-9000, 90000);
    // INT_MIN and INT_MAX are clamped like any other value, with no overflow, and the clamped
    // number is written back as text.
    const std::pair<int, const char*> cases[] = {{0, "0"},         {-9000, "-9000"},   {-9001, "-9000"},
                                                 {90001, "90000"}, {INT_MIN, "-9000"}, {INT_MAX, "90000"}};
    for (auto [v, text] : cases) {
        spin.SetValue(v);
        EXPECT_EQ(spin.Text(), text) << v;
    }
}

TEST(SpinEdit, TypingKeepsMaxLengthAndCommitBringsIntoRange)
{
    SpinEdit spin;
    spin.SetRange(1, 99);
    spin.SetMaxLength(2);
    // The maximum length cuts typed text: "12345" keeps its first 2 characters.
    spin.SetText("12345");
    EXPECT_EQ(spin.Text(), "12");
    spin.SetMaxLength(5);
    spin.SetText("500");
    EXPECT_EQ(spin.Text(), "500"); // typed text stays until the field loses the focus
    spin.Commit();
    EXPECT_EQ(spin.Text(), "99");
    spin.SetText("xyz");
    spin.Commit();
    EXPECT_EQ(spin.Text(), "xyz"); // not an integer: the text stays and reads as the minimum
    EXPECT_EQ(spin.Value(), 1);
}

TEST(SpinEdit, InvertedRangeCountsAsTheMinimum)
{
    SpinEdit spin;
    // With the minimum above the maximum, any value reads as the minimum, 10.
    spin.SetRange(10, 5);
    spin.SetValue(7);
    EXPECT_EQ(spin.Value(), 10);
}

TEST(SpinEdit, ArrowsStepWithinTheRange)
{
    SpinEdit spin;
    spin.SetBounds(0, 0, 101, 22);
    spin.SetRange(1, 3);
    spin.SetValue(2);
    // x = 95 hits the arrows at the right of the 101-wide box. Row 2 is in the upper half and
    // steps up; row 20 is in the lower half and steps down. Stepping stops at 3 and at 1.
    spin.HandleMouseDown({MouseButton::Left, 95, 2});
    EXPECT_EQ(spin.Value(), 3);
    spin.HandleMouseDown({MouseButton::Left, 95, 2});
    EXPECT_EQ(spin.Value(), 3);
    spin.HandleMouseDown({MouseButton::Left, 95, 20});
    spin.HandleMouseDown({MouseButton::Left, 95, 20});
    spin.HandleMouseDown({MouseButton::Left, 95, 20});
    EXPECT_EQ(spin.Value(), 1);
    spin.HandleMouseDown({MouseButton::Left, 10, 20}); // on the text, not the arrows
    EXPECT_EQ(spin.Value(), 1);
}

TEST(LabeledEdit, BoundLabelFollowsTheEditAndDiesWithIt)
{
    Form form("F");
    auto& edit = form.Add<LabeledEdit>("LEdit1");
    ASSERT_NE(edit.EditLabel(), nullptr);
    edit.SetLabelCaption("Caption:");
    edit.SetBounds(5, 20, 325, 23);
    const Label* label = edit.EditLabel();
    EXPECT_EQ(label->Left(), 5);
    // The label is left-aligned with the edit and sits above it, with a gap of kLabelSpacing
    // between them.
    EXPECT_EQ(label->Top() + label->Height() + LabeledEdit::kLabelSpacing, 20);
    EXPECT_GT(label->Width(), 0);
    edit.Hide();
    EXPECT_FALSE(label->Visible());
    edit.Show();
    EXPECT_TRUE(label->Visible());
    edit.SetMaxLength(3);
    edit.SetText("abcdef");
    EXPECT_EQ(edit.Text(), "abc");
    const std::size_t before = form.Children().size();
    auto removed = form.Remove(edit);
    removed.reset();
    // Removing the edit takes its bound label out of the form too, so the form has two children
    // fewer.
    EXPECT_EQ(form.Children().size(), before - 2);
}

TEST(LabeledEdit, FormTeardownWithEditsIsClean)
{
    auto form = std::make_unique<Form>("F");
    for (int i = 0; i < 3; ++i) form->Add<LabeledEdit>("LEdit" + std::to_string(i)).SetLabelCaption("x");
    // Each of the three edits owns a label among the form's children, and destroying the form must
    // not throw.
    EXPECT_NO_THROW(form.reset());
}

} // namespace
