// Videos on Windows: the first frame through Media Foundation, with our own reader for
// uncompressed AVI files where Media Foundation cannot read them (wine has no decoders
// without GStreamer's). Files by FFmpeg (tests/data/interop/generate.sh), whose first
// frame is video-frame.png.
#include "gfx/codecs/CodecTestSupport.h"
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/codecs/win32/MediaFoundationCodec.h"

#include <windows.h>
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

std::string Interop(const char* name) { return std::string(IX_TEST_DATA) + "/interop/" + name; }

} // namespace

IX_CASE(UncompressedAviGivesItsFirstFrameExactly)
{
    const auto reference = LoadPictureFile(Interop("video-frame.png"));
    const auto frame = LoadPictureFile(Interop("raw.avi"));
    IX_CHECK(reference.has_value() && frame.has_value());
    if (!reference || !frame) return;
    IX_CHECK(CodecForContent(ReadWholeFile(Interop("raw.avi")))->Kind() == Format::Video);
    IX_CHECK(frame->Dimensions() == reference->Dimensions());
    IX_CHECK_EQ(testing::MaxChannelDifference(*frame, *reference), 0);
}

// Compressed videos need Media Foundation's decoders: where they are present the first
// frame comes back close to the picture it was made from; where not, the load fails
// with GfxError (the action's False), never anything worse.
IX_CASE(CompressedVideosGiveTheirFirstFrameOrFailCleanly)
{
    const auto reference = LoadPictureFile(Interop("video-frame.png"));
    IX_CHECK(reference.has_value());
    if (!reference) return;
    for (const char* file : {"mjpeg.avi", "video.mpg", "video.wmv"}) {
        IX_CHECK(CodecForContent(ReadWholeFile(Interop(file)))->Kind() == Format::Video);
        try {
            const auto frame = LoadPictureFile(Interop(file));
            IX_CHECK(frame.has_value());
            if (!frame) continue;
            IX_CHECK(frame->Dimensions() == reference->Dimensions());
            IX_CHECK(testing::MaxChannelDifference(*frame, *reference) <= 24);
            std::printf("%s: decoded by Media Foundation\n", file);
        } catch (const GfxError& e) {
            std::printf("%s: not decoded here (%s)\n", file, e.what());
        }
    }
}

IX_CASE(DamagedVideosAreRefused)
{
    for (const char* file : {"raw.avi", "video.wmv"}) {
        const auto damaged = ixtest::DecodeDamagedCopies(ReadWholeFile(Interop(file)), 13);
        IX_CHECK(damaged.Harmless() && damaged.refused > 0);
    }
}

namespace {

// A source reader whose first call blocks, as Media Foundation may on a damaged file,
// until it is flushed (when `flushUnblocks`) or the case lets it go.
class BlockingReader final : public IMFSourceReader {
public:
    explicit BlockingReader(bool flushUnblocks)
        : flushUnblocks_(flushUnblocks), go_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          flushed_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), gone_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~BlockingReader()
    {
        for (HANDLE event : {go_, flushed_, gone_}) CloseHandle(event);
    }
    BlockingReader(const BlockingReader&) = delete;
    BlockingReader& operator=(const BlockingReader&) = delete;
    HANDLE Flushed() const { return flushed_; }
    HANDLE Gone() const { return gone_; }
    void LetGo() { SetEvent(go_); }
    LONG askedForSource = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown && iid != IID_IMFSourceReader) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IMFSourceReader*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) SetEvent(gone_); // the case deletes the object once it sees this
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE GetStreamSelection(DWORD, WINBOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStreamSelection(DWORD, WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetNativeMediaType(DWORD, DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentMediaType(DWORD, IMFMediaType** type) override
    {
        *type = nullptr;
        WaitForSingleObject(go_, INFINITE);
        return MF_E_INVALIDREQUEST;
    }
    HRESULT STDMETHODCALLTYPE SetCurrentMediaType(DWORD, DWORD*, IMFMediaType*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(REFGUID, REFPROPVARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReadSample(DWORD, DWORD, DWORD*, DWORD*, LONGLONG*, IMFSample**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Flush(DWORD) override
    {
        SetEvent(flushed_);
        if (flushUnblocks_) SetEvent(go_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetServiceForStream(DWORD stream, REFGUID, REFIID iid, void** out) override
    {
        if (stream == static_cast<DWORD>(MF_SOURCE_READER_MEDIASOURCE) && iid == IID_IMFMediaSource)
            InterlockedIncrement(&askedForSource);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE GetPresentationAttribute(DWORD, REFGUID, PROPVARIANT*) override { return E_NOTIMPL; }

private:
    bool flushUnblocks_;
    HANDLE go_, flushed_, gone_;
    LONG references_ = 1; // the case's own
};

} // namespace

// A decoder that never answers: the load fails after the (injected) timeout instead of
// hanging the host's thread; the reader is flushed and its media source asked for (to
// shut it down); and the worker, however late it ends, is the one that lets go of the
// reader, so nothing is freed while it may still use it.
IX_CASE(AVideoDecoderThatHangsIsAbandonedAfterTheTimeout)
{
    const Bytes wmv = ReadWholeFile(Interop("video.wmv"));
    for (const bool flushUnblocks : {true, false}) {
        auto* reader = new BlockingReader(flushUnblocks);
        HANDLE worker = nullptr; // the worker thread, to see it end before the case does
        const MediaFoundationCodec codec(std::chrono::milliseconds(100), [reader, &worker](ByteView) {
            DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &worker, SYNCHRONIZE, FALSE,
                            0);
            ComRef<IMFSourceReader> ref;
            reader->AddRef();
            *ref.Out() = reader;
            return ref;
        });
        bool timedOut = false;
        try {
            codec.Decode(wmv, {});
        } catch (const GfxError& e) {
            timedOut = std::string(e.what()).find("in time") != std::string::npos;
        }
        IX_CHECK(timedOut);
        IX_CHECK_EQ(WaitForSingleObject(reader->Flushed(), 10000), WAIT_OBJECT_0);
        if (!flushUnblocks) {
            // Still blocked, and still holding the reader.
            IX_CHECK_EQ(WaitForSingleObject(reader->Gone(), 50), static_cast<DWORD>(WAIT_TIMEOUT));
            reader->LetGo();
        }
        reader->Release(); // the case's own reference
        const bool gone = WaitForSingleObject(reader->Gone(), 10000) == WAIT_OBJECT_0;
        IX_CHECK(gone);
        IX_CHECK(reader->askedForSource > 0);
        if (gone) delete reader; // the worker's release was its last use of it
        IX_CHECK(worker != nullptr);
        if (worker) {
            IX_CHECK_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0);
            CloseHandle(worker);
        }
    }
}
