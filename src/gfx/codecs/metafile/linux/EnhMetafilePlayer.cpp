// Off Windows there is no GDI to play a metafile: our own player draws it.
#include "gfx/codecs/metafile/EmfPlayer.h"
#include "gfx/codecs/metafile/EnhMetafile.h"

namespace ix::gfx::codecs {

Picture PlayEnhMetafile(ByteView emf, const DecodeLimits& limits)
{
    const EnhMetafileHeader header = ReadEnhMetafileHeader(emf, limits);
    CheckEnhMetafileRecords(emf, limits);
    Picture picture(header.size, colors::White);
    PlayEnhMetafileRecords(emf, header, picture, limits);
    return picture;
}

} // namespace ix::gfx::codecs
