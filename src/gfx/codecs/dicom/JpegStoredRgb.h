// JpegStoredRgb: a JPEG stream whose three components are red, green and blue as they
// are, marked so that a decoder does not take them for YCbCr.
//
// A JPEG stream says nothing certain about its colour transform: decoders assume YCbCr
// for three components unless an Adobe marker (APP14) says otherwise or the components
// are named 'R', 'G', 'B', and a JFIF marker (APP0) means YCbCr whatever follows. A
// container that knows better (DICOM's photometric interpretation RGB) has the stream
// rewritten here: its JFIF and Adobe markers dropped and an Adobe marker with transform 0
// (none) put first, which every decoder honours (libjpeg and WIC alike). A stream whose
// marker segments before the scan do not read as such is given back unchanged, for the
// decoder to refuse.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

Bytes MarkedAsStoredRgb(ByteView jpeg);

} // namespace ix::gfx::codecs
