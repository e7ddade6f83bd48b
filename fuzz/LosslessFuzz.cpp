// libFuzzer target: our lossless decoders (lossless JPEG and JPEG-LS, the frames of
// DICOM's lossless syntaxes) on arbitrary bytes taken as a bare stream of each kind.
#include "FuzzCodec.h"

#include "gfx/codecs/lossless/JpegLs.h"
#include "gfx/codecs/lossless/LosslessJpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ix::gfx::codecs::ByteView bytes(data, size);
    const ix::gfx::codecs::DecodeLimits limits = ix::gfx::codecs::fuzz::Options().limits;
    try {
        ix::gfx::codecs::DecodeLosslessJpeg(bytes, limits);
    } catch (const ix::gfx::GfxError&) {
    }
    try {
        ix::gfx::codecs::DecodeJpegLs(bytes, limits);
    } catch (const ix::gfx::GfxError&) {
    }
    return 0;
}
