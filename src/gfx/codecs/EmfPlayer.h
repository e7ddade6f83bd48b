// EmfPlayer: our own player of enhanced metafiles, drawing with our painter where there
// is no GDI.
//
// It keeps what a device context keeps while a metafile plays: the mapping (map mode,
// window and viewport, world transform), the selected pen and brush and the object
// table, the current position, fill mode, background mode and colour, and a stack of
// saved states; a path collects figures between BeginPath and EndPath for FillPath,
// StrokePath and StrokeAndFillPath. It draws lines, polylines, polygons and
// poly-polygons, Béziers, rectangles, rounded rectangles, ellipses, arcs, chords and
// pies, and the bitmap records, on a picture whose top-left pixel is the metafile's
// bounds' top-left device pixel. Pens have a colour, a width (scaled like the figures
// when geometric, one pixel when cosmetic) and a dash style; brushes are solid, hollow
// or hatched (gaps in the background colour when the background mode is opaque).
//
// Not drawn: text (this layer has no font renderer), clipping regions, raster
// operations other than copying, pattern brushes and regions; their records are
// skipped like every unknown record. The records must have passed
// CheckEnhMetafileRecords; each one is still read through a bounds-checked reader.
//
// Limits: at most kMaxFigurePoints points (after curves are flattened) over the whole
// metafile, so a small file cannot make unbounded work; beyond it GfxError.
#pragma once

#include "gfx/Picture.h"
#include "gfx/codecs/Codec.h"
#include "gfx/codecs/EnhMetafile.h"

namespace ix::gfx::codecs {

inline constexpr std::size_t kMaxFigurePoints = std::size_t{1} << 22;

void PlayEnhMetafileRecords(ByteView emf, const EnhMetafileHeader& header, Picture& picture,
                            const DecodeLimits& limits);

} // namespace ix::gfx::codecs
