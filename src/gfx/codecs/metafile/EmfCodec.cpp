/*
 * Registers enhanced metafiles: the ".emf" extension, a header check, and decoding that plays the
 * metafile into a single picture.
 */
#include "gfx/codecs/metafile/EmfCodec.h"

#include "gfx/codecs/metafile/EnhMetafile.h"

#include <array>

namespace ix::gfx::codecs {

std::span<const std::string_view> EmfCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExtensions{".emf"};
    return kExtensions;
}

bool EmfCodec::Matches(ByteView data) const
{
    const auto u32 = [&](std::size_t at) {
        return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    };
    // Reads little-endian: header record type 1 at offset 0 and the signature at 40, within at
    // least 88 bytes.
    return data.size() >= 88 && u32(0) == 1 && u32(40) == kEmfSignature;
}

std::vector<Picture> EmfCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    std::vector<Picture> result;
    result.push_back(PlayEnhMetafile(data, options.limits));
    return result;
}

} // namespace ix::gfx::codecs
