#include "gfx/ops/edge/EdgeSweep.h"

#include "gfx/Intrinsics.h"
#include "gfx/SimdKernels.h"

#include <bit>
#include <cstring>
#include <initializer_list>

namespace ix::gfx::edgesweep {

namespace {

using Word = std::uint64_t;

// Each word's marks — its edges and the neighbours of the edges of `prev` — spread down
// through its runs of joinable bits, in doubling steps, and tops[k] becomes the run that
// ends word k at bit 63: from word k on, as many words as fill whole V's (a vector of the
// compiler's, or a single word). Returns where it stopped.
template <typename V>
[[gnu::always_inline]] inline std::size_t SpreadDownBody(const Word* joinable, Word* edge, const Word* prev, Word* tops,
                                                         std::size_t k, std::size_t words)
{
    constexpr std::size_t n = sizeof(V) / sizeof(Word);
    const V high = V{} + (Word{1} << 63);
    for (; k + n <= words; k += n) {
        V path, s, before, at, after;
        std::memcpy(&path, joinable + k, sizeof(V));
        std::memcpy(&s, edge + k, sizeof(V));
        std::memcpy(&before, prev + k - 1, sizeof(V));
        std::memcpy(&at, prev + k, sizeof(V));
        std::memcpy(&after, prev + k + 1, sizeof(V));
        s = (s | at | at << 1 | at >> 1 | before >> 63 | after << 63) & path;
        V t = path & high;
        for (const int step : {1, 2, 4, 8, 16, 32}) {
            s |= path & (s >> step);
            t |= path & (t >> step);
            path &= path >> step;
        }
        std::memcpy(edge + k, &s, sizeof(V));
        std::memcpy(tops + k, &t, sizeof(V));
    }
    return k;
}

using Pair = Word __attribute__((vector_size(16)));
using Quad = Word __attribute__((vector_size(32)));

} // namespace

} // namespace ix::gfx::edgesweep

namespace ix::gfx {

// Two words a step with SSE2's 128-bit vectors, four with AVX2's.
void sse2::SpreadDown(const std::uint64_t* joinable, std::uint64_t* edge, const std::uint64_t* prev,
                      std::uint64_t* tops, std::size_t words)
{
    using namespace edgesweep;
    const std::size_t k = SpreadDownBody<Pair>(joinable, edge, prev, tops, 0, words);
    SpreadDownBody<Word>(joinable, edge, prev, tops, k, words);
}

[[gnu::target("avx2")]] void avx2::SpreadDown(const std::uint64_t* joinable, std::uint64_t* edge,
                                              const std::uint64_t* prev, std::uint64_t* tops, std::size_t words)
{
    using namespace edgesweep;
    const std::size_t k = SpreadDownBody<Quad>(joinable, edge, prev, tops, 0, words);
    SpreadDownBody<Word>(joinable, edge, prev, tops, k, words);
}

} // namespace ix::gfx

namespace ix::gfx::edgesweep {

void SpreadDown(const Word* joinable, Word* edge, const Word* prev, Word* tops, std::size_t words)
{
    Kernels().spreadDown(joinable, edge, prev, tops, words);
}

void Widen(const Word* row, Word* out, std::size_t words)
{
    // The words before the first and after the last hold nothing.
    const Word* before = row - 1;
    for (std::size_t k = 0; k < words; ++k)
        out[k] = row[k] | row[k] << 1 | row[k] >> 1 | before[k] >> 63 | row[k + 1] << 63;
}

void SweepRow(const Word* joinable, Word* edge, const Word* prev, Word* tops, std::size_t words)
{
    // Leftwards: each run's marks spread down to its first pixel, inside each word first;
    // then a word whose successor starts with an edge has its top run of joinable pixels
    // joined, so that the chain from word to word is one AND and one OR on a bit.
    SpreadDown(joinable, edge, prev, tops, words);
    Word from = 0; // 1 when the word after this one starts with an edge
    for (std::size_t k = words; k-- > 0;) {
        const Word s = edge[k], top = tops[k];
        edge[k] = s | (top & (Word{0} - from));
        from = (s | (top & from)) & 1; // the chain: whether this word starts with an edge now
    }
    // Rightwards: joinable + marks carries each run's first mark, now its first pixel,
    // through the rest of the run; the bits that changed (and the marks themselves, when
    // several share a run) are the whole run.
#if defined(__x86_64__) && defined(__GNUC__)
    // One add with carry a word.
    unsigned char carry = 0;
    for (std::size_t k = 0; k < words; ++k) {
        const Word alive = joinable[k];
        const Word seeds = edge[k];
        unsigned long long sum;
        carry = _addcarry_u64(carry, alive, seeds, &sum);
        edge[k] = ((sum ^ alive) | seeds) & alive;
    }
#elif defined(__i386__) && defined(__GNUC__)
    // One add with carry for each 32-bit half of the words, in memory order (low half
    // first): the comparisons that find a 64-bit add's carry cost a 32-bit processor
    // several times as much. One half a step, read and written as a 32-bit value, leaves
    // the compiler registers enough to keep the carry and the sum out of memory (two
    // halves a step spill both).
    const auto* alive = reinterpret_cast<const unsigned char*>(joinable);
    auto* seeds = reinterpret_cast<unsigned char*>(edge);
    unsigned char carry = 0;
    for (std::size_t i = 0; i < 2 * words; ++i) {
        std::uint32_t a, s, sum;
        std::memcpy(&a, alive + 4 * i, 4);
        std::memcpy(&s, seeds + 4 * i, 4);
        carry = _addcarry_u32(carry, a, s, &sum);
        const std::uint32_t out = ((sum ^ a) | s) & a;
        std::memcpy(seeds + 4 * i, &out, 4);
    }
#else
    Word carry = 0;
    for (std::size_t k = 0; k < words; ++k) {
        const Word alive = joinable[k];
        const Word seeds = edge[k];
        const Word partial = alive + seeds;
        const Word sum = partial + carry;
        carry = static_cast<Word>(partial < alive) | static_cast<Word>(sum < partial);
        edge[k] = ((sum ^ alive) | seeds) & alive;
    }
#endif
}

} // namespace ix::gfx::edgesweep
