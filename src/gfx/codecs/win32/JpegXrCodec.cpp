/*
 * Encodes JPEG XR through the shared writer, ignoring the encode options.
 */
#include "gfx/codecs/win32/JpegXrCodec.h"

#include "gfx/codecs/JpegXrWriter.h"

namespace ix::gfx::codecs {

Bytes JpegXrCodec::Encode(const Picture& picture, const EncodeOptions&) const { return EncodeJpegXr(picture); }

} // namespace ix::gfx::codecs
