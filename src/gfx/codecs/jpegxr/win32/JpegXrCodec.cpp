/*
 * Writes JPEG XR through the shared jxrlib writer; the encode options are ignored.
 */
#include "gfx/codecs/jpegxr/win32/JpegXrCodec.h"

#include "gfx/codecs/jpegxr/JpegXrWriter.h"

namespace ix::gfx::codecs {

Bytes JpegXrCodec::Encode(const Picture& picture, const EncodeOptions&) const { return EncodeJpegXr(picture); }

} // namespace ix::gfx::codecs
