// UnfilledAllocator: a vector allocator whose resize leaves new elements of a trivial type
// as the memory held them, for buffers that are filled at once afterwards.
//
// A std::vector<std::uint8_t> writes every new byte on the thread that resizes it: for a
// large picture that first touch (the system's page faults with the zeroing) is a pass of
// its own, one thread alone. With this allocator the picture fills its rows in bands, and
// every byte is still written before anyone reads it.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ix::gfx {

template <typename T>
class UnfilledAllocator : public std::allocator<T> {
public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };

    UnfilledAllocator() noexcept = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
    }

    // Default construction leaves the value as it is; any other is the usual one.
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        std::construct_at(p, std::forward<Args>(args)...);
    }
};

template <typename T, typename U>
bool operator==(const UnfilledAllocator<T>&, const UnfilledAllocator<U>&) noexcept
{
    return true;
}

} // namespace ix::gfx
