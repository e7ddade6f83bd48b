// libFuzzer target: JPEG 2000 through OpenJPEG, the same bytes read as a JP2 container and
// as a bare code stream (each decoder refuses the other's files at its own pace).
#include "FuzzCodec.h"

#ifdef IX_HAVE_OPENJPEG
#include "gfx/codecs/jpeg2000/Jpeg2000Codec.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#ifdef IX_HAVE_OPENJPEG
    static const ix::gfx::codecs::Jpeg2000Codec container(true);
    static const ix::gfx::codecs::Jpeg2000Codec codeStream(false);
    ix::gfx::codecs::fuzz::Decode(container, data, size);
    ix::gfx::codecs::fuzz::Decode(codeStream, data, size);
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
