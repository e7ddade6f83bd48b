// ActionFrame: the frame every execute function that works on a canvas runs in.
//
// RunOnCanvas looks the canvas up by parameter 1 (a canvas with an empty name counts as
// missing), runs the action's work on it inside a catch-all guard and gives the success
// flag: True when the work completed, False when the canvas is missing or anything
// failed on the way; the cause is recorded for the failure log (FailureCause.h). Effects made before a failure stay;
// nothing is rolled back. The work runs inside an EventScope: a dialog or message box it shows runs a modal loop in
// which the host may delete, close or re-create this very canvas, and the canvas must outlive the work that still holds
// it. It is destroyed once the work returns.
//
// Param reads a parameter as text; a parameter the dispatcher did not hand over reads
// as empty text. ColorOr is the nested colour guard: the colour text, or the preset
// when the text is empty or cannot be read; ReadColorOrKeep gives nothing instead of a
// preset, for a colour that stays as it was. Both leave a note for a text they could not
// read, since the action still succeeds and the author sees only a colour they did not ask for.
#pragma once

#include "actions/ActionRegistry.h"
#include "actions/FailureCause.h"
#include "base/Guarded.h"
#include "base/Readings.h"
#include "canvas/CanvasList.h"
#include "gfx/ColorText.h"

#include <optional>
#include <string_view>

namespace ix::actions {

inline std::string_view Param(const ActionParams& params, std::size_t index)
{
    return index < params.size() ? std::string_view(params[index]) : std::string_view();
}

inline gfx::Color ColorOr(std::string_view text, gfx::Color preset)
{
    if (const auto colour = gfx::TryReadColor(text)) return *colour;
    // The note, its text included, is made inside a guard of its own: a colour reading
    // with a default never fails the action.
    if (!text.empty())
        base::Guarded([&] { RecordNote(base::FindingKind::DefaultColour, text, gfx::ColorText(preset)); });
    return preset;
}

inline std::optional<gfx::Color> ReadColorOrKeep(std::string_view text)
{
    const auto colour = gfx::TryReadColor(text);
    if (!colour && !text.empty()) RecordNote(base::FindingKind::ColourKept, text);
    return colour;
}

// A text that is not empty and names none of the action's keywords is noted: the action
// goes on as if none had been given, which the author may not expect of a misspelt word.
inline void NoteUnknownKeyword(std::string_view text)
{
    if (!text.empty()) RecordNote(base::FindingKind::UnknownKeyword, text);
}

// A keyword of the action's list, or nothing (noted as above).
template <class Value>
std::optional<Value> Keyword(std::optional<Value> found, std::string_view text)
{
    if (!found) NoteUnknownKeyword(text);
    return found;
}

// "True" or "False" in any letter case, or nothing, noted as a keyword is.
inline std::optional<bool> BooleanKeyword(std::string_view text) { return Keyword(base::ReadBoolean(text), text); }

// A colour text stored for a tool, which reads it only when it draws: a text it will not
// be able to read is noted now, while the author can still tell which action gave it.
inline void NoteToolColour(std::string_view text)
{
    if (!text.empty() && !gfx::TryReadColor(text)) RecordNote(base::FindingKind::ColourForTool, text);
}

template <typename Work>
bool RunOnCanvas(const ActionParams& params, Work&& work) noexcept
{
    bool done = false;
    try {
        canvas::DestroyRetiredCanvases();
        const canvas::EventScope inUse;
        canvas::TPicture* canvas = canvas::CanvasForAction(Param(params, 0));
        if (canvas == nullptr) {
            base::RecordFinding({base::FindingKind::NoCanvas, std::string(Param(params, 0)), {}});
        } else {
            work(*canvas);
            done = true;
        }
    } catch (...) {
        RecordCaughtException();
    }
    canvas::DestroyRetiredCanvases();
    return done;
}

} // namespace ix::actions
