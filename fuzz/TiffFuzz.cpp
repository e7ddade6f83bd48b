// libFuzzer target: TIFF through libtiff, every directory (line buffers counted with the picture), on arbitrary bytes.
#include "FuzzCodec.h"

#include "gfx/codecs/linux/LibraryCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ix::gfx::codecs::TiffCodec codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
    return 0;
}
