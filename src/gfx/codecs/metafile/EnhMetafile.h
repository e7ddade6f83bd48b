// EnhMetafile: enhanced metafiles (as the clipboard hands them over) made into pictures.
//
// EnhMetafileSize reads the header record: the picture's size in pixels is that of the
// metafile's bounds (device pixels, both corners inclusive), or, when the bounds are
// empty, of its frame converted with the reference device's pixels per millimetre.
// PlayEnhMetafile draws the metafile onto a white picture of that size. On Windows GDI
// plays every record; elsewhere our own player does (EmfPlayer.h), which draws the
// common records but not text.
//
// Limits: the size is checked against `limits` before anything is allocated; malformed
// records and refused sizes throw GfxError.
#pragma once

#include "gfx/Picture.h"
#include "gfx/codecs/Codec.h"

#include <optional>
#include <vector>

namespace ix::gfx::codecs {

inline constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"

struct EnhMetafileHeader {
    Rect bounds; // half-open, in the metafile's device pixels
    Size size;   // the picture's size
    // The reference device's pixels per millimetre (96 dpi when the header has none).
    double pixelsPerMmX = 96 / 25.4;
    double pixelsPerMmY = 96 / 25.4;
    std::uint32_t handles = 1; // entries of the object table, the reserved 0 included
};

struct EnhMetafileRecord {
    std::uint32_t type;
    ByteView bytes; // the whole record, its type and size included
};

// A bitmap record's picture and where it lands, in logical coordinates.
struct EnhMetafileBitmap {
    Rect dest;
    Picture picture;
};

EnhMetafileHeader ReadEnhMetafileHeader(ByteView emf, const DecodeLimits& limits);
Picture PlayEnhMetafile(ByteView emf, const DecodeLimits& limits = {});
// The records before EMR_EOF. Throws GfxError for a record reaching outside the data or
// a list without EMR_EOF.
std::vector<EnhMetafileRecord> EnhMetafileRecords(ByteView emf);
// The bitmap of EMR_BITBLT, EMR_STRETCHBLT, EMR_SETDIBITSTODEVICE or EMR_STRETCHDIBITS;
// nothing for other records, fills without a bitmap and empty destinations. Throws
// GfxError for a bitmap outside its record or refused by the DIB reader.
std::optional<EnhMetafileBitmap> ReadBitmapRecord(const EnhMetafileRecord& record, const DecodeLimits& limits);
// Throws GfxError unless the record list is sound enough to hand to a system player:
// every record inside the data up to EMR_EOF, the header's length within the data, the
// point counts of the polygon records and the bitmaps of the bitmap records (decoded by
// our DIB reader) inside their records. Players trust these fields; a file that lies in
// them must not reach them.
void CheckEnhMetafileRecords(ByteView emf, const DecodeLimits& limits);

} // namespace ix::gfx::codecs
