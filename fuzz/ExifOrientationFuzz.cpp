// libFuzzer target of the EXIF orientation readers: any bytes, as an EXIF block and as a
// JPEG file, give an orientation of 1 to 8 without reading outside them.
#include "gfx/codecs/ExifOrientation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ix::gfx::codecs::ByteView bytes(data, size);
    for (const int orientation : {ix::gfx::codecs::ExifOrientation(bytes), ix::gfx::codecs::JpegOrientation(bytes)})
        if (orientation < 1 || orientation > 8) std::abort();
    return 0;
}
