#include "gfx/codecs/jpegxr/JpegXrHeader.h"

#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/DecodeSupport.h"

#include <array>
#include <cstring>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "JPEG XR";

// The container's tags this reader needs.
enum Tag : std::uint16_t {
    kImageWidth = 0xBC80,
    kImageHeight = 0xBC81,
    kImageOffset = 0xBCC0,
    kImageByteCount = 0xBCC1,
};

// A directory of more entries than this is not a JPEG XR file (a real one has about 10).
constexpr std::uint16_t kMaxEntries = 256;

// An entry's single numeric value: SHORT (3) and LONG (4) are stored in the entry itself.
std::uint32_t Number(ByteReader& entry, std::uint16_t type)
{
    const std::uint32_t count = entry.U32LE();
    if (count != 1) entry.Fail("a size or offset holds several values");
    if (type == 3) {
        const std::uint16_t value = entry.U16LE();
        entry.Skip(2);
        return value;
    }
    if (type == 4) return entry.U32LE();
    entry.Fail("a size or offset is not a number");
}

void ReadCodeStream(ByteView data, JpegXrHeader& header)
{
    ByteReader stream(data.subspan(header.imageOffset, header.imageBytes), kName);
    static constexpr std::array<std::uint8_t, 8> kSignature{'W', 'M', 'P', 'H', 'O', 'T', 'O', 0};
    if (std::memcmp(stream.Bytes(kSignature.size()).data(), kSignature.data(), kSignature.size()) != 0)
        stream.Fail("no code stream");
    stream.Skip(2); // version, tiling, frequency mode, transform, index table, overlap
    const std::uint8_t flags = stream.U8();
    stream.Skip(1); // output colour format and bit depth
    const bool shortHeader = (flags & 0x80) != 0;
    header.alphaPlane = (flags & 0x01) != 0;
    const std::uint64_t widthMinus1 = shortHeader ? stream.U16BE() : stream.U32BE();
    const std::uint64_t heightMinus1 = shortHeader ? stream.U16BE() : stream.U32BE();
    header.codedWidth = static_cast<std::uint32_t>(widthMinus1 + 1 > 0xFFFFFFFF ? 0xFFFFFFFF : widthMinus1 + 1);
    header.codedHeight = static_cast<std::uint32_t>(heightMinus1 + 1 > 0xFFFFFFFF ? 0xFFFFFFFF : heightMinus1 + 1);
}

} // namespace

JpegXrHeader ReadJpegXrHeader(ByteView data, const DecodeLimits& limits)
{
    ByteReader file(data, kName);
    if (file.U16LE() != 0x4949 || file.U8() != 0xBC || file.U8() > 1) file.Fail("not a JPEG XR file");
    file.Seek(file.U32LE());
    const std::uint16_t entries = file.U16LE();
    if (entries == 0 || entries > kMaxEntries) file.Fail("bad directory");
    JpegXrHeader header;
    bool haveOffset = false;
    const ByteView directory = file.Bytes(std::size_t{entries} * 12);
    for (std::size_t i = 0; i < entries; ++i) {
        ByteReader entry(directory.subspan(i * 12, 12), kName);
        const std::uint16_t tag = entry.U16LE(), type = entry.U16LE();
        switch (tag) {
        case kImageWidth: header.width = Number(entry, type); break;
        case kImageHeight: header.height = Number(entry, type); break;
        case kImageOffset:
            header.imageOffset = Number(entry, type);
            haveOffset = true;
            break;
        case kImageByteCount: header.imageBytes = Number(entry, type); break;
        default: break;
        }
    }
    if (header.width == 0 || header.height == 0) file.Fail("no picture size");
    CheckDimensions(header.width, header.height, limits, kName);
    if (!haveOffset || header.imageOffset >= data.size()) file.Fail("no code stream");
    // A byte count of 0 (some writers) means: to the end of the file.
    const std::uint64_t rest = data.size() - header.imageOffset;
    if (header.imageBytes == 0) header.imageBytes = rest;
    if (header.imageBytes > rest) file.Fail("truncated");
    ReadCodeStream(data, header);
    CheckDimensions(header.codedWidth, header.codedHeight, limits, kName);
    return header;
}

} // namespace ix::gfx::codecs
