#pragma once
// ActionReasons: what the failure log can say about each action, in one table. The
// dispatcher logs a note only when the action's rows list it, and the action reference
// (docs/actions.md) is written from the same rows, so every note an author can meet is
// described there, and nothing described there is missing from the code (a test plays
// every row).
//
// The sentences themselves come from base/Finding.h; this table says which action can
// leave which note, on which parameter, and, for the actions outside the canvas frame,
// when they answer False.

#include "base/Finding.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ix::actions {

struct NoteRow {
    std::int32_t id;
    base::FindingKind kind;
    int parameter; // 1-based: the parameter whose value the note names
};

// Ordered by id, then by parameter.
std::span<const NoteRow> NoteRows();
bool MayNote(std::int32_t id, base::FindingKind kind);
// What action `id` left as the log may report it: a note the table does not list for the
// action is dropped, a failure is kept.
std::optional<base::Finding> Listed(std::int32_t id, std::optional<base::Finding> finding);

// When the action answers False. Every action that works on the canvas named by
// parameter 1 (ActionFrame.h) shares one answer; the others have their own.
std::string_view FalseWhen(std::int32_t id);

} // namespace ix::actions
