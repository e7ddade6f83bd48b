// IsolatedDecode: runs a decoder that cannot be trusted with damaged files in a child
// process, so that its failures cost the child and never the host.
//
// Some libraries (jxrlib) assert, read invalid memory or loop on damaged input. The
// child is forked with a pipe back to this process; it decodes into its own memory and
// sends the result through the pipe, followed by a finished mark, then leaves with
// _exit. This process receives the bytes straight where they belong (the picture's
// rows) while the child sends them, and waits at most `timeout` for all of it, killing
// the child on expiry. A child that crashed, was killed, failed, went beyond its memory
// budget, sent less or more than was received or no finished mark gives false.
//
// Why a pipe and not a shared mapping: shared anonymous memory is tmpfs memory, which
// the kernel fills a 4 KiB page at a time (no huge pages by default) at several times
// the cost of private memory; the child's private output can use huge pages and its
// pages are handed to the pipe without a copy (vmsplice), so the one copy left is the
// one into the picture that any decoder makes.
//
// After fork the child holds only the forking thread of a possibly multi-threaded host:
// it runs the decoder (C code and malloc, which glibc keeps usable in the child) and
// _exit, never destructors, atexit handlers or stdio of the host. Should the child still
// block on a lock some other thread held, the timeout ends it. Its standard output and
// error go to /dev/null and its fault signals to their default action, so neither the
// library's messages nor a crash handler of the host run there.
//
// The outcome is decided by the finished mark, not only by the exit status: a host that
// ignores SIGCHLD, or reaps every child itself, leaves us no status.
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

    // The child's end of the pipe.
    class Sender {
    public:
        explicit Sender(int fd) : fd_(fd) {}
        // Sends a copy of `bytes`; false when the receiver has gone.
        bool Send(std::span<const std::uint8_t> bytes);
        // Sends `bytes` by lending their pages to the pipe (no copy where the system
        // allows it): they must stay unchanged, and their memory allocated, until the
        // child exits, as Scratch memory does.
        bool Lend(std::span<const std::uint8_t> bytes);
        // Lends `rows` rows of `rowBytes` bytes, `stride` apart from `first` on, as Lend
        // does, in few calls.
        bool LendRows(const std::uint8_t* first, std::size_t stride, std::size_t rowBytes, std::size_t rows);
        // Zero-filled private memory for the decode's output, on huge pages where the
        // system gives them; never freed (the child exits). Empty when it cannot be had.
        static std::span<std::uint8_t> Scratch(std::size_t bytes);

    private:
        int fd_;
        bool splice_ = true;
    };

    // This process's end: receives what the child sends, in order.
    class Receiver {
    public:
        Receiver(int fd, int childEnd, std::chrono::steady_clock::time_point deadline)
            : fd_(fd), childEnd_(childEnd), deadline_(deadline)
        {
        }
        // Fills `into` with the child's next bytes; false when the child ended, failed or
        // ran out of time before sending them all.
        bool Receive(std::span<std::uint8_t> into);
        // Fills `rows` rows of `rowBytes` bytes, `stride` apart from `first` on, as
        // Receive does, in few calls.
        bool ReceiveRows(std::uint8_t* first, std::size_t stride, std::size_t rowBytes, std::size_t rows);

    private:
        int fd_;
        int childEnd_; // readable when the child has ended; -1 where the system has none
        std::chrono::steady_clock::time_point deadline_;
    };

    // Runs work(sender) in a child and receive(receiver) here; true when both returned
    // true, everything sent was received and the child finished within the limits. The
    // work must not return to the caller's stack in any other way (it runs in the
    // child, whose exceptions are caught there). An exception of `receive` ends the
    // child and goes on to the caller.
    //
    // `destination`, where the receiver puts the output, is memory the child neither
    // needs nor gets: its whole pages are left out of the child, so that the fork does
    // not share them copy-on-write and writing them here costs no page copies.
    static bool Run(const std::function<bool(Sender&)>& work, const std::function<bool(Receiver&)>& receive,
                    const Limits& limits, std::span<std::uint8_t> destination = {});
};

} // namespace ix::gfx::codecs
