// ChaCha20: the stream cipher of RFC 8439 (20 rounds, 256-bit key, 96-bit nonce, 32-bit
// block counter), written from the RFC and checked against its test vectors.
//
// The keystream is a function of key, nonce and position alone: keystream byte i is byte
// i % 64 of the block with counter i / 64. Encrypting and decrypting are one operation,
// the data combined by XOR with the keystream from a given position on, so that any part
// of a stream can be worked on by itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ix::gfx {

using ChaChaKey = std::array<std::uint8_t, 32>;
using ChaChaNonce = std::array<std::uint8_t, 12>;
using ChaChaBlock = std::array<std::uint8_t, 64>;

// The 64 keystream bytes of block `counter`.
ChaChaBlock ChaCha20Block(const ChaChaKey& key, std::uint32_t counter, const ChaChaNonce& nonce);

// XORs `count` bytes of `data` with the keystream from byte `position` on. The stream
// has 2^32 blocks (256 GiB); positions past it wrap round, which no picture reaches.
void ChaCha20Xor(const ChaChaKey& key, const ChaChaNonce& nonce, std::uint64_t position, std::uint8_t* data,
                 std::size_t count);

} // namespace ix::gfx
