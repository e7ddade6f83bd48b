/*
 * Produces ChaCha20 keystream blocks and XORs data with the keystream from any byte position.
 * ChaCha20Block builds the 16-word state from fixed words, key, counter and nonce, runs twenty
 * rounds and adds the starting state back. ChaCha20Xor makes one block for each 64-byte stretch of
 * the stream it touches.
 */
#include "gfx/ops/cipher/ChaCha20.h"

#include <algorithm>

namespace ix::gfx {

namespace {

constexpr std::uint32_t Rotl(std::uint32_t v, int n) { return v << n | v >> (32 - n); }

std::uint32_t LoadLe(const std::uint8_t* b)
{
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void QuarterRound(std::array<std::uint32_t, 16>& s, int a, int b, int c, int d)
{
    s[a] += s[b];
    s[d] = Rotl(s[d] ^ s[a], 16);
    s[c] += s[d];
    s[b] = Rotl(s[b] ^ s[c], 12);
    s[a] += s[b];
    s[d] = Rotl(s[d] ^ s[a], 8);
    s[c] += s[d];
    s[b] = Rotl(s[b] ^ s[c], 7);
}

} // namespace

ChaChaBlock ChaCha20Block(const ChaChaKey& key, std::uint32_t counter, const ChaChaNonce& nonce)
{
    // Four fixed words, then key words 4 to 11, counter word 12 and nonce words 13 to 15, each
    // read low byte first.
    std::array<std::uint32_t, 16> state{0x61707865u, 0x3320646eu, 0x79622d32u, 0x6b206574u};
    for (int i = 0; i < 8; ++i) state[4 + i] = LoadLe(key.data() + 4 * i);
    state[12] = counter;
    for (int i = 0; i < 3; ++i) state[13 + i] = LoadLe(nonce.data() + 4 * i);
    std::array<std::uint32_t, 16> w = state;
    // Ten double rounds: columns first, then diagonals.
    for (int round = 0; round < 10; ++round) {
        QuarterRound(w, 0, 4, 8, 12);
        QuarterRound(w, 1, 5, 9, 13);
        QuarterRound(w, 2, 6, 10, 14);
        QuarterRound(w, 3, 7, 11, 15);
        QuarterRound(w, 0, 5, 10, 15);
        QuarterRound(w, 1, 6, 11, 12);
        QuarterRound(w, 2, 7, 8, 13);
        QuarterRound(w, 3, 4, 9, 14);
    }
    ChaChaBlock out;
    for (int i = 0; i < 16; ++i) {
        // The starting state is added to the mixed one, and each word is written out low byte
        // first.
        const std::uint32_t v = w[i] + state[i];
        for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    return out;
}

void ChaCha20Xor(const ChaChaKey& key, const ChaChaNonce& nonce, std::uint64_t position, std::uint8_t* data,
                 std::size_t count)
{
    while (count > 0) {
        // Example: position 100 gives block 1 and offset 36, so at most 28 bytes come from this
        // block, and the next pass starts at offset 0 of block 2.
        const auto counter = static_cast<std::uint32_t>(position / 64);
        const auto offset = static_cast<std::size_t>(position % 64);
        const ChaChaBlock block = ChaCha20Block(key, counter, nonce);
        const std::size_t n = std::min(count, block.size() - offset);
        for (std::size_t i = 0; i < n; ++i) data[i] ^= block[offset + i];
        data += n;
        count -= n;
        position += n;
    }
}

} // namespace ix::gfx
