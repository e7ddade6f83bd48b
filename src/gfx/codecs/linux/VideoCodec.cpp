/*
 * Decodes the first picture of a video held in memory. Decode wraps the caller's bytes in a Memory
 * cursor, which ReadPacket and SeekTo serve to a custom AVIOContext. It then opens the container
 * on that context, picks the best video stream, checks its declared size against the limits and
 * opens a single-threaded decoder. FirstFrame reads packets until the decoder yields a picture.
 * ToPicture converts that frame to packed BGRA with libswscale and copies it into a Bgr24 picture,
 * keeping alpha only when HasTransparency finds a transparent pixel.
 */
#include "gfx/codecs/linux/VideoCodec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/AviCodec.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/VideoSignature.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "Video";
// Size of the av_malloc buffer handed to avio_alloc_context: 65536 bytes, so ReadPacket is asked
// for at most that much at a time.
constexpr int kIoBufferSize = 1 << 16;
// Bounds the packets FirstFrame reads, so a stream whose packets never give a picture ends after
// 4096 reads and a final flush.
constexpr int kMaxPackets = 4096;

// Cursor over the caller's bytes; position stays within [0, data.size()] because SeekTo rejects
// targets past the end and ReadPacket takes at most what remains.
struct Memory {
    ByteView data;
    std::size_t position = 0;
};

// With 100000 bytes and 65536-byte requests, the calls return 65536, then 34464, then AVERROR_EOF.
int ReadPacket(void* opaque, std::uint8_t* buffer, int size)
{
    auto* m = static_cast<Memory*>(opaque);
    if (m->position >= m->data.size()) return AVERROR_EOF;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), m->data.size() - m->position);
    std::memcpy(buffer, m->data.data() + m->position, n);
    m->position += n;
    return static_cast<int>(n);
}

std::int64_t SeekTo(void* opaque, std::int64_t offset, int whence)
{
    auto* m = static_cast<Memory*>(opaque);
    // AVSEEK_SIZE only asks for the total size; the position is left as it is.
    if ((whence & AVSEEK_SIZE) != 0) return static_cast<std::int64_t>(m->data.size());
    // The low two bits carry SEEK_SET, SEEK_CUR or SEEK_END; masking drops flag bits such as
    // AVSEEK_FORCE, and SEEK_SET counts from 0.
    const std::int64_t base = (whence & 3) == SEEK_CUR   ? static_cast<std::int64_t>(m->position)
                              : (whence & 3) == SEEK_END ? static_cast<std::int64_t>(m->data.size())
                                                         : 0;
    const std::int64_t target = base + offset;
    // A target before the start or past the end fails with -1 and leaves the position unchanged;
    // exactly the end is allowed, and the next read then returns AVERROR_EOF.
    if (target < 0 || target > static_cast<std::int64_t>(m->data.size())) return -1;
    m->position = static_cast<std::size_t>(target);
    return target;
}

// The context does not own its buffer (libavformat may have replaced the one we gave it).
void FreeIo(AVIOContext* io)
{
    // Frees whatever buffer the context holds now and nulls the field before the context itself is
    // freed.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string(kName) + ": " + what); }

// The first decoded picture of stream `index`, or null.
base::UniqueHandle<AVFrame, av_frame_free> FirstFrame(AVFormatContext* format, AVCodecContext* codec, int index)
{
    base::UniqueHandle<AVPacket, av_packet_free> packet(av_packet_alloc());
    base::UniqueHandle<AVFrame, av_frame_free> frame(av_frame_alloc());
    if (!packet || !frame) Fail("out of memory");
    for (int n = 0; n < kMaxPackets; ++n) {
        const int read = av_read_frame(format, packet.get());
        if (read < 0) break;
        // Packets of other streams are only unreferenced; for them sent stays 0.
        const bool ours = packet->stream_index == index;
        const int sent = ours ? avcodec_send_packet(codec, packet.get()) : 0;
        av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) continue; // a damaged packet: try the next
        // One receive per packet: a decoder that needs several packets before its first picture
        // answers EAGAIN, and the loop reads on.
        if (ours && avcodec_receive_frame(codec, frame.get()) == 0) return frame;
    }
    // The decoder may hold pictures back until it is told the stream ended.
    avcodec_send_packet(codec, nullptr);
    if (avcodec_receive_frame(codec, frame.get()) == 0) return frame;
    return nullptr;
}

Picture ToPicture(const AVFrame& frame, const DecodeLimits& limits)
{
    Picture picture = NewPicture(frame.width, frame.height, PixelFormat::Bgr24, limits, kName);
    const auto source = static_cast<AVPixelFormat>(frame.format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(source);
    if (!descriptor) Fail("unknown pixel format");
    const bool alpha = (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    // Same width and height in and out, so the context only converts the pixel format; SWS_POINT
    // avoids any filtering.
    base::UniqueHandle<SwsContext, sws_freeContext> scale(sws_getContext(frame.width, frame.height, source, frame.width,
                                                                         frame.height, AV_PIX_FMT_BGRA, SWS_POINT,
                                                                         nullptr, nullptr, nullptr));
    if (!scale) Fail("cannot convert the pixel format");
    // For 640 by 480 this is 640 * 4 * 480 = 1228800 bytes.
    std::vector<std::uint8_t> bgra(
        CheckedProduct(static_cast<std::uint64_t>(frame.width) * 4, static_cast<std::uint64_t>(frame.height), kName));
    std::array<std::uint8_t*, 4> planes{bgra.data(), nullptr, nullptr, nullptr};
    // One plane with rows packed at width * 4 bytes, which the copy loop below relies on.
    std::array<int, 4> strides{frame.width * 4, 0, 0, 0};
    sws_scale(scale.get(), frame.data, frame.linesize, 0, frame.height, planes.data(), strides.data());
    if (alpha) picture.EnsureAlpha(255);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* p = bgra.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(strides[0]);
        Bgr* row = picture.BgrRow(y);
        // BGRA byte order: p[0..2] are blue, green and red; p[3], the alpha, is copied separately.
        for (int x = 0; x < picture.Width(); ++x, p += 4) row[x] = Bgr{p[0], p[1], p[2]};
        if (alpha) {
            std::uint8_t* a = picture.AlphaRow(y);
            for (int x = 0; x < picture.Width(); ++x)
                a[x] = bgra[static_cast<std::size_t>(y) * static_cast<std::size_t>(strides[0]) +
                            static_cast<std::size_t>(x) * 4 + 3];
        }
    }
    if (alpha && !HasTransparency(picture)) picture.RemoveAlpha();
    return picture;
}

} // namespace

// av_log_set_level is process-wide, so the quiet level applies to every use of the FFmpeg
// libraries in the process.
VideoCodec::VideoCodec()
{
    // The libraries would print their diagnostics on the host's standard error.
    av_log_set_level(AV_LOG_QUIET);
}

std::span<const std::string_view> VideoCodec::Extensions() const { return VideoExtensions(); }

bool VideoCodec::Matches(ByteView data) const { return IsVideoFile(data); }

std::vector<Picture> VideoCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    // Lives for the whole call, and is declared before io and format, so it is destroyed after
    // them.
    Memory memory{data, 0};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) Fail("out of memory");
    base::UniqueHandle<AVIOContext, FreeIo> io(
        avio_alloc_context(buffer, kIoBufferSize, 0, &memory, ReadPacket, nullptr, SeekTo));
    // avio_alloc_context failed, so no context owns the buffer and it is freed here.
    if (!io) {
        av_free(buffer);
        Fail("out of memory");
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) Fail("out of memory");
    raw->pb = io.get();
    // Marks pb as the caller's: closing the input leaves the I/O context, which io frees through
    // FreeIo.
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&raw, nullptr, nullptr, nullptr) < 0) Fail("not a video it can read"); // frees raw
    // Declared after io, so the format context is closed before the I/O context it reads through
    // is freed.
    base::UniqueHandle<AVFormatContext, avformat_close_input> format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) Fail("no stream information");
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) Fail("no video stream it can decode");
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    // The stream's declared size is checked before any decoder is allocated or opened.
    CheckDimensions(parameters->width, parameters->height, options.limits, kName);
    base::UniqueHandle<AVCodecContext, avcodec_free_context> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0) Fail("out of memory");
    // A single thread keeps decoding on the calling thread.
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) Fail("cannot open the decoder");
    const auto frame = FirstFrame(format.get(), codec.get(), index);
    if (!frame) Fail("no picture in the stream");
    std::vector<Picture> result;
    // Only the first picture is returned, whatever DecodeOptions asks for.
    result.push_back(ToPicture(*frame, options.limits));
    return result;
}

} // namespace ix::gfx::codecs
