/*
 * Recognises the video files the platform readers take by fixed leading bytes, and lists their
 * extensions.
 */
#include "gfx/codecs/VideoSignature.h"

#include "gfx/codecs/AviCodec.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace ix::gfx::codecs {

namespace {

bool StartsWith(ByteView data, std::initializer_list<std::uint8_t> bytes)
{
    return data.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), data.begin());
}

} // namespace

bool IsVideoFile(ByteView data)
{
    // A transport stream must have byte 0x47 both at offset 0 and at offset 188, so it needs at
    // least 189 bytes.
    const bool transportStream = data.size() >= 189 && data[0] == 0x47 && data[188] == 0x47;
    return IsAviFile(data) || StartsWith(data, {0, 0, 1, 0xBA}) || StartsWith(data, {0, 0, 1, 0xB3}) ||
           StartsWith(data, {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE,
                             0x6C}) ||
           transportStream;
}

std::span<const std::string_view> VideoExtensions()
{
    static constexpr std::array<std::string_view, 5> kExt{".avi", ".mpg", ".mpeg", ".wmv", ".asf"};
    return kExt;
}

} // namespace ix::gfx::codecs
