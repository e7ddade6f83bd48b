// UniqueHandle: the release function runs once, with the handle or with its address as
// the function asks, and never for a null handle.
#include "base/UniqueHandle.h"

#include <gtest/gtest.h>

#include <vector>

namespace ix::base {
namespace {

struct Thing {
    int id = 0;
};

// What the release functions below were handed, in order (ids of the things; -1 for a
// null handed to a function that takes the address).
std::vector<int>& Released()
{
    static std::vector<int> released;
    return released;
}

void ReleaseThing(Thing* t) { Released().push_back(t->id); }
// Like av_frame_free: takes the address and nulls the pointer.
void FreeThingAndNull(Thing** t)
{
    Released().push_back(*t ? (*t)->id : -1);
    *t = nullptr;
}
// Like cmsCloseProfile: an opaque handle, which a `void**` would also convert to.
int CloseOpaque(void* p)
{
    Released().push_back(static_cast<Thing*>(p)->id);
    return 1;
}

TEST(UniqueHandle, ReleasesOnceWithTheHandle)
{
    Released().clear();
    Thing a{1};
    {
        UniqueHandle<Thing, ReleaseThing> handle(&a);
        EXPECT_EQ(handle.get(), &a);
        EXPECT_TRUE(Released().empty());
    }
    EXPECT_EQ(Released(), std::vector<int>{1});
}

TEST(UniqueHandle, HandsTheAddressToAFunctionThatTakesIt)
{
    Released().clear();
    Thing b{2};
    {
        UniqueHandle<Thing, FreeThingAndNull> handle(&b);
    }
    EXPECT_EQ(Released(), std::vector<int>{2});
}

TEST(UniqueHandle, HandsAnOpaqueHandleItselfNotItsAddress)
{
    Released().clear();
    Thing c{3};
    {
        UniqueHandle<void, CloseOpaque> handle(&c);
    }
    EXPECT_EQ(Released(), std::vector<int>{3});
}

TEST(UniqueHandle, ResetReleasesTheOldHandleAndNullIsNeverReleased)
{
    Released().clear();
    Thing d{4}, e{5};
    {
        UniqueHandle<Thing, ReleaseThing> handle;
        handle.reset(&d);
        handle.reset(&e);
        EXPECT_EQ(Released(), std::vector<int>{4});
        handle.reset();
        UniqueHandle<Thing, FreeThingAndNull> empty;
    }
    EXPECT_EQ(Released(), (std::vector<int>{4, 5}));
}

} // namespace
} // namespace ix::base
