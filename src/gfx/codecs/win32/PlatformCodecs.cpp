#include "gfx/codecs/PlatformCodecs.h"

#include "gfx/codecs/CameraRawCodec.h"
#include "gfx/codecs/jpeg2000/Jpeg2000Codec.h"
#include "gfx/codecs/jpegxr/win32/JpegXrCodec.h"
#include "gfx/codecs/metafile/WmfCodec.h"
#include "gfx/codecs/win32/MediaFoundationCodec.h"
#include "gfx/codecs/win32/WicCodec.h"
#ifdef IX_HAVE_WEBP
#include "gfx/codecs/WebpCodec.h"
#endif

#include <vector>

namespace ix::gfx::codecs {

std::span<const Codec* const> PlatformCodecs()
{
    // Before TIFF: most raw files are TIFF files too. LibRaw is linked into the plug-in.
    static const CameraRawCodec cameraRaw;
    static const WicCodec png(Format::Png);
    static const WicCodec jpeg(Format::Jpeg);
    static const WicCodec tiff(Format::Tiff);
    static const WicCodec gif(Format::Gif);
#ifdef IX_HAVE_JXR
    // Read by WIC, written by jxrlib (linked in): WIC has no JPEG XR encoder under wine.
    static const JpegXrCodec jpegXr;
#else
    static const WicCodec jpegXr(Format::JpegXr);
#endif
    static const WicCodec dds(Format::Dds);
    // Windows has no JPEG 2000 codec: OpenJPEG is linked into the plug-in.
    static const Jpeg2000Codec jp2(true);
    static const Jpeg2000Codec j2k(false);
    static const WmfCodec wmf;
    // Before our own AVI reader, which it falls back to for uncompressed AVI files.
    static const MediaFoundationCodec video;
    static const std::vector<const Codec*> all = [&] {
        std::vector<const Codec*> list{&cameraRaw, &png, &jpeg, &tiff, &gif, &jpegXr, &dds, &jp2, &j2k, &wmf, &video};
#ifdef IX_HAVE_WEBP
        // Windows' own WebP codec is an optional download: libwebp is linked in.
        static const WebpCodec webp;
        list.push_back(&webp);
#endif
        return list;
    }();
    return all;
}

} // namespace ix::gfx::codecs
