// LargeBuffer: an uninitialised buffer for a picture-sized plane of an operation.
//
// A plane of tens of megabytes is fresh memory on every call: the system maps it page by
// page as it is first written, and a 4 KiB page per fault costs an operation about as
// much time as one of its passes. On Linux the buffer is therefore aligned to and
// advised for 2 MiB pages, which fault 512 times less often. Its items are not
// initialised: the operation writes each before reading it.
#pragma once

#include "base/UniqueHandle.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace ix::gfx {

namespace detail {
void* AllocateLarge(std::size_t bytes); // throws std::bad_alloc
void FreeLarge(void* p);
} // namespace detail

template <typename T>
class LargeBuffer {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit LargeBuffer(std::size_t n) : items_(static_cast<T*>(detail::AllocateLarge(Bytes(n)))), size_(n) {}

    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }
    std::size_t size() const { return size_; }

private:
    // A count whose bytes do not fit in the address space (a 32-bit process) is refused
    // rather than wrapped round to a small buffer the operation would then overrun.
    static std::size_t Bytes(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
        return n * sizeof(T);
    }

    base::UniqueHandle<T, detail::FreeLarge> items_;
    std::size_t size_;
};

} // namespace ix::gfx
