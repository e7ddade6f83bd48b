// libFuzzer target: the AVI reader (RIFF chunk walk and the first frame) on arbitrary bytes.
#include "FuzzCodec.h"

#include "gfx/codecs/AviCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ix::gfx::codecs::AviCodec codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
    return 0;
}
