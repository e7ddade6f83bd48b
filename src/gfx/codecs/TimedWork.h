// TimedWork: a decode run on a worker thread that the caller waits for only so long.
//
// Some platform decoders (Media Foundation with wine's GStreamer plugins, on damaged
// videos) may never return. The host's thread must not hang with them: the work runs on
// a worker thread and the caller waits at most `timeout`. When the time runs out, the
// work is asked to cancel on a thread of its own (cancelling may block too) and both
// threads are left to end when they can: the call returns at once and never waits for
// them. A thread that never returns stays blocked until the process ends, holding the
// work object and what the work object holds; nothing it uses is freed under it, because
// the work object is shared between the caller, the worker and the canceller and is
// destroyed by whichever lets go of it last.
#pragma once

#include "gfx/Picture.h"

#include <chrono>
#include <memory>
#include <optional>

namespace ix::gfx::codecs {

class CancellableWork {
public:
    virtual ~CancellableWork() = default;
    // On the worker thread; may throw.
    virtual Picture Run() = 0;
    // On a thread of its own, at most once, when the caller stopped waiting for Run.
    virtual void Cancel() noexcept = 0;
};

// What Run returned, rethrowing what it threw; nothing when it did not end in time (Cancel
// has then been started and the worker left running). Throws GfxError when no thread can
// be started.
std::optional<Picture> RunWithTimeout(std::shared_ptr<CancellableWork> work, std::chrono::milliseconds timeout);

} // namespace ix::gfx::codecs
