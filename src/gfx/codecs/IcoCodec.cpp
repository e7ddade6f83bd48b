/*
 * Decodes icon and cursor directories along one path that differs only in the type word (1 or 2)
 * and the name used in errors. Matches uses LooksLikeDirectory, a cheap check of the header and
 * the first entry. Decode reads each entry's size and offset and passes the bytes to DecodeEntry,
 * which sends PNG-signed images to the registered PNG codec and the rest to DecodeDib. Encode
 * writes a 6-byte header and one 16-byte entry, so the image starts at offset 22.
 */
#include "gfx/codecs/IcoCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/ByteWriter.h"
#include "gfx/codecs/Codecs.h"

#include <array>

namespace ix::gfx::codecs {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kMaxEntries = 256;

bool LooksLikeDirectory(ByteView data, int type)
{
    if (data.size() < 6 + 16) return false;
    if (data[0] != 0 || data[1] != 0 || data[2] != type || data[3] != 0) return false;
    const int count = data[4] | data[5] << 8;
    if (count == 0) return false;
    // The first entry's data must start after the directory; Decode checks the rest.
    const std::uint8_t* e = data.data() + 6;
    const std::uint32_t offset =
        static_cast<std::uint32_t>(e[12] | e[13] << 8 | e[14] << 16) | static_cast<std::uint32_t>(e[15]) << 24;
    // The reserved entry byte must be zero, and the data must lie past the header and all entries:
    // one entry needs offset 22 or more, three entries need 54.
    return e[3] == 0 && offset >= 6u + 16u * static_cast<std::uint32_t>(count);
}

Picture DecodeEntry(ByteView image, const DecodeOptions& options, const char* format, ShortMask shortMask)
{
    if (image.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, image.begin())) {
        const Codec* png = FindCodec(Format::Png);
        if (!png) throw GfxError(std::string(format) + ": PNG entries are not supported");
        DecodeOptions first = options;
        // Only the first frame of a PNG entry is kept, whatever the caller asked for; which
        // entries become frames is decided in DecodeDirectory.
        first.allFrames = false;
        return std::move(png->Decode(image, first).front());
    }
    return DecodeDib(image, options.limits, true, shortMask);
}

// An entry whose size, as the directory gives it, fits in the file is read within that
// size. Cursor makers often write the size wrong, past the end or too short: then the
// entry is read from its offset on, its own header saying how long it is, and it must be
// whole (a mask cut short means a truncated file here, not a missing mask).
Picture DecodeEntry(ByteView rest, std::uint32_t size, const DecodeOptions& options, const char* format)
{
    if (size <= rest.size()) {
        try {
            return DecodeEntry(rest.first(size), options, format, ShortMask::Ignore);
        } catch (const GfxError&) {
            // When the stated size already covers everything left, a retry would read the same
            // bytes, so the first error stands. Otherwise the entry is read again over all
            // remaining bytes: a 300-byte size that fails inside 1000 remaining bytes is retried
            // over the 1000.
            if (size == rest.size()) throw;
        }
    }
    return DecodeEntry(rest, options, format, ShortMask::Refuse);
}

std::vector<Picture> DecodeDirectory(ByteView data, const DecodeOptions& options, int type, const char* format)
{
    ByteReader in(data, format);
    in.U16LE();
    if (in.U16LE() != type) in.Fail("no signature");
    const int count = in.U16LE();
    if (count == 0 || count > kMaxEntries) in.Fail("bad entry count");
    std::vector<Picture> result;
    for (int i = 0; i < count; ++i) {
        // Each entry is 16 bytes after the 6-byte header, and its first 8 bytes come before the
        // size and offset fields.
        in.Seek(6 + static_cast<std::size_t>(i) * 16 + 8);
        const std::uint32_t size = in.U32LE();
        const std::uint32_t offset = in.U32LE();
        // An offset inside the file keeps the subspan in range and non-empty.
        if (offset >= data.size()) in.Fail("entry out of range");
        result.push_back(DecodeEntry(data.subspan(offset), size, options, format));
        // The first entry is decoded before this test, so a single-picture request, or a maxFrames
        // of 0, still yields one picture.
        if (!options.allFrames || static_cast<int>(result.size()) >= options.limits.maxFrames) break;
    }
    return result;
}

} // namespace

std::span<const std::string_view> IcoCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".ico"};
    return kExt;
}

bool IcoCodec::Matches(ByteView data) const { return LooksLikeDirectory(data, 1); }

std::vector<Picture> IcoCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    return DecodeDirectory(data, options, 1, "ICO");
}

Bytes IcoCodec::Encode(const Picture& picture, const EncodeOptions& options) const
{
    if (picture.IsEmpty()) throw GfxError("ICO: empty picture");
    // A side of exactly 256 still takes the DIB path; only larger sides need PNG.
    const bool large = picture.Width() > 256 || picture.Height() > 256;
    Bytes image;
    if (large) {
        const Codec* png = FindCodec(Format::Png);
        if (!png || !png->CanEncode()) throw GfxError("ICO: pictures over 256 pixels need a PNG encoder");
        if (picture.Width() > 0xFFFF || picture.Height() > 0xFFFF) throw GfxError("ICO: picture too large");
        image = png->Encode(picture, options);
    } else {
        image = EncodeDib(picture, true);
    }
    Bytes bytes;
    ByteWriter out(bytes);
    out.U16LE(0);
    out.U16LE(1);
    out.U16LE(1);
    // A side of 256 or more is stored as 0, the format's encoding for 256, because the byte holds
    // at most 255. A 300 by 200 picture writes 0 and 200.
    out.U8(picture.Width() >= 256 ? 0u : static_cast<unsigned>(picture.Width()));
    out.U8(picture.Height() >= 256 ? 0u : static_cast<unsigned>(picture.Height()));
    out.U8(0);
    out.U8(0);
    out.U16LE(1);
    out.U16LE(32);
    out.U32LE(static_cast<std::uint32_t>(image.size()));
    out.U32LE(22);
    out.Append(image);
    return bytes;
}

std::span<const std::string_view> CurCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".cur"};
    return kExt;
}

bool CurCodec::Matches(ByteView data) const { return LooksLikeDirectory(data, 2); }

std::vector<Picture> CurCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    return DecodeDirectory(data, options, 2, "CUR");
}

} // namespace ix::gfx::codecs
