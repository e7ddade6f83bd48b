#include "gfx/codecs/win32/MediaFoundationCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/AviCodec.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/TimedWork.h"
#include "gfx/codecs/VideoSignature.h"
#include "gfx/codecs/win32/ComSupport.h"

#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <shlwapi.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "Video";
// Samples read looking for the first frame (a reader may give empty ones first).
constexpr int kMaxReads = 64;

using StartupFunction = HRESULT(WINAPI*)(ULONG, DWORD);
using ShutdownFunction = HRESULT(WINAPI*)();
using ByteStreamOnStreamFunction = HRESULT(WINAPI*)(IStream*, IMFByteStream**);
using CreateAttributesFunction = HRESULT(WINAPI*)(IMFAttributes**, UINT32);
using CreateMediaTypeFunction = HRESULT(WINAPI*)(IMFMediaType**);
using CreateReaderFunction = HRESULT(WINAPI*)(IMFByteStream*, IMFAttributes*, IMFSourceReader**);

// A DLL of the system folder, loaded for one decode.
class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name)
    {
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return;
        std::wstring full(path, length);
        full += L"\\";
        full += name;
        module_ = LoadLibraryW(full.c_str());
    }
    ~SystemLibrary()
    {
        if (module_) FreeLibrary(module_);
    }
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    template <typename Function>
    Function Get(const char* name) const
    {
        return module_ ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
    }

private:
    HMODULE module_ = nullptr;
};

// Media Foundation's entry points, and its start-up held for one decode.
class MediaFoundation {
public:
    MediaFoundation() : platform_(L"mfplat.dll"), readWrite_(L"mfreadwrite.dll")
    {
        const auto startup = platform_.Get<StartupFunction>("MFStartup");
        shutdown_ = platform_.Get<ShutdownFunction>("MFShutdown");
        byteStreamOnStream = platform_.Get<ByteStreamOnStreamFunction>("MFCreateMFByteStreamOnStream");
        createAttributes = platform_.Get<CreateAttributesFunction>("MFCreateAttributes");
        createMediaType = platform_.Get<CreateMediaTypeFunction>("MFCreateMediaType");
        createReader = readWrite_.Get<CreateReaderFunction>("MFCreateSourceReaderFromByteStream");
        if (!startup || !shutdown_ || !byteStreamOnStream || !createAttributes || !createMediaType || !createReader)
            throw GfxError("Video: this Windows has no Media Foundation");
        Check(startup(MF_VERSION, MFSTARTUP_LITE), kName, "starting Media Foundation");
        started_ = true;
    }
    ~MediaFoundation()
    {
        if (started_) shutdown_();
    }
    MediaFoundation(const MediaFoundation&) = delete;
    MediaFoundation& operator=(const MediaFoundation&) = delete;

    ByteStreamOnStreamFunction byteStreamOnStream = nullptr;
    CreateAttributesFunction createAttributes = nullptr;
    CreateMediaTypeFunction createMediaType = nullptr;
    CreateReaderFunction createReader = nullptr;

private:
    SystemLibrary platform_, readWrite_;
    ShutdownFunction shutdown_ = nullptr;
    bool started_ = false;
};

constexpr DWORD kVideo = static_cast<DWORD>(MF_SOURCE_READER_FIRST_VIDEO_STREAM);

// The content type and a file name for the byte stream: the source resolver picks its
// handler by them (wine's only by them), as it would for a file opened by name.
struct ContainerHint {
    const wchar_t* type;
    const wchar_t* name;
};

ContainerHint HintFor(ByteView data)
{
    if (IsAviFile(data)) return {L"video/avi", L"video.avi"};
    if (data.size() >= 4 && data[0] == 0x30 && data[1] == 0x26 && data[2] == 0xB2 && data[3] == 0x75)
        return {L"video/x-ms-wmv", L"video.wmv"};
    if (!data.empty() && data[0] == 0x47) return {L"video/mp2t", L"video.ts"};
    return {L"video/mpeg", L"video.mpg"};
}

ComRef<IMFSourceReader> OpenReader(const MediaFoundation& mf, ByteView data)
{
    if (data.size() > 0x7FFFFFFF) throw GfxError("Video: file too large");
    ComRef<IStream> stream;
    *stream.Out() = SHCreateMemStream(data.data(), static_cast<UINT>(data.size()));
    if (!stream) throw GfxError("Video: out of memory");
    ComRef<IMFByteStream> bytes;
    Check(mf.byteStreamOnStream(stream.Get(), bytes.Out()), kName, "wrapping the file");
    ComRef<IMFAttributes> hints;
    if (SUCCEEDED(bytes->QueryInterface(IID_IMFAttributes, reinterpret_cast<void**>(hints.Out())))) {
        const ContainerHint hint = HintFor(data);
        hints->SetString(MF_BYTESTREAM_CONTENT_TYPE, hint.type);
        hints->SetString(MF_BYTESTREAM_ORIGIN_NAME, hint.name);
    }
    ComRef<IMFAttributes> attributes;
    Check(mf.createAttributes(attributes.Out(), 1), kName, "making the reader's attributes");
    // Lets the reader convert any decoder's output to RGB32.
    Check(attributes->SetUINT32(MF_SOURCE_READER_ENABLE_VIDEO_PROCESSING, TRUE), kName, "asking for conversion");
    ComRef<IMFSourceReader> reader;
    Check(mf.createReader(bytes.Get(), attributes.Get(), reader.Out()), kName, "opening the video");
    Check(reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE), kName,
          "selecting streams");
    Check(reader->SetStreamSelection(kVideo, TRUE), kName, "selecting the video stream");
    ComRef<IMFMediaType> rgb;
    Check(mf.createMediaType(rgb.Out()), kName, "making the output type");
    Check(rgb->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video), kName, "setting the output type");
    Check(rgb->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_RGB32), kName, "setting the output type");
    Check(reader->SetCurrentMediaType(kVideo, nullptr, rgb.Get()), kName, "asking for RGB32 frames");
    return reader;
}

struct FrameLayout {
    Size size;
    LONG stride = 0; // negative: bottom-up rows
};

FrameLayout CurrentLayout(IMFSourceReader* reader, const DecodeLimits& limits)
{
    ComRef<IMFMediaType> type;
    Check(reader->GetCurrentMediaType(kVideo, type.Out()), kName, "reading the frame type");
    UINT64 packed = 0;
    Check(type->GetUINT64(MF_MT_FRAME_SIZE, &packed), kName, "reading the frame size");
    const std::int64_t width = static_cast<std::int64_t>(packed >> 32),
                       height = static_cast<std::int64_t>(packed & 0xFFFFFFFF);
    CheckDimensions(width, height, limits, kName);
    FrameLayout layout{{static_cast<int>(width), static_cast<int>(height)}, static_cast<LONG>(width * 4)};
    UINT32 stride = 0;
    if (SUCCEEDED(type->GetUINT32(MF_MT_DEFAULT_STRIDE, &stride))) layout.stride = static_cast<LONG>(stride);
    return layout;
}

// Copies a locked RGB32 frame whose first row (top) starts at `top`.
Picture CopyFrame(const BYTE* top, LONG pitch, Size size)
{
    Picture picture(size);
    for (int y = 0; y < size.height; ++y) {
        const BYTE* from = top + static_cast<std::ptrdiff_t>(y) * pitch;
        Bgr* row = picture.BgrRow(y);
        for (int x = 0; x < size.width; ++x) row[x] = Bgr{from[4 * x], from[4 * x + 1], from[4 * x + 2]};
    }
    return picture;
}

// The first frame the reader gives, as a picture.
Picture FirstFrame(IMFSourceReader* reader, const DecodeLimits& limits)
{
    FrameLayout layout = CurrentLayout(reader, limits);
    ComRef<IMFSample> sample;
    for (int i = 0; i < kMaxReads && !sample; ++i) {
        DWORD flags = 0;
        LONGLONG time = 0;
        Check(reader->ReadSample(kVideo, 0, nullptr, &flags, &time, sample.Out()), kName, "reading a frame");
        if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) layout = CurrentLayout(reader, limits);
        if (!sample && (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_ERROR)))
            throw GfxError("Video: no frame");
    }
    if (!sample) throw GfxError("Video: no frame");
    ComRef<IMFMediaBuffer> buffer;
    Check(sample->ConvertToContiguousBuffer(buffer.Out()), kName, "joining the frame's buffers");
    ComRef<IMF2DBuffer> flat;
    if (SUCCEEDED(buffer->QueryInterface(IID_IMF2DBuffer, reinterpret_cast<void**>(flat.Out())))) {
        BYTE* top = nullptr;
        LONG pitch = 0;
        Check(flat->Lock2D(&top, &pitch), kName, "locking the frame");
        const bool fits = pitch >= layout.size.width * 4 || -pitch >= layout.size.width * 4;
        Picture picture = fits ? CopyFrame(top, pitch, layout.size) : Picture();
        flat->Unlock2D();
        if (!fits) throw GfxError("Video: frame rows shorter than the frame");
        return picture;
    }
    BYTE* bytes = nullptr;
    DWORD length = 0;
    Check(buffer->Lock(&bytes, nullptr, &length), kName, "locking the frame");
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(layout.stride < 0 ? -layout.stride : layout.stride);
    const bool fits = rowBytes >= static_cast<std::uint64_t>(layout.size.width) * 4 &&
                      rowBytes * static_cast<std::uint64_t>(layout.size.height) <= length;
    const BYTE* top = layout.stride < 0 ? bytes + rowBytes * static_cast<std::uint64_t>(layout.size.height - 1) : bytes;
    Picture picture = fits ? CopyFrame(top, layout.stride, layout.size) : Picture();
    buffer->Unlock();
    if (!fits) throw GfxError("Video: frame buffer shorter than the frame");
    return picture;
}

// One read of a first frame, shared by the caller, the worker thread that reads and,
// when the caller stopped waiting, the thread that cancels. It owns its copy of the file
// (the caller's bytes are gone when it returns). The reader is published while the
// worker uses it, so that Cancel can flush it and shut its media source down; the
// worker takes it back before it shuts Media Foundation down, and the mutex keeps the
// two from overlapping.
class FrameRead final : public CancellableWork {
public:
    FrameRead(ByteView data, const DecodeLimits& limits, MediaFoundationCodec::ReaderOpener opener)
        : data_(data.begin(), data.end()), limits_(limits), opener_(std::move(opener))
    {
    }

    Picture Run() override
    {
        const ComApartment apartment;
        std::optional<MediaFoundation> mf;
        const ComRef<IMFSourceReader> reader = opener_ ? opener_(data_) : OpenReader(mf.emplace(), data_);
        const Published published(*this, reader.Get());
        return FirstFrame(reader.Get(), limits_);
    }

    void Cancel() noexcept override
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (!reader_) return;
        reader_->Flush(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS));
        ComRef<IMFMediaSource> source;
        if (SUCCEEDED(reader_->GetServiceForStream(static_cast<DWORD>(MF_SOURCE_READER_MEDIASOURCE), GUID_NULL,
                                                   IID_IMFMediaSource, reinterpret_cast<void**>(source.Out()))))
            source->Shutdown();
    }

private:
    // The reader, published for Cancel while the worker reads through it.
    class Published {
    public:
        Published(FrameRead& read, IMFSourceReader* reader) : read_(read)
        {
            const std::lock_guard lock(read_.mutex_);
            if (read_.cancelled_) throw GfxError("Video: cancelled");
            read_.reader_ = reader;
        }
        ~Published()
        {
            const std::lock_guard lock(read_.mutex_);
            read_.reader_ = nullptr;
        }
        Published(const Published&) = delete;
        Published& operator=(const Published&) = delete;

    private:
        FrameRead& read_;
    };

    const Bytes data_;
    const DecodeLimits limits_;
    const MediaFoundationCodec::ReaderOpener opener_;
    std::mutex mutex_;
    bool cancelled_ = false;
    IMFSourceReader* reader_ = nullptr; // owned by Run's stack while published
};

// Keeps this DLL loaded until the process ends: a worker left blocked in a decoder, or
// the thread cancelling it, may run our code after the host has let go of the plug-in.
void PinThisModule()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&PinThisModule), &self);
}

} // namespace

MediaFoundationCodec::MediaFoundationCodec(std::chrono::milliseconds timeout, ReaderOpener opener)
    : timeout_(timeout), opener_(std::move(opener))
{
}

std::span<const std::string_view> MediaFoundationCodec::Extensions() const { return VideoExtensions(); }

bool MediaFoundationCodec::Matches(ByteView data) const { return IsVideoFile(data); }

std::vector<Picture> MediaFoundationCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    // An AVI file of uncompressed frames is read by our own reader, exactly and without
    // handing hostile bytes to Media Foundation; the others need its decoders.
    if (IsAviFile(data)) {
        try {
            return AviCodec().Decode(data, options);
        } catch (const GfxError&) {
        }
    }
    std::optional<Picture> frame = RunWithTimeout(std::make_shared<FrameRead>(data, options.limits, opener_), timeout_);
    if (!frame) {
        PinThisModule();
        throw GfxError("Video: the decoder did not answer in time");
    }
    std::vector<Picture> result;
    result.push_back(std::move(*frame));
    return result;
}

} // namespace ix::gfx::codecs
