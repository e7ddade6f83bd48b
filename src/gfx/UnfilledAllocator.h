// UnfilledAllocator: a vector allocator whose resize leaves new bytes as the system gave
// them, for a picture's planes that are filled in bands right after.
//
// A vector of bytes made with a size writes every byte once on the thread that makes it.
// For a plane of tens of megabytes that pass, and the page faults it takes, are the one
// part of an operation no second thread can share; with this allocator the plane's owner
// fills it in bands instead. assign(n, value) and copies still fill as usual.
//
// A plane of kLargePlaneBytes or more comes from LargeBuffer's allocation (2 MiB pages on
// Linux): mapping tens of megabytes page by page costs the system as much as a pass of
// the operation, faults that two threads cannot share well, and an unmapping on the
// thread that frees it. The rounding up to whole large pages stays below an eighth.
#pragma once

#include "gfx/LargeBuffer.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ix::gfx {

template <typename T>
class UnfilledAllocator : public std::allocator<T> {
    static_assert(std::is_trivially_default_constructible_v<T>);

public:
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };

    static constexpr std::size_t kLargePlaneBytes = std::size_t{16} << 20;

    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if (n * sizeof(T) < kLargePlaneBytes) return std::allocator<T>::allocate(n);
        return static_cast<T*>(detail::AllocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLargePlaneBytes)
            std::allocator<T>::deallocate(p, n);
        else
            detail::FreeLarge(p);
    }

    // Value-initialisation (resize(n)) leaves the item as it is; any other stays a copy.
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this), p,
                                                            std::forward<Args>(args)...);
    }
};

} // namespace ix::gfx
