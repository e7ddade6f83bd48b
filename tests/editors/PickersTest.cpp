// The save-picture picker and the colour text of the pickers, white-box against the
// headless window system's file dialog driver.
#include "editors/Pickers.h"
#include "editors/EditDuibl.h"
#include "gfx/ColorText.h"
#include "ui/linux/HeadlessPlatform.h"

#include <ixcanvas/headless.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ix::editors;

// What the fake file driver answers: a null `name` acts as a cancel; `filterSeen` records the
// filter the picker passed.
struct SaveAnswer {
    const char* name;
    int index;
    std::string filterSeen;
};

// Returns 0 for a cancel; otherwise copies the name, truncated by snprintf to `size`, sets the
// chosen filter index and returns 1.
int AnswerSave(void* context, const ixh_file_request* request, char* fileName, size_t size, int* index)
{
    auto* answer = static_cast<SaveAnswer*>(context);
    answer->filterSeen = request->filter;
    if (answer->name == nullptr) return 0;
    std::snprintf(fileName, size, "%s", answer->name);
    *index = answer->index;
    return 1;
}

struct SaveCase {
    const char* chosen;
    int index;
    const char* field;
};

class SavePicker : public ::testing::TestWithParam<SaveCase> {
protected:
    // Each case installs a driver whose context is a local of its test body, so ixh_reset runs
    // after every case.
    void TearDown() override { ixh_reset(); }
};

TEST_P(SavePicker, AppendsTheExtensionOfTheChosenFilterWhenMissing)
{
    SaveAnswer answer{GetParam().chosen, GetParam().index, {}};
    ixh_set_file_driver(&AnswerSave, &answer);
    TDublForm form;
    ix::ui::LabeledEdit& field = form.Edit("LEdit2");
    // "before" lets the cancel case show that the field is left unchanged.
    field.SetText("before");
    PickSavePicture(form, field);
    EXPECT_EQ(field.Text(), GetParam().field);
    EXPECT_EQ(answer.filterSeen, SaveFilter());
}

// Index 7 appends ".png" only when it is missing; ".JPG" counts as the index-3 extension, but
// ".gif" does not, so ".jpg" is added; index 19 appends ".avi"; indexes 0 and 20 lie outside 1 to
// 19 and append nothing; a cancel keeps "before".
INSTANTIATE_TEST_SUITE_P(Pickers, SavePicker,
                         ::testing::Values(SaveCase{"c:\\pics\\a", 7, "c:\\pics\\a.png"},
                                           SaveCase{"c:\\pics\\a.png", 7, "c:\\pics\\a.png"},
                                           SaveCase{"photo.jpg", 3, "photo.jpg"}, SaveCase{"Photo.JPG", 3, "Photo.JPG"},
                                           SaveCase{"photo.gif", 3, "photo.gif.jpg"}, SaveCase{"clip", 19, "clip.avi"},
                                           // An index the list does not have appends nothing.
                                           SaveCase{"odd", 0, "odd"}, SaveCase{"odd", 20, "odd"},
                                           SaveCase{nullptr, 1, "before"}));

TEST(SaveFilterList, HoldsNineteenEntriesInCp1251)
{
    const std::string& filter = SaveFilter();
    int bars = 0;
    for (char c : filter) bars += c == '|';
    // Nineteen "description|pattern" pairs joined by bars make 38 parts and 37 bars.
    EXPECT_EQ(bars, 2 * 19 - 1);
    // rfind with start position 0 returning 0 is a starts-with check.
    EXPECT_EQ(filter.rfind("TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)|*.tif;", 0), 0u);
    // "Видео для Windows (*.avi)|*.avi" in Windows-1251.
    const std::string last = "\xC2\xE8\xE4\xE5\xEE \xE4\xEB\xFF Windows (*.avi)|*.avi";
    ASSERT_GE(filter.size(), last.size());
    EXPECT_EQ(filter.substr(filter.size() - last.size()), last);
    // SaveExtension counts from 1, so 1 is ".tif", and -1 gives an empty string.
    EXPECT_EQ(SaveExtension(1), ".tif");
    EXPECT_EQ(SaveExtension(10), ".wbmp");
    EXPECT_EQ(SaveExtension(-1), "");
}

// The colour dialog lives with its form: within one edit it reopens on the colour chosen
// last (black at first; a cancel changes nothing) and keeps the custom colours the author
// made; the next form starts afresh.
TEST(ColorPicker, RemembersWithinOneFormOnly)
{
    auto& platform = ix::ui::headless::TheHeadlessPlatform();
    struct Seen {
        ix::gfx::Color initial;
        ix::gfx::Color custom3;
    };
    std::vector<Seen> seen;
    // Answers in call order: red, cancel, blue, then a cancel from the fresh form.
    std::vector<std::optional<ix::gfx::Color>> answers = {ix::gfx::Color::FromRgb(255, 0, 0), std::nullopt,
                                                          ix::gfx::Color::FromRgb(0, 0, 255), std::nullopt};
    platform.SetColorDriver([&](const ix::ui::ColorDialogRequest& r) -> std::optional<ix::gfx::Color> {
        const bool hasCustom = r.customColors != nullptr;
        EXPECT_TRUE(hasCustom);
        // Returning early avoids dereferencing a null list; the EXPECT above still records the
        // failure.
        if (!hasCustom) return std::nullopt;
        seen.push_back({r.initial, (*r.customColors)[3]});
        (*r.customColors)[3] = ix::gfx::Color::FromRgb(7, 8, static_cast<int>(seen.size())); // the author makes one
        const std::optional<ix::gfx::Color> answer = answers[seen.size() - 1];
        return answer;
    });
    {
        TDublForm form;
        ix::ui::LabeledEdit& field = form.Edit("LEdit2");
        for (int i = 0; i < 3; ++i) PickColor(form, form.colorDialog, field);
        // Red, cancel, blue: the field ends on the last chosen colour.
        EXPECT_EQ(field.Text(), "0,0,255");
    }
    {
        TDublForm fresh;
        PickColor(fresh, fresh.colorDialog, fresh.Edit("LEdit2"));
    }
    // The driver is cleared before the ASSERT, so a failing check still leaves no driver holding
    // `seen` and `answers`.
    platform.SetColorDriver(nullptr);
    ASSERT_EQ(seen.size(), 4u);
    const auto black = ix::gfx::colors::Black, white = ix::gfx::colors::White;
    EXPECT_EQ(seen[0].initial, black);
    EXPECT_EQ(seen[0].custom3, white);
    EXPECT_EQ(seen[1].initial, ix::gfx::Color::FromRgb(255, 0, 0));
    EXPECT_EQ(seen[1].custom3, ix::gfx::Color::FromRgb(7, 8, 1));
    EXPECT_EQ(seen[2].initial, ix::gfx::Color::FromRgb(255, 0, 0)); // the cancel chose nothing
    EXPECT_EQ(seen[2].custom3, ix::gfx::Color::FromRgb(7, 8, 2));   // but kept what was made
    // The fresh form sees the defaults again: black as the initial colour and white in slot 3.
    EXPECT_EQ(seen[3].initial, black);
    EXPECT_EQ(seen[3].custom3, white);
}

// A system dialog that cannot be shown leaves the field as a cancel does.
TEST(ColorPicker, ADialogThatCannotBeShownLeavesTheField)
{
    auto& platform = ix::ui::headless::TheHeadlessPlatform();
    // The driver throws instead of answering, and PickColor must absorb it without touching the
    // field.
    platform.SetColorDriver(
        [](const ix::ui::ColorDialogRequest&) -> std::optional<ix::gfx::Color> { throw std::runtime_error("none"); });
    TDublForm form;
    ix::ui::LabeledEdit& field = form.Edit("LEdit2");
    field.SetText("1,2,3");
    EXPECT_NO_THROW(PickColor(form, form.colorDialog, field));
    EXPECT_EQ(field.Text(), "1,2,3");
    platform.SetColorDriver(nullptr);
}

TEST(ColorTextOfPicker, IsDecimalRedGreenBlueWithoutBlanks)
{
    EXPECT_EQ(ColorText(ix::gfx::Color::FromRgb(0, 0, 255)), "0,0,255");
    EXPECT_EQ(ColorText(ix::gfx::Color::FromRgb(255, 128, 0)), "255,128,0");
}

} // namespace
