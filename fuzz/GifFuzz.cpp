// libFuzzer target: GIF through giflib, frames composed on the logical screen, on arbitrary bytes.
#include "FuzzCodec.h"

#include "gfx/codecs/linux/LibraryCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ix::gfx::codecs::GifCodec codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
    return 0;
}
