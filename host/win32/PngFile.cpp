/*
 * Writes an RGBA image as an uncompressed PNG. Each row gets a leading filter byte of 0, and the
 * rows go into a zlib stream of stored deflate blocks. PutChunk frames the header, that stream and
 * the end marker with length, type and CRC, and the finished buffer goes to WriteOutputFile.
 */
#include "host/PngFile.h"

#include "host/OutputFile.h"

#include "host/ScriptError.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace ix::host {
namespace {

// Builds, at compile time, the byte table of the CRC-32 that PNG chunks use, from the reflected
// polynomial 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The CRC covers the chunk type and then its data but not the length field. It starts from all
// ones and is inverted at the end.
std::uint32_t Crc(std::string_view type, const std::vector<std::uint8_t>& data)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : type) c = kCrcTable[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    for (std::uint8_t b : data) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends v most significant byte first, so 0x12345678 goes out as 12 34 56 78.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc(type, data));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw)
{
    // These two bytes name deflate with a 32K window. Read as a big-endian number they are a
    // multiple of 31, as the zlib header check demands.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // A stored block's length field is 16 bits, so one block holds at most 65535 bytes: 150000
    // bytes become blocks of 65535, 65535 and 18930.
    constexpr std::size_t kBlock = 65535;
    std::size_t pos = 0;
    // A do-while loop, so even empty input gives one final block of length 0.
    do {
        std::size_t n = std::min(kBlock, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is followed by its ones' complement, both little-endian.
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 checksum of the uncompressed bytes ends the stream, with b in the high half and
    // a in the low half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(z, (b << 16) | a);
    return z;
}

} // namespace

void WritePng(const std::string& path, const RgbaImage& image, int line)
{
    if (image.width <= 0 || image.height <= 0) throw ScriptError(line, "nothing to write: the picture is empty");
    std::vector<std::uint8_t> raw;
    // Each row is width * 4 bytes, and the reserve counts its filter byte too: a 3x2 image needs
    // (12 + 1) * 2 = 26 bytes.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // filter: none
        const std::uint8_t* row = image.Pixel(0, y);
        raw.insert(raw.end(), row, row + stride);
    }
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", {});

    WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), line);
}

} // namespace ix::host
