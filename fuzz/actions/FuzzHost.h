// FuzzHost: the random host the action fuzzer plays.
//
// It registers the four host callbacks and has the stage answer every modal window (forms,
// message boxes, colour and file dialogs) at random: variables are swallowed,
// object-window queries get the rectangle's handle or a hostile text, picker queries
// random names; dialogs get random control edits, random presses and a random result.
// Inside every callback and modal loop it may run nested steps — the host's own events
// arriving while the plug-in waits — up to a fixed depth.
#pragma once

#include "HostileValues.h"
#include "Stage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace ixfuzz {

struct ActionInfo {
    std::int32_t id = 0;
    std::vector<int> types;
};

class FuzzHost {
public:
    FuzzHost(Stage& stage, std::mt19937_64& random, const HostileValues& values);
    ~FuzzHost();
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    // The actions the plug-in registered, by id.
    const std::map<std::int32_t, ActionInfo>& Actions() const { return actions_; }
    const std::vector<std::string>& RectangleNames() const { return names_; }
    Window Rectangle(const std::string& name) const;
    // (Re)creates every rectangle window, as a host does when it shows a page.
    void ResetRectangles();
    void DestroyRectangle(const std::string& name);

    // Runs a nested step at depth + 1 when the dice say so; set by the fuzzer.
    std::function<void()> nested;
    int depth = 0;
    static constexpr int kMaxDepth = 2;
    void MaybeNested(int percent);

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    Stage& stage;
    std::mt19937_64& random;
    const HostileValues& values;

    // Callbacks (static trampolines reach the one FuzzHost).
    std::string AnswerInterface(std::int32_t code, const std::string& text);
    void Registered(std::int32_t id, const std::uint8_t* types, std::int32_t count);

private:
    std::map<std::int32_t, ActionInfo> actions_;
    std::vector<std::string> names_;
    std::map<std::string, Window> rectangles_;
};

} // namespace ixfuzz
