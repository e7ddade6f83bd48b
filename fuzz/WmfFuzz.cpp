// libFuzzer target: Windows metafiles: our size rules and record checks, then the
// platform's player (libwmf on Linux), on arbitrary bytes.
#include "FuzzCodec.h"

#include "gfx/codecs/WmfCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ix::gfx::codecs::WmfCodec codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
    return 0;
}
