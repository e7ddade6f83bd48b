// The peak heap memory of every benchmark row, ours and the peer's alike, reported by
// Google Benchmark as max_bytes_used when IX_BENCH_MEMORY is set (tools/bench runs the
// rows once more so for its memory column).
//
// Every heap allocation of the process goes through here: these definitions of malloc
// and its family replace the C library's for the program and for every library it
// loads (OpenCV, libvips, libpng and ours), and forward to the C library's own entry
// points while counting the bytes held. The peak is the most held at once during the
// row's measured iterations, less what was held when they began (the pictures made once
// for all rows). Memory a library maps itself, and a child process's, is not seen. The
// counts are process-wide by nature (the allocator is); off IX_BENCH_MEMORY they cost one
// relaxed atomic load per call.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* p);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

struct HeapCounts {
    std::atomic<bool> counting{false};
    std::atomic<std::int64_t> held{0};
    std::atomic<std::int64_t> peak{0};
    std::atomic<std::int64_t> allocations{0};
};

HeapCounts& Counts()
{
    // Constant-initialised, so usable by the first allocation of the process.
    static constinit HeapCounts counts;
    return counts;
}

void Took(void* p)
{
    HeapCounts& c = Counts();
    if (p == nullptr || !c.counting.load(std::memory_order_relaxed)) return;
    const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
    const auto now = c.held.fetch_add(size, std::memory_order_relaxed) + size;
    c.allocations.fetch_add(1, std::memory_order_relaxed);
    std::int64_t peak = c.peak.load(std::memory_order_relaxed);
    while (now > peak && !c.peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Gave(void* p)
{
    HeapCounts& c = Counts();
    if (p == nullptr || !c.counting.load(std::memory_order_relaxed)) return;
    c.held.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}

void* Aligned(std::size_t alignment, std::size_t size)
{
    void* p = __libc_memalign(alignment, size);
    Took(p);
    return p;
}

class PeakHeap final : public benchmark::MemoryManager {
public:
    void Start() override
    {
        HeapCounts& c = Counts();
        c.held.store(0, std::memory_order_relaxed);
        c.peak.store(0, std::memory_order_relaxed);
        c.allocations.store(0, std::memory_order_relaxed);
        c.counting.store(true, std::memory_order_relaxed);
    }
    void Stop(Result* result) override { Stop(*result); }
    void Stop(Result& result) override
    {
        HeapCounts& c = Counts();
        c.counting.store(false, std::memory_order_relaxed);
        result.max_bytes_used = c.peak.load(std::memory_order_relaxed);
        result.num_allocs = c.allocations.load(std::memory_order_relaxed);
        result.net_heap_growth = c.held.load(std::memory_order_relaxed);
    }
};

// Counting starts at each row's Start: what was held before is not counted, and a block
// freed while counting that was taken before only lowers `held` below the row's start,
// never raises the peak.
const bool kRegistered = [] {
    if (std::getenv("IX_BENCH_MEMORY") != nullptr) {
        static PeakHeap manager;
        benchmark::RegisterMemoryManager(&manager);
    }
    return true;
}();

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    void* p = __libc_malloc(size);
    Took(p);
    return p;
}

void free(void* p)
{
    Gave(p);
    __libc_free(p);
}

void* calloc(std::size_t n, std::size_t size)
{
    void* p = __libc_calloc(n, size);
    Took(p);
    return p;
}

void* realloc(void* p, std::size_t size)
{
    Gave(p);
    void* q = __libc_realloc(p, size);
    // A failed realloc keeps the old block; a zero size frees it and may give nothing.
    Took(q != nullptr ? q : (size != 0 ? p : nullptr));
    return q;
}

void* reallocarray(void* p, std::size_t n, std::size_t size)
{
    if (size != 0 && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n * size);
}

void* memalign(std::size_t alignment, std::size_t size) { return Aligned(alignment, size); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return Aligned(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = Aligned(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) { return Aligned(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }

void* pvalloc(std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return Aligned(page, (size + page - 1) / page * page);
}

} // extern "C"
