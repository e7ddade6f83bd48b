// Modal loops and re-entry: while an action or a canvas event waits in a dialog, a message
// box or a system dialog, the host's message loop goes on and may run script lines that
// delete, close or re-create the very canvas in use. The canvas must outlive the action
// or handler holding it (the sanitizer build catches any use of a freed one), and the
// registry must be consistent afterwards.
#include "blackbox/ScriptHost.h"
#include "support/ActionIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ixtest::ScriptHost;
using namespace ix::test::action;

// What the host does while the modal loop runs.
enum class Reaction { Delete, CloseAll, Recreate };

const char* Name(Reaction r)
{
    switch (r) {
    case Reaction::Delete: return "delete";
    case Reaction::CloseAll: return "close all";
    case Reaction::Recreate: return "re-create";
    }
    return "?";
}

void React(ScriptHost& host, Reaction r)
{
    switch (r) {
    case Reaction::Delete: host.Exec(kCanvasDelete, {"Rect1"}); break;
    case Reaction::CloseAll: host.CloseAll(); break;
    case Reaction::Recreate: host.Exec(kCanvasCreate, {"Rect1"}); break;
    }
}

// Installs every driver kind at once, each running `during` once per call.
class AllDrivers {
public:
    explicit AllDrivers(std::function<void()> during) : during_(std::move(during))
    {
        ixh_set_modal_driver(&Modal, this);
        ixh_set_message_box_driver(&MessageBox, this);
        ixh_set_color_driver(&Colour, this);
        ixh_set_file_driver(&File, this);
    }
    ~AllDrivers()
    {
        ixh_set_modal_driver(nullptr, nullptr);
        ixh_set_message_box_driver(nullptr, nullptr);
        ixh_set_color_driver(nullptr, nullptr);
        ixh_set_file_driver(nullptr, nullptr);
    }
    AllDrivers(const AllDrivers&) = delete;
    AllDrivers& operator=(const AllDrivers&) = delete;
    int calls = 0;

private:
    void Run()
    {
        ++calls;
        during_();
    }
    static int Modal(void* self, ixh_form)
    {
        static_cast<AllDrivers*>(self)->Run();
        return IXH_MODAL_OK;
    }
    static int MessageBox(void* self, const char*, const char*, int, int)
    {
        static_cast<AllDrivers*>(self)->Run();
        return IXH_MB_OK;
    }
    static int Colour(void* self, uint32_t, uint32_t* chosen)
    {
        static_cast<AllDrivers*>(self)->Run();
        *chosen = 0x123456;
        return 1;
    }
    static int File(void* self, const ixh_file_request*, char* name, size_t size, int* index)
    {
        static_cast<AllDrivers*>(self)->Run();
        if (size > 0) name[0] = '\0';
        *index = 1;
        return 0;
    }
    std::function<void()> during_;
};

// Whether a canvas of the name is reachable (ixCanvasCoordinates fails only without one).
bool Reaches(ScriptHost& host) { return host.Exec(kCanvasCoordinates, {"Rect1", "", ""}); }

// A modal loop to enter: the action that shows it, with its parameters.
struct Loop {
    const char* what;
    int id;
    std::vector<std::string> params;
};

// Runs `body` for every loop and every reaction, each on a fresh host with canvas "Rect1"
// holding a 40 x 30 picture.
template <typename Body>
void ForEveryCase(std::initializer_list<Loop> loops, Body body)
{
    for (const Loop& loop : loops)
        for (const Reaction reaction : {Reaction::Delete, Reaction::CloseAll, Reaction::Recreate}) {
            SCOPED_TRACE(std::string(loop.what) + ", " + Name(reaction));
            ScriptHost host;
            host.AddRectangle("Rect1", 120, 90);
            ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
            ASSERT_TRUE(host.Exec(kCanvasCreateFile, {"Rect1", "40", "30", ""}));
            body(host, loop, reaction);
        }
}

TEST(ModalReentry, CanvasActionsOutliveTheirCanvasInsideEveryModalLoop)
{
    const auto loops = {Loop{"effects dialog", kEffectsWindow, {"Rect1"}},
                        Loop{"trimming message", kSelectTrimming, {"Rect1"}}};
    ForEveryCase(loops, [](ScriptHost& host, const Loop& loop, Reaction reaction) {
        AllDrivers drivers([&] { React(host, reaction); });
        // The action ran on the canvas it found; it still reports success.
        EXPECT_TRUE(host.Exec(loop.id, loop.params));
        EXPECT_EQ(drivers.calls, 1);
        // After the action, the old canvas is gone and only a re-created one remains.
        const bool recreated = reaction == Reaction::Recreate;
        EXPECT_EQ(host.CanvasCountIn("Rect1"), recreated ? 1 : 0);
        EXPECT_EQ(Reaches(host), recreated);
        // The registry keeps working after the re-entry.
        ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
        EXPECT_EQ(host.CanvasCountIn("Rect1"), 1);
        EXPECT_TRUE(host.Exec(kEffectsWindow, {"Rect1"}));
    });
}

TEST(ModalReentry, SystemDialogsInsideACanvasEventSurviveTheCanvasGoing)
{
    // A pipette press runs the subroutine, the subroutine shows the colour or the open
    // dialog, and the host reacts meanwhile: the canvas whose press is being handled goes.
    const auto loops = {Loop{"colour dialog", kCanvasColorBox, {"Chosen"}},
                        Loop{"open dialog", kCanvasOpenDialog, {"Chosen", "", "", "", "", ""}}};
    ForEveryCase(loops, [](ScriptHost& host, const Loop& loop, Reaction reaction) {
        ASSERT_TRUE(host.Exec(kCanvasPipette, {"Rect1", "Picked", "OnPick"}));
        AllDrivers drivers([&] { React(host, reaction); });
        host.onScriptLine = [&](const std::string&) { host.Exec(loop.id, loop.params); };
        host.Down("Rect1", 5, 5);
        host.Up("Rect1", 5, 5);
        host.onScriptLine = nullptr;
        EXPECT_EQ(drivers.calls, 1);
        EXPECT_EQ(Reaches(host), reaction == Reaction::Recreate);
        ASSERT_TRUE(host.Exec(kCanvasCreate, {"Rect1"}));
        EXPECT_EQ(host.CanvasCountIn("Rect1"), 1);
    });
}

} // namespace
