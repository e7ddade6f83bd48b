// The cipher's primitives against the vectors their RFCs publish: the ChaCha20 block
// function and encryption (RFC 8439, 2.3.2 and 2.4.2) and BLAKE2s-256 (RFC 7693,
// appendix B, and the empty message; longer messages checked against another
// implementation), and the keystream worked on in pieces.
#include "gfx/ops/cipher/Blake2s.h"
#include "gfx/ops/cipher/ChaCha20.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ix::gfx {
namespace {

// Each key byte equals its index, counting up from zero.
ChaChaKey CountingKey()
{
    ChaChaKey key;
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
    return key;
}

TEST(ChaCha20, BlockFunctionVector)
{
    // A fixed nonce with no secret in it, so the block function's result can be compared with a
    // published block.
    const ChaChaNonce nonce{0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x4a, 0x00, 0x00, 0x00, 0x00};
    const ChaChaBlock expected{0x10, 0xf1, 0xe7, 0xe4, 0xd1, 0x3b, 0x59, 0x15, 0x50, 0x0f, 0xdd, 0x1f, 0xa3,
                               0x20, 0x71, 0xc4, 0xc7, 0xd1, 0xf4, 0xc7, 0x33, 0xc0, 0x68, 0x03, 0x04, 0x22,
                               0xaa, 0x9a, 0xc3, 0xd4, 0x6c, 0x4e, 0xd2, 0x82, 0x64, 0x46, 0x07, 0x9f, 0xaa,
                               0x09, 0x14, 0xc2, 0xd7, 0x05, 0xd9, 0x8b, 0x02, 0xa2, 0xb5, 0x12, 0x9c, 0xd1,
                               0xde, 0x16, 0x4e, 0xb9, 0xcb, 0xd0, 0x83, 0xe8, 0xa2, 0x50, 0x3c, 0x4e};
    // The block counter is 1, and the whole output block is compared at once.
    EXPECT_EQ(ChaCha20Block(CountingKey(), 1, nonce), expected);
}

TEST(ChaCha20, EncryptionVectorAndItsInverseInPieces)
{
    const ChaChaNonce nonce{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4a, 0x00, 0x00, 0x00, 0x00};
    const std::string plain = "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for "
                              "the future, sunscreen would be it.";
    const std::vector<std::uint8_t> expected{
        0x6e, 0x2e, 0x35, 0x9a, 0x25, 0x68, 0xf9, 0x80, 0x41, 0xba, 0x07, 0x28, 0xdd, 0x0d, 0x69, 0x81, 0xe9,
        0x7e, 0x7a, 0xec, 0x1d, 0x43, 0x60, 0xc2, 0x0a, 0x27, 0xaf, 0xcc, 0xfd, 0x9f, 0xae, 0x0b, 0xf9, 0x1b,
        0x65, 0xc5, 0x52, 0x47, 0x33, 0xab, 0x8f, 0x59, 0x3d, 0xab, 0xcd, 0x62, 0xb3, 0x57, 0x16, 0x39, 0xd6,
        0x24, 0xe6, 0x51, 0x52, 0xab, 0x8f, 0x53, 0x0c, 0x35, 0x9f, 0x08, 0x61, 0xd8, 0x07, 0xca, 0x0d, 0xbf,
        0x50, 0x0d, 0x6a, 0x61, 0x56, 0xa3, 0x8e, 0x08, 0x8a, 0x22, 0xb6, 0x5e, 0x52, 0xbc, 0x51, 0x4d, 0x16,
        0xcc, 0xf8, 0x06, 0x81, 0x8c, 0xe9, 0x1a, 0xb7, 0x79, 0x37, 0x36, 0x5a, 0xf9, 0x0b, 0xbf, 0x74, 0xa3,
        0x5b, 0xe6, 0xb4, 0x0b, 0x8e, 0xed, 0xf2, 0x78, 0x5e, 0x42, 0x87, 0x4d};
    // The two must be the same length, 114 bytes, because the XOR changes bytes in place and the
    // comparison runs over the whole buffer.
    ASSERT_EQ(plain.size(), expected.size());
    std::vector<std::uint8_t> data(plain.begin(), plain.end());
    // The third argument is a byte position in the keystream; with 64-byte ChaCha20 blocks,
    // position 64 is the start of block 1.
    ChaCha20Xor(CountingKey(), nonce, 64, data.data(), data.size()); // the RFC's counter 1
    EXPECT_EQ(data, expected);
    // Back again in pieces that straddle the blocks: the same stream by position.
    std::size_t at = 0;
    // The pieces sum to 114, the whole message, and start at stream positions 64, 65, 127 and 130.
    // The third piece covers stream bytes 127 to 129, so it crosses the block boundary at 128 and
    // must take one byte from block 1 and two from block 2.
    for (std::size_t piece : {1u, 62u, 3u, 48u}) {
        ChaCha20Xor(CountingKey(), nonce, 64 + at, data.data() + at, piece);
        at += piece;
    }
    // XOR with the same keystream is its own inverse, so decrypting piece by piece must give back
    // the plaintext only if every piece used the right stream offset.
    EXPECT_EQ(std::string(data.begin(), data.end()), plain);
}

// Turns a 32-byte digest into 64 lowercase hex digits, high nibble first, so byte 0xa7 becomes
// "a7".
std::string Hex(const std::array<std::uint8_t, 32>& digest)
{
    std::string s;
    for (std::uint8_t b : digest) {
        s += "0123456789abcdef"[b >> 4];
        s += "0123456789abcdef"[b & 15];
    }
    return s;
}

TEST(Blake2s, Vectors)
{
    EXPECT_EQ(Hex(Blake2s256("abc")), "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982");
    // The empty input checks the path where no message byte is ever compressed.
    EXPECT_EQ(Hex(Blake2s256("")), "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9");
    EXPECT_EQ(Hex(Blake2s256("The quick brown fox jumps over the lazy dog")),
              "606beeec743ccbeff6cbcdf5d5302aa855c256c29b88c8ed331ea1a6bf3c8812");
    // Exactly one block, one byte more, several blocks (digests of Python's hashlib).
    EXPECT_EQ(Hex(Blake2s256(std::string(64, 'a'))),
              "651d2f5f20952eacaea2fba2f2af2bcd633e511ea2d2e4c9ae2ac0d9ffb7b252");
    EXPECT_EQ(Hex(Blake2s256(std::string(65, 'a'))),
              "045f8ae18932119bd051ac7ba5c73db59892055fad5c32f82d79a6543d92a497");
    // 200 bytes spans four 64-byte blocks, the last one partly filled.
    EXPECT_EQ(Hex(Blake2s256(std::string(200, 'a'))),
              "2b033f9f5ba9cf20671da79e492f41545e673b562603945ffed09662fd92321a");
}

} // namespace
} // namespace ix::gfx
