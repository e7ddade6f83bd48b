// UnfilledAllocator: a vector allocator whose resize leaves new bytes as the system gave
// them, for a picture's planes that are filled in bands right after.
//
// A vector of bytes made with a size writes every byte once on the thread that makes it.
// For a plane of tens of megabytes that pass, and the page faults it takes, are the one
// part of an operation no second thread can share; with this allocator the plane's owner
// fills it in bands instead. assign(n, value) and copies still fill as usual.
#pragma once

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

    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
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
