/*
 * Computes the unkeyed 32-byte BLAKE2s digest of a byte string. Blake2s256 sets up the chain
 * value, feeds every full block but the last to Compress, then zero-pads the final block and marks
 * it last. Compress mixes one block into the chain value through ten rounds of Mix, and the chain
 * value's words, written low byte first, are the digest.
 */
#include "gfx/ops/cipher/Blake2s.h"

#include <algorithm>
#include <cstddef>

namespace ix::gfx {

namespace {

// The eight starting words: the first chain value, and the lower half of each block's work vector.
constexpr std::array<std::uint32_t, 8> kIv{0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                           0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};

// The message word order of each of the ten rounds.
constexpr std::uint8_t kSigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

// Only called with n of 7, 8, 12 or 16, so neither shift reaches 32.
constexpr std::uint32_t Rotr(std::uint32_t v, int n) { return v >> n | v << (32 - n); }

void Mix(std::array<std::uint32_t, 16>& v, int a, int b, int c, int d, std::uint32_t x, std::uint32_t y)
{
    v[a] = v[a] + v[b] + x;
    v[d] = Rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = Rotr(v[b] ^ v[c], 12);
    v[a] = v[a] + v[b] + y;
    v[d] = Rotr(v[d] ^ v[a], 8);
    v[c] = v[c] + v[d];
    v[b] = Rotr(v[b] ^ v[c], 7);
}

// Compresses one 64-byte block into h; `bytes` is the count of message bytes so far.
void Compress(std::array<std::uint32_t, 8>& h, const std::uint8_t* block, std::uint64_t bytes, bool last)
{
    std::array<std::uint32_t, 16> m{};
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* b = block + 4 * i;
        // Message words are read low byte first; b[3] is widened to unsigned before its shift by
        // 24, which would otherwise reach the sign bit of an int.
        m[i] = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    std::array<std::uint32_t, 16> v{};
    std::copy(h.begin(), h.end(), v.begin());
    std::copy(kIv.begin(), kIv.end(), v.begin() + 8);
    // The 64-bit byte counter goes in as two 32-bit halves.
    v[12] ^= static_cast<std::uint32_t>(bytes);
    v[13] ^= static_cast<std::uint32_t>(bytes >> 32);
    if (last) v[14] = ~v[14];
    // One round per row of kSigma: four Mix calls on the columns of the 4×4 work vector, then four
    // on its diagonals.
    for (const auto& s : kSigma) {
        Mix(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
        Mix(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
        Mix(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
        Mix(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
        Mix(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
        Mix(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
        Mix(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
        Mix(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    // Both halves of the work vector are folded back into the chain value.
    for (int i = 0; i < 8; ++i) h[i] ^= v[i] ^ v[i + 8];
}

} // namespace

std::array<std::uint8_t, 32> Blake2s256(std::string_view message)
{
    std::array<std::uint32_t, 8> h = kIv;
    h[0] ^= 0x01010000u ^ 32u; // no key, 32-byte digest
    const auto* data = reinterpret_cast<const std::uint8_t*>(message.data());
    std::size_t left = message.size();
    std::uint64_t done = 0;
    // Every full block but the last is compressed as it comes; the last (also an empty
    // message's only block) is padded with zeros and marked final.
    while (left > 64) {
        // The counter includes the block about to be compressed, so it is raised first.
        done += 64;
        Compress(h, data, done, false);
        data += 64;
        left -= 64;
    }
    std::array<std::uint8_t, 64> last{};
    std::copy_n(data, left, last.begin());
    // The counter counts only real bytes. A 100-byte message gives 64 for its first block and 100
    // here; a 64-byte message skips the loop and gives 64 here.
    Compress(h, last.data(), done + left, true);
    std::array<std::uint8_t, 32> digest;
    for (int i = 0; i < 32; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (8 * (i % 4)));
    return digest;
}

} // namespace ix::gfx
