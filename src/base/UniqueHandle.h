// UniqueHandle: one owner for a handle a C library or the system hands out, released by
// that library's own function when the owner goes. `UniqueHandle<TIFF, TIFFClose>` needs no
// deleter struct of its own.
//
// Release functions come in two shapes: most take the handle (`TIFFClose(t)`), some take
// its address so that they can null it (`av_frame_free(&f)`); CDeleter calls whichever the
// function accepts, the handle itself first, so that a function taking `void*` is never
// handed the address of the pointer. A release that needs more than the handle (an error
// out-parameter, a buffer freed first) is a small function of the codec, named here.
#pragma once

#include <memory>
#include <type_traits>

namespace ix::base {

template <auto Release>
struct CDeleter {
    template <class T>
    void operator()(T* handle) const
    {
        if constexpr (std::is_invocable_v<decltype(Release), T*>)
            Release(handle);
        else
            Release(&handle);
    }
};

template <class T, auto Release>
using UniqueHandle = std::unique_ptr<T, CDeleter<Release>>;

} // namespace ix::base
