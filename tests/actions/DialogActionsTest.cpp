// The dialog actions through the headless colour and file dialog drivers: what each
// dialog is asked for, what is written on confirm, and nothing on cancel.
#include "canvas/HostRecorder.h"

#include "actions/ActionRegistry.h"
#include "actions/DialogActions.h"
#include "actions/PictureDialogs.h"
#include "ui/linux/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace ix;
using ix::canvas::test::HostRecorder;

namespace {

// The headless platform is shared by every test, so resetting it before and after each one keeps a
// test's dialog drivers from reaching the next.
class DialogActions : public ::testing::Test {
protected:
    void SetUp() override { Platform().Reset(); }
    void TearDown() override { Platform().Reset(); }
    static ui::headless::HeadlessPlatform& Platform() { return ui::headless::TheHeadlessPlatform(); }

    // File dialogs answer `name` with filter `index`, or cancel when `name` is empty.
    void AnswerFiles(std::string name, int index)
    {
        // Every request is recorded before answering, so the tests can check what the dialog was
        // asked even when it is cancelled.
        Platform().SetFileDriver(
            [this, name, index](const ui::FileDialogRequest& r) -> std::optional<ui::FileDialogResult> {
                requests.push_back(r);
                if (name.empty()) return std::nullopt;
                return ui::FileDialogResult{name, index};
            });
    }

    // Records the variables that actions write; vars and Last() are read by the checks.
    HostRecorder host;
    std::vector<ui::FileDialogRequest> requests;
};

// Filters are description|pattern pairs joined by bars, so n filters have 2n − 1 bars, or 2n with
// a trailing bar. (bars + 1) / 2 gives n either way: "A|*.a|B|*.b" has 3 bars and gives 2, and
// with a trailing bar 5 / 2 is also 2.
int FilterCount(const std::string& filter)
{
    int bars = 0;
    for (char ch : filter) bars += ch == '|';
    return (bars + 1) / 2;
}

TEST_F(DialogActions, DialogsWithoutAVariableParameterStillAskAndWriteToTheEmptyName)
{
    AnswerFiles("x", 5);
    // With no parameters at all, both dialogs are still shown, and the chosen name is written to
    // the variable with the empty name.
    EXPECT_TRUE(actions::ExecCanvasSaveDialog({}));
    EXPECT_TRUE(actions::ExecCanvasOpenDialog({}));
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(host.Last(""), "x");
}

TEST_F(DialogActions, ColorBoxWritesTheChosenColourOrNothing)
{
    std::optional<gfx::Color> initial;
    std::optional<gfx::Color> answer = gfx::Color::FromRgb(255, 0, 0);
    // The driver captures by reference, so reassigning answer below changes what later dialogs
    // return.
    Platform().SetColorDriver([&](const ui::ColorDialogRequest& r) {
        initial = r.initial;
        return answer;
    });
    ASSERT_TRUE(actions::ExecCanvasColorBox({"Colour"}));
    // The initial colour offered is black.
    EXPECT_EQ(initial, gfx::colors::Black);
    EXPECT_EQ(host.Last("Colour"), "255,0,0");

    answer = gfx::Color::FromRgb(255, 128, 0);
    ASSERT_TRUE(actions::ExecCanvasColorBox({"Colour"}));
    EXPECT_EQ(host.Last("Colour"), "255,128,0");

    host.Clear();
    answer.reset();
    // Cancelling still returns true, but no variable is written.
    EXPECT_TRUE(actions::ExecCanvasColorBox({"Colour"}));
    EXPECT_TRUE(host.vars.empty());
}

TEST_F(DialogActions, OpenDialogDefaults)
{
    AnswerFiles("C:\\pics\\cat.png", 2);
    // Empty settings give filter 2, no forced animation, the preview shown, and empty title,
    // folder and file name.
    ASSERT_TRUE(actions::ExecCanvasOpenDialog({"File", "", "", "", "", ""}));
    ASSERT_EQ(requests.size(), 1u);
    const ui::FileDialogRequest& r = requests[0];
    EXPECT_EQ(r.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_FALSE(r.alwaysAnimate);
    EXPECT_TRUE(r.preview);
    EXPECT_EQ(r.title, "");
    EXPECT_EQ(r.initialDir, "");
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(FilterCount(r.filter), 28);
    EXPECT_NE(r.filter.find("|All Files (*.*)|*.*|"), std::string::npos);
    // The video filter's description goes out in Windows-1251.
    EXPECT_NE(r.filter.find("\xC2\xE8\xE4\xE5\xEE \xE4\xEB\xFF Windows (*.avi)|*.avi"), std::string::npos);
    EXPECT_EQ(host.Last("File"), "C:\\pics\\cat.png");
}

TEST_F(DialogActions, OpenDialogSettings)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string start, animate, filter, title;
        std::string wantDir;
        bool wantAnimate;
        int wantFilter;
    };
    const Case cases[] = {
        {folder, "TRUE", "5", "Pick", folder, true, 5},
        {folder + "/no-such-folder-ixa3", "true", "abc", "", "", true, 2},
        {"", "yes", "99", "", "", false, 99}, // not checked against the list
        {"", "False", " $A", "", "", false, 10},
        {"", "", "2.5", "", "", false, 2},
    };
    // Every dialog here is cancelled, so only the requests are checked.
    AnswerFiles("", 1);
    for (const Case& c : cases) {
        requests.clear();
        EXPECT_TRUE(actions::ExecCanvasOpenDialog({"File", c.start, "start.jpg", c.animate, c.filter, c.title}));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].initialDir, c.wantDir) << c.start;
        EXPECT_EQ(requests[0].alwaysAnimate, c.wantAnimate) << c.animate;
        EXPECT_EQ(requests[0].filterIndex, c.wantFilter) << c.filter;
        EXPECT_EQ(requests[0].title, c.title);
        EXPECT_EQ(requests[0].fileName, "start.jpg");
    }
    EXPECT_TRUE(host.vars.empty()); // all cancelled
}

TEST_F(DialogActions, SaveDialogAppendsTheFilterExtensionOnlyWhenMissing)
{
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    };
    // The typed name gets the answered filter's extension unless it already ends with it in any
    // letter case. "a.jpeg" and "photojpg" therefore still get ".jpg", while indexes 0 and 20,
    // outside the 19 save filters, add nothing.
    for (const Case& c : {Case{"C:\\photo", 3, "C:\\photo.jpg"}, Case{"C:\\photo.jpg", 3, "C:\\photo.jpg"},
                          Case{"C:\\PHOTO.JPG", 3, "C:\\PHOTO.JPG"}, Case{"a.png", 7, "a.png"},
                          Case{"a.jpeg", 3, "a.jpeg.jpg"}, Case{"photojpg", 3, "photojpg.jpg"},
                          Case{"a.png", 3, "a.png.jpg"}, Case{"x", 1, "x.tif"}, Case{"x", 19, "x.avi"},
                          Case{"x", 9, "x.pxm"}, Case{"x.Wbmp", 10, "x.Wbmp"}, Case{"x", 0, "x"}, Case{"x", 20, "x"}}) {
        requests.clear();
        AnswerFiles(c.typed, c.filter);
        ASSERT_TRUE(actions::ExecCanvasSaveDialog({"Name"}));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, ui::FileDialogKind::Save);
        // The request always opens on filter 1; only the index in the answer picks the extension.
        EXPECT_EQ(requests[0].filterIndex, 1);
        EXPECT_EQ(requests[0].title, "");
        EXPECT_EQ(FilterCount(requests[0].filter), 19);
        EXPECT_EQ(host.Last("Name"), c.written) << c.typed << " " << c.filter;
    }
    host.Clear();
    AnswerFiles("", 1);
    EXPECT_TRUE(actions::ExecCanvasSaveDialog({"Name"}));
    EXPECT_TRUE(host.vars.empty());
}

TEST_F(DialogActions, ADialogThatCannotBeShownFailsAndWritesNothing)
{
    // Both drivers throw, and the actions must turn that into a false result rather than let it
    // escape.
    Platform().SetColorDriver(
        [](const ui::ColorDialogRequest&) -> std::optional<gfx::Color> { throw std::runtime_error("no dialog"); });
    Platform().SetFileDriver([](const ui::FileDialogRequest&) -> std::optional<ui::FileDialogResult> {
        throw std::runtime_error("no dialog");
    });
    EXPECT_FALSE(actions::ExecCanvasColorBox({"V"}));
    EXPECT_FALSE(actions::ExecCanvasOpenDialog({"V"}));
    EXPECT_FALSE(actions::ExecCanvasSaveDialog({"V"}));
    EXPECT_TRUE(host.vars.empty());
}

TEST(PictureDialogs, SaveExtensionsMatchTheirFilters)
{
    // Indexes count from 1, and zero or negative indexes give an empty extension.
    EXPECT_EQ(actions::SaveFilterExtension(1), ".tif");
    EXPECT_EQ(actions::SaveFilterExtension(7), ".png");
    EXPECT_EQ(actions::SaveFilterExtension(18), ".wdp");
    EXPECT_EQ(actions::SaveFilterExtension(0), "");
    EXPECT_EQ(actions::SaveFilterExtension(-3), "");
    // Every save filter's patterns include its extension.
    const std::string& filter = actions::SavePictureFilter();
    std::size_t at = 0;
    for (int i = 1; i <= 19; ++i) {
        // The pattern field starts after the bar that ends the description.
        at = filter.find('|', at) + 1; // skip the description
        const std::size_t end = filter.find('|', at);
        const std::string patterns = filter.substr(at, end == std::string::npos ? std::string::npos : end - at);
        EXPECT_NE(patterns.find("*" + std::string(actions::SaveFilterExtension(i))), std::string::npos) << i;
        // When no bar follows the last pattern field, at jumps to the end of the string.
        at = end == std::string::npos ? filter.size() : end + 1;
    }
}

} // namespace
