/*
 * Holds the two tables behind the failure log's reasons. The note table lists, for each action id,
 * which note kinds it may leave and on which 1-based parameter; a compile-time check keeps it
 * ordered by id and then parameter, so NoteRows hands out a sorted span. Listed filters what an
 * action left through MayNote: a note kind the table does not list for that id is dropped, and a
 * failure or an empty result passes through unchanged. FalseWhen gives an action's own False
 * sentence when it has a row, and the shared canvas-frame sentence otherwise.
 */
#include "actions/ActionReasons.h"

#include <algorithm>

namespace ix::actions {

namespace {

using base::FindingKind;

// Each row is action id, note kind and the 1-based parameter the note names; the trailing comment
// names the action. An id appears once per kind and parameter, so id 26 has four rows. A row
// inserted out of order stops the build through Ordered below.
constexpr NoteRow kNoteRows[] = {
    {4, FindingKind::UnknownKeyword, 2},    // ixCanvasCenter
    {5, FindingKind::DefaultColour, 2},     // ixCanvasBackground
    {5, FindingKind::UnknownKeyword, 3},    // ixCanvasBackground
    {6, FindingKind::MissingFile, 2},       // ixCanvasWallPaper
    {6, FindingKind::UnknownKeyword, 3},    // ixCanvasWallPaper
    {7, FindingKind::DefaultColour, 2},     // ixCanvasHorizRuler
    {7, FindingKind::UnknownKeyword, 3},    // ixCanvasHorizRuler
    {8, FindingKind::DefaultColour, 2},     // ixCanvasVertRuler
    {8, FindingKind::UnknownKeyword, 3},    // ixCanvasVertRuler
    {9, FindingKind::ColourKept, 2},        // ixCanvasVRulerFont
    {9, FindingKind::UnknownKeyword, 3},    // ixCanvasVRulerFont
    {10, FindingKind::ColourKept, 2},       // ixCanvasHRulerFont
    {10, FindingKind::UnknownKeyword, 3},   // ixCanvasHRulerFont
    {12, FindingKind::UnknownKeyword, 2},   // ixCanvasGrid
    {14, FindingKind::UnknownKeyword, 2},   // ixCanvasSetCursor
    {17, FindingKind::UnknownKeyword, 2},   // ixCanvasFit
    {18, FindingKind::UnknownKeyword, 2},   // ixCanvasSetSize
    {19, FindingKind::ColourKept, 2},       // ixCanvasColorBack
    {21, FindingKind::DefaultColour, 2},    // ixCanvasPen
    {22, FindingKind::DefaultColour, 2},    // ixCanvasBrush
    {23, FindingKind::ColourForTool, 2},    // ixCanvasPixel
    {25, FindingKind::DefaultColour, 2},    // ixCanvasLine
    {25, FindingKind::UnknownKeyword, 3},   // ixCanvasLine
    {26, FindingKind::DefaultColour, 3},    // ixCanvasRectangle
    {26, FindingKind::UnknownKeyword, 4},   // ixCanvasRectangle
    {26, FindingKind::UnknownKeyword, 5},   // ixCanvasRectangle
    {26, FindingKind::DefaultColour, 6},    // ixCanvasRectangle
    {27, FindingKind::DefaultColour, 3},    // ixCanvasEllipse
    {27, FindingKind::UnknownKeyword, 4},   // ixCanvasEllipse
    {27, FindingKind::UnknownKeyword, 5},   // ixCanvasEllipse
    {27, FindingKind::DefaultColour, 6},    // ixCanvasEllipse
    {28, FindingKind::DefaultColour, 2},    // ixCanvasFloodFill
    {28, FindingKind::UnknownKeyword, 3},   // ixCanvasFloodFill
    {29, FindingKind::ColourForTool, 2},    // ixCanvasAirbrush
    {37, FindingKind::DefaultColour, 3},    // ixCanvasBrushGR
    {37, FindingKind::DefaultColour, 4},    // ixCanvasBrushGR
    {37, FindingKind::UnknownKeyword, 5},   // ixCanvasBrushGR
    {38, FindingKind::ColourForTool, 7},    // ixCanvasBrushTParent
    {42, FindingKind::UnknownKeyword, 2},   // ixSelectMagicWand
    {49, FindingKind::DefaultColour, 2},    // ixSelectFloodFill
    {53, FindingKind::DefaultColour, 3},    // ixSelectGradTparent
    {53, FindingKind::DefaultColour, 4},    // ixSelectGradTparent
    {61, FindingKind::DefaultColour, 3},    // ixCanvasSelectStyle
    {61, FindingKind::DefaultColour, 4},    // ixCanvasSelectStyle
    {61, FindingKind::UnknownKeyword, 5},   // ixCanvasSelectStyle
    {62, FindingKind::DefaultColour, 2},    // ixSetRubberBandColor
    {62, FindingKind::DefaultColour, 3},    // ixSetRubberBandColor
    {64, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureSelSave
    {65, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureExtract
    {66, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureSize
    {67, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureVisible
    {67, FindingKind::UnknownKeyword, 3},   // ixCanvasMiniatureVisible
    {68, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureLabel
    {69, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureSub
    {70, FindingKind::UnknownKeyword, 2},   // ixCanvasMiniatureFile
    {70, FindingKind::MissingFile, 3},      // ixCanvasMiniatureFile
    {70, FindingKind::UnknownContent, 3},   // ixCanvasMiniatureFile
    {78, FindingKind::UnknownKeyword, 2},   // ixProcRemoveNoise
    {81, FindingKind::UnknownKeyword, 2},   // ixProcFlip
    {83, FindingKind::SkippedStep, 2},      // ixProcAddShadow
    {83, FindingKind::SkippedStep, 6},      // ixProcAddShadow
    {91, FindingKind::UnknownKeyword, 3},   // ixCanvasSetMask
    {92, FindingKind::UnknownKeyword, 2},   // ixCanvasResample
    {99, FindingKind::UnknownKeyword, 2},   // ixLayersMove
    {101, FindingKind::UnknownKeyword, 2},  // ixLayersVisible
    {106, FindingKind::UnknownKeyword, 2},  // ixLayersEffect
    {108, FindingKind::MissingFile, 2},     // ixCanvasLoadFile
    {108, FindingKind::UnknownContent, 2},  // ixCanvasLoadFile
    {109, FindingKind::MissingFile, 2},     // ixLayersLoadFile
    {109, FindingKind::UnknownContent, 2},  // ixLayersLoadFile
    {110, FindingKind::NoFormatForName, 2}, // ixCanvasSaveFile
    {111, FindingKind::NoFormatForName, 2}, // ixSaveFileMergeLayers
};

// Compares each row with the one before it. Equal id and parameter pairs still count as ordered,
// so a repeated row does not fail the check.
constexpr bool Ordered()
{
    // Starting at 1 pairs every row with its predecessor; a table of zero or one row is ordered.
    for (std::size_t i = 1; i < std::size(kNoteRows); ++i) {
        const NoteRow& a = kNoteRows[i - 1];
        const NoteRow& b = kNoteRows[i];
        if (a.id > b.id || (a.id == b.id && a.parameter > b.parameter)) return false;
    }
    return true;
}
static_assert(Ordered());

// The one False sentence for every id without its own row in kOwnFalseWhen, that is, every action
// run through RunOnCanvas.
constexpr std::string_view kCanvasActionFails =
    "no canvas has the name in parameter 1 (an empty name included), or an error stops the work: a "
    "picture past the memory ceiling, a file that cannot be read or written, a parameter the action reads "
    "strictly, an error of a library or of the window system. What was done before the failure stays.";

// Shared by the three dialog actions, ids 93 to 95.
constexpr std::string_view kDialogFails =
    "an error stops the dialog; a cancelled dialog returns True and leaves the variable as it was.";

struct FalseWhenRow {
    std::int32_t id;
    std::string_view text;
};

// Only the ids listed here answer False for reasons of their own; the lookup below takes the first
// row whose id matches.
constexpr FalseWhenRow kOwnFalseWhen[] = {
    {1, "the host knows no object of that name, or gives no window for it, or the window cannot hold a canvas. "
        "A canvas of that name made earlier is deleted first, even then."},
    {2, "no canvas has that name."},
    {93, kDialogFails}, // ixCanvasColorBox
    {94, kDialogFails}, // ixCanvasOpenDialog
    {95, kDialogFails}, // ixCanvasSaveDialog
};

} // namespace

// The span refers to the static array, which lives for the whole program, so callers may keep it.
std::span<const NoteRow> NoteRows() { return kNoteRows; }

bool MayNote(std::int32_t id, base::FindingKind kind)
{
    // Only the id and the kind are matched; the parameter column does not restrict which parameter
    // a note may name. A DefaultColour note from id 26 passes whether it came from parameter 3 or
    // 6.
    return std::any_of(std::begin(kNoteRows), std::end(kNoteRows),
                       [&](const NoteRow& row) { return row.id == id && row.kind == kind; });
}

std::optional<base::Finding> Listed(std::int32_t id, std::optional<base::Finding> finding)
{
    // Three cases: an empty finding stays empty; a finding that is not a note, a failure, is kept
    // as it is; a note is dropped unless its kind is listed for the id. Example: a ColourKept note
    // from id 21 is dropped, since id 21 lists only DefaultColour.
    if (finding && base::IsNote(finding->kind) && !MayNote(id, finding->kind)) return std::nullopt;
    return finding;
}

std::string_view FalseWhen(std::int32_t id)
{
    for (const FalseWhenRow& row : kOwnFalseWhen)
        if (row.id == id) return row.text;
    // Reached for any id, known or not, that has no row of its own.
    return kCanvasActionFails;
}

} // namespace ix::actions
