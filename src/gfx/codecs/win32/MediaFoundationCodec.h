// MediaFoundationCodec: the first frame of a video (AVI, MPEG, Windows Media) through
// Windows' Media Foundation source reader, converted by it to 32-bit RGB; read only.
//
// Media Foundation is not on every Windows (the "N" editions, servers without the
// desktop experience) and the plug-in must load everywhere: its DLLs are loaded when a
// video is decoded, not imported, and where they or a decoder are missing the decode
// fails (GfxError). AVI files of uncompressed frames are read by our own reader
// (AviCodec) first, so they never depend on Media Foundation. The frame size Media
// Foundation reports is checked against our limits before a sample is read.
//
// Media Foundation may never return on a damaged file (seen with wine's GStreamer
// plugins): the frame is read on a worker thread (TimedWork), and when it has not come
// within the timeout the reader is flushed and its media source shut down, the decode
// fails, and the worker is left to end when it can, holding its own copy of the file and
// its own references to the COM objects. This DLL then stays loaded until the process
// ends, since the worker may still run its code.
#pragma once

#include "gfx/codecs/Codec.h"
#include "gfx/codecs/win32/ComSupport.h"

#include <chrono>
#include <functional>

struct IMFSourceReader;

namespace ix::gfx::codecs {

class MediaFoundationCodec final : public Codec {
public:
    // Opens a source reader on a file's bytes, on the worker thread. Tests give their own;
    // without one, Media Foundation's source reader is used.
    using ReaderOpener = std::function<ComRef<IMFSourceReader>(ByteView)>;

    explicit MediaFoundationCodec(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                  ReaderOpener opener = {});

    Format Kind() const override { return Format::Video; }
    std::string_view Name() const override { return "Video"; }
    std::span<const std::string_view> Extensions() const override;
    bool Matches(ByteView data) const override;
    std::vector<Picture> Decode(ByteView data, const DecodeOptions& options) const override;

private:
    std::chrono::milliseconds timeout_;
    ReaderOpener opener_;
};

} // namespace ix::gfx::codecs
