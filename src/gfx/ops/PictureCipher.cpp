/*
 * Enciphers or deciphers a picture in place by XOR with a ChaCha20 keystream keyed by the
 * password's BLAKE2s-256 hash; XOR undoes itself, so both directions share Crypt.
 */
#include "gfx/ops/PictureCipher.h"

#include "gfx/ops/cipher/Blake2s.h"
#include "gfx/ops/cipher/ChaCha20.h"

namespace ix::gfx {

namespace {

void Crypt(Picture& picture, std::string_view password)
{
    if (picture.IsEmpty()) return;
    picture.ConvertTo(PixelFormat::Bgr24);
    const ChaChaKey key = Blake2s256(password);
    // Width in bytes 0–3, height in 4–7, low byte first; e.g. width 640 gives 0x80, 0x02, 0, 0.
    ChaChaNonce nonce{};
    for (int k = 0; k < 4; ++k) {
        nonce[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(picture.Width() >> (8 * k));
        nonce[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(picture.Height() >> (8 * k));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(picture.Width()) * 3;
    // Offsets count only pixel bytes, so row padding takes no keystream.
    for (int y = 0; y < picture.Height(); ++y)
        ChaCha20Xor(key, nonce, rowBytes * static_cast<std::uint64_t>(y), picture.Row(y), rowBytes);
}

} // namespace

void Encrypt(Picture& picture, std::string_view password) { Crypt(picture, password); }
void Decrypt(Picture& picture, std::string_view password) { Crypt(picture, password); }

} // namespace ix::gfx
