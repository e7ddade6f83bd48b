// Off Windows there is no GDI to play a metafile: its bitmap records are drawn.
#include "gfx/codecs/EnhMetafile.h"

namespace ix::gfx::codecs {

Picture PlayEnhMetafile(ByteView emf, const DecodeLimits& limits)
{
    const EnhMetafileHeader header = ReadEnhMetafileHeader(emf, limits);
    Picture picture(header.size, colors::White);
    PlayBitmapRecords(emf, header, picture, limits);
    return picture;
}

bool PlaysVectorRecords() { return false; }

} // namespace ix::gfx::codecs
