// libFuzzer target of one codec's decoder on arbitrary bytes. fuzz/CMakeLists.txt builds
// it once for each row of its codec table, naming the codec class (IX_FUZZ_CODEC), its
// header (IX_FUZZ_HEADER) and the library it needs (IX_FUZZ_NEEDS, an IX_HAVE_ macro of
// the image platform, or 1); without that library the target runs and does nothing.
#include "FuzzCodec.h"

#if IX_FUZZ_NEEDS
#include IX_FUZZ_HEADER
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if IX_FUZZ_NEEDS
    static const ix::gfx::codecs::IX_FUZZ_CODEC codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
