// EnhMetafile: enhanced metafiles (as the clipboard hands them over) made into pictures.
//
// EnhMetafileSize reads the header record: the picture's size in pixels is that of the
// metafile's bounds (device pixels, both corners inclusive), or, when the bounds are
// empty, of its frame converted with the reference device's pixels per millimetre.
// PlayEnhMetafile draws the metafile onto a white picture of that size. On Windows GDI
// plays every record. Elsewhere there is no GDI: the bitmap records (EMR_BITBLT,
// EMR_STRETCHBLT, EMR_SETDIBITSTODEVICE, EMR_STRETCHDIBITS) are drawn, in the metafile's
// own pixels; lines, shapes and text are not. PlayBitmapRecords is that portable player.
//
// Limits: the size is checked against `limits` before anything is allocated; malformed
// records and refused sizes throw GfxError.
#pragma once

#include "gfx/Picture.h"
#include "gfx/codecs/Codec.h"

namespace ix::gfx::codecs {

inline constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"

struct EnhMetafileHeader {
    Rect bounds; // half-open, in the metafile's device pixels
    Size size;   // the picture's size
};

EnhMetafileHeader ReadEnhMetafileHeader(ByteView emf, const DecodeLimits& limits);
Picture PlayEnhMetafile(ByteView emf, const DecodeLimits& limits = {});
// Draws the bitmap records of `emf` onto `picture`, whose top-left pixel is the bounds'.
void PlayBitmapRecords(ByteView emf, const EnhMetafileHeader& header, Picture& picture, const DecodeLimits& limits);
// Whether every record up to EMR_EOF is a bitmap record or one that leaves bitmaps where
// PlayBitmapRecords puts them (comments, background and stretch modes, saving the state):
// what the portable player draws completely. False for a malformed record list.
bool HasOnlyBitmapRecords(ByteView emf);
// Throws GfxError unless the record list is sound enough to hand to a system player:
// every record inside the data up to EMR_EOF, the header's length within the data, the
// point counts of the polygon records and the bitmaps of the bitmap records (decoded by
// our DIB reader) inside their records. Players trust these fields; a file that lies in
// them must not reach them.
void CheckEnhMetafileRecords(ByteView emf, const DecodeLimits& limits);
// Whether this target's PlayEnhMetafile draws every record (GDI) or only the bitmaps.
bool PlaysVectorRecords();

} // namespace ix::gfx::codecs
