// libFuzzer target: our own reading of a JPEG XR file's container and code stream
// header, the part that runs in the host's process before jxrlib's decoder is given the
// file in a child process (the decoder itself is not fuzzed here: its faults end the child).
#include "FuzzCodec.h"

#include "gfx/codecs/jpegxr/JpegXrHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        ix::gfx::codecs::ReadJpegXrHeader(ix::gfx::codecs::ByteView(data, size),
                                          ix::gfx::codecs::fuzz::Options().limits);
    } catch (const ix::gfx::GfxError&) {
    }
    return 0;
}
