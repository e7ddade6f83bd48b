// libFuzzer target: the first frame of a video through libavformat and libavcodec (AVI,
// MPEG program and elementary streams, transport streams, ASF) on arbitrary bytes.
#include "FuzzCodec.h"

#ifdef IX_HAVE_FFMPEG
#include "gfx/codecs/linux/VideoCodec.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#ifdef IX_HAVE_FFMPEG
    static const ix::gfx::codecs::VideoCodec codec;
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
