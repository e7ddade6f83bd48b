// CheckedAllocation: the one place where a failed allocation becomes a GfxError.
//
// The image platform allocates what outside data asks for (picture sizes, file lengths,
// selection masks); when the memory is not there, the operation fails like any other
// refused input, with a GfxError the action guard turns into False, and never with the
// standard library's own exceptions. `allocate` is the allocating step (an assign, a
// resize, a push_back, a construction); whatever it returns is returned.
#pragma once

#include "gfx/GfxError.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace ix::gfx {

template <typename Allocate>
decltype(auto) CheckedAllocation(const char* what, Allocate&& allocate)
{
    try {
        return std::forward<Allocate>(allocate)();
    } catch (const std::bad_alloc&) {
        throw GfxError(what);
    } catch (const std::length_error&) {
        throw GfxError(what);
    }
}

} // namespace ix::gfx
