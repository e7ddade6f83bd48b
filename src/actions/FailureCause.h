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

#include "base/Finding.h"
#include "base/Guarded.h"
#include "base/Readings.h"
#include "gfx/GfxError.h"

namespace ix::actions {

// Call only inside a catch block.
inline void RecordCaughtException() noexcept
{
    try {
        try {
            throw;
        } catch (const base::ReadingError& e) {
            base::RecordFinding({base::FindingKind::NotRead, e.text(), e.what()});
        } catch (const gfx::GfxError& e) {
            base::RecordFinding({base::FindingKind::Refused, e.value(), e.what()});
        } catch (const std::bad_alloc&) {
            base::RecordFinding({base::FindingKind::Refused, {}, "out of memory"});
        } catch (const std::exception& e) {
            base::RecordFinding({base::FindingKind::LibraryError, {}, e.what()});
        } catch (...) {
            base::RecordFinding({base::FindingKind::LibraryError, {}, "unknown exception"});
        }
    } catch (...) {
        // Recording needs memory too; without it the action still answers False.
    }
}

// A note: the action succeeds, but changed nothing (or not what was asked) for a reason
// the author may not expect. `detail` is what the action did instead, when its kind says.
inline void RecordNote(base::FindingKind kind, std::string_view value, std::string_view detail = {}) noexcept
{
    base::Guarded([&] { base::RecordFinding({kind, std::string(value), std::string(detail)}); });
}

} // namespace ix::actions
