/*
 * Builds, once, the list of codecs this Linux build offers and returns it as a span. PNG, JPEG,
 * TIFF and GIF are always present. The others are compiled in only when their feature macro is
 * defined. The list's order is the order of the pushes.
 */
#include "gfx/codecs/PlatformCodecs.h"

#include "gfx/codecs/linux/LibraryCodecs.h"

#ifdef IX_HAVE_LIBRAW
#include "gfx/codecs/CameraRawCodec.h"
#endif
#ifdef IX_HAVE_OPENJPEG
#include "gfx/codecs/jpeg2000/Jpeg2000Codec.h"
#endif
#ifdef IX_HAVE_FFMPEG
#include "gfx/codecs/linux/VideoCodec.h"
#endif
#ifdef IX_HAVE_WMF
#include "gfx/codecs/metafile/WmfCodec.h"
#endif
#ifdef IX_HAVE_JXR
#include "gfx/codecs/jpegxr/linux/JpegXrCodec.h"
#endif
#ifdef IX_HAVE_WEBP
#include "gfx/codecs/WebpCodec.h"
#endif
#ifdef IX_HAVE_HEIF
#include "gfx/codecs/linux/HeifCodec.h"
#endif
#ifdef IX_HAVE_JPEGXL
#include "gfx/codecs/linux/JpegXlCodec.h"
#endif

#include <vector>

namespace ix::gfx::codecs {

// Every codec and the vector are function-local statics, so the returned span stays valid for the
// rest of the program. The language initialises them once, on the first call, even when several
// threads call at the same time.
std::span<const Codec* const> PlatformCodecs()
{
    static const PngCodec png;
    static const JpegCodec jpeg;
    static const TiffCodec tiff;
    static const GifCodec gif;
    // The lambda runs only for the first initialisation of all.
    static const std::vector<const Codec*> all = [&] {
        std::vector<const Codec*> list;
#ifdef IX_HAVE_LIBRAW
        // Before TIFF: most raw files are TIFF files too.
        static const CameraRawCodec cameraRaw;
        list.push_back(&cameraRaw);
#endif
        // One at a time: GCC 12's 32-bit build sees a range insert into the still empty
        // list as an overflow (a false -Wstringop-overflow).
        for (const Codec* codec : {static_cast<const Codec*>(&png), static_cast<const Codec*>(&jpeg),
                                   static_cast<const Codec*>(&tiff), static_cast<const Codec*>(&gif)})
            list.push_back(codec);
#ifdef IX_HAVE_OPENJPEG
        // The two instances differ only in their constructor flag; jp2 is placed before j2k.
        static const Jpeg2000Codec jp2(true);
        static const Jpeg2000Codec j2k(false);
        list.insert(list.end(), {&jp2, &j2k});
#endif
#ifdef IX_HAVE_JXR
        static const JpegXrCodec jpegXr;
        list.push_back(&jpegXr);
#endif
#ifdef IX_HAVE_WEBP
        static const WebpCodec webp;
        list.push_back(&webp);
#endif
#ifdef IX_HAVE_HEIF
        // One class serves both formats, chosen by the Format passed in; AVIF comes before HEIC.
        static const HeifCodec avif(Format::Avif);
        static const HeifCodec heic(Format::Heic);
        list.insert(list.end(), {&avif, &heic});
#endif
#ifdef IX_HAVE_JPEGXL
        static const JpegXlCodec jpegXl;
        list.push_back(&jpegXl);
#endif
#ifdef IX_HAVE_WMF
        static const WmfCodec wmf;
        list.push_back(&wmf);
#endif
#ifdef IX_HAVE_FFMPEG
        static const VideoCodec video;
        list.push_back(&video);
#endif
        return list;
    }();
    return all;
}

} // namespace ix::gfx::codecs
