// IsolatedDecode: runs a decoder that cannot be trusted with damaged files in a child
// process, so that its failures cost the child and never the host.
//
// Some libraries (jxrlib) assert, read invalid memory or loop on damaged input. The
// child is forked with an anonymous shared mapping of the size the caller worked out
// from the file's header (read by our own code first); it decodes into that mapping,
// marks it finished and leaves with _exit. The parent waits at most `timeout` and kills
// the child on expiry. A child that crashed, was killed, failed, went beyond its memory
// budget or did not mark the output finished gives false.
//
// After fork the child holds only the forking thread of a possibly multi-threaded host:
// it runs the decoder (C code and malloc, which glibc keeps usable in the child) and
// _exit, never destructors, atexit handlers or stdio of the host. Should the child still
// block on a lock some other thread held, the timeout ends it. Its standard output and
// error go to /dev/null and its fault signals to their default action, so neither the
// library's messages nor a crash handler of the host run there.
//
// The outcome is decided by the finished mark in the mapping, not only by the exit
// status: a host that ignores SIGCHLD, or reaps every child itself, leaves us no status.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace ix::gfx::codecs {

class IsolatedDecode {
public:
    struct Limits {
        std::chrono::milliseconds timeout{10000};
        // Address space the child may add to what it inherited (not enforced under
        // AddressSanitizer, whose shadow memory an address space limit breaks).
        std::uint64_t memoryBudget = std::uint64_t{1} << 30;
    };

    // A shared output of `bytes` bytes, zero-filled; throws GfxError when it cannot be
    // mapped.
    explicit IsolatedDecode(std::size_t bytes);
    ~IsolatedDecode();
    IsolatedDecode(const IsolatedDecode&) = delete;
    IsolatedDecode& operator=(const IsolatedDecode&) = delete;

    // Runs work(output) in a child; true when it returned true within the limits. The
    // work must not return to the caller's stack in any other way (it runs in the
    // child, whose exceptions are caught there).
    bool Run(const std::function<bool(std::span<std::uint8_t>)>& work, const Limits& limits);

    std::span<const std::uint8_t> Output() const;

private:
    std::uint8_t* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace ix::gfx::codecs
