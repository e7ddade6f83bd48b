// libFuzzer target: camera raw files, our recognition of raw TIFF files (the first
// directory read to tell them from plain TIFF) and LibRaw's decoding under our limits.
#include "FuzzCodec.h"

#ifdef IX_HAVE_LIBRAW
#include "gfx/codecs/CameraRawCodec.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#ifdef IX_HAVE_LIBRAW
    static const ix::gfx::codecs::CameraRawCodec codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
