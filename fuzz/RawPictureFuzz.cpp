// libFuzzer target: the clipboard's raw picture decoder on arbitrary bytes, and every
// picture it accepts encoded again, which must give the same bytes back.
#include "FuzzCodec.h"

#include "gfx/codecs/RawPictureCodec.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace codecs = ix::gfx::codecs;
    const codecs::ByteView bytes(data, size);
    try {
        const ix::gfx::Picture picture = codecs::DecodeRawPicture(bytes, codecs::fuzz::Options().limits);
        const codecs::Bytes again = codecs::EncodeRawPicture(picture);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    } catch (const ix::gfx::GfxError&) {
    }
    return 0;
}
