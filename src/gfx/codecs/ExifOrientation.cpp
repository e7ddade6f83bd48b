/*
 * Finds the EXIF orientation value and the ICC profile in file metadata, without following any
 * offset it has not checked. TiffFields reads 16- and 32-bit fields in the block's byte order but
 * does no bounds checking itself, so each of its reads here comes after a Has call that covers it.
 * ForEachJpegSegment is the one walker of JPEG segments. JpegOrientation and JpegIccProfile hand
 * it a lambda that writes into their locals by reference and returns false to stop the walk early.
 */
#include "gfx/codecs/ExifOrientation.h"

#include "gfx/codecs/Orientation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ix::gfx::codecs {

namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kEntrySize = 12;

class TiffFields {
public:
    TiffFields(ByteView block, bool bigEndian) : block_(block), bigEndian_(bigEndian) {}

    // Written as a subtraction so that at + bytes cannot overflow. With a 10-byte block, Has(8, 2)
    // holds and Has(8, 3) does not.
    bool Has(std::size_t at, std::size_t bytes) const { return at <= block_.size() && bytes <= block_.size() - at; }
    std::uint16_t U16(std::size_t at) const
    {
        return bigEndian_ ? static_cast<std::uint16_t>(block_[at] << 8 | block_[at + 1])
                          : static_cast<std::uint16_t>(block_[at + 1] << 8 | block_[at]);
    }
    std::uint32_t U32(std::size_t at) const
    {
        // Built from two 16-bit reads, each already in the block's order. The little-endian bytes
        // 01 02 03 04 give U16(at) 0x0201 and U16(at + 2) 0x0403, joined as 0x04030201.
        const std::uint32_t hi = U16(at), lo = U16(at + 2);
        return bigEndian_ ? hi << 16 | lo : lo << 16 | hi;
    }

private:
    ByteView block_;
    bool bigEndian_;
};

bool StartsWith(ByteView data, std::span<const std::uint8_t> prefix)
{
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

} // namespace

int ExifOrientation(ByteView exif)
{
    static constexpr std::array<std::uint8_t, 6> kExifPrefix{'E', 'x', 'i', 'f', 0, 0};
    // Directory offsets count from the byte-order mark, so the prefix is cut off before any offset
    // is followed.
    if (StartsWith(exif, kExifPrefix)) exif = exif.subspan(kExifPrefix.size());
    static constexpr std::array<std::uint8_t, 4> kLittle{'I', 'I', 42, 0}, kBig{'M', 'M', 0, 42};
    const bool big = StartsWith(exif, kBig);
    if (!big && !StartsWith(exif, kLittle)) return kOrientationAsStored;
    const TiffFields fields(exif, big);
    if (!fields.Has(4, 4)) return kOrientationAsStored;
    const std::size_t directory = fields.U32(4);
    // An offset below 8 would point back into the 8-byte header.
    if (directory < 8 || !fields.Has(directory, 2)) return kOrientationAsStored;
    const std::size_t count = fields.U16(directory);
    // The whole directory must lie inside the block; a count that runs past its end marks
    // the block as damaged, and then none of its entries is believed either.
    if (!fields.Has(directory + 2, count * kEntrySize)) return kOrientationAsStored;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + i * kEntrySize;
        if (fields.U16(entry) != kOrientationTag) continue;
        // Only the first orientation entry counts. A type other than SHORT, or a count other than
        // 1, makes the block read as untagged instead of searching further.
        if (fields.U16(entry + 2) != kShortType || fields.U32(entry + 4) != 1) return kOrientationAsStored;
        // A single SHORT sits in the first two bytes of the entry's 4-byte value field, in the
        // block's byte order.
        const int value = fields.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : kOrientationAsStored;
    }
    return kOrientationAsStored;
}

void ForEachJpegSegment(ByteView file, const std::function<bool(std::uint8_t, ByteView)>& visit)
{
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return;
    std::size_t at = 2;
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF) return;
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        // The first scan, the end, or a marker without a length: metadata comes before these.
        if (marker == 0xDA || marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) return;
        // The big-endian length counts its own two bytes but not the marker, so the payload is
        // length - 2 bytes starting 4 bytes in. Because at + 4 <= size, the next line's
        // subtraction cannot wrap: at offset 2 in a 20-byte file, 16 is the largest length
        // allowed, and it moves at to 20.
        const std::size_t length = static_cast<std::size_t>(file[at + 2] << 8 | file[at + 3]);
        if (length < 2 || length > file.size() - at - 2) return;
        if (!visit(marker, file.subspan(at + 4, length - 2))) return;
        at += 2 + length;
    }
}

int JpegOrientation(ByteView file)
{
    static constexpr std::array<std::uint8_t, 6> kExifPrefix{'E', 'x', 'i', 'f', 0, 0};
    int orientation = kOrientationAsStored;
    ForEachJpegSegment(file, [&](std::uint8_t marker, ByteView payload) {
        // The first APP1 segment with the EXIF prefix decides, even when its block yields no tag;
        // later APP1 segments are never looked at.
        if (marker != 0xE1 || !StartsWith(payload, kExifPrefix)) return true;
        orientation = ExifOrientation(payload);
        return false;
    });
    return orientation;
}

Bytes JpegIccProfile(ByteView file)
{
    // "ICC_PROFILE\0", the chunk's number (from 1) and the count of chunks, then the bytes.
    static constexpr std::array<std::uint8_t, 12> kIccPrefix{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    std::vector<ByteView> chunks;
    bool damaged = false;
    ForEachJpegSegment(file, [&](std::uint8_t marker, ByteView payload) {
        if (marker != 0xE2 || !StartsWith(payload, kIccPrefix) || payload.size() < kIccPrefix.size() + 2) return true;
        // Bytes 12 and 13 follow the 12-byte prefix. The first chunk seen fixes the count that
        // every later chunk must repeat, and a count of 0 puts every number out of range.
        const std::size_t number = payload[12], count = payload[13];
        if (chunks.empty()) chunks.resize(count);
        if (number == 0 || count != chunks.size() || number > count || !chunks[number - 1].empty()) {
            damaged = true;
            return false;
        }
        // Chunks may arrive in any order: numbers 2 then 1 of 2 fill slots 1 then 0 and are joined
        // as 1, 2.
        chunks[number - 1] = payload.subspan(kIccPrefix.size() + 2);
        return true;
    });
    Bytes profile;
    if (damaged || chunks.empty()) return profile;
    for (const ByteView chunk : chunks) {
        // A slot never filled, or filled with an empty payload, leaves a gap, and no partial
        // profile is returned.
        if (chunk.empty()) return {};
        profile.insert(profile.end(), chunk.begin(), chunk.end());
    }
    return profile;
}

} // namespace ix::gfx::codecs
