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
// when geometric, one pixel when cosmetic), a dash style and, when geometric, round,
// square or flat ends and round, bevelled or mitred joins (dashes keep round ends);
// brushes are solid, hollow or hatched (gaps in the background colour when the
// background mode is opaque).
//
// Not drawn: text (this layer has no font renderer), clipping regions, raster
// operations other than copying, pattern brushes and regions; their records are
// skipped like every unknown record. The records must have passed
// CheckEnhMetafileRecords; each one is still read through a bounds-checked reader.
//
// Limits: a small file must not make unbounded work. At most kMaxFigurePoints points
// (after curves are flattened) over the whole metafile, and at most
// kDrawingWorkPerPixel times the picture's pixels plus kDrawingWorkBase pixels touched
// (each step counts the pixels it may reach, up to the picture's: a fill its box and its
// edges on each row, a line its length times the pen's width, a bitmap its destination
// and its own pixels) — room for dozens of layers of drawing over the whole picture;
// beyond either, GfxError.
#pragma once

#include "gfx/Picture.h"
#include "gfx/codecs/Codec.h"
#include "gfx/codecs/metafile/EnhMetafile.h"

namespace ix::gfx::codecs {

inline constexpr std::size_t kMaxFigurePoints = std::size_t{1} << 22;
inline constexpr double kDrawingWorkPerPixel = 64;
inline constexpr double kDrawingWorkBase = 1 << 26;

void PlayEnhMetafileRecords(ByteView emf, const EnhMetafileHeader& header, Picture& picture,
                            const DecodeLimits& limits);

} // namespace ix::gfx::codecs
