// FailureCause: what an action's guard records when the work threw, so that the failure
// log can say why the action answered False. Strict readings name the text they could
// not read; the image platform's refusals (a file that cannot be opened or written, a
// format not written by this build, a size past the ceiling, a decoder's refusal) carry
// their own words; anything else is recorded with its message.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "gfx/GfxError.h"
#include "text/Finding.h"
#include "text/Guarded.h"
#include "text/Readings.h"

namespace ix::actions {

// Call only inside a catch block.
inline void RecordCaughtException() noexcept
{
    try {
        try {
            throw;
        } catch (const text::ReadingError& e) {
            text::RecordFinding({text::FindingKind::NotRead, e.text(), e.what()});
        } catch (const gfx::GfxError& e) {
            text::RecordFinding({text::FindingKind::Refused, e.value(), e.what()});
        } catch (const std::bad_alloc&) {
            text::RecordFinding({text::FindingKind::Refused, {}, "out of memory"});
        } catch (const std::exception& e) {
            text::RecordFinding({text::FindingKind::LibraryError, {}, e.what()});
        } catch (...) {
            text::RecordFinding({text::FindingKind::LibraryError, {}, "unknown exception"});
        }
    } catch (...) {
        // Recording needs memory too; without it the action still answers False.
    }
}

// A note: the action succeeds, but changed nothing (or not what was asked) for a reason
// the author may not expect. `detail` is what the action did instead, when its kind says.
inline void RecordNote(text::FindingKind kind, std::string_view value, std::string_view detail = {}) noexcept
{
    text::Guarded([&] { text::RecordFinding({kind, std::string(value), std::string(detail)}); });
}

} // namespace ix::actions
