#include "gfx/codecs/jpegxr/JpegXrWriter.h"

#include "base/Guarded.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/DecodeSupport.h"

// The Windows build of jxrlib takes its portable code paths, with WIN32 undefined
// (cmake/debian/jxrlib); its headers must see the same.
#ifdef WIN32
#undef WIN32
#endif
// jxrlib declares part of its C interface without C linkage of its own.
extern "C" {
#include <JXRGlue.h>
}

#include <cstring>
#include <string>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "JPEG XR";

[[noreturn]] void Fail(const char* what) { throw GfxError(std::string(kName) + ": " + what); }
void Check(ERR err, const char* what)
{
    if (Failed(err)) Fail(what);
}

// jxrlib objects release themselves through their own function pointers.
struct Encoder {
    PKImageEncode* p = nullptr;
    ~Encoder()
    {
        if (p) p->Release(&p);
    }
};

// An output stream into a growing byte vector: jxrlib's own memory stream has a fixed
// size and writes the last parts of the file only when the encoder is released, after
// which it is gone. This one outlives the encoder; its Close only lets go of it.
struct OutputStream {
    WMPStream stream{}; // first member: jxrlib's pointer is this object's address
    Bytes* out = nullptr;
    std::size_t position = 0;
};

OutputStream& Of(WMPStream* s) { return *reinterpret_cast<OutputStream*>(s); }

ERR OutClose(WMPStream** s)
{
    *s = nullptr;
    return WMP_errSuccess;
}
Bool OutEos(WMPStream* s) { return Of(s).position >= Of(s).out->size(); }
ERR OutRead(WMPStream* s, void* to, size_t n)
{
    OutputStream& o = Of(s);
    if (o.position > o.out->size() || n > o.out->size() - o.position) return WMP_errFileIO;
    std::memcpy(to, o.out->data() + o.position, n);
    o.position += n;
    return WMP_errSuccess;
}
ERR OutWrite(WMPStream* s, const void* from, size_t n)
{
    OutputStream& o = Of(s);
    if (!base::Guarded(false, [&] {
            if (o.out->size() < o.position + n) o.out->resize(o.position + n);
            return true;
        }))
        return WMP_errOutOfMemory;
    std::memcpy(o.out->data() + o.position, from, n);
    o.position += n;
    return WMP_errSuccess;
}
ERR OutSetPos(WMPStream* s, size_t at)
{
    Of(s).position = at;
    return WMP_errSuccess;
}
ERR OutGetPos(WMPStream* s, size_t* at)
{
    *at = Of(s).position;
    return WMP_errSuccess;
}

} // namespace

Bytes EncodeJpegXr(const Picture& source)
{
    if (source.IsEmpty()) throw GfxError("JPEG XR: empty picture");
    const Bgr24Source picture(source);
    const bool alpha = HasTransparency(*picture);
    const std::size_t bytes = alpha ? 4 : 3;
    const int w = picture->Width(), h = picture->Height();
    const std::size_t stride = static_cast<std::size_t>(w) * bytes;
    std::vector<std::uint8_t> pixels(CheckedProduct(stride, static_cast<std::uint64_t>(h), kName));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * stride;
        const Bgr* row = picture->BgrRow(y);
        const std::uint8_t* a = alpha ? picture->AlphaRow(y) : nullptr;
        for (int x = 0; x < w; ++x, p += bytes) {
            p[0] = row[x].b;
            p[1] = row[x].g;
            p[2] = row[x].r;
            if (a) p[3] = a[x];
        }
    }
    Bytes out;
    OutputStream output;
    output.out = &out;
    output.stream.fMem = FALSE;
    output.stream.Close = OutClose;
    output.stream.EOS = OutEos;
    output.stream.Read = OutRead;
    output.stream.Write = OutWrite;
    output.stream.SetPos = OutSetPos;
    output.stream.GetPos = OutGetPos;
    Encoder encoder;
    Check(PKImageEncode_Create_WMP(&encoder.p), "out of memory");
    CWMIStrCodecParam parameters{};
    parameters.bVerbose = FALSE;
    parameters.cfColorFormat = YUV_444;
    parameters.bdBitDepth = BD_LONG;
    parameters.bfBitstreamFormat = FREQUENCY;
    parameters.bProgressiveMode = TRUE;
    parameters.olOverlap = OL_ONE;
    parameters.sbSubband = SB_ALL;
    parameters.uAlphaMode = alpha ? 2 : 0; // 2: alpha as a plane of its own
    parameters.uiDefaultQPIndex = 1;       // 1: lossless
    parameters.uiDefaultQPIndexAlpha = 1;
    Check(encoder.p->Initialize(encoder.p, &output.stream, &parameters, sizeof parameters), "cannot start the encoder");
    Check(encoder.p->SetPixelFormat(encoder.p, alpha ? GUID_PKPixelFormat32bppBGRA : GUID_PKPixelFormat24bppBGR),
          "pixel format refused");
    Check(encoder.p->SetSize(encoder.p, w, h), "size refused");
    Check(encoder.p->SetResolution(encoder.p, static_cast<Float>(picture->DpiX()), static_cast<Float>(picture->DpiY())),
          "resolution refused");
    Check(encoder.p->WritePixels(encoder.p, static_cast<U32>(h), pixels.data(), static_cast<U32>(stride)),
          "cannot encode");
    encoder.p->Release(&encoder.p); // writes the end of the file
    return out;
}

} // namespace ix::gfx::codecs
