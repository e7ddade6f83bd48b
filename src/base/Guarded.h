// Guarded: the catch-all around every piece of our code that the host or the window
// system calls (entry points, window procedures, event handlers, the headless C API).
// Nothing thrown inside may unwind into their frames, which know nothing of C++
// exceptions; a failure becomes the caller's fallback answer instead.
#pragma once

#include <utility>

namespace ix::base {

// The body's result, or `fallback` when it throws.
template <class Result, class Body>
Result Guarded(Result fallback, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}

// Runs the body; whatever it throws ends there.
template <class Body>
void Guarded(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

} // namespace ix::base
