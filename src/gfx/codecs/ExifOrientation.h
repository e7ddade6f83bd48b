// ExifOrientation: the orientation tag (274) of an EXIF block, of a JPEG file's EXIF
// segment, or of a TIFF file's first directory.
//
// The block comes from the file, so nothing in it is trusted: every offset and count is
// checked against the block's length before it is followed, and a block that is short,
// has an unknown byte order, points outside itself, or gives the tag with a wrong type,
// count or value reads as kOrientationAsStored, as if it had no tag. The picture then
// loads as stored rather than failing.
#pragma once

#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

// A TIFF-structured block ("II*\0" or "MM\0*" and its first directory), optionally
// preceded by the "Exif\0\0" of an APP1 segment or an EXIF box: 1 to 8.
int ExifOrientation(ByteView exif);

// The orientation in the first EXIF segment (APP1) of a JPEG file before its first scan.
int JpegOrientation(ByteView jpegFile);

} // namespace ix::gfx::codecs
