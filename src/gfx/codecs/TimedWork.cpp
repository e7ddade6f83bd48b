#include "gfx/codecs/TimedWork.h"

#include "gfx/GfxError.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace ix::gfx::codecs {

namespace {

// What the worker hands back; shared with the caller, who may be gone when it is filled.
struct Outcome {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::optional<Picture> picture;
    std::exception_ptr error;
};

void Work(const std::shared_ptr<CancellableWork>& work, const std::shared_ptr<Outcome>& outcome)
{
    std::optional<Picture> picture;
    std::exception_ptr error;
    try {
        picture = work->Run();
    } catch (...) {
        error = std::current_exception();
    }
    const std::lock_guard lock(outcome->mutex);
    outcome->picture = std::move(picture);
    outcome->error = error;
    outcome->done = true;
    outcome->ended.notify_all();
}

} // namespace

std::optional<Picture> RunWithTimeout(std::shared_ptr<CancellableWork> work, std::chrono::milliseconds timeout)
{
    auto outcome = std::make_shared<Outcome>();
    try {
        std::thread(Work, work, outcome).detach();
    } catch (const std::system_error&) {
        throw GfxError("cannot start a decoding thread");
    }
    std::unique_lock lock(outcome->mutex);
    if (!outcome->ended.wait_for(lock, timeout, [&] { return outcome->done; })) {
        lock.unlock();
        try {
            std::thread([work] { work->Cancel(); }).detach();
        } catch (const std::system_error&) {
            // No thread for the cancel: the worker is left as it is.
        }
        return std::nullopt;
    }
    if (outcome->error) std::rethrow_exception(outcome->error);
    return std::move(outcome->picture);
}

} // namespace ix::gfx::codecs
