// libFuzzer target: enhanced metafiles: the header, the record checks that guard GDI on
// Windows, and our own player of the drawing records, on arbitrary bytes.
#include "FuzzCodec.h"

#include "gfx/codecs/metafile/EmfCodec.h"
#include "gfx/codecs/metafile/EnhMetafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ix::gfx::codecs::EmfCodec codec;
    const ix::gfx::codecs::ByteView bytes(data, size);
    try {
        ix::gfx::codecs::CheckEnhMetafileRecords(bytes, ix::gfx::codecs::fuzz::Options().limits);
    } catch (const ix::gfx::GfxError&) {
    }
    ix::gfx::codecs::fuzz::Decode(codec, data, size);
    return 0;
}
