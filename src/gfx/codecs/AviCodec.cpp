#include "gfx/codecs/AviCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/ByteWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "AVI";
constexpr int kMaxListDepth = 4;
constexpr std::uint32_t kIndexKeyFrame = 0x10;
constexpr std::uint32_t kHasIndex = 0x10;
constexpr std::size_t kBitmapInfoHeaderSize = 40;

bool IsId(ByteView id, const char* four) { return id.size() >= 4 && std::memcmp(id.data(), four, 4) == 0; }

// What the reader collects: the first video stream's format and its first frames.
struct Found {
    int streams = 0;      // 'strl' lists seen
    int videoStream = -1; // index of the first stream of type 'vids'
    ByteView format;      // its 'strf' (a BITMAPINFOHEADER and palette)
    std::vector<ByteView> frames;
    std::size_t wanted = 1; // the walk stops once it has this many frames
};

bool IsFrameChunk(ByteView id, int stream)
{
    if (stream < 0 || stream > 99) return false;
    const char tens = static_cast<char>('0' + stream / 10), ones = static_cast<char>('0' + stream % 10);
    return id[0] == tens && id[1] == ones && (id[2] == 'd') && (id[3] == 'b' || id[3] == 'c');
}

// Walks the chunks of one list body, descending into the lists that matter.
void Walk(ByteView body, Found& found, int depth, bool inStreamList)
{
    if (depth > kMaxListDepth) throw GfxError("AVI: lists nested too deeply");
    ByteReader in(body, kName);
    while (in.Remaining() >= 8 && found.frames.size() < found.wanted) {
        const ByteView id = in.Bytes(4);
        const std::uint32_t size = in.U32LE();
        if (size > in.Remaining()) in.Fail("chunk past the end of the file");
        const ByteView data = in.Bytes(size);
        if (size % 2 && !in.AtEnd()) in.Skip(1);
        if (IsId(id, "LIST")) {
            if (data.size() < 4) continue;
            const ByteView type = data.first(4);
            const bool streamList = IsId(type, "strl");
            if (streamList) ++found.streams;
            if (IsId(type, "hdrl") || streamList || IsId(type, "movi") || IsId(type, "rec "))
                Walk(data.subspan(4), found, depth + 1, streamList);
        } else if (inStreamList && IsId(id, "strh")) {
            if (found.videoStream < 0 && data.size() >= 4 && IsId(data, "vids")) found.videoStream = found.streams - 1;
        } else if (inStreamList && IsId(id, "strf")) {
            if (found.videoStream == found.streams - 1 && found.format.empty()) found.format = data;
        } else if (IsFrameChunk(id, found.videoStream) && !data.empty()) {
            found.frames.push_back(data);
        }
    }
}

} // namespace

bool IsAviFile(ByteView data) { return data.size() >= 12 && IsId(data, "RIFF") && IsId(data.subspan(8), "AVI "); }

std::span<const std::string_view> AviCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".avi"};
    return kExt;
}

bool AviCodec::Matches(ByteView data) const { return IsAviFile(data); }

std::vector<Picture> AviCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    if (!IsAviFile(data)) throw GfxError("AVI: no signature");
    ByteReader riff(data, kName);
    riff.Skip(4);
    const std::uint32_t size = riff.U32LE();
    // Writers that stopped early leave the RIFF size too large: read what is there.
    const ByteView body = data.subspan(12, std::min<std::size_t>(size >= 4 ? size - 4 : 0, data.size() - 12));
    Found found;
    // Every frame for a preview that plays the video, up to the limit.
    if (options.allFrames) found.wanted = static_cast<std::size_t>(std::max(options.limits.maxFrames, 1));
    Walk(body, found, 0, false);
    if (found.videoStream < 0 || found.format.size() < kBitmapInfoHeaderSize) throw GfxError("AVI: no video stream");
    if (found.frames.empty()) throw GfxError("AVI: no frame");
    ByteReader header(found.format, kName);
    header.Skip(16);
    const std::uint32_t compression = header.U32LE();
    // BI_RGB, RLE8, RLE4 and BI_BITFIELDS: the frames are device-independent bitmaps.
    if (compression > 3) throw GfxError("AVI: compressed video needs a video decoder");
    std::vector<Picture> result;
    for (const ByteView frame : found.frames) {
        Bytes dib(found.format.begin(), found.format.end());
        dib.insert(dib.end(), frame.begin(), frame.end());
        result.push_back(DecodeDib(dib, options.limits, false));
    }
    return result;
}

Bytes AviCodec::Encode(const Picture& picture, const EncodeOptions&) const
{
    if (picture.IsEmpty()) throw GfxError("AVI: empty picture");
    const Bytes dib = EncodeDib(picture, false);
    const ByteView header = ByteView(dib).first(kBitmapInfoHeaderSize);
    const ByteView frame = ByteView(dib).subspan(kBitmapInfoHeaderSize);
    const auto frameBytes = static_cast<std::uint32_t>(frame.size());
    const auto width = static_cast<std::uint32_t>(picture.Width());
    const auto height = static_cast<std::uint32_t>(picture.Height());

    Bytes out;
    ByteWriter w(out);
    w.Text("RIFF");
    const std::size_t riffSize = w.Size();
    w.U32LE(0);
    w.Text("AVI ");

    w.Text("LIST");
    w.U32LE(4 + (8 + 56) + (12 + (8 + 56) + (8 + static_cast<std::uint32_t>(header.size()))));
    w.Text("hdrl");
    w.Text("avih");
    w.U32LE(56);
    w.U32LE(1000000); // one frame a second
    w.U32LE(frameBytes);
    w.U32LE(0);
    w.U32LE(kHasIndex);
    w.U32LE(1); // frames
    w.U32LE(0);
    w.U32LE(1); // streams
    w.U32LE(frameBytes);
    w.U32LE(width);
    w.U32LE(height);
    w.Fill(16, 0);

    w.Text("LIST");
    w.U32LE(4 + (8 + 56) + (8 + static_cast<std::uint32_t>(header.size())));
    w.Text("strl");
    w.Text("strh");
    w.U32LE(56);
    w.Text("vids");
    w.Text("DIB ");
    w.U32LE(0); // flags
    w.U32LE(0); // priority, language
    w.U32LE(0); // initial frames
    w.U32LE(1); // scale
    w.U32LE(1); // rate: frames per second = rate / scale
    w.U32LE(0); // start
    w.U32LE(1); // length in frames
    w.U32LE(frameBytes);
    w.U32LE(0xFFFFFFFFu); // default quality
    w.U32LE(0);           // sample size: varies
    w.U16LE(0);
    w.U16LE(0);
    w.U16LE(width & 0xFFFF);
    w.U16LE(height & 0xFFFF);
    w.Text("strf");
    w.U32LE(static_cast<std::uint32_t>(header.size()));
    w.Append(header);

    w.Text("LIST");
    w.U32LE(4 + 8 + frameBytes + (frameBytes % 2));
    const std::size_t movi = w.Size();
    w.Text("movi");
    const std::size_t chunk = w.Size();
    w.Text("00db");
    w.U32LE(frameBytes);
    w.Append(frame);
    if (frameBytes % 2) w.U8(0);

    w.Text("idx1");
    w.U32LE(16);
    w.Text("00db");
    w.U32LE(kIndexKeyFrame);
    w.U32LE(static_cast<std::uint32_t>(chunk - movi)); // from the 'movi' type field
    w.U32LE(frameBytes);
    w.PatchU32LE(riffSize, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

} // namespace ix::gfx::codecs
