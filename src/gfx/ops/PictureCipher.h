// PictureCipher: a picture's colour bytes encrypted and decrypted with a password.
//
// The colour bytes (rows from the top, three per pixel in storage order, alpha untouched)
// form one stream; byte i is combined by XOR with byte i of a ChaCha20 keystream (counter
// mode), so every byte is enciphered by the password and its own position: a flat area
// turns into noise like any other, and no outline survives. The key is the BLAKE2s-256
// hash of the password bytes; the nonce holds the picture's width and height, so that
// pictures of different sizes under one password use different streams. Encrypt and
// Decrypt are the same operation, each the exact inverse of the other as long as the
// pixels and the size were not changed in between. A black-and-white picture is
// converted to 24-bit colour first.
//
// Pictures encrypted by the earlier block cipher (TEA on 8-byte blocks) are not restored
// by Decrypt: the two ciphers share nothing.
#pragma once

#include "gfx/Picture.h"

#include <string_view>

namespace ix::gfx {

void Encrypt(Picture& picture, std::string_view password);
void Decrypt(Picture& picture, std::string_view password);

} // namespace ix::gfx
