// ExifOrientation: the orientation tag (274) of an EXIF block, of a JPEG file's EXIF
// segment, or of a TIFF file's first directory; and the other metadata of a JPEG file's
// segments that a platform decoder may not hand out (its ICC profile).
//
// The block comes from the file, so nothing in it is trusted: every offset and count is
// checked against the block's length before it is followed, and a block that is short,
// has an unknown byte order, points outside itself, or gives the tag with a wrong type,
// count or value reads as kOrientationAsStored, as if it had no tag. The picture then
// loads as stored rather than failing.
#pragma once

#include "gfx/codecs/Codec.h"

#include <cstdint>
#include <functional>

namespace ix::gfx::codecs {

// A TIFF-structured block ("II*\0" or "MM\0*" and its first directory), optionally
// preceded by the "Exif\0\0" of an APP1 segment or an EXIF box: 1 to 8.
int ExifOrientation(ByteView exif);

// The orientation in the first EXIF segment (APP1) of a JPEG file before its first scan.
int JpegOrientation(ByteView jpegFile);

// The ICC profile of a JPEG file's APP2 segments, joined in their numbered order; nothing
// when a chunk is missing, repeated or numbered beyond the count the others give.
Bytes JpegIccProfile(ByteView jpegFile);

// Calls visit(marker, payload) for each segment of a JPEG file before its first scan, in
// file order, while visit returns true; a segment whose length runs past the file ends
// the walk.
void ForEachJpegSegment(ByteView jpegFile, const std::function<bool(std::uint8_t, ByteView)>& visit);

} // namespace ix::gfx::codecs
