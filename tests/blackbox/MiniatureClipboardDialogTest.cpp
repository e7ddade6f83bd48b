// Miniature, clipboard and dialog actions as a host drives them: through qlExecAction of
// libixcanvas.so, a headless host window and the headless clipboard and file dialog.
#include "ixcanvas/headless.h"
#include "ixcanvas/plugin.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ix::test::action;

// The window handle text that Interface returns to the plugin; SetUp fills it from the page
// window.
std::string& HandleText()
{
    static std::string text;
    return text;
}
// Host variables as SetVar receives them; a function-local static lets the plain callback
// functions and the tests share one map.
std::map<std::string, std::string>& Vars()
{
    static std::map<std::string, std::string> vars;
    return vars;
}

// A malloc'd copy including the terminator, so the plugin and Exec can release it with std::free.
char* HostString(const std::string& text)
{
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// Script lines the plugin asked the host to run, in order.
std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

// A null name or value is stored as an empty string.
void IX_HOSTCALL SetVar(const char* name, const char* value) { Vars()[name ? name : ""] = value ? value : ""; }
void IX_HOSTCALL RunLine(const char* line) { Lines().push_back(line ? line : ""); }
void IX_HOSTCALL AddAction(int32_t, const char*, const char*, IX_HOSTCALL_TAIL3(const uint8_t*, int32_t, int32_t)) {}
// Only the window query with a non-null slot gets an answer: the old block is freed and replaced
// by a fresh copy of the handle text.
IxBool IX_HOSTCALL Interface(int32_t code, char** text)
{
    if (code != IX_IA_OBJECT_WINDOW || text == nullptr) return 0;
    std::free(*text);
    *text = HostString(HandleText());
    return 1;
}

// One qlExecAction call with the parameters as host strings.
bool Exec(int32_t id, const std::vector<std::string>& params)
{
    // The parameter array ends in a null pointer; freeing that entry too does nothing.
    std::vector<char*> blocks;
    for (const std::string& p : params) blocks.push_back(HostString(p));
    blocks.push_back(nullptr);
    const bool ok = qlExecAction(id, blocks.data()) != 0;
    for (char* b : blocks) std::free(b);
    return ok;
}

// No buffer and size 0; the tests read the result as the byte count of the clipboard data in
// `format`.
int64_t ClipSize(const char* format) { return ixh_clipboard_get(format, nullptr, 0); }

struct MiniatureClipboardDialog : ::testing::Test {
    void SetUp() override
    {
        // Headless state is reset and the host callbacks registered before any action runs,
        // because the canvas asks Interface for the window on creation.
        ASSERT_EQ(ixh_reset(), 1);
        Vars().clear();
        Lines().clear();
        qlRegisterPlugIn(&AddAction, nullptr, nullptr, &SetVar);
        qlRegisterInterfaceAccess(&Interface);
        qlRegisterScriptProcessor(&RunLine);
        page = ixh_window_create(0, 0, 0, 300, 200);
        char text[32];
        // The page's handle text must fit the 32-byte buffer and be non-empty; Interface hands it
        // out for every window query.
        ASSERT_GT(ixh_window_handle_text(page, text, sizeof text), 0);
        HandleText() = text;
        ASSERT_TRUE(Exec(kCanvasCreate, {"Pic"}));
        ASSERT_TRUE(Exec(kCanvasCreateFile, {"Pic", "40", "30", ""})); // blank 40 x 30 picture
    }
    void TearDown() override
    {
        qlMessage(2, 0, 0);
        // The script processor is unregistered before the headless state is reset.
        qlRegisterScriptProcessor(nullptr);
        ixh_reset();
    }
    // The canvas window as the screen shows it, RGBA.
    std::vector<unsigned char> Frame()
    {
        // 300 × 200 pixels at 4 bytes each: 240000 bytes, the page size set in SetUp.
        std::vector<unsigned char> rgba(300 * 200 * 4);
        EXPECT_EQ(ixh_window_render_rgba(Canvas(), rgba.data(), rgba.size()), 1);
        return rgba;
    }
    // The canvas is taken to be the page's last child window, the one kCanvasCreate added.
    ixh_window Canvas() { return ixh_window_child(page, ixh_window_child_count(page) - 1); }
    ixh_window page = 0;
};

TEST_F(MiniatureClipboardDialog, CopyTestPasteAndAnUnavailableClipboard)
{
    ASSERT_TRUE(Exec(kCanvasClipboardTest, {"Pic", "Has"}));
    // A fresh headless clipboard holds no picture.
    EXPECT_EQ(Vars()["Has"], "False");
    ASSERT_TRUE(Exec(kCopyToClipboard, {"Pic"}));
    // The copied DIB must be larger than 40 bytes, so it holds pixel data as well as a header.
    EXPECT_GT(ClipSize("CF_DIB"), 40);
    ASSERT_TRUE(Exec(kCanvasClipboardTest, {"Pic", "Has"}));
    EXPECT_EQ(Vars()["Has"], "True");
    EXPECT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));

    // With the clipboard unavailable the test reports "False", while paste and copy still return
    // success.
    ixh_clipboard_set_available(0);
    ASSERT_TRUE(Exec(kCanvasClipboardTest, {"Pic", "Has"}));
    EXPECT_EQ(Vars()["Has"], "False");
    EXPECT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));
    EXPECT_TRUE(Exec(kCopyToClipboard, {"Pic"}));
}

TEST_F(MiniatureClipboardDialog, BrokenClipboardPicturesFailWithoutHarm)
{
    const unsigned char truncated[] = {40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 1, 0, 24, 0};
    // Bytes the paste actions refuse; both must fail, and the canvas must copy and paste normally
    // afterwards.
    ASSERT_EQ(ixh_clipboard_set("CF_DIB", truncated, sizeof truncated), 1);
    EXPECT_FALSE(Exec(kPasteFromClipboard, {"Pic"}));
    EXPECT_FALSE(Exec(kSelPasteClipStretch, {"Pic"}));
    EXPECT_TRUE(Exec(kCopyToClipboard, {"Pic"})); // the canvas still works
    EXPECT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));
}

TEST_F(MiniatureClipboardDialog, MiniatureActionsAnswerForKnownAndUnknownNames)
{
    // A point inside miniature 1 at its first place and after it is sized to 100 x 80,
    // below its label.
    constexpr int kOnX = 100, kOnY = 100;
    ASSERT_TRUE(Exec(kCanvasBackground, {"Pic", "255,0,0", "Solid"})); // a red canvas around the picture
    const auto start = Frame();
    // Names other than the five exact ones succeed and change nothing.
    for (const std::string name : {"miniature1", "Miniature6", "MINIATURE1", ""}) {
        EXPECT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", name})) << name;
        EXPECT_TRUE(Exec(kCanvasMiniatureSize, {"Pic", name, "100", "80"})) << name;
        EXPECT_TRUE(Exec(kCanvasMiniatureVisible, {"Pic", name, "True"})) << name;
        EXPECT_TRUE(Exec(kCanvasMiniatureLabel, {"Pic", name, "Hello"})) << name;
        EXPECT_TRUE(Exec(kCanvasMiniatureSub, {"Pic", name, "Sub"})) << name;
        EXPECT_EQ(Frame(), start) << name;
    }
    // Without a visible miniature or a subroutine, a right-click at the point runs no script line.
    ixh_mouse_down(Canvas(), IXH_BUTTON_RIGHT, kOnX, kOnY);
    ixh_mouse_up(Canvas(), IXH_BUTTON_RIGHT, kOnX, kOnY);
    EXPECT_TRUE(Lines().empty()) << "no miniature shown, no subroutine named";

    // The exact name reaches miniature 1: each action shows.
    ASSERT_TRUE(Exec(kCanvasMiniatureVisible, {"Pic", "Miniature1", "True"}));
    const auto shown = Frame();
    EXPECT_NE(shown, start) << "visible";
    ASSERT_TRUE(Exec(kCanvasMiniatureSize, {"Pic", "Miniature1", "100", "80"}));
    const auto sized = Frame();
    EXPECT_NE(sized, shown) << "sized";
    ASSERT_TRUE(Exec(kCanvasMiniatureLabel, {"Pic", "Miniature1", "Hello"}));
    EXPECT_NE(Frame(), sized) << "labelled";
    ASSERT_TRUE(Exec(kCanvasMiniatureSub, {"Pic", "Miniature1", "Sub"}));
    ixh_mouse_down(Canvas(), IXH_BUTTON_RIGHT, kOnX, kOnY);
    ixh_mouse_up(Canvas(), IXH_BUTTON_RIGHT, kOnX, kOnY);
    // The right-click on miniature 1 makes the plugin run exactly one line that calls the named
    // subroutine.
    EXPECT_EQ(Lines(), std::vector<std::string>{"GoSub \"Sub\""});

    // Store the 40 x 30 picture, replace it, bring it back.
    const auto labelled = Frame();
    ASSERT_TRUE(Exec(kCanvasMiniatureSelSave, {"Pic", "Miniature1"}));
    EXPECT_NE(Frame(), labelled) << "the miniature shows the stored picture";
    const auto stored = Frame();
    // A 200 × 150 picture replaces the stored 40 × 30 one, so the frame must change before the
    // extract restores it.
    ASSERT_TRUE(Exec(kCanvasCreateFile, {"Pic", "200", "150", "0"}));
    EXPECT_NE(Frame(), stored);
    ASSERT_TRUE(Exec(kCanvasMiniatureExtract, {"Pic", "Miniature1"}));
    EXPECT_EQ(Frame(), stored) << "the stored picture is back";
    // A missing file still succeeds and loads nothing.
    EXPECT_TRUE(Exec(kCanvasMiniatureFile, {"Pic", "Miniature1", "/no/such/file.bmp"}));
    EXPECT_EQ(Frame(), stored) << "a missing file loads nothing";
    // A canvas name no canvas was created for fails.
    EXPECT_FALSE(Exec(kCanvasMiniatureSelSave, {"Other", "Miniature1"}));
}

// Answers only requests of kind 1 with a fixed name and filter index 3; any other kind returns 0,
// which the open dialog takes as a cancel.
int SaveAs(void*, const ixh_file_request* request, char* name, size_t size, int* index)
{
    if (request->kind != 1) return 0;
    std::snprintf(name, size, "%s", "/tmp/photo.jpg");
    *index = 3;
    return 1;
}

TEST_F(MiniatureClipboardDialog, SaveDialogWritesTheNameWithItsFilterExtension)
{
    ASSERT_EQ(ixh_set_file_driver(&SaveAs, nullptr), 1);
    ASSERT_TRUE(Exec(kCanvasSaveDialog, {"Name"}));
    EXPECT_EQ(Vars()["Name"], "/tmp/photo.jpg"); // it ends in the filter's extension already
    Vars().clear();
    // A cancelled open dialog succeeds but writes no variable.
    ASSERT_TRUE(Exec(kCanvasOpenDialog, {"Open", "", "", "", "", ""})); // the driver cancels open dialogs
    EXPECT_EQ(Vars().count("Open"), 0u);
}

// Both drivers return −1, the answer the next test gives for a dialog that could not be shown.
int Unavailable(void*, const ixh_file_request*, char*, size_t, int*) { return -1; }
int NoColorDialog(void*, uint32_t, uint32_t*) { return -1; }

// A dialog the system could not show is no answer of the user's: the action fails and
// writes nothing, where a cancel succeeds.
TEST_F(MiniatureClipboardDialog, DialogsThatCannotBeShownFail)
{
    ASSERT_EQ(ixh_set_file_driver(&Unavailable, nullptr), 1);
    ASSERT_EQ(ixh_set_color_driver(&NoColorDialog, nullptr), 1);
    EXPECT_FALSE(Exec(kCanvasColorBox, {"Colour"}));
    EXPECT_FALSE(Exec(kCanvasOpenDialog, {"Open", "", "", "", "", ""}));
    EXPECT_FALSE(Exec(kCanvasSaveDialog, {"Name"}));
    EXPECT_TRUE(Vars().empty());
    // Clearing both drivers turns every dialog into a cancel, so the same actions succeed again.
    ixh_set_color_driver(nullptr, nullptr);
    ixh_set_file_driver(nullptr, nullptr);
    EXPECT_TRUE(Exec(kCanvasColorBox, {"Colour"})); // without a driver every dialog is cancelled
    EXPECT_TRUE(Exec(kCanvasSaveDialog, {"Name"}));
}

} // namespace
