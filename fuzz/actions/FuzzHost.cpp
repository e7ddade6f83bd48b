/*
 * Connects the plug-in to a simulated host. The constructor publishes this FuzzHost through a
 * static pointer, starts the plug-in with the stage's main window, registers the callbacks, and
 * creates the rectangle windows. The callbacks are plain functions that reach the host through
 * Current() and do nothing when none is set. They record registered actions, may run nested steps
 * through MaybeNested, and answer interface queries by replacing the host's string. The destructor
 * closes every canvas, unregisters the callbacks, destroys the rectangles and clears the pointer,
 * so a second FuzzHost would take the pointer over.
 */
#include "FuzzHost.h"

#include "host/HostStrings.h"

#include <cstdlib>
#include <cstring>

namespace ixfuzz {

namespace {

// The callbacks carry no context argument, so this static pointer is their only route to the live
// host.
FuzzHost*& Current()
{
    static FuzzHost* host = nullptr;
    return host;
}

// Keeps only the id and parameter types; the two name texts are ignored.
void IX_HOSTCALL AddAction(int32_t id, const char*, const char*,
                           IX_HOSTCALL_TAIL3(const uint8_t* types, int32_t, int32_t count))
{
    if (FuzzHost* host = Current()) host->Registered(id, types, count);
}

// Variables are swallowed; the only effect is a 3-in-100 chance of a nested step.
void IX_HOSTCALL SetVar(const char*, const char*)
{
    if (FuzzHost* host = Current()) host->MaybeNested(3);
}

void IX_HOSTCALL Script(const char*)
{
    // A subroutine: the host's script runs, which may be anything.
    if (FuzzHost* host = Current()) host->MaybeNested(60);
}

// Returns 0 and leaves *text alone when there is no host, the pointer is null, or on 1 roll in 20,
// like a host that refuses. Otherwise it frees the asked string and puts a fresh host block in its
// place.
IxBool IX_HOSTCALL Access(int32_t code, char** text)
{
    FuzzHost* host = Current();
    if (host == nullptr || text == nullptr) return 0;
    if (host->Roll(20) == 0) return 0;
    const std::string asked = *text ? *text : "";
    const std::string answer = host->AnswerInterface(code, asked);
    FreeHostString(*text);
    *text = NewHostString(answer);
    return 1;
}

} // namespace

// Uses the host's allocator so the plug-in can free or replace the string, and aborts on failure
// so callers never receive null.
char* NewHostString(const std::string& text)
{
    char* block = ix::host::AllocateHostBlock(text.size() + 1);
    if (block == nullptr) std::abort();
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return block;
}

void FreeHostString(char* block) { ix::host::FreeHostBlock(block); }

FuzzHost::FuzzHost(Stage& s, std::mt19937_64& r, const HostileValues& v) : stage(s), random(r), values(v)
{
    Current() = this;
    names_ = {"Rect1", "Rect2", "\xD5\xEE\xEB\xF1\xF2"};
    const ix::host::EntryPoints& plugin = stage.Plugin();
    if (const Window main = stage.HostWindow()) {
        // As a host starts a plug-in: its main window, then the three texts it shows.
        char *title = nullptr, *publisher = nullptr, *hint = nullptr;
        // The three returned strings belong to the host afterwards and are freed at once.
        plugin.initPlugIn(static_cast<std::int32_t>(main), &title, &publisher, &hint);
        FreeHostString(title);
        FreeHostString(publisher);
        FreeHostString(hint);
    }
    // Current() is already set, so any AddAction call the plug-in makes during registration lands
    // in actions_.
    plugin.registerPlugIn(&AddAction, nullptr, nullptr, &SetVar);
    plugin.registerScriptProcessor(&Script);
    plugin.registerInterfaceAccess(&Access);
    stage.InstallDrivers(*this);
    ResetRectangles();
}

FuzzHost::~FuzzHost()
{
    const ix::host::EntryPoints& plugin = stage.Plugin();
    // Closes every canvas before the callbacks go, so closing cannot call into a host that is half
    // torn down.
    plugin.message(2, 0, 0);
    plugin.registerPlugIn(nullptr, nullptr, nullptr, nullptr);
    plugin.registerScriptProcessor(nullptr);
    plugin.registerInterfaceAccess(nullptr);
    for (const auto& [name, w] : rectangles_)
        if (stage.Exists(w)) stage.Destroy(w);
    Current() = nullptr;
}

void FuzzHost::Registered(std::int32_t id, const std::uint8_t* types, std::int32_t count)
{
    // Ids of zero or below are ignored; a repeated id replaces the earlier entry's types.
    if (id <= 0) return;
    ActionInfo info{id, {}};
    for (std::int32_t i = 0; i < count; ++i) info.types.push_back(types[i]);
    actions_[id] = std::move(info);
}

Window FuzzHost::Rectangle(const std::string& name) const
{
    const auto found = rectangles_.find(name);
    return found == rectangles_.end() ? 0 : found->second;
}

void FuzzHost::ResetRectangles()
{
    // Sizes go by position in names_; the three names get 200x150, 64x48 and 1x1. Existing windows
    // are kept. For example, after DestroyRectangle("Rect2") a reset recreates only Rect2, at
    // 64x48.
    const int sizes[][2] = {{200, 150}, {64, 48}, {1, 1}};
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (const Window old = Rectangle(names_[i]); old != 0 && stage.Exists(old)) continue;
        rectangles_[names_[i]] = stage.CreateRectangle(sizes[i][0], sizes[i][1]);
    }
}

void FuzzHost::DestroyRectangle(const std::string& name)
{
    if (const Window w = Rectangle(name); w != 0 && stage.Exists(w)) stage.Destroy(w);
}

void FuzzHost::MaybeNested(int percent)
{
    // With kMaxDepth 2, nesting stops two levels below the outermost step; percent 60 passes on 60
    // of 100 rolls.
    if (!nested || depth >= kMaxDepth || Roll(100) >= percent) return;
    ++depth;
    nested();
    --depth;
}

std::string FuzzHost::AnswerInterface(std::int32_t code, const std::string& text)
{
    MaybeNested(10);
    // On 8 rolls in 10, the asked text is taken as a rectangle name, and an unknown name answers
    // "0".
    if (code == IX_IA_OBJECT_WINDOW && Roll(10) < 8) {
        const Window w = Rectangle(text);
        return w != 0 ? stage.HandleText(w) : "0"; // a destroyed rectangle's stale handle too
    }
    if (code == IX_IA_SUBROUTINE_LIST && Roll(2) == 0) return "Sub1\r\nSub2\r\n\xD5\xEE\xEB\r\n";
    return values.AnyText(random);
}

} // namespace ixfuzz
