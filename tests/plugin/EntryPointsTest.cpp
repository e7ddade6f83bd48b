// The entry points other than registration, called in-process like a host would.

#include <ixcanvas/headless.h>
#include <ixcanvas/plugin.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts every call the plug-in makes back into the host.
int& HostCalls()
{
    static int calls = 0;
    return calls;
}
void IX_HOSTCALL CountSetVar(const char*, const char*) { ++HostCalls(); }
void IX_HOSTCALL CountScript(const char*) { ++HostCalls(); }
IxBool IX_HOSTCALL CountAccess(int32_t, char**)
{
    ++HostCalls();
    return 0;
}

char* HostString(const char* text)
{
    char* block = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(block, text);
    return block;
}

class EntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostCalls() = 0;
        // No AddActionProc: the callbacks are stored, the catalogue goes nowhere.
        qlRegisterPlugIn(nullptr, nullptr, nullptr, &CountSetVar);
        qlRegisterScriptProcessor(&CountScript);
        qlRegisterInterfaceAccess(&CountAccess);
    }
    void TearDown() override
    {
        qlRegisterPlugIn(nullptr, nullptr, nullptr, nullptr);
        qlRegisterScriptProcessor(nullptr);
        qlRegisterInterfaceAccess(nullptr);
    }
};

TEST_F(EntryPointsTest, InitSetsTheThreeTexts)
{
    char* title = nullptr;
    char* publisher = nullptr;
    char* hint = nullptr;
    qlInitPlugIn(4242, &title, &publisher, &hint);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(publisher, nullptr);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(title, "ixCanvas 2.0");
    EXPECT_STREQ(publisher, "The ixCanvas developers");
    EXPECT_STREQ(hint, "Drawing in Quillary projects");
    std::free(title);
    std::free(publisher);
    std::free(hint);
}

TEST_F(EntryPointsTest, InitFreesWhatTheVariablesHeld)
{
    // Blocks this large come from their own mappings, so their release shows in the
    // allocator's count of mapped bytes. (Under the sanitizers the leak checker does the job.)
    constexpr std::size_t kBlock = 4 << 20;
    char* title = static_cast<char*>(std::malloc(kBlock));
    char* publisher = static_cast<char*>(std::malloc(kBlock));
    char* hint = static_cast<char*>(std::malloc(kBlock));
    ASSERT_TRUE(title && publisher && hint);
    title[0] = publisher[0] = hint[0] = '\0';
    char* const oldTitle = title;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    qlInitPlugIn(0, &title, &publisher, &hint);
    const std::size_t mappedAfter = mallinfo2().hblkhd;
    EXPECT_NE(title, oldTitle);
    EXPECT_STREQ(title, "ixCanvas 2.0");
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GE(mappedBefore - mappedAfter, 3 * kBlock);
#else
    (void)mappedBefore, (void)mappedAfter;
#endif
    std::free(title);
    std::free(publisher);
    std::free(hint);
}

TEST_F(EntryPointsTest, InitToleratesMissingVariables)
{
    char* hint = nullptr;
    qlInitPlugIn(1, nullptr, nullptr, &hint);
    EXPECT_STREQ(hint, "Drawing in Quillary projects");
    std::free(hint);
}

TEST_F(EntryPointsTest, IdsOutOfRangeAnswerFalseAndTouchNothing)
{
    char* params[7];
    for (char*& p : params) p = HostString("untouched");
    char* copies[7];
    std::memcpy(copies, params, sizeof params);
    for (int32_t id : {0, 112, 113, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(qlExecAction(id, params), 0) << id;
        EXPECT_EQ(qlEditAction(id, params), 0) << id;
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(params[i], copies[i]);
        EXPECT_STREQ(params[i], "untouched");
        std::free(params[i]);
    }
    EXPECT_EQ(HostCalls(), 0);
}

TEST_F(EntryPointsTest, NullParameterElementsAreSafe)
{
    // Every id with an array of nulls as long as the longest row. A null element reads as
    // the empty text: no canvas has that name, so every action fails, except the three
    // dialog actions, which need none and succeed (without a dialog driver every dialog is
    // cancelled). No element is replaced, and only the creation asks the host anything
    // (for the window of the rectangle named "", which it does not know).
    std::vector<int32_t> asking;
    for (int32_t id = 1; id <= 111; ++id) {
        char* params[7] = {};
        const IxBool expected = id >= 93 && id <= 95 ? 1 : 0;
        const int before = HostCalls();
        EXPECT_EQ(qlExecAction(id, params), expected) << id;
        if (HostCalls() != before) asking.push_back(id);
        for (char* p : params) EXPECT_EQ(p, nullptr) << id;
    }
    EXPECT_EQ(asking, std::vector<int32_t>{1});
}

// The rectangles a host offers: the window handle of each name, as decimal text.
std::vector<std::pair<std::string, ixh_window>>& Rectangles()
{
    static std::vector<std::pair<std::string, ixh_window>> rectangles;
    return rectangles;
}

IxBool IX_HOSTCALL AnswerWindows(int32_t code, char** text)
{
    if (code != IX_IA_OBJECT_WINDOW || text == nullptr || *text == nullptr) return 0;
    for (const auto& [name, window] : Rectangles())
        if (name == *text) {
            char handle[32] = {};
            ixh_window_handle_text(window, handle, sizeof handle);
            std::free(*text);
            *text = HostString(handle);
            return 1;
        }
    return 0;
}

TEST_F(EntryPointsTest, CloseAllTwiceAndOtherMessagesDoNothing)
{
    ASSERT_EQ(ixh_reset(), 1);
    qlRegisterInterfaceAccess(&AnswerWindows);
    Rectangles() = {{"A", ixh_window_create(0, 0, 0, 60, 40)}, {"B", ixh_window_create(0, 0, 0, 60, 40)}};
    const auto exec = [](int32_t id, const char* name) {
        char* params[2] = {HostString(name), HostString("V")};
        const IxBool result = qlExecAction(id, params);
        std::free(params[0]);
        std::free(params[1]);
        return result;
    };
    const auto canvases = [] {
        int n = 0;
        for (const auto& r : Rectangles()) n += ixh_window_child_count(r.second);
        return n;
    };
    // Messages other than 2 leave the canvases alone.
    ASSERT_EQ(exec(1, "A"), 1);
    ASSERT_EQ(exec(1, "B"), 1);
    ASSERT_EQ(canvases(), 2);
    HostCalls() = 0;
    for (int32_t code : {0, 1, 3, 100, -2}) qlMessage(code, 7, 7);
    EXPECT_EQ(canvases(), 2);
    EXPECT_EQ(exec(20, "A"), 1); // the canvas still answers by its name
    // Code 2 closes them all; a second one finds nothing to close.
    qlMessage(2, 0, 0);
    EXPECT_EQ(canvases(), 0);
    EXPECT_EQ(exec(20, "A"), 0);
    EXPECT_EQ(exec(20, "B"), 0);
    qlMessage(2, 0, 0);
    EXPECT_EQ(canvases(), 0);
    // A new registry is made on the next creation.
    EXPECT_EQ(exec(1, "B"), 1);
    EXPECT_EQ(canvases(), 1);
    EXPECT_EQ(exec(20, "B"), 1);
    qlMessage(2, 0, 0);
    EXPECT_EQ(canvases(), 0);
    EXPECT_EQ(HostCalls(), 2); // the two answers of ixCanvasIsEmpty, nothing from the messages
    // The library still answers as before.
    char* title = nullptr;
    qlInitPlugIn(0, &title, nullptr, nullptr);
    EXPECT_STREQ(title, "ixCanvas 2.0");
    std::free(title);
    Rectangles().clear();
    ixh_reset();
}

} // namespace
